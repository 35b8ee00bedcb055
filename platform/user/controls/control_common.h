// What the system controls share: their state kept with the window, the
// font they were given or the system font, notifications to the parent,
// and the frame of a paint pass.
#pragma once

#include <memory>

#include "platform/user/windows/window_tree.h"

namespace user {

// Each control's file registers its class (register_system_class).
void register_static_class();
void register_button_class();
void register_edit_class();
void register_listbox_class();
void register_combobox_class();

// A fresh state of type State for the window, replacing any it had; for
// WM_NCCREATE of a control that sets its state up there.
template <class State>
State& new_control_state(Window& w) {
    auto state = std::make_unique<State>();
    State& made = *state;
    w.state = std::move(state);
    return made;
}

// The window's state, made on first use, for a control that keeps nothing
// but its own kind of state.
template <class State>
State& control_state(Window& w) {
    if (!w.state) w.state = std::make_unique<State>();
    return static_cast<State&>(*w.state);
}

// The control's state when it is of type State; null for a handle that is
// no window (any more) or a window of another kind.
template <class State>
State* find_control_state(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w ? dynamic_cast<State*>(w->state.get()) : nullptr;
}

// The font a control was given with WM_SETFONT, or the system font.
HFONT font_or_system(HFONT font);

// The client point of a mouse message.
POINT point_of(LPARAM lparam);

// WM_COMMAND to the parent with the control's id and `code`; nothing for a
// control that is gone or has no parent.
void notify_parent(HWND control, WORD code);

// WM_PAINT of a control that draws itself whole from its window record:
// BeginPaint, `paint` while the window still exists, EndPaint.
void paint_control(HWND hwnd, void (*paint)(Window& w, HDC hdc));

// A paint pass over an edit or a list box: BeginPaint, the parent's
// WM_CTLCOLOR colours and the client area filled with its brush. When it
// ends, the font chosen with select_font goes back and painting ends. With
// no DC nothing is drawn, and nothing is ended either.
class ControlPaint {
public:
    ControlPaint(HWND hwnd, WORD color_kind);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    // The font for the text, drawn on a transparent background.
    void select_font(HFONT font);

    HDC hdc() const { return m_hdc; }
    // The control's style when painting began (0 when it was no window).
    DWORD style() const { return m_style; }
    bool enabled() const { return m_enabled; }
    // WM_CTLCOLOR's text colour, grey for a disabled control.
    COLORREF text_colour() const { return m_text_colour; }
    const RECT& client() const { return m_client; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_paint{};
    HDC m_hdc;
    DWORD m_style = 0;
    bool m_enabled = false;
    COLORREF m_text_colour = 0;
    RECT m_client{};
    HGDIOBJ m_old_font = 0;
    bool m_font_selected = false;
};

}  // namespace user
