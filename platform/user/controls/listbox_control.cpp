// The "listbox" control: strings kept sorted (LBS_SORT) or in the order
// given, one selection, mouse and keyboard selection with LBS_NOTIFY
// notifications, tab stops, and a vertical scroll bar of its own.
#include <algorithm>
#include <cstring>

#include "platform/gdi/display_dc.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/listbox_state.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/painting.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

using namespace listbox;

constexpr int text_margin = 2;        // pixels between the item's left edge and its text
constexpr int default_tab_units = 32;  // LBS_USETABSTOPS without LB_SETTABSTOPS

// Windows' list order: lstrcmpi; an entry equal to others goes after them.
// A list filled in order (DlgDirList) adds at the end: one compare.
int sorted_position(const ListState& s, const char* text) {
    // The empty test must come first, since back() needs an entry. The binary search relies on the
    // list already being in lstrcmpi order. For "a", "c", "c" a new "c" compares equal to the last
    // entry and gets index 3, while "b" goes through upper_bound and gets 1.
    if (s.items.empty() || lstrcmpi(text, s.items.back().c_str()) >= 0) return count_of(s);
    auto at = std::upper_bound(s.items.begin(), s.items.end(), text, [](const char* t, const std::string& item) {
        return lstrcmpi(t, item.c_str()) < 0;
    });
    return static_cast<int>(at - s.items.begin());
}

// Windows 3.1's list box numbers its entries with 16-bit signed indices:
// it holds at most 32,767, and an entry past that is refused with
// LB_ERRSPACE (and LBN_ERRSPACE to the parent), so no index ever wraps.
constexpr int max_items = 0x7FFF;

// The caller must pass an index from 0 to the count; nothing here checks it. A null text is stored
// as an empty entry.
int insert_at(HWND hwnd, ListState& s, int index, const char* text) {
    if (count_of(s) >= max_items) {
        notify_parent(hwnd, static_cast<WORD>(LBN_ERRSPACE));
        return LB_ERRSPACE;
    }
    s.items.insert(s.items.begin() + index, text ? text : "");
    // The selection moves along with its entry; without one the caret
    // stays where it is, so that filling a list leaves it at the top.
    if (s.selection >= index) ++s.selection;
    // This tests the selection after its own step, which cannot turn -1 into a valid index. With
    // selection and caret both 2, an insertion at 0 moves both to 3; with no selection the caret
    // keeps its number.
    if (s.selection >= 0 && s.caret >= index) ++s.caret;
    fit_scroll_bar(hwnd, s);
    refresh(hwnd, s);
    return index;
}

// Returns the number of entries left. Deleting the selected entry leaves nothing selected, and the
// parent is not notified of it.
LRESULT delete_at(HWND hwnd, ListState& s, int index) {
    if (!valid(s, index)) return LB_ERR;
    s.items.erase(s.items.begin() + index);
    if (s.selection == index) s.selection = -1;
    else if (s.selection > index) --s.selection;
    // The caret follows its entry down, or steps back when the last entry went. With three entries
    // and the caret on 2, deleting 2 leaves a count of 2 and the caret on 1; emptying the list
    // leaves it at 0.
    if (s.caret > index || s.caret >= count_of(s)) s.caret = std::max(0, s.caret - 1);
    // A shorter list lowers the highest allowed top, so this has to follow the erase, or the list
    // could stay scrolled past its end.
    s.top = std::clamp(s.top, 0, max_top(hwnd, s));
    fit_scroll_bar(hwnd, s);
    refresh(hwnd, s);
    return count_of(s);
}

// Tab stops in pixels from the start of the text: the dialog units of
// LB_SETTABSTOPS converted with the control font's base units.
int next_tab(const ListState& s, int x) {
    // A horizontal dialog unit is a quarter of the base width, so with a base of 8 the default 32
    // units make 64 pixels.
    int base_x = LOWORD(base_units_of_font(font_or_system(s.font)));
    auto to_pixels = [&](int units) { return units * base_x / 4; };
    if (s.tab_units.size() <= 1) {
        int every = to_pixels(s.tab_units.empty() ? default_tab_units : s.tab_units.front());
        // A stop that converts to 0 pixels would otherwise divide by zero below.
        if (every <= 0) return x;
        // Goes to the next multiple strictly beyond x: with stops every 64 pixels, 70 goes to 128,
        // and so does 64 itself.
        return (x / every + 1) * every;
    }
    // With two or more stops, the first one in list order beyond x wins, so they are expected in
    // ascending order.
    for (int units : s.tab_units)
        if (to_pixels(units) > x) return to_pixels(units);
    return x;  // past the last stop a tab takes no room
}

// Draws the text in pieces between tabs. The running offset counts from the start of the text, not
// from the window edge, because next_tab measures its stops from there.
void draw_item_text(HDC hdc, const ListState& s, bool tabs, int x, int y, const std::string& text) {
    if (!tabs) {
        TextOut(hdc, static_cast<int16_t>(x), static_cast<int16_t>(y), text.data(),
                static_cast<int16_t>(std::min<size_t>(text.size(), 0x7FFF)));
        return;
    }
    int at = 0;
    size_t begin = 0;
    // A trailing tab leaves begin equal to the size; that last pass finds an empty piece, draws
    // nothing and ends at the break.
    while (begin <= text.size()) {
        size_t end = text.find('\t', begin);
        if (end == std::string::npos) end = text.size();
        int16_t n = static_cast<int16_t>(end - begin);
        if (n > 0) {
            TextOut(hdc, static_cast<int16_t>(x + at), static_cast<int16_t>(y), text.data() + begin, n);
            at += LOWORD(GetTextExtent(hdc, text.data() + begin, n));
        }
        if (end == text.size()) break;
        at = next_tab(s, at);
        begin = end + 1;
    }
}

void paint(HWND hwnd, ListState& s) {
    ControlPaint pass(hwnd, CTLCOLOR_LISTBOX);
    HDC hdc = pass.hdc();
    if (!hdc) return;
    bool enabled = pass.enabled();
    bool tabs = (pass.style() & LBS_USETABSTOPS) != 0;
    COLORREF text_colour = pass.text_colour();
    const RECT& client = pass.client();
    pass.select_font(font_or_system(s.font));
    for (int i = s.top; i < count_of(s); ++i) {
        RECT r = item_rect(hwnd, s, i);
        // A row that starts inside the client area is still drawn when only part of it fits.
        if (r.top >= client.bottom) break;
        // A disabled list keeps its selection but does not show it.
        bool highlighted = enabled && i == s.selection;
        if (highlighted) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        // Set anew for each row, since the DC keeps the highlight colour from the row before.
        SetTextColor(hdc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour);
        draw_item_text(hdc, s, tabs, r.left + text_margin, r.top, s.items[i]);
    }
    // The focus rectangle marks the caret item, selected or not; an empty
    // list shows it where the first item would be.
    if (s.focused) {
        RECT r = item_rect(hwnd, s, count_of(s) ? s.caret : 0);
        // A caret scrolled off above the top gets no rectangle.
        if (s.caret >= s.top || !count_of(s)) DrawFocusRect(hdc, &r);
    }
}

void paint_non_client(HWND hwnd, const ListState& s) {
    Window* w = find_window(hwnd);
    // Tests the live style bit, which fit_scroll_bar clears while all entries fit, so a hidden bar
    // is not drawn.
    if (!w || !(w->style & WS_VSCROLL)) return;
    HDC hdc = window_dc(*w);
    if (!hdc) return;
    scroll_bar_of(hwnd, s).draw(hdc);
    gdi::delete_display_dc(hdc);
}

LRESULT list_message(HWND hwnd, ListState& s, UINT message, WPARAM wparam, LPARAM lparam) {
    // Indices are signed 16-bit values, so a wparam of 0xFFFF reads as -1.
    int16_t index = static_cast<int16_t>(wparam);
    const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(lparam));
    switch (message) {
        case LB_ADDSTRING: {
            Window* w = find_window(hwnd);
            bool sorted = w && (w->style & LBS_SORT);
            return insert_at(hwnd, s, sorted ? sorted_position(s, text ? text : "") : count_of(s), text);
        }
        case LB_INSERTSTRING:
            // An insertion goes where it is told even with LBS_SORT; -1 and an index equal to the
            // count both append.
            if (index == -1) return insert_at(hwnd, s, count_of(s), text);
            if (index < 0 || index > count_of(s)) return LB_ERR;
            return insert_at(hwnd, s, index, text);
        case LB_DELETESTRING:
            return delete_at(hwnd, s, index);
        case LB_RESETCONTENT:
            s.items.clear();
            s.selection = -1;
            s.caret = 0;
            s.top = 0;
            fit_scroll_bar(hwnd, s);
            refresh(hwnd, s);
            return LB_OKAY;
        case LB_GETCOUNT:
            return count_of(s);
        case LB_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(static_cast<intptr_t>(lparam));
            if (!valid(s, index) || !buffer) return LB_ERR;
            const std::string& item = s.items[index];
            // The copy includes the terminator but the returned length does not, so the caller's
            // buffer needs LB_GETTEXTLEN plus one byte.
            std::memcpy(buffer, item.c_str(), item.size() + 1);
            return static_cast<LRESULT>(item.size());
        }
        case LB_GETTEXTLEN:
            return valid(s, index) ? static_cast<LRESULT>(s.items[index].size()) : LB_ERR;
        case LB_GETCURSEL:
            return s.selection;
        case LB_SETCURSEL:
            // No notification: only the user's changes are reported.
            if (index == -1) {
                // Clearing the selection answers LB_ERR even though it succeeds. The caret stays
                // where it was, so the keyboard goes on from there.
                if (s.selection != -1) refresh(hwnd, s);
                s.selection = -1;
                return LB_ERR;
            }
            if (!valid(s, index)) return LB_ERR;
            s.selection = s.caret = index;
            scroll_into_view(hwnd, s, index);
            refresh(hwnd, s);
            return index;
        case LB_GETSEL:
            return valid(s, index) ? (index == s.selection ? 1 : 0) : LB_ERR;
        case LB_SETSEL:  // multiple selection is not supported
            return LB_ERR;
        case LB_FINDSTRING:
            // The search wraps: from index 2 among five entries it tries 3, 4, 0, 1 and then 2.
            return find_prefix(s, index, text);
        case LB_SELECTSTRING: {
            int found = find_prefix(s, index, text);
            if (found == LB_ERR) return LB_ERR;
            // Going through LB_SETCURSEL also moves the caret, scrolls the entry into view and
            // sends no LBN_SELCHANGE.
            return list_message(hwnd, s, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        }
        case LB_GETTOPINDEX:
            return s.top;
        case LB_SETTOPINDEX:
            if (!valid(s, index)) return LB_ERR;
            // set_top clamps the request: with 10 entries and 4 visible rows, asking for 8 gives
            // 6. The answer is LB_OKAY all the same.
            set_top(hwnd, s, index);
            return LB_OKAY;
        case LB_GETITEMRECT: {
            RECT* rect = reinterpret_cast<RECT*>(static_cast<intptr_t>(lparam));
            // An empty list still answers for index 0, with the place where its focus rectangle is
            // drawn.
            if (!rect || (!valid(s, index) && !(index == 0 && s.items.empty()))) return LB_ERR;
            *rect = item_rect(hwnd, s, index);
            return LB_OKAY;
        }
        case LB_SETTABSTOPS: {
            Window* w = find_window(hwnd);
            const WORD* stops = reinterpret_cast<const WORD*>(static_cast<intptr_t>(lparam));
            s.tab_units.clear();
            // wparam is the number of stops. A null array or a zero count leaves the list empty,
            // which brings back the default spacing; a single stop repeats across the row.
            for (WORD i = 0; stops && i < wparam; ++i) s.tab_units.push_back(stops[i]);
            refresh(hwnd, s);
            return w && (w->style & LBS_USETABSTOPS) ? TRUE : FALSE;
        }
        case LB_DIR:  // DlgDirList fills list boxes itself
            return LB_ERR;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Creates the state at WM_NCCREATE and leaves messages without one to DefWindowProc. Input goes to
// the listbox helpers, and LB_ messages go to list_message. Notifications and focus changes can
// run the parent's code, so cases that may cause them do not touch the state afterwards.
LRESULT CALLBACK listbox_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    if (message == WM_NCCREATE) {
        ListState& state = new_control_state<ListState>(*w);
        state.redraw = !(w->style & LBS_NOREDRAW);
        state.item_height = font_height(font_or_system(state.font));
        // Remembered here because fit_scroll_bar then switches the WS_VSCROLL bit itself; from
        // then on the bit tells whether the bar is shown, not whether it was asked for.
        state.wants_scroll_bar = (w->style & WS_VSCROLL) != 0;
        fit_scroll_bar(hwnd, state);
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    ListState* s = state_of(hwnd);
    if (!s) return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
        case WM_PAINT:
            paint(hwnd, *s);
            return 0;
        case WM_NCPAINT:
            // The default frame goes first, so that the scroll bar is drawn over it.
            DefWindowProc(hwnd, message, wparam, lparam);
            paint_non_client(hwnd, *s);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the whole client area
        case WM_SETFONT:
            s->font = static_cast<HFONT>(wparam);
            // The row height must be renewed first, since the integral height, the highest top and
            // the need for a bar are all computed from it.
            s->item_height = font_height(font_or_system(s->font));
            fit_integral_height(hwnd, *s);
            s->top = std::clamp(s->top, 0, max_top(hwnd, *s));
            fit_scroll_bar(hwnd, *s);
            if (LOWORD(lparam)) refresh(hwnd, *s);
            return 0;
        case WM_GETFONT:
            return s->font;
        case WM_SETREDRAW:
            s->redraw = wparam != 0;
            // Changes made while redrawing was off invalidated nothing, so the whole list is
            // repainted now.
            if (s->redraw) refresh(hwnd, *s);
            return 0;
        case WM_SIZE:
            // The resize made by fit_integral_height comes back here with fitting set and keeps
            // the asked height. With a 2-pixel frame and 100 asked for, 16-pixel rows cut the
            // window to 98; a later 14-pixel font still gets 7 rows and 100, where starting from
            // 98 would give 6.
            if (!s->fitting) s->asked_height = 0;  // a new height from outside
            fit_integral_height(hwnd, *s);
            // The resize can run other code, so the state is used again only if the window still
            // exists.
            if (!find_window(hwnd)) return 0;
            s->top = std::clamp(s->top, 0, max_top(hwnd, *s));
            fit_scroll_bar(hwnd, *s);
            refresh(hwnd, *s);
            return 0;
        case WM_ENABLE:
            refresh(hwnd, *s);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            s->focused = true;
            refresh(hwnd, *s);
            // Sent whether or not LBS_NOTIFY is set, and last, once the state is up to date.
            notify_parent(hwnd, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            refresh(hwnd, *s);
            notify_parent(hwnd, LBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            button_down(hwnd, *s, point_of(lparam), message == WM_LBUTTONDBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            mouse_move(hwnd, *s, point_of(lparam));
            return 0;
        case WM_LBUTTONUP:
            button_up(hwnd, *s, point_of(lparam));
            return 0;
        case WM_VSCROLL:
            // The low word of lparam is the thumb position, which the list's own thumb dragging
            // also sends this way.
            scroll(hwnd, *s, wparam, static_cast<int16_t>(LOWORD(lparam)));
            return 0;
        case WM_KEYDOWN:
            key_down(hwnd, *s, wparam);
            return DefWindowProc(hwnd, message, wparam, lparam);
        case WM_CHAR:
            char_typed(hwnd, *s, static_cast<unsigned char>(wparam));
            return 0;
    }
    if (message >= LB_ADDSTRING && message <= LB_GETITEMRECT) return list_message(hwnd, *s, message, wparam, lparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

// Without CS_DBLCLKS the second press would come as a plain WM_LBUTTONDOWN and LBN_DBLCLK would
// not be sent.
void register_listbox_class() { register_system_class("listbox", listbox_proc, CS_DBLCLKS, 0, 0); }

}  // namespace user

