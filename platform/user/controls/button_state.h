// The button's inside, shared by its two files: the per-window state and
// the kinds of button the style names, and the painting that the window
// procedure calls.
#pragma once

#include "platform/user/controls/control_common.h"

namespace user::button {

constexpr int check_box_size = 12;  // the check box and radio circle, in pixels
constexpr int check_text_gap = 4;

struct ButtonState : ExtraState {
    HFONT font = 0;
    WORD check = 0;
    bool pushed = false;
    bool focus = false;
    bool mouse_tracking = false;  // the left button went down on us
    bool space_tracking = false;  // Space went down while we had the focus
};

inline ButtonState& state_of(Window& w) { return control_state<ButtonState>(w); }

inline DWORD kind_of(DWORD style) { return style & 0x0F; }
inline bool is_push(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON; }
inline bool is_radio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
inline bool is_checkable(DWORD kind) {
    return is_radio(kind) || kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}

// The whole button in its current state: frame, face or mark, and label.
void paint(Window& w, HDC hdc);

}  // namespace user::button
