// The "edit" control, single line: its own text buffer with a limit, the
// caret and a selection, editing keys and mouse selection, horizontal
// scrolling with ES_AUTOHSCROLL, a clipboard within the process, EN_* codes.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/user/dialog_manager.h"
#include "platform/user/window_manager.h"

namespace user {
namespace {

constexpr size_t default_limit = 30000;
constexpr int margin = 2;  // pixels between the client edge and the text

// Cut, Copy and Paste share one buffer among the edits of the process.
std::string& clipboard() {
    static std::string text;
    return text;
}

struct EditState : ExtraState {
    std::string text;
    size_t limit = default_limit;
    size_t anchor = 0;  // the fixed end of the selection
    size_t caret = 0;   // the moving end, where the caret is
    size_t first = 0;   // first visible character
    HFONT font = 0;
    std::array<int, 256> advance{};
    int height = 16;
    bool focused = false;
    bool modified = false;
    bool tracking = false;

    size_t low() const { return std::min(anchor, caret); }
    size_t high() const { return std::max(anchor, caret); }
    bool has_selection() const { return anchor != caret; }
};

EditState* state_of(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? dynamic_cast<EditState*>(w->state.get()) : nullptr;
}

DWORD style_of(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? w->style : 0;
}

HFONT font_or_system(const EditState& s) {
    return s.font ? s.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The font's advances, so that positions need no DC: GDI's text width is
// the plain sum of the characters' advances.
void measure(EditState& s) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, font_or_system(s));
    for (int c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        s.advance[c] = LOWORD(GetTextExtent(dc, &ch, 1));
    }
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    s.height = tm.tmHeight > 0 ? tm.tmHeight : 16;
    SelectObject(dc, old);
    DeleteDC(dc);
}

// What is shown: the text itself, or a '*' per character for ES_PASSWORD.
std::string shown(HWND hwnd, const EditState& s) {
    if (style_of(hwnd) & ES_PASSWORD) return std::string(s.text.size(), '*');
    return s.text;
}

int advance_of(HWND hwnd, const EditState& s, char c) {
    return s.advance[(style_of(hwnd) & ES_PASSWORD) ? '*' : static_cast<unsigned char>(c)];
}

int width_of(HWND hwnd, const EditState& s, size_t from, size_t to) {
    int w = 0;
    for (size_t i = from; i < to && i < s.text.size(); ++i) w += advance_of(hwnd, s, s.text[i]);
    return w;
}

int format_width(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? std::max(0, client_width(*w) - 2 * margin) : 0;
}

int text_top(HWND hwnd, const EditState& s) {
    Window* w = find(hwnd);
    return w ? std::max(0, (client_height(*w) - s.height) / 2) : 0;
}

int char_x(HWND hwnd, const EditState& s, size_t i) {
    if (i >= s.first) return margin + width_of(hwnd, s, s.first, i);
    return margin - width_of(hwnd, s, i, s.first);
}

// The character boundary nearest to a client x; left of the text while
// it is scrolled, the boundary just out of view, so that a drag scrolls.
size_t index_at(HWND hwnd, const EditState& s, int x) {
    if (x < margin) return s.first > 0 ? s.first - 1 : 0;
    int at = margin;
    for (size_t i = s.first; i < s.text.size(); ++i) {
        int adv = advance_of(hwnd, s, s.text[i]);
        if (x < at + adv / 2) return i;
        at += adv;
    }
    return s.text.size();
}

// ES_AUTOHSCROLL keeps the caret in view, jumping by about a third of the
// width as Windows does rather than one character at a time.
void scroll_to_caret(HWND hwnd, EditState& s) {
    if (!(style_of(hwnd) & ES_AUTOHSCROLL)) {
        s.first = 0;
        return;
    }
    int width = format_width(hwnd);
    s.first = std::min(s.first, s.text.size());
    if (s.caret < s.first) {
        s.first = s.caret;
        while (s.first > 0 && width_of(hwnd, s, s.first - 1, s.caret) <= width / 3) --s.first;
    } else if (width_of(hwnd, s, s.first, s.caret) > width) {
        int span = width_of(hwnd, s, s.first, s.caret);
        while (s.first < s.caret && span > width - width / 3) span -= width_of(hwnd, s, s.first, s.first + 1), ++s.first;
    }
}

void refresh(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void notify(HWND hwnd, WORD code) {
    Window* w = find(hwnd);
    if (!w || !w->parent) return;
    send(w->parent, WM_COMMAND, w->id, MAKELONG(hwnd, code));
}

void changed(HWND hwnd) {
    notify(hwnd, EN_UPDATE);
    notify(hwnd, EN_CHANGE);
}

void convert_case(HWND hwnd, std::string& text) {
    DWORD style = style_of(hwnd);
    if (style & ES_UPPERCASE) AnsiUpper(text.data());
    else if (style & ES_LOWERCASE) AnsiLower(text.data());
}

// Puts `insert` in place of the characters from `lo` to `hi`. What the
// limit (or, without ES_AUTOHSCROLL, the width) cannot take is refused with
// EN_MAXTEXT, and with a beep when the user typed or pasted it. Returns
// whether the text changed.
bool replace_range(HWND hwnd, EditState& s, size_t lo, size_t hi, std::string insert, bool by_user) {
    if (style_of(hwnd) & ES_READONLY) {
        if (by_user) MessageBeep(0);
        return false;
    }
    insert = insert.substr(0, insert.find_first_of("\r\n"));
    convert_case(hwnd, insert);
    std::string before = s.text.substr(0, lo), after = s.text.substr(hi);
    size_t kept = before.size() + after.size();
    size_t room = s.limit > kept ? s.limit - kept : 0;
    bool refused = insert.size() > room;
    insert.resize(std::min(insert.size(), room));
    if (!(style_of(hwnd) & ES_AUTOHSCROLL)) {
        // Without horizontal scrolling the text must fit the control.
        int free = format_width(hwnd) - width_of(hwnd, s, 0, lo) - width_of(hwnd, s, hi, s.text.size());
        size_t fit = 0;
        for (int used = 0; fit < insert.size(); ++fit) {
            used += advance_of(hwnd, s, insert[fit]);
            if (used > free) break;
        }
        refused = refused || fit < insert.size();
        insert.resize(fit);
    }
    if (refused && by_user) MessageBeep(0);
    bool change = !insert.empty() || lo != hi;
    if (change) {
        s.text = before + insert + after;
        s.anchor = s.caret = lo + insert.size();
        s.modified = true;
        scroll_to_caret(hwnd, s);
        refresh(hwnd);
    }
    if (refused) notify(hwnd, EN_MAXTEXT);
    if (change) changed(hwnd);
    return change;
}

bool replace_selection(HWND hwnd, EditState& s, std::string insert, bool by_user) {
    return replace_range(hwnd, s, s.low(), s.high(), std::move(insert), by_user);
}

bool delete_range(HWND hwnd, EditState& s, size_t from, size_t to) {
    return replace_range(hwnd, s, from, to, std::string(), false);
}

void copy(const EditState& s) {
    if (s.has_selection()) clipboard() = s.text.substr(s.low(), s.high() - s.low());
}

void cut(HWND hwnd, EditState& s) {
    if (!s.has_selection() || (style_of(hwnd) & ES_READONLY)) return;
    copy(s);
    replace_selection(hwnd, s, std::string(), false);
}

void paste(HWND hwnd, EditState& s) { replace_selection(hwnd, s, clipboard(), true); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Ctrl+Left and Ctrl+Right go to the start of the previous or next word.
size_t word_left(const EditState& s, size_t i) {
    while (i > 0 && is_blank(s.text[i - 1])) --i;
    while (i > 0 && !is_blank(s.text[i - 1])) --i;
    return i;
}

size_t word_right(const EditState& s, size_t i) {
    size_t n = s.text.size();
    while (i < n && !is_blank(s.text[i])) ++i;
    while (i < n && is_blank(s.text[i])) ++i;
    return i;
}

void move_caret(HWND hwnd, EditState& s, size_t to, bool extend) {
    s.caret = std::min(to, s.text.size());
    if (!extend) s.anchor = s.caret;
    scroll_to_caret(hwnd, s);
    refresh(hwnd);
}

void key_down(HWND hwnd, EditState& s, WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
        case VK_LEFT:
            // Without Shift a selection collapses to its start.
            if (!shift && s.has_selection() && !ctrl) return move_caret(hwnd, s, s.low(), false);
            return move_caret(hwnd, s, ctrl ? word_left(s, s.caret) : (s.caret ? s.caret - 1 : 0), shift);
        case VK_RIGHT:
            if (!shift && s.has_selection() && !ctrl) return move_caret(hwnd, s, s.high(), false);
            return move_caret(hwnd, s, ctrl ? word_right(s, s.caret) : s.caret + 1, shift);
        case VK_HOME:
            return move_caret(hwnd, s, 0, shift);
        case VK_END:
            return move_caret(hwnd, s, s.text.size(), shift);
        case VK_DELETE:
            if (shift) return cut(hwnd, s);
            if (s.has_selection()) replace_selection(hwnd, s, std::string(), false);
            else if (s.caret < s.text.size()) delete_range(hwnd, s, s.caret, s.caret + 1);
            return;
        case VK_INSERT:
            if (shift) paste(hwnd, s);
            else if (ctrl) copy(s);
            return;
    }
}

void char_typed(HWND hwnd, EditState& s, unsigned char ch) {
    switch (ch) {
        case 8:  // Backspace
            if (s.has_selection()) replace_selection(hwnd, s, std::string(), false);
            else if (s.caret > 0) delete_range(hwnd, s, s.caret - 1, s.caret);
            return;
        case 3: return copy(s);          // Ctrl+C
        case 22: return paste(hwnd, s);  // Ctrl+V
        case 24: return cut(hwnd, s);    // Ctrl+X
    }
    if (ch < 0x20 || ch == 0x7F) return;
    replace_selection(hwnd, s, std::string(1, static_cast<char>(ch)), true);
}

POINT point_of(LPARAM lparam) {
    return POINT{static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))};
}

void button_down(HWND hwnd, POINT p, bool double_click) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    EditState* s = state_of(hwnd);
    if (!s) return;
    size_t at = index_at(hwnd, *s, p.x);
    if (double_click) {
        // The word under the mouse, or the run of blanks there.
        size_t from = at, to = at;
        bool blank = at < s->text.size() ? is_blank(s->text[at]) : (at > 0 && is_blank(s->text[at - 1]));
        while (from > 0 && is_blank(s->text[from - 1]) == blank) --from;
        while (to < s->text.size() && is_blank(s->text[to]) == blank) ++to;
        s->anchor = from;
        return move_caret(hwnd, *s, to, true);
    }
    s->tracking = true;
    SetCapture(hwnd);
    move_caret(hwnd, *s, at, GetKeyState(VK_SHIFT) < 0);
}

void paint(HWND hwnd, EditState& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc) return;
    Window* w = find(hwnd);
    bool enabled = w && is_really_enabled(*w);
    HBRUSH background = control_colors(hwnd, hdc, CTLCOLOR_EDIT);
    COLORREF text_colour = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, background);
    HGDIOBJ old_font = SelectObject(hdc, font_or_system(s));
    SetBkMode(hdc, TRANSPARENT);
    std::string text = shown(hwnd, s);
    int y = text_top(hwnd, s);
    bool show_selection = enabled && (s.focused || (style_of(hwnd) & ES_NOHIDESEL));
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
    if (s.focused && enabled) {
        // No blinking caret: a one-pixel line, inverted so that it shows on
        // the selection too.
        int x = std::min(char_x(hwnd, s, s.caret), client.right - 1);
        RECT caret{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 1),
                   static_cast<int16_t>(y + s.height)};
        InvertRect(hdc, &caret);
    }
    SelectObject(hdc, old_font);
    EndPaint(hwnd, &ps);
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
                s.anchor = s.caret;
            } else {
                s.anchor = std::min<size_t>(static_cast<WORD>(start), n);
                s.caret = end < 0 ? n : std::min<size_t>(static_cast<size_t>(end), n);
            }
            scroll_to_caret(hwnd, s);
            refresh(hwnd);
            return TRUE;
        }
        case EM_REPLACESEL: {
            const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(lparam));
            replace_selection(hwnd, s, text ? text : "", false);
            return 0;
        }
        case EM_LIMITTEXT:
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
                r->right = static_cast<int16_t>(std::max<int>(margin, r->right - margin));
            }
            return 0;
        }
        case EM_CANUNDO:
            return FALSE;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* w = find(hwnd);
    if (!w) return 0;
    if (message == WM_NCCREATE) {
        auto state = std::make_unique<EditState>();
        state->text = w->text;  // the window text given to CreateWindow
        measure(*state);
        w->state = std::move(state);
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
            measure(*s);
            scroll_to_caret(hwnd, *s);
            if (LOWORD(lparam)) refresh(hwnd);
            return 0;
        case WM_GETFONT:
            return s->font;
        case WM_SETTEXT: {
            // Windows sends EN_CHANGE for text set this way too; the file
            // dialogs rely on it to enable OK. The limit does not apply.
            const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(lparam));
            s->text = text ? text : "";
            convert_case(hwnd, s->text);
            s->anchor = s->caret = s->first = 0;
            s->modified = false;
            refresh(hwnd);
            changed(hwnd);
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(static_cast<intptr_t>(lparam));
            if (!buffer || wparam == 0) return 0;
            size_t n = std::min<size_t>(wparam - 1, s->text.size());
            std::memcpy(buffer, s->text.data(), n);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(s->text.size());
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFOCUS:
            s->focused = true;
            refresh(hwnd);
            notify(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            s->tracking = false;
            refresh(hwnd);
            notify(hwnd, EN_KILLFOCUS);
            return 0;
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
            if (s->tracking && GetCapture() == hwnd) ReleaseCapture();
            s->tracking = false;
            return 0;
        case WM_KEYDOWN:
            key_down(hwnd, *s, wparam);
            return DefWindowProc(hwnd, message, wparam, lparam);
        case WM_CHAR:
            char_typed(hwnd, *s, static_cast<unsigned char>(wparam));
            return 0;
        case WM_CUT:
            cut(hwnd, *s);
            return 0;
        case WM_COPY:
            copy(*s);
            return 0;
        case WM_PASTE:
            paste(hwnd, *s);
            return 0;
        case WM_CLEAR:
            if (s->has_selection()) replace_selection(hwnd, *s, std::string(), false);
            return 0;
        case WM_UNDO:
            return FALSE;
    }
    if (message >= EM_GETSEL && message <= EM_CANUNDO) return edit_message(hwnd, *s, message, wparam, lparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

void register_edit_class() { register_system_class("edit", edit_proc, CS_DBLCLKS, 0, 0); }

}  // namespace user
