// CENTER_CLASS: centres a dialog over another window in the signed 16-bit
// arithmetic of Windows 3.1 (halves truncate toward zero). The dialog keeps
// its size and is not kept inside the screen.
#include "dialog_library/dialog_helpers.h"

CENTER_CLASS::CENTER_CLASS() : window(0), window_rect{}, other_rect{}, remembered(0) {}

void CENTER_CLASS::remember_or_restore(HWND window)
{
    this->window = window;
    if (!remembered) {
        GetWindowRect(window, &window_rect);
        remembered = 1;
        return;
    }
    MoveWindow(window, window_rect.left, window_rect.top, static_cast<int16_t>(window_rect.right - window_rect.left),
               static_cast<int16_t>(window_rect.bottom - window_rect.top), FALSE);
}

void CENTER_CLASS::center_over_parent()
{
    center_over(GetParent(window));
}

void CENTER_CLASS::center_over(HWND other)
{
    GetWindowRect(other, &other_rect);
    int16_t other_half_width = static_cast<int16_t>(static_cast<int16_t>(other_rect.right - other_rect.left) / 2);
    int16_t other_half_height = static_cast<int16_t>(static_cast<int16_t>(other_rect.bottom - other_rect.top) / 2);
    int16_t half_width = static_cast<int16_t>(static_cast<int16_t>(window_rect.right - window_rect.left) / 2);
    int16_t half_height = static_cast<int16_t>(static_cast<int16_t>(window_rect.bottom - window_rect.top) / 2);
    other_rect.left = static_cast<int16_t>(other_rect.left + other_half_width - half_width - window_rect.left);
    other_rect.top = static_cast<int16_t>(other_rect.top + other_half_height - half_height - window_rect.top);
    move_by(other_rect.left, other_rect.top);
}

void CENTER_CLASS::move_by(int16_t dx, int16_t dy)
{
    window_rect.left = static_cast<int16_t>(window_rect.left + dx);
    window_rect.right = static_cast<int16_t>(window_rect.right + dx);
    window_rect.top = static_cast<int16_t>(window_rect.top + dy);
    window_rect.bottom = static_cast<int16_t>(window_rect.bottom + dy);
    // Not repainted: the dialog is not visible yet.
    MoveWindow(window, window_rect.left, window_rect.top, static_cast<int16_t>(window_rect.right - window_rect.left),
               static_cast<int16_t>(window_rect.bottom - window_rect.top), FALSE);
}
