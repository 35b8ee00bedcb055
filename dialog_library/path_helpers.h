// Small helpers on the texts of the file dialogs: finding characters the
// way a double-byte-aware Windows program does, ASCII-only case mapping,
// list-entry cutting, bounded copies, and DOS base names.
#pragma once

#include "platform/win16.h"

// The first position of byte `c`, stepping with AnsiNext so that the
// second byte of a double-byte character is never taken for it; null when
// the text ends first.
LPSTR find_char(LPSTR text, char c);
// The last position of byte `c`, stepping back from the end with AnsiPrev;
// null when there is none.
LPSTR find_last_char(LPSTR text, char c);

// Case mapping of the letters A-Z and a-z only; bytes 0x80-0xFF and all
// others stay as they are. Both work in place and return `text`.
LPSTR lower_ascii(LPSTR text);
LPSTR upper_ascii(LPSTR text);

// Appends a blank and a tab, the separator between a name and its
// description in a list entry, when both fit into `capacity` bytes.
void append_tab_separator(LPSTR text, UINT capacity);
// Ends the text at its first blank (a tab does not count). Returns `text`.
LPSTR end_at_blank(LPSTR text);
// Ends the text at its first blank and lower-cases what is left: a list
// entry becomes its file name. Returns `text`.
LPSTR cut_at_blank(LPSTR text);

// A DOS base name of at most 8 characters from `source`: letters
// upper-cased, the characters DOS allows in names kept, everything else
// dropped. `destination` holds `capacity` bytes (9 give the full name).
void make_dos_name(LPSTR destination, LPCSTR source, UINT capacity);

// Bounded copies into fixed buffers: at most capacity - 1 characters and a
// NUL. Both return FALSE when the text had to be cut.
BOOL copy_text(LPSTR destination, UINT capacity, LPCSTR source);
BOOL append_text(LPSTR destination, UINT capacity, LPCSTR source);

// A full OEM path from OpenFile into an ANSI buffer: refused (FALSE, the
// buffer untouched) when it does not fit whole, since a cut path would name
// another file.
BOOL oem_path_to_ansi(LPCSTR oem, LPSTR ansi, UINT capacity);
// Whether the name after the last backslash holds a dot.
BOOL has_extension(LPSTR path);
