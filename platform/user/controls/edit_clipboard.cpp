// The edit control's Cut, Copy and Paste through the clipboard, as CF_TEXT
// in a global memory block, and its one level of undo.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/user/controls/edit_state.h"
#include "platform/win16/kernel.h"

namespace user::edit {
namespace {

// A password is not handed to other programs.
bool may_copy(HWND hwnd, const EditState& s) { return s.has_selection() && !(style_of(hwnd) & ES_PASSWORD); }

std::string clipboard_text(HWND hwnd) {
    std::string text;
    if (!OpenClipboard(hwnd)) return text;
    if (HGLOBAL data = GetClipboardData(CF_TEXT)) {
        DWORD size = GlobalSize(data);
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            text.assign(p, strnlen(p, size));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace

bool copy(HWND hwnd, const EditState& s) {
    if (!may_copy(hwnd, s)) return false;
    std::string text = s.text.substr(s.low(), s.high() - s.low());
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    char* p = data ? static_cast<char*>(GlobalLock(data)) : nullptr;
    if (!p) {
        if (data) GlobalFree(data);
        return false;
    }
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    GlobalUnlock(data);
    if (!OpenClipboard(hwnd)) {
        GlobalFree(data);
        return false;
    }
    EmptyClipboard();
    bool taken = SetClipboardData(CF_TEXT, data) != 0;
    if (!taken) GlobalFree(data);
    CloseClipboard();
    return taken;
}

// The selection goes only once the clipboard holds it, so that a cut the
// clipboard refused loses nothing.
void cut(HWND hwnd, EditState& s) {
    if (style_of(hwnd) & ES_READONLY) return;
    if (copy(hwnd, s)) replace_selection(hwnd, s, std::string(), false);
}

// The paste is limited as typing is; a single-line edit takes it up to the
// first line break.
void paste(HWND hwnd, EditState& s) {
    std::string text = clipboard_text(hwnd);
    if (!text.empty()) replace_selection(hwnd, s, text, true);
}

// Puts back what the last change took and takes away what it put in; the
// text put back is selected. That is itself the change to undo next, so
// undoing twice does the change again.
bool undo(HWND hwnd, EditState& s) {
    if (!s.undo.any || (style_of(hwnd) & ES_READONLY)) return false;
    Undo u = s.undo;
    size_t at = std::min(u.at, s.text.size());
    size_t count = std::min(u.inserted, s.text.size() - at);
    std::string removed = s.text.substr(at, count);
    s.text.replace(at, count, u.deleted);
    s.undo = Undo{true, at, u.deleted.size(), removed, Change::other};
    s.anchor = at;
    s.caret = at + u.deleted.size();
    s.modified = true;
    scroll_to_caret(hwnd, s);
    refresh(hwnd);
    changed(hwnd);
    return true;
}

}  // namespace user::edit
