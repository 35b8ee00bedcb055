// The dialog manager: dialogs from templates (dialog units from the
// template's font), modal and modeless, and the dialog class's own default
// processing (DefDlgProc).
#include <cmath>

#include "platform/gdi/display_dc.h"
#include "platform/kernel/journal.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/win16/kernel.h"

namespace user {

// Creates dialogs from templates, runs them modally or leaves them to the caller's message loop,
// and gives their messages default handling. create_dialog builds the window and its controls,
// sends WM_INITDIALOG and then settles the focus. The modal loop passes messages to
// IsDialogMessage until EndDialog has set the `ended` flag or the dialog is gone. DefDlgProc
// offers a message to the dialog's own procedure before acting itself. They share the DialogState
// held by the window; this lookup gives null when the window is gone or carries no such state, so
// callers have to test it.
DialogState* dialog_state(HWND dialog) {
    Window* w = find_window(dialog);
    return w ? dynamic_cast<DialogState*>(w->state.get()) : nullptr;
}

// Dialog base units: the average width of the alphabet (rounded as Windows
// does) and the character height of the font.
LONG base_units_of_font(HFONT font) {
    // One pixel is enough, since text is only measured and nothing is drawn.
    auto surface = std::make_shared<gdi::Surface>(1, 1);
    HDC hdc = gdi::create_display_dc(surface, POINT{0, 0}, RECT{0, 0, 1, 1});
    HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int width = LOWORD(GetTextExtent(hdc, alphabet, 52));
    // The font is taken out of the device context before that is deleted, leaving the caller free
    // to delete the font later.
    SelectObject(hdc, old);
    gdi::delete_display_dc(hdc);
    // Dividing by 26 gives twice the average of the 52 letters, and the rest rounds the half: a
    // width of 390 gives 15, then 16 / 2 = 8.
    int x = (width / 26 + 1) / 2;
    if (x <= 0) x = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
    int y = tm.tmHeight > 0 ? tm.tmHeight : 16;
    return MAKELONG(x, y);
}

HFONT dialog_font(HWND dialog) {
    DialogState* s = dialog_state(dialog);
    return s && s->font ? s->font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HBRUSH control_colors(HWND control, HDC hdc, WORD kind) {
    HWND parent = GetParent(control);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    HBRUSH brush = 0;
    // The default colours are set before the parent is asked, so its handler can replace them. A
    // zero answer selects the window colour brush.
    if (parent) brush = static_cast<HBRUSH>(send_message(parent, WM_CTLCOLOR, hdc, MAKELONG(control, kind)));
    return brush ? brush : GetSysColorBrush(COLOR_WINDOW);
}

namespace {

// At a base of 8 by 16, 50 units are 100 pixels in either direction.
int16_t du_x(int v, LONG base) { return static_cast<int16_t>(v * LOWORD(base) / 4); }
int16_t du_y(int v, LONG base) { return static_cast<int16_t>(v * HIWORD(base) / 8); }

HWND first_tab_stop(HWND dialog) {
    Window* d = find_window(dialog);
    if (!d) return 0;
    for (HWND c : d->children) {
        Window* k = find_window(c);
        if (k && (k->style & WS_TABSTOP) && (k->style & WS_VISIBLE) && !(k->style & WS_DISABLED)) return c;
    }
    return 0;
}

LRESULT dialog_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefDlgProc(hwnd, message, wparam, lparam);
}

}  // namespace

HWND create_dialog(const resources::Dialog& tpl, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param) {
    HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    bool owns_font = false;
    if ((tpl.style & DS_SETFONT) && tpl.font_name) {
        // Points become pixels at 96 per inch: 8 points are 10.67, rounded to 11. The negative
        // height passed to CreateFont asks for that character height rather than the cell height.
        int pixels = static_cast<int>(std::lround(tpl.point_size * 96.0 / 72.0));
        HFONT made = CreateFont(static_cast<int16_t>(-pixels), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                                tpl.font_name);
        // If the font cannot be made, the system font stays and owns_font stays false, so the
        // stock font is never deleted.
        if (made) {
            font = made;
            owns_font = true;
        }
    }
    LONG base = base_units_of_font(font);

    // The template's position is relative to the owner's client area.
    Window* o = find_window(owner);
    // A child window given as owner is replaced by its top-level window, which also sets the
    // origin of the position.
    Window* owner_top = o ? top_level_of(*o) : nullptr;
    POINT origin{0, 0};
    if (owner_top && !(tpl.style & DS_ABSALIGN)) origin = client_origin_on_screen(*owner_top);
    // The dialog stays hidden until its controls exist and WM_INITDIALOG has run; the template's
    // own flag is looked at again then.
    DWORD style = tpl.style & ~WS_VISIBLE;
    if (style & DS_MODALFRAME) style |= WS_DLGFRAME;
    display::FrameMetrics fm =
        display::has_backend() ? display::backend().window_frame(0, sizable_frame(style)) : display::FrameMetrics{};
    int border = (style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) ? fm.border : 0;
    // WS_CAPTION is made of two bits that also stand for border styles, so both must be set before
    // a caption is counted.
    int caption = (style & WS_CAPTION) == WS_CAPTION ? fm.caption : 0;
    // The template gives the client size, so the frame is added: 100 units at a base width of 8
    // with a border of 4 make 200 + 8 = 208.
    int16_t cx = static_cast<int16_t>(du_x(tpl.cx, base) + 2 * border);
    int bottom = border ? fm.bottom : 0;
    int16_t cy = static_cast<int16_t>(du_y(tpl.cy, base) + border + bottom + caption);
    int16_t x = static_cast<int16_t>(origin.x + du_x(tpl.x, base));
    int16_t y = static_cast<int16_t>(origin.y + du_y(tpl.y, base));

    const char* cls = tpl.class_name ? tpl.class_name : "#32770";
    HWND dialog = CreateWindowEx(0, cls, tpl.caption, style, x, y, cx, cy, owner_top ? owner_top->hwnd : 0, 0,
                                 instance, nullptr);
    if (!dialog) {
        if (owns_font) DeleteObject(font);
        return 0;
    }
    // The state is attached only after creation, so during CreateWindowEx DefDlgProc finds none
    // and the dialog's procedure is not called.
    Window& d = known_window(dialog);
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->font = font;
    state->owns_font = owns_font;
    state->param = param;
    d.state = std::move(state);

    for (uint16_t i = 0; i < tpl.item_count; ++i) {
        const resources::DialogItem& item = tpl.items[i];
        HWND control = CreateWindowEx(0, item.class_name, item.text, item.style | WS_CHILD, du_x(item.x, base),
                                      du_y(item.y, base), du_x(item.cx, base), du_y(item.cy, base), dialog,
                                      static_cast<HMENU>(item.id), instance, nullptr);
        // A control that cannot be created is left out and the dialog still opens.
        if (!control) continue;
        send_message(control, WM_SETFONT, font, FALSE);
        Window* k = find_window(control);
        // The template's default push button replaces the initial IDOK; with several, the last one
        // counts.
        if (k && k->cls && lstrcmpi(k->cls->name.c_str(), "button") == 0 && (k->style & 0x0F) == BS_DEFPUSHBUTTON)
            dialog_state(dialog)->default_id = static_cast<WORD>(item.id);
    }
    if (!find_window(dialog)) return 0;

    HWND first = first_tab_stop(dialog);
    // A non-zero answer lets the dialog manager set the focus; zero means the procedure has placed
    // it itself.
    LRESULT set_focus = send_message(dialog, WM_INITDIALOG, first, param);
    // The procedure may have destroyed the dialog while it was being set up, and so may showing it
    // below.
    if (!find_window(dialog)) return 0;
    if (tpl.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
    if (!find_window(dialog)) return 0;
    // The tab stop is looked up again because WM_INITDIALOG may have hidden or disabled the one
    // found before.
    if (set_focus && first_tab_stop(dialog)) focus_control(dialog, first_tab_stop(dialog));
    else if (!GetFocus() || !IsChild(dialog, GetFocus())) SetActiveWindow(dialog);
    if (DialogState* s = dialog_state(dialog)) {
        s->saved_focus = GetFocus();
        sync_default_button(dialog);
    }
    return dialog;
}

int run_modal_dialog(const resources::Dialog& tpl, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param) {
    Window* o = find_window(owner);
    Window* owner_top = o ? top_level_of(*o) : nullptr;
    HWND owner_hwnd = owner_top ? owner_top->hwnd : 0;
    // An owner that was already disabled is not enabled at the end, so whoever disabled it keeps
    // control.
    bool disable = owner_hwnd && IsWindowEnabled(owner_hwnd);
    // A dialog that owns this one gets its focus back where it was when
    // it is active again: disabling it below takes the focus away first.
    if (DialogState* os = owner_hwnd ? dialog_state(owner_hwnd) : nullptr) {
        HWND f = GetFocus();
        if (f && IsChild(owner_hwnd, f)) os->saved_focus = f;
    }
    // The owner is disabled before the dialog exists, so that nothing of the
    // dialog's start can reach it, as DialogBox does.
    if (disable) EnableWindow(owner_hwnd, FALSE);
    HWND dialog = create_dialog(tpl, instance, owner_hwnd, proc, param);
    if (!dialog) {
        if (disable) EnableWindow(owner_hwnd, TRUE);
        return -1;
    }
    int result = 0;
    for (;;) {
        // Fetched anew on each turn, because a dispatched message may have destroyed the dialog;
        // the result is then 0.
        DialogState* s = dialog_state(dialog);
        if (!s) break;
        // Tested before waiting for a message, so a dialog ended during WM_INITDIALOG closes
        // without any further input.
        if (s->ended) {
            result = s->result;
            break;
        }
        MSG msg;
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The quit message belongs to the task's own loop: put it back.
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            break;
        }
        // Messages for other windows are dispatched here, which keeps them running while the
        // dialog is open.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The owner is enabled before it is activated and before the dialog is destroyed, so it can
    // take the activation over.
    if (disable && find_window(owner_hwnd)) EnableWindow(owner_hwnd, TRUE);
    if (find_window(dialog)) {
        if (find_window(owner_hwnd)) SetActiveWindow(owner_hwnd);
        DestroyWindow(dialog);
    }
    return result;
}

void register_dialog_class() {
    register_system_class("#32770", dialog_window_proc, CS_SAVEBITS, 0, 0);
}

}  // namespace user

using namespace user;

namespace {

const resources::Dialog* find_template(LPCSTR name) {
    const resources::Entry* e = resources::find(resources::Type::dialog, name);
    return e ? static_cast<const resources::Dialog*>(e->data) : nullptr;
}

}  // namespace

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    JOURNAL("DialogBox", instance, owner);
    const resources::Dialog* tpl = find_template(name);
    // A missing template gives -1, the same as a dialog that could not be created.
    if (!tpl) return -1;
    return run_modal_dialog(*tpl, instance, owner, proc, param);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, name, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    JOURNAL("CreateDialog", instance, owner);
    const resources::Dialog* tpl = find_template(name);
    if (!tpl) return 0;
    // Returns while the dialog is still open. The caller's own loop has to pass messages to
    // IsDialogMessage for the keyboard interface to work.
    return create_dialog(*tpl, instance, owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, name, owner, proc, 0);
}

void EndDialog(HWND dialog, int16_t result) {
    JOURNAL("EndDialog", dialog, result);
    DialogState* s = dialog_state(dialog);
    if (!s) return;
    // This only marks the dialog; its window still exists on return, so a procedure that calls
    // this can go on using the handle.
    s->ended = true;
    s->result = result;
    // A modal loop notices and destroys the dialog; a modeless one is hidden.
    ShowWindow(dialog, SW_HIDE);
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    DialogState* s = dialog_state(hwnd);
    if (s && s->proc) {
        BOOL handled = s->proc(hwnd, message, wparam, lparam);
        // The procedure may have destroyed the window, and the state with it, so both are looked
        // up again before use.
        if (!find_window(hwnd)) return 0;
        s = dialog_state(hwnd);
        if (handled) {
            switch (message) {
                // The answer to these messages is the procedure's own return value, such as a
                // brush or the focus flag, not a separate result.
                case WM_CTLCOLOR:
                case WM_INITDIALOG:
                case WM_QUERYDRAGICON:
                    return handled;
            }
            // Handled messages answer with DWL_MSGRESULT.
            return known_window(hwnd).msg_result;
        }
    }
    switch (message) {
        case WM_CLOSE: {
            // Close in the system menu is the Cancel command.
            HWND cancel = GetDlgItem(hwnd, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel)) {
                MessageBeep(0);
                return 0;
            }
            send_message(hwnd, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
            return 0;
        }
        case WM_ERASEBKGND: {
            HDC hdc = static_cast<HDC>(wparam);
            // The dialog asks itself for the brush, so a procedure that answers WM_CTLCOLOR also
            // colours the background.
            HBRUSH brush = static_cast<HBRUSH>(send_message(hwnd, WM_CTLCOLOR, hdc, MAKELONG(hwnd, CTLCOLOR_DLG)));
            if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, brush);
            return 1;
        }
        case WM_ACTIVATE:
            if (!s) break;
            if (wparam == WA_INACTIVE) {
                HWND f = GetFocus();
                if (f && IsChild(hwnd, f)) s->saved_focus = f;
            } else {
                // The saved control may be gone or belong elsewhere by now. The first tab stop is
                // the next choice, then the dialog window itself.
                HWND f = find_window(s->saved_focus) && IsChild(hwnd, s->saved_focus) ? s->saved_focus : 0;
                if (!f) f = GetNextDlgTabItem(hwnd, 0, FALSE);
                if (f) SetFocus(f);
                else SetFocus(hwnd);
            }
            return 0;
        case WM_SETFOCUS:
            // Focus given to the dialog window is passed on to the control that last had it.
            if (s && find_window(s->saved_focus) && IsChild(hwnd, s->saved_focus)) SetFocus(s->saved_focus);
            return 0;
        case WM_NEXTDLGCTL: {
            // A non-zero low word means wParam is the control to focus; otherwise wParam is a
            // direction, non-zero for the previous tab stop.
            HWND next = LOWORD(lparam) ? static_cast<HWND>(wparam) : GetNextDlgTabItem(hwnd, GetFocus(), wparam != 0);
            if (next) focus_control(hwnd, next);
            return 0;
        }
        case DM_GETDEFID:
            // The fixed high word keeps the answer non-zero even when the default id is 0, which
            // sets it apart from having no state.
            return s ? MAKELONG(s->default_id, 0x534B) : 0;
        case DM_SETDEFID:
            if (s) {
                s->default_id = wparam;
                // Forgetting the focus last seen makes the next line match the buttons again
                // instead of returning early.
                s->seen_focus = 0;
                sync_default_button(hwnd);
            }
            return TRUE;
        case WM_NCDESTROY:
            // Only a font made for this dialog is deleted, and clearing the flag prevents a second
            // delete.
            if (s && s->owns_font) {
                DeleteObject(s->font);
                s->owns_font = false;
            }
            break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}
