// The edit control's editing: positions and horizontal scrolling, changes
// to the text under the limit with their undo, the caret, and the keys,
// characters and mouse presses that edit and select.
#include <algorithm>
#include <string>
#include <utility>

#include "platform/codepages/oem_ansi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/edit_state.h"
#include "platform/user/windows/window_geometry.h"

namespace user::edit {
namespace {

int advance_of(HWND hwnd, const EditState& s, char c) {
    return s.advance[(style_of(hwnd) & ES_PASSWORD) ? '*' : static_cast<unsigned char>(c)];
}

int format_width(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w ? std::max(0, client_width(*w) - 2 * margin) : 0;
}
}  // namespace

DWORD style_of(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w ? w->style : 0;
}

// The font's advances, so that positions need no DC: GDI's text width is
// the plain sum of the characters' advances. Read from the face itself, so
// that measuring leaves no trace in the call journal.
void measure(EditState& s) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, font_or_system(s.font));
    if (const gdi::FontFace* face = gdi::face_of(dc)) {
        for (int c = 0; c < 256; ++c) s.advance[c] = face->advance(static_cast<uint8_t>(c));
        s.height = face->height() > 0 ? face->height() : 16;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

// What is shown: the text itself, or a '*' per character for ES_PASSWORD.
std::string shown(HWND hwnd, const EditState& s) {
    if (style_of(hwnd) & ES_PASSWORD) return std::string(s.text.size(), '*');
    return s.text;
}

int width_of(HWND hwnd, const EditState& s, size_t from, size_t to) {
    int w = 0;
    for (size_t i = from; i < to && i < s.text.size(); ++i) w += advance_of(hwnd, s, s.text[i]);
    return w;
}

int text_top(HWND hwnd, const EditState& s) {
    Window* w = find_window(hwnd);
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
        while (s.first < s.caret && span > width - width / 3) {
            span -= width_of(hwnd, s, s.first, s.first + 1);
            ++s.first;
        }
    }
}

void refresh(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    if (EditState* s = state_of(hwnd)) place_caret(hwnd, *s);
}

void place_caret(HWND hwnd, EditState& s) {
    Window* w = find_window(hwnd);
    if (!w || !s.focused) return;
    int x = std::min(char_x(hwnd, s, s.caret), client_width(*w) - 1);
    SetCaretPos(static_cast<int16_t>(x), static_cast<int16_t>(text_top(hwnd, s)));
    bool show = is_really_enabled(*w);
    if (show == s.caret_shown) return;
    s.caret_shown = show;
    if (show) ShowCaret(hwnd);
    else HideCaret(hwnd);
}

void changed(HWND hwnd) {
    notify_parent(hwnd, EN_UPDATE);
    notify_parent(hwnd, EN_CHANGE);
}

void convert_for_style(HWND hwnd, std::string& text) {
    DWORD style = style_of(hwnd);
    if (style & ES_UPPERCASE) AnsiUpper(text.data());
    else if (style & ES_LOWERCASE) AnsiLower(text.data());
    // A name edit holds only what the OEM character set can write: each
    // character goes to OEM and back, so one DOS has no room for becomes
    // its nearest letter or '_' before it can reach a file name.
    if (!(style & ES_OEMCONVERT)) return;
    for (char& c : text)
        c = static_cast<char>(codepages::oem_to_ansi(codepages::ansi_to_oem(static_cast<unsigned char>(c))));
}

namespace {

// A change joins the one before when it goes on where that one stopped:
// typing after what was typed, Backspace before what Backspace took, Del
// where Del took. Any other change starts the undo anew.
void remember_for_undo(EditState& s, Change kind, size_t at, std::string removed, size_t added) {
    Undo& u = s.undo;
    bool same = u.any && kind != Change::other && u.kind == kind;
    if (same && kind == Change::typing && removed.empty() && at == u.at + u.inserted) {
        u.inserted += added;
        return;
    }
    if (same && kind == Change::backspace && added == 0 && u.inserted == 0 && at + removed.size() == u.at) {
        u.deleted.insert(0, removed);
        u.at = at;
        return;
    }
    if (same && kind == Change::forward_delete && added == 0 && u.inserted == 0 && at == u.at) {
        u.deleted += removed;
        return;
    }
    u = Undo{true, at, added, std::move(removed), kind};
}

// Puts `insert` in place of the characters from `lo` to `hi`. What the
// limit (or, without ES_AUTOHSCROLL, the width) cannot take is refused with
// EN_MAXTEXT, and with a beep when the user typed or pasted it. Returns
// whether the text changed.
bool replace_range(HWND hwnd, EditState& s, size_t lo, size_t hi, std::string insert, bool by_user,
                   Change kind = Change::other) {
    if (style_of(hwnd) & ES_READONLY) {
        if (by_user) MessageBeep(0);
        return false;
    }
    insert = insert.substr(0, insert.find_first_of("\r\n"));
    convert_for_style(hwnd, insert);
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
        remember_for_undo(s, kind, lo, s.text.substr(lo, hi - lo), insert.size());
        s.text = before + insert + after;
        s.anchor = s.caret = lo + insert.size();
        s.modified = true;
        scroll_to_caret(hwnd, s);
        refresh(hwnd);
    }
    if (refused) notify_parent(hwnd, EN_MAXTEXT);
    if (change) changed(hwnd);
    return change;
}

bool delete_range(HWND hwnd, EditState& s, size_t from, size_t to, Change kind) {
    return replace_range(hwnd, s, from, to, std::string(), false, kind);
}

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

}  // namespace

bool replace_selection(HWND hwnd, EditState& s, std::string insert, bool by_user, Change kind) {
    return replace_range(hwnd, s, s.low(), s.high(), std::move(insert), by_user, kind);
}

// Moving the caret ends a run of typing or deleting: what comes after is
// undone on its own.
void move_caret(HWND hwnd, EditState& s, size_t to, bool extend) {
    s.undo.kind = Change::other;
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
            else if (s.caret < s.text.size()) delete_range(hwnd, s, s.caret, s.caret + 1, Change::forward_delete);
            return;
        case VK_INSERT:
            if (shift) paste(hwnd, s);
            else if (ctrl) copy(hwnd, s);
            return;
    }
}

void char_typed(HWND hwnd, EditState& s, unsigned char ch) {
    switch (ch) {
        case 8:  // Backspace
            if (s.has_selection()) replace_selection(hwnd, s, std::string(), false);
            else if (s.caret > 0) delete_range(hwnd, s, s.caret - 1, s.caret, Change::backspace);
            return;
        case 3: copy(hwnd, s); return;   // Ctrl+C
        case 22: return paste(hwnd, s);  // Ctrl+V
        case 24: return cut(hwnd, s);    // Ctrl+X
        case 26: undo(hwnd, s); return;  // Ctrl+Z
    }
    if (ch < 0x20 || ch == 0x7F) return;
    replace_selection(hwnd, s, std::string(1, static_cast<char>(ch)), true, Change::typing);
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

}  // namespace user::edit
