// Answering the Print To File dialog that a job on the FILE: port shows
// when it starts, as a person would: read what it offers, type a name over
// it or keep it, and press Enter (or Esc).
#pragma once

#include <string>

// What the dialog showed.
struct PrintToFileSeen {
    bool seen = false;
    std::string caption;
    std::string label;      // the static above the edit
    std::string suggested;  // the edit's text as it opened
    bool name_selected = false;  // the suggestion selected, so typing replaces it
};

// The next time the program waits for input: when the active window is the
// Print To File dialog, records it into `seen`, types `name` over the
// suggestion unless it is empty, and presses Enter, or Esc with `cancel`.
// Any other window is left alone (seen stays false).
void answer_print_to_file(PrintToFileSeen& seen, const std::string& name = "", bool cancel = false);
