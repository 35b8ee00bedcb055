// The windows room: a window's show state (show_window.cpp) and what USER
// tells the desktop of its own changes (desktop_placement.cpp).
#pragma once

#include "platform/user/windows/window_tree.h"

namespace user {

// While one lives, a change of a window's state or place comes from the
// desktop (its frame, a taskbar): USER follows it and does not tell the
// backend back, which would fight the window manager.
class StateFromDesktop {
public:
    StateFromDesktop();
    ~StateFromDesktop();
    StateFromDesktop(const StateFromDesktop&) = delete;
    StateFromDesktop& operator=(const StateFromDesktop&) = delete;

private:
    bool m_outer;
};
bool state_from_desktop();
// Sets the window's rectangle, tells the desktop and resizes the surface.
void place_window(Window& top, const RECT& rect);
void show_on_desktop(Window& top, display::ShowState state);
// Maximising: whether USER sizes the window itself, or the desktop does.
bool places_maximized_itself(const Window& top);
// Restoring: the normal rectangle again, unless the desktop restored it.
void restore_placement(Window& top);
// SW_RESTORE of a window minimised from maximised maximises it again.
bool restores_to_maximized(const Window& top);

// Hides or shows again the owned windows of `owner`, as its minimising and
// restoring do.
void show_owned_windows(Window& owner, bool show);
// Sends WM_SHOWWINDOW(FALSE, SW_PARENTCLOSING) to the visible windows `owner`
// owns, and theirs, as it is hidden or minimised.
void tell_owned_windows_owner_goes(Window& owner);
// Greys or enables the Close of a top-level window's system menu, which the
// desktop's frame follows.
void set_close_enabled(HWND hwnd, bool enabled);

}  // namespace user
