// The "edit" control, single line: its own text buffer with a limit, the
// system's caret while it has the focus and a selection, editing keys and
// mouse selection, horizontal scrolling with ES_AUTOHSCROLL, cut, copy and
// paste through the clipboard, one level of undo, EN_* codes.
#include <algorithm>
#include <cstring>

#include "platform/user/controls/control_common.h"
#include "platform/user/controls/edit_state.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/win16/gdi.h"

namespace user {
namespace {

using namespace edit;

// Runs a text field on an EditState that WM_NCCREATE attaches to the window. edit_proc answers the
// window messages and hands the EM_ range to edit_message; both change the state first, then
// scroll and repaint, and leave word to the parent for last. Painting reads that same state and
// draws the text from the first visible character in up to three runs: before, inside and after
// the selection. The system caret is made on gaining the focus and destroyed on losing it.
void paint(HWND hwnd, EditState& s) {
    ControlPaint pass(hwnd, CTLCOLOR_EDIT);
    HDC hdc = pass.hdc();
    if (!hdc) return;
    bool enabled = pass.enabled();
    COLORREF text_colour = pass.text_colour();
    pass.select_font(font_or_system(s.font));
    std::string text = shown(hwnd, s);
    int y = text_top(hwnd, s);
    bool show_selection = enabled && (s.focused || (style_of(hwnd) & ES_NOHIDESEL));
    // Both ends are held to the first visible character. With first 3, selection 1 to 5 and 8
    // characters, the runs are 3-3 (skipped), 3-5 highlighted and 5-8 plain. A hidden selection
    // puts both ends at the text's end, so the first run draws everything.
    size_t lo = show_selection ? std::max(s.low(), s.first) : text.size();
    size_t hi = show_selection ? std::max(s.high(), s.first) : text.size();
    auto run = [&](size_t from, size_t to, bool selected) {
        if (to <= from) return;
        int x = char_x(hwnd, s, from);
        if (selected) {
            RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y),
                   static_cast<int16_t>(x + width_of(hwnd, s, from, to)), static_cast<int16_t>(y + s.height)};
            FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour);
        TextOut(hdc, static_cast<int16_t>(x), static_cast<int16_t>(y), text.data() + from,
                static_cast<int16_t>(std::min<size_t>(to - from, 0x7FFF)));
    };
    run(s.first, lo, false);
    run(lo, hi, true);
    run(hi, text.size(), false);
}

// The caret is one pixel wide and as high as the font.
void make_caret(HWND hwnd, EditState& s) {
    // A new caret starts hidden, so the flag is cleared to match before place_caret runs.
    CreateCaret(hwnd, 0, 1, static_cast<int16_t>(s.height));
    s.caret_shown = false;
    place_caret(hwnd, s);
}

LRESULT edit_message(HWND hwnd, EditState& s, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case EM_GETSEL:
            return MAKELONG(s.low(), s.high());
        case EM_SETSEL: {
            // LOWORD the start, HIWORD the end; an end of -1 is the end of
            // the text and a start of -1 takes the selection away.
            int16_t start = static_cast<int16_t>(LOWORD(lparam));
            int16_t end = static_cast<int16_t>(HIWORD(lparam));
            size_t n = s.text.size();
            if (start == -1) {
                // The caret stays where it is and only the anchor joins it.
                s.anchor = s.caret;
            } else {
                // The start is read unsigned and both ends are cut to the text: with 5 characters,
                // 2 and 9 select 2 to 5, and 0 and -1 select it all.
                s.anchor = std::min<size_t>(static_cast<WORD>(start), n);
                s.caret = end < 0 ? n : std::min<size_t>(static_cast<size_t>(end), n);
            }
            // What undo would put back is kept; only its kind changes.
            s.undo.kind = Change::other;
            scroll_to_caret(hwnd, s);
            refresh(hwnd);
            return TRUE;
        }
        case EM_REPLACESEL: {
            const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(lparam));
            // A null pointer counts as an empty string, so the selection is replaced with nothing.
            replace_selection(hwnd, s, text ? text : "", false);
            return 0;
        }
        case EM_LIMITTEXT:
            // Zero brings back the default limit. Text already longer is not cut here.
            s.limit = wparam ? wparam : default_limit;
            return 0;
        case EM_GETMODIFY:
            return s.modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            s.modified = wparam != 0;
            return 0;
        case EM_GETRECT: {
            RECT* r = reinterpret_cast<RECT*>(static_cast<intptr_t>(lparam));
            if (r) {
                GetClientRect(hwnd, r);
                r->left = margin;
                // In a very narrow edit the right side stops at the margin, giving an empty
                // rectangle instead of an inverted one.
                r->right = static_cast<int16_t>(std::max<int>(margin, r->right - margin));
            }
            return 0;
        }
        case EM_CANUNDO:
            return s.undo.any ? TRUE : FALSE;
        case EM_UNDO:
            return undo(hwnd, s) ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER:
            s.undo = Undo{};
            return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    // Comes before the state lookup because the state is made here; messages that arrive earlier
    // find none and go to DefWindowProc.
    if (message == WM_NCCREATE) {
        EditState& state = new_control_state<EditState>(*w);
        state.text = w->text;  // the window text given to CreateWindow
        measure(state);
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    EditState* s = state_of(hwnd);
    if (!s) return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
        case WM_PAINT:
            paint(hwnd, *s);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the whole client area
        case WM_SETFONT:
            s->font = static_cast<HFONT>(wparam);
            // Measured before the caret is remade, since make_caret takes its height from the
            // state.
            measure(*s);
            scroll_to_caret(hwnd, *s);
            if (s->focused) make_caret(hwnd, *s);  // as high as the new font
            if (LOWORD(lparam)) refresh(hwnd);
            return 0;
        case WM_GETFONT:
            return s->font;
        case WM_SETTEXT: {
            // Windows sends EN_CHANGE for text set this way too; the file
            // dialogs rely on it to enable OK. The limit does not apply.
            const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(lparam));
            s->text = text ? text : "";
            convert_for_style(hwnd, s->text);
            // The old positions could lie past the end of a shorter text.
            s->anchor = s->caret = s->first = 0;
            s->modified = false;
            s->undo = Undo{};
            refresh(hwnd);
            changed(hwnd);
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(static_cast<intptr_t>(lparam));
            if (!buffer || wparam == 0) return 0;
            // One byte is kept for the terminator: a buffer of 6 gets at most 5 characters, and
            // the count returned leaves the terminator out.
            size_t n = std::min<size_t>(wparam - 1, s->text.size());
            std::memcpy(buffer, s->text.data(), n);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(s->text.size());
        case WM_GETDLGCODE:
            // Tells the dialog manager to leave characters and arrow keys to the edit, and that
            // its text can be selected with EM_SETSEL.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFOCUS:
            // Set before the repaint, as paint hides the selection of an edit without the focus
            // unless it has ES_NOHIDESEL.
            s->focused = true;
            make_caret(hwnd, *s);
            refresh(hwnd);
            notify_parent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            // Ends a drag under way, or later mouse moves would go on moving the caret.
            s->tracking = false;
            s->caret_shown = false;
            DestroyCaret();
            refresh(hwnd);
            notify_parent(hwnd, EN_KILLFOCUS);
            return 0;
        // Enabling changes the text colour and whether the selection shows, so it needs the
        // repaint as much as a new size does.
        case WM_ENABLE:
        case WM_SIZE:
            scroll_to_caret(hwnd, *s);
            refresh(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            button_down(hwnd, point_of(lparam), message == WM_LBUTTONDBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            if (s->tracking) move_caret(hwnd, *s, index_at(hwnd, *s, point_of(lparam).x), true);
            return 0;
        case WM_LBUTTONUP:
            // The capture is given up only if it is still this window's; another may have taken it
            // during the drag.
            if (s->tracking && GetCapture() == hwnd) ReleaseCapture();
            s->tracking = false;
            return 0;
        case WM_KEYDOWN:
            key_down(hwnd, *s, wparam);
            // Goes by the handle alone; the state is not touched again after key_down.
            return DefWindowProc(hwnd, message, wparam, lparam);
        case WM_SYSKEYDOWN:
            // Alt+Backspace undoes.
            if (wparam == VK_BACK && (lparam & (1L << 29))) {
                undo(hwnd, *s);
                return 0;
            }
            return DefWindowProc(hwnd, message, wparam, lparam);
        case WM_CHAR:
            char_typed(hwnd, *s, static_cast<unsigned char>(wparam));
            return 0;
        case WM_CUT:
            cut(hwnd, *s);
            return 0;
        case WM_COPY:
            copy(hwnd, *s);
            return 0;
        case WM_PASTE:
            paste(hwnd, *s);
            return 0;
        case WM_CLEAR:
            // With no selection the text, the undo record and the modified flag stay as they are.
            if (s->has_selection()) replace_selection(hwnd, *s, std::string(), false);
            return 0;
        case WM_UNDO:
            return undo(hwnd, *s) ? TRUE : FALSE;
    }
    // Messages in this range that edit_message has no case for still end in DefWindowProc.
    if (message >= EM_GETSEL && message <= EM_EMPTYUNDOBUFFER) return edit_message(hwnd, *s, message, wparam, lparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

// Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, only a second WM_LBUTTONDOWN.
void register_edit_class() { register_system_class("edit", edit_proc, CS_DBLCLKS, 0, 0); }

}  // namespace user
