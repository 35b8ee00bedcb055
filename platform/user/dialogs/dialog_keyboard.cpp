// IsDialogMessage: the dialog manager's keyboard interface. Tab and
// Shift+Tab walk the WS_TABSTOP controls, arrows walk a WS_GROUP group
// (checking auto radio buttons), Enter presses the default button, Esc is
// IDCANCEL, and mnemonics (with or without Alt) reach their controls.
#include <cctype>

#include "platform/kernel/journal.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/input/message_queue.h"
#include "platform/user/menus/menus.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

// Takes the messages of a dialog before normal dispatch and turns keys into focus moves, clicks
// and commands. IsDialogMessage returns FALSE for messages it leaves to the caller; on TRUE the
// message has been consumed or dispatched and must not be dispatched again. For a key it first
// asks the focused control through dialog_code which keys it wants itself. The walks follow the
// order of the dialog's child list. Focus moves made here end in sync_default_button, which
// compares the focus with the one remembered in DialogState.
bool usable(const Window& w) { return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED); }

bool is_class(const Window& w, const char* name) { return w.cls && lstrcmpi(w.cls->name.c_str(), name) == 0; }

// The low four bits of the style hold the kind of button; -1 for other classes matches none of the
// BS_ values.
int button_kind(const Window& w) { return is_class(w, "button") ? static_cast<int>(w.style & 0x0F) : -1; }

bool is_push_button(const Window& w) {
    int k = button_kind(w);
    return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON;
}

bool is_radio(const Window& w) {
    int k = button_kind(w);
    return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

// The direct child of the dialog that holds `hwnd` (a control or a window
// inside one).
HWND control_of(HWND dialog, HWND hwnd) {
    Window* w = find_window(hwnd);
    while (w && !is_top_level(*w) && w->parent != dialog) w = find_window(w->parent);
    // The dialog itself and windows outside it climb past the top level and give 0.
    return w && !is_top_level(*w) ? w->hwnd : 0;
}

HWND checked_in_group(HWND dialog, HWND control) {
    HWND start = control;
    for (HWND h = control;;) {
        Window* w = find_window(h);
        if (!w) break;
        // The control itself is tested before its neighbours, so a button already checked is
        // returned without a walk.
        if (is_radio(*w) && send_message(h, BM_GETCHECK, 0, 0)) return h;
        h = GetNextDlgGroupItem(dialog, h, FALSE);
        if (!h || h == start) break;
    }
    return control;
}

void press(HWND dialog, HWND control) {
    Window* w = find_window(control);
    if (!w) return;
    if (!usable(*w)) {
        MessageBeep(0);
        return;
    }
    send_message(control, BM_CLICK, 0, 0);
}

// Sends the dialog the command a click would cause, without touching the button. The command goes
// out even when no control has the id, with 0 as the control handle; a hidden or disabled button
// only beeps.
void press_id(HWND dialog, WORD id) {
    HWND control = GetDlgItem(dialog, static_cast<int16_t>(id));
    if (!control) {
        send_message(dialog, WM_COMMAND, id, MAKELONG(0, BN_CLICKED));
        return;
    }
    Window* w = find_window(control);
    if (!w || !usable(*w)) {
        MessageBeep(0);
        return;
    }
    send_message(dialog, WM_COMMAND, id, MAKELONG(control, BN_CLICKED));
}

// The control whose text underlines `c`, searched from the one after the
// focus and wrapping around, as Windows does.
bool mnemonic(HWND dialog, char c) {
    Window* d = find_window(dialog);
    if (!d || d->children.empty()) return false;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    HWND focus = control_of(dialog, GetFocus());
    size_t n = d->children.size(), start = 0;
    // With the focus at index 2 of 5 the search visits 3, 4, 0, 1, 2, so the focused control comes
    // last and repeated presses cycle through controls sharing a letter. Without a focused control
    // it starts at 0.
    for (size_t i = 0; i < n; ++i)
        if (d->children[i] == focus) start = i + 1;
    for (size_t k = 0; k < n; ++k) {
        HWND h = d->children[(start + k) % n];
        Window* w = find_window(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        bool is_static = is_class(*w, "static");
        // With SS_NOPREFIX an ampersand is plain text, so the label has no mnemonic.
        if (is_static && (w->style & SS_NOPREFIX)) continue;
        if (!is_static && !is_class(*w, "button")) continue;
        if (mnemonic_of(w->text) != c) continue;
        if (is_static || button_kind(*w) == BS_GROUPBOX) {
            // A label hands the focus to the control that follows it.
            HWND next = GetNextDlgTabItem(dialog, h, FALSE);
            if (next) focus_control(dialog, next);
            return true;
        }
        // A disabled button still uses up the key, and later controls with the same letter are not
        // tried.
        if (!usable(*w)) return true;
        if (is_push_button(*w)) {
            send_message(h, BM_CLICK, 0, 0);
        } else {
            // The button named takes the focus, not the checked one of its
            // group as Tab would choose.
            SetFocus(h);
            sync_default_button(dialog);
            send_message(h, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

}  // namespace

UINT dialog_code(HWND control, const MSG* msg) {
    if (!find_window(control)) return 0;
    // The message travels in lParam so that a control can answer for this one key; a null message
    // asks for its general needs.
    return static_cast<UINT>(send_message(control, WM_GETDLGCODE, 0, static_cast<LPARAM>(reinterpret_cast<intptr_t>(msg))));
}

void focus_control(HWND dialog, HWND control) {
    Window* w = find_window(control);
    if (!w) return;
    if (is_radio(*w)) control = checked_in_group(dialog, control);
    SetFocus(control);
    // Start 0 in the low word and end -1 in the high word select the whole text.
    if (dialog_code(control, nullptr) & DLGC_HASSETSEL) send_message(control, EM_SETSEL, 0, MAKELONG(0, -1));
    sync_default_button(dialog);
}

void sync_default_button(HWND dialog) {
    DialogState* s = dialog_state(dialog);
    if (!s) return;
    HWND focus = GetFocus();
    // An unchanged focus ends the call early. DM_SETDEFID clears seen_focus so that a new default
    // id is applied although the focus has not moved.
    if (focus == s->seen_focus) return;
    // Stored before any message is sent, so a nested call with the same focus returns at once.
    s->seen_focus = focus;
    Window* f = find_window(focus);
    HWND want = (f && f->parent == dialog && is_push_button(*f)) ? focus : GetDlgItem(dialog, s->default_id);
    Window* d = find_window(dialog);
    for (HWND h : d->children) {
        Window* w = find_window(h);
        if (!w || !is_push_button(*w)) continue;
        int kind = h == want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // Only buttons whose kind changes get the message, which avoids needless redrawing; TRUE
        // asks for the redraw.
        if (button_kind(*w) != kind) send_message(h, BM_SETSTYLE, static_cast<WPARAM>(kind), MAKELONG(TRUE, 0));
    }
}

}  // namespace user

using namespace user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = find_window(dialog);
    if (!d || d->children.empty()) return 0;
    auto& kids = d->children;
    int n = static_cast<int>(kids.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (kids[i] == control) at = i;
    for (int k = 1; k <= n; ++k) {
        // A control not in the list starts the walk at the first child, or at the last when going
        // back. Adding n keeps the index positive: from 0 back by 1 with n = 5 gives (-1 + 5) % 5
        // = 4. At k = n the walk is back at the control itself.
        int i = at < 0 ? (previous ? n - k : k - 1) : ((at + (previous ? -k : k)) % n + n) % n;
        Window* w = find_window(kids[i]);
        if (w && usable(*w) && (w->style & WS_TABSTOP)) return kids[i];
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = find_window(dialog);
    if (!d) return 0;
    auto& kids = d->children;
    int n = static_cast<int>(kids.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (kids[i] == control) at = i;
    if (at < 0) return 0;
    // The group runs from the nearest WS_GROUP control at or before this one
    // to the control before the next WS_GROUP.
    int first = at;
    while (first > 0 && !(known_window(kids[first]).style & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(known_window(kids[last + 1]).style & WS_GROUP)) ++last;
    int size = last - first + 1;
    for (int k = 1; k <= size; ++k) {
        // Wraps inside the group, not the dialog: in a group from 3 to 5, the step after 5 gives 3
        // + (2 + 1) % 3 = 3. WS_TABSTOP plays no part here.
        int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
        Window* w = find_window(kids[i]);
        if (w && usable(*w)) return kids[i];
    }
    return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !find_window(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    HWND focus = GetFocus();
    HWND control = control_of(dialog, focus);
    // The focus may be on the dialog window itself; `control` is then 0 and no control is asked
    // for its wishes.
    bool focus_inside = focus && (focus == dialog || control);

    auto dispatch = [&] {
        TranslateMessage(msg);
        DispatchMessage(msg);
        // The handlers may have moved the focus or destroyed the dialog, so it is looked up again
        // first.
        if (find_window(dialog)) sync_default_button(dialog);
        return TRUE;
    };

    if (msg->message == WM_KEYDOWN && focus_inside) {
        UINT code = control ? dialog_code(control, msg) : 0;
        // A control that wants the message gets it before any navigation, Enter and Esc included.
        if (code & (DLGC_WANTMESSAGE)) return dispatch();
        bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (msg->wParam) {
            case VK_TAB:
                // Leaving the switch dispatches the key to the control.
                if (code & DLGC_WANTTAB) break;
                if (HWND next = GetNextDlgTabItem(dialog, control, shift)) focus_control(dialog, next);
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: {
                if (code & DLGC_WANTARROWS) break;
                bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                // Labels and group boxes in the group cannot take the focus.
                HWND next = control ? GetNextDlgGroupItem(dialog, control, back) : 0;
                while (next && next != control && (dialog_code(next, nullptr) & DLGC_STATIC))
                    next = GetNextDlgGroupItem(dialog, next, back);
                if (next && next != control) {
                    // SetFocus is used directly because focus_control would send the focus back to
                    // the radio button still checked.
                    SetFocus(next);
                    Window* w = find_window(next);
                    if (w && button_kind(*w) == BS_AUTORADIOBUTTON) send_message(next, BM_CLICK, 0, 0);
                    if (dialog_code(next, nullptr) & DLGC_HASSETSEL) send_message(next, EM_SETSEL, 0, MAKELONG(0, -1));
                    sync_default_button(dialog);
                }
                return TRUE;
            }
            case VK_RETURN: {
                Window* c = find_window(control);
                // A focused push button wins over the default id, which serves when the focus is
                // on anything else.
                if (c && is_push_button(*c)) press(dialog, control);
                else if (DialogState* s = dialog_state(dialog)) press_id(dialog, s->default_id);
                return TRUE;
            }
            case VK_ESCAPE: {
                HWND cancel = GetDlgItem(dialog, IDCANCEL);
                // A disabled Cancel button blocks Esc, while a missing one does not: the command
                // is then sent with 0 as the handle.
                if (cancel && !IsWindowEnabled(cancel)) return TRUE;
                send_message(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
                return TRUE;
            }
        }
        return dispatch();
    }
    if (msg->message == WM_CHAR && focus_inside) {
        UINT code = control ? dialog_code(control, msg) : 0;
        unsigned char ch = static_cast<unsigned char>(msg->wParam);
        // Enter, Esc and Tab were handled as keys; their characters are dropped.
        if (ch == 13 || ch == 27 || ch == 9) return TRUE;
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) return dispatch();
        // Plain letters and digits act as mnemonics only here, after controls that take typed
        // characters have had theirs.
        if (std::isalnum(ch) && mnemonic(dialog, static_cast<char>(ch))) return TRUE;
        return dispatch();
    }
    if (msg->message == WM_SYSCHAR) {
        if (mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
        // Typed in another alphabet, it may still be the key's Latin letter.
        char latin = syschar_key_letter();
        if (latin && mnemonic(dialog, latin)) return TRUE;
        return dispatch();
    }
    return dispatch();
}
