// The "combobox" control: a list box joined to an edit field (CBS_SIMPLE,
// CBS_DROPDOWN) or to a face that shows the selection (CBS_DROPDOWNLIST).
// The items live in a list box of its own, always shown below the edit
// for CBS_SIMPLE and dropped over the dialog on demand for the others;
// CB_* messages go to that list and to the edit.
#include <algorithm>
#include <cstring>

#include "platform/user/controls/combobox_state.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/listbox_state.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/win16/kernel.h"

namespace user {
namespace combo {

namespace {

int font_height(HFONT font) { return listbox::font_height(font_or_system(font)); }

Kind kind_from_style(DWORD style) {
    switch (style & 0x0003) {
        case CBS_SIMPLE: return Kind::simple;
        case CBS_DROPDOWN: return Kind::dropdown;
        default: return Kind::dropdown_list;
    }
}

DWORD list_style_of(DWORD style) {
    DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS;
    if (style & CBS_SORT) list |= LBS_SORT;
    if (style & CBS_NOINTEGRALHEIGHT) list |= LBS_NOINTEGRALHEIGHT;
    if (style & CBS_DISABLENOSCROLL) list |= LBS_DISABLENOSCROLL;
    return list;
}

void create_parts(HWND hwnd, ComboState& s) {
    Window& w = known_window(hwnd);
    s.kind = kind_from_style(w.style);
    s.full_height = w.rect.bottom - w.rect.top;
    s.face_height = font_height(s.font) + 6;
    if (s.kind != Kind::dropdown_list) {
        DWORD edit_style = WS_CHILD | WS_VISIBLE | WS_BORDER;
        if (w.style & CBS_AUTOHSCROLL) edit_style |= ES_AUTOHSCROLL;
        if (w.style & CBS_OEMCONVERT) edit_style |= ES_OEMCONVERT;
        s.edit = CreateWindow("edit", "", edit_style, 0, 0, 10, 10, hwnd, static_cast<HMENU>(edit_id), w.instance,
                              nullptr);
        if (Window* e = find_window(s.edit)) {
            s.edit_proc = e->proc;
            e->proc = edit_proc;
        }
    }
    DWORD list_style = list_style_of(w.style);
    if (s.kind == Kind::simple) {
        s.list = CreateWindow("listbox", "", list_style, 0, 0, 10, 10, hwnd, static_cast<HMENU>(list_id), w.instance,
                              nullptr);
        if (Window* l = find_window(s.list)) {
            s.list_proc = l->proc;
            l->proc = simple_list_proc;
        }
    } else {
        make_dropped_list(hwnd, s, list_style);
    }
    if (listbox::ListState* ls = listbox::state_of(s.list)) ls->in_combo = true;
}

// CB_FINDSTRINGEXACT: the whole text without regard to case, searched
// from the item after `start` round to `start` itself.
LRESULT find_exact(const ComboState& s, int start, const char* text) {
    int n = static_cast<int>(list_send(s, LB_GETCOUNT));
    if (n <= 0 || !text) return CB_ERR;
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        if (lstrcmpi(item_text(s, i).c_str(), text) == 0) return i;
    }
    return CB_ERR;
}

LRESULT set_selection(HWND hwnd, ComboState& s, int index) {
    LRESULT result = list_send(s, LB_SETCURSEL, static_cast<WPARAM>(index));
    show_selection(hwnd, s);
    return result;
}

LRESULT added(ComboState& s, LRESULT index) {
    if (index >= 0 && index <= static_cast<LRESULT>(s.item_data.size()))
        s.item_data.insert(s.item_data.begin() + index, 0);
    return index;
}

LRESULT combo_message(HWND hwnd, ComboState& s, UINT message, WPARAM wparam, LPARAM lparam) {
    int16_t index = static_cast<int16_t>(wparam);
    const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(lparam));
    switch (message) {
        case CB_ADDSTRING:
            return added(s, list_send(s, LB_ADDSTRING, 0, lparam));
        case CB_INSERTSTRING:
            return added(s, list_send(s, LB_INSERTSTRING, wparam, lparam));
        case CB_DELETESTRING: {
            bool was_selected = index == current(s);
            LRESULT left = list_send(s, LB_DELETESTRING, wparam);
            if (left >= 0 && index >= 0 && index < static_cast<int>(s.item_data.size()))
                s.item_data.erase(s.item_data.begin() + index);
            if (left >= 0 && was_selected && s.kind == Kind::dropdown_list) show_selection(hwnd, s);
            return left;
        }
        case CB_RESETCONTENT:
            list_send(s, LB_RESETCONTENT);
            s.item_data.clear();
            if (s.edit) {
                s.setting_text = true;
                SetWindowText(s.edit, "");
                if (!state_of(hwnd)) return CB_OKAY;
                s.setting_text = false;
            }
            show_selection(hwnd, s);
            return CB_OKAY;
        case CB_GETCOUNT:
            return list_send(s, LB_GETCOUNT);
        case CB_GETCURSEL:
            return current(s);
        case CB_SETCURSEL:
            return set_selection(hwnd, s, index);
        case CB_GETLBTEXT:
            return list_send(s, LB_GETTEXT, wparam, lparam);
        case CB_GETLBTEXTLEN:
            return list_send(s, LB_GETTEXTLEN, wparam);
        case CB_FINDSTRING:
            return list_send(s, LB_FINDSTRING, wparam, lparam);
        case CB_FINDSTRINGEXACT:
            return find_exact(s, index, text);
        case CB_SELECTSTRING: {
            LRESULT found = list_send(s, LB_FINDSTRING, wparam, lparam);
            if (found < 0) return CB_ERR;
            return set_selection(hwnd, s, static_cast<int>(found));
        }
        case CB_GETITEMDATA:
            if (index < 0 || index >= static_cast<int>(s.item_data.size())) return CB_ERR;
            return static_cast<LRESULT>(s.item_data[index]);
        case CB_SETITEMDATA:
            if (index < 0 || index >= static_cast<int>(s.item_data.size())) return CB_ERR;
            s.item_data[index] = static_cast<DWORD>(lparam);
            return CB_OKAY;
        case CB_SHOWDROPDOWN:
            if (wparam) open_list(hwnd, s);
            else close_list(hwnd, s, Close::quiet);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return s.dropped ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT: {
            RECT* rect = reinterpret_cast<RECT*>(static_cast<intptr_t>(lparam));
            if (!rect) return CB_ERR;
            *rect = dropped_rect(hwnd, s);
            return CB_OKAY;
        }
        case CB_LIMITTEXT:
            if (!s.edit) return CB_ERR;
            SendMessage(s.edit, EM_LIMITTEXT, wparam, 0);
            return TRUE;
        case CB_GETEDITSEL:
            if (!s.edit) return CB_ERR;
            return SendMessage(s.edit, EM_GETSEL, 0, 0);
        case CB_SETEDITSEL:
            if (!s.edit) return CB_ERR;
            SendMessage(s.edit, EM_SETSEL, 0, lparam);
            return TRUE;
        case CB_DIR: {
            // Adds to what the list holds; the index of the last one added.
            std::vector<std::string> entries;
            if (!directory_entries(text, wparam, entries)) return CB_ERR;
            LRESULT last = CB_ERR;
            for (const std::string& entry : entries) {
                LRESULT at = added(s, list_send(s, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str())));
                if (at < 0) return at == CB_ERRSPACE ? CB_ERRSPACE : last;
                last = at;
            }
            return last;
        }
        case CB_GETITEMHEIGHT:
            if (index == -1) return s.face_height;
            if (listbox::ListState* ls = listbox::state_of(s.list)) return ls->item_height;
            return CB_ERR;
        case CB_SETITEMHEIGHT:
            // Only the face's height can change: the items are drawn in the font's.
            if (index != -1 || LOWORD(lparam) == 0) return CB_ERR;
            s.face_height = LOWORD(lparam);
            lay_out(hwnd, s);
            return CB_OKAY;
        case CB_SETEXTENDEDUI:
            s.extended_ui = wparam != 0;
            return CB_OKAY;
        case CB_GETEXTENDEDUI:
            return s.extended_ui ? TRUE : FALSE;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// What the edit and the list tell the box, passed on as its own news.
void child_notice(HWND hwnd, ComboState& s, WORD id, WORD code) {
    if (id == edit_id) {
        if (s.setting_text) return;
        switch (code) {
            case EN_CHANGE: {
                // The list follows the typing to the first item it begins.
                std::string typed(static_cast<size_t>(GetWindowTextLength(s.edit)) + 1, '\0');
                GetWindowText(s.edit, typed.data(), static_cast<int>(typed.size()));
                LRESULT found = typed[0] ? list_send(s, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(typed.c_str()))
                                         : CB_ERR;
                list_send(s, LB_SETCURSEL, static_cast<WPARAM>(found));
                notify_parent(hwnd, CBN_EDITCHANGE);
                break;
            }
            case EN_UPDATE:
                notify_parent(hwnd, CBN_EDITUPDATE);
                break;
        }
        return;
    }
    if (id != list_id) return;
    switch (code) {
        case LBN_SELCHANGE:
            selection_changed_by_user(hwnd, s);
            break;
        case LBN_DBLCLK:
            if (s.kind == Kind::simple) notify_parent(hwnd, CBN_DBLCLK);
            break;
        case static_cast<WORD>(LBN_ERRSPACE):
            notify_parent(hwnd, static_cast<WORD>(CBN_ERRSPACE));
            break;
    }
}

bool inside(HWND box, HWND other) { return other && (other == box || IsChild(box, other)); }

UINT dialog_code(const ComboState& s, LPARAM lparam) {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // While the list is down, Enter and Esc close it instead of pressing
    // the dialog's buttons.
    const MSG* msg = reinterpret_cast<const MSG*>(static_cast<intptr_t>(lparam));
    if (s.dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT CALLBACK combobox_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    if (message == WM_NCCREATE) {
        new_control_state<ComboState>(*w);
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    ComboState* s = state_of(hwnd);
    if (!s) return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
        case WM_CREATE:
            create_parts(hwnd, *s);
            if ((s = state_of(hwnd))) lay_out(hwnd, *s);
            return 0;
        case WM_DESTROY:
            if (GetCapture() == hwnd) ReleaseCapture();
            if (s->popup) DestroyWindow(s->popup);
            if ((s = state_of(hwnd))) s->popup = 0;
            return 0;
        case WM_PAINT:
            paint(hwnd, *s);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws every pixel
        case WM_SIZE:
            // A height from outside counts the list in, as the template's does.
            if (!s->resizing) {
                int height = w->rect.bottom - w->rect.top;
                if (height != s->laid_out_height) s->full_height = height;
                lay_out(hwnd, *s);
            }
            return 0;
        case WM_SETFONT:
            s->font = static_cast<HFONT>(wparam);
            s->face_height = font_height(s->font) + 6;
            if (s->edit) SendMessage(s->edit, WM_SETFONT, wparam, lparam);
            if (s->list) SendMessage(s->list, WM_SETFONT, wparam, lparam);
            if ((s = state_of(hwnd))) lay_out(hwnd, *s);
            if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return s->font;
        case WM_ENABLE:
            if (s->edit) EnableWindow(s->edit, static_cast<BOOL>(wparam));
            if (s->list) EnableWindow(s->list, static_cast<BOOL>(wparam));
            if (!wparam) close_list(hwnd, *s, Close::cancel);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETTEXT:
            if (s->edit) return SendMessage(s->edit, WM_SETTEXT, wparam, lparam);
            {
                // A drop-down list shows only its items: the text picks one.
                const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(lparam));
                LRESULT found = find_exact(*s, -1, text ? text : "");
                if (found < 0) return CB_ERR;
                set_selection(hwnd, *s, static_cast<int>(found));
                return TRUE;
            }
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            if (s->edit) return SendMessage(s->edit, message, wparam, lparam);
            return DefWindowProc(hwnd, message, wparam, lparam);
        case WM_GETDLGCODE:
            return dialog_code(*s, lparam);
        case WM_SETFOCUS:
            if (s->edit) {
                SetFocus(s->edit);
                return 0;
            }
            if (!s->focused) {
                s->focused = true;
                InvalidateRect(hwnd, nullptr, FALSE);
                notify_parent(hwnd, CBN_SETFOCUS);
            }
            return 0;
        case WM_KILLFOCUS:
            if (s->edit || inside(hwnd, static_cast<HWND>(wparam))) return 0;
            close_list(hwnd, *s, Close::cancel);
            if (!(s = state_of(hwnd))) return 0;
            s->focused = false;
            InvalidateRect(hwnd, nullptr, FALSE);
            notify_parent(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_COMMAND:
            child_notice(hwnd, *s, static_cast<WORD>(wparam), HIWORD(lparam));
            return 0;
        case WM_CTLCOLOR:
            // The edit and the list take their colours from the dialog.
            if (w->parent) return SendMessage(w->parent, WM_CTLCOLOR, wparam, lparam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            button_down(hwnd, *s, point_of(lparam));
            return 0;
        case WM_MOUSEMOVE:
            mouse_move(hwnd, *s, point_of(lparam));
            return 0;
        case WM_LBUTTONUP:
            button_up(hwnd, *s, point_of(lparam));
            return 0;
        case WM_KEYDOWN:
            if (key_down(hwnd, *s, wparam)) return 0;
            return DefWindowProc(hwnd, message, wparam, lparam);
        case WM_SYSKEYDOWN:
            if (sys_key_down(hwnd, *s, wparam)) return 0;
            return DefWindowProc(hwnd, message, wparam, lparam);
        case WM_CHAR:
            char_typed(hwnd, *s, static_cast<unsigned char>(wparam));
            return 0;
    }
    if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT)
        return combo_message(hwnd, *s, message, wparam, lparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

LRESULT list_send(const ComboState& s, UINT message, WPARAM wparam, LPARAM lparam) {
    return s.list ? SendMessage(s.list, message, wparam, lparam) : CB_ERR;
}

int current(const ComboState& s) { return static_cast<int>(static_cast<int16_t>(list_send(s, LB_GETCURSEL))); }

std::string item_text(const ComboState& s, int index) {
    LRESULT length = list_send(s, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    list_send(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

RECT face_rect(HWND hwnd, const ComboState& s) {
    Window* w = find_window(hwnd);
    int width = w ? client_width(*w) : 0;
    int right = width;
    if (s.kind == Kind::dropdown_list) right = width - GetSystemMetrics(SM_CXVSCROLL);
    // A drop-down edit stands a little apart from its button, as in Windows 3.1.
    else if (s.kind == Kind::dropdown) right = width - GetSystemMetrics(SM_CXVSCROLL) - 2;
    return RECT{0, 0, static_cast<int16_t>(std::max(0, right)), static_cast<int16_t>(s.face_height)};
}

RECT button_rect(HWND hwnd, const ComboState& s) {
    if (s.kind == Kind::simple) return RECT{};
    Window* w = find_window(hwnd);
    int width = w ? client_width(*w) : 0;
    return RECT{static_cast<int16_t>(std::max(0, width - GetSystemMetrics(SM_CXVSCROLL))), 0,
                static_cast<int16_t>(width), static_cast<int16_t>(s.face_height)};
}

void lay_out(HWND hwnd, ComboState& s) {
    Window* w = find_window(hwnd);
    if (!w) return;
    RECT face = face_rect(hwnd, s);
    if (s.edit) MoveWindow(s.edit, 0, 0, face.right, face.bottom, TRUE);
    int height = s.face_height;
    if (s.kind == Kind::simple && s.list) {
        // The list below the edit; it cuts itself to whole rows, and the box
        // ends where it does.
        int list_height = std::max(0, s.full_height - s.face_height);
        MoveWindow(s.list, 0, static_cast<int16_t>(s.face_height), static_cast<int16_t>(client_width(*w)),
                   static_cast<int16_t>(list_height), TRUE);
        RECT lr;
        GetWindowRect(s.list, &lr);
        height = s.face_height + (lr.bottom - lr.top);
    }
    size_dropped_list(hwnd, s);
    if (!(w = find_window(hwnd))) return;
    s.laid_out_height = height;
    if (w->rect.bottom - w->rect.top != height) {
        s.resizing = true;
        SetWindowPos(hwnd, 0, 0, 0, static_cast<int16_t>(w->rect.right - w->rect.left), static_cast<int16_t>(height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (ComboState* again = state_of(hwnd)) again->resizing = false;
    }
}

void show_selection(HWND hwnd, ComboState& s) {
    int index = current(s);
    if (s.edit) {
        if (index >= 0) {
            s.setting_text = true;
            SetWindowText(s.edit, item_text(s, index).c_str());
            SendMessage(s.edit, EM_SETSEL, 0, MAKELONG(0, -1));
            if (ComboState* st = state_of(hwnd)) st->setting_text = false;
        }
        return;
    }
    if (Window* w = find_window(hwnd)) w->text = index >= 0 ? item_text(s, index) : "";
    InvalidateRect(hwnd, nullptr, FALSE);
}

void selection_changed_by_user(HWND hwnd, ComboState& s) {
    show_selection(hwnd, s);
    notify_parent(hwnd, CBN_SELCHANGE);
}

}  // namespace combo

void register_combobox_class() {
    register_system_class("combobox", combo::combobox_proc, CS_DBLCLKS, 0, 0);
    combo::register_drop_class();
}

}  // namespace user
