// The facts about one window that its accessible object is made of, each
// asked through the Windows API: class, styles, text, the controls' state.
#pragma once

#include <string>

#include "platform/accessibility/accessible.h"

namespace accessibility {

std::string window_class(HWND hwnd);  // lower case
std::string window_text(HWND hwnd);   // ANSI
std::string without_mnemonic(const std::string& text);
// The letter after a single '&', upper-cased, or 0.
char mnemonic_of(const std::string& text);
bool is_child(HWND hwnd);      // WS_CHILD: GetParent of a popup is its owner
HWND container_of(HWND hwnd);  // the parent of a child window, else 0
HWND top_level_of(HWND hwnd);
bool is_really_enabled(HWND hwnd);  // itself and every parent

bool is_list(HWND hwnd);
bool is_combo(HWND hwnd);
// A list box's or a combo box's items, through LB_* or CB_* messages.
int list_count(HWND hwnd);
std::string list_item_text(HWND hwnd, int index);
bool list_item_selected(HWND hwnd, int index);

// The static text that names a control without a text of its own: the
// nearest one before it in the dialog's order, as a person reads a form.
HWND label_of(HWND control);
// The control that a label names: the other half of label_of.
HWND labelled_control_of(HWND label);
// A window that the program paints itself (not a dialog, no controls of
// the platform): its client area is a picture.
bool painted_by_program(HWND hwnd);
// A message box's words, or a painted window's own account of itself.
std::string client_description(HWND hwnd);

Node describe_window(HWND hwnd);

}  // namespace accessibility
