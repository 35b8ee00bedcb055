// The edit control's inside, shared by its two files: the per-window state
// and the editing operations that the window procedure calls.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "platform/user/controls/control_common.h"

namespace user::edit {

constexpr size_t default_limit = 30000;
constexpr int margin = 2;  // pixels between the client edge and the text

// What a change was, for undo: characters typed one after another, or
// deleted one after another with the same key, are undone together.
enum class Change { other, typing, backspace, forward_delete };

// The one level of undo: putting `deleted` back in place of the `inserted`
// characters at `at` undoes the last change.
struct Undo {
    bool any = false;
    size_t at = 0;
    size_t inserted = 0;
    std::string deleted;
    Change kind = Change::other;
};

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
    bool caret_shown = false;  // ShowCaret given for the caret made at WM_SETFOCUS
    Undo undo;

    size_t low() const { return std::min(anchor, caret); }
    size_t high() const { return std::max(anchor, caret); }
    bool has_selection() const { return anchor != caret; }
};

inline EditState* state_of(HWND hwnd) { return find_control_state<EditState>(hwnd); }
DWORD style_of(HWND hwnd);
void measure(EditState& s);  // the font's advances and height
std::string shown(HWND hwnd, const EditState& s);
int width_of(HWND hwnd, const EditState& s, size_t from, size_t to);
int text_top(HWND hwnd, const EditState& s);
int char_x(HWND hwnd, const EditState& s, size_t i);
size_t index_at(HWND hwnd, const EditState& s, int x);
void scroll_to_caret(HWND hwnd, EditState& s);
void refresh(HWND hwnd);
void changed(HWND hwnd);  // EN_UPDATE, then EN_CHANGE
// ES_UPPERCASE, ES_LOWERCASE and ES_OEMCONVERT on text entering the edit.
void convert_for_style(HWND hwnd, std::string& text);
bool replace_selection(HWND hwnd, EditState& s, std::string insert, bool by_user, Change kind = Change::other);
void move_caret(HWND hwnd, EditState& s, size_t to, bool extend);
// The caret made at WM_SETFOCUS, where the caret index is shown, and
// shown only while the edit is enabled.
void place_caret(HWND hwnd, EditState& s);

// What the user and the clipboard messages do; each may send
// notifications that run the parent. copy and cut tell whether the
// selection reached the clipboard; undo whether there was a change to undo.
bool copy(HWND hwnd, const EditState& s);
void cut(HWND hwnd, EditState& s);
void paste(HWND hwnd, EditState& s);
bool undo(HWND hwnd, EditState& s);
void key_down(HWND hwnd, EditState& s, WPARAM vk);
void char_typed(HWND hwnd, EditState& s, unsigned char ch);
void button_down(HWND hwnd, POINT p, bool double_click);

}  // namespace user::edit
