// The results file: one dice test (settings, results state and the 100
// counters) in a fixed 207-byte little-endian record that starts with the
// magic word 2948. The file is the one the last file dialog chose.
#pragma once

#include "platform/win16.h"

constexpr UINT RESULTS_FILE_SIZE = 207;

// Reads the file chosen in the File Open dialog into the results globals.
// 1 on success; 0 when the file cannot be opened or is not a usable
// results file (a message has been shown, and no global has changed).
int read_results(HWND owner);
// Writes the results globals to the file chosen in the File Save as
// dialog, after asking "Replace existing" when `ask_replace` is non-zero.
// 1 when the whole record was written; 0 when nothing counts as saved.
int write_results(HWND owner, int ask_replace);
