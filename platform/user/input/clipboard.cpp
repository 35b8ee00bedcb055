// The clipboard of Windows 3.1 for CF_TEXT and CF_OEMTEXT, over the
// desktop's: what the program puts there reaches other programs when it
// closes the clipboard, and text another program copied is there when the
// program next looks. Either text format is made from the other on request,
// through the code pages, as Windows did.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepages/ansi.h"
#include "platform/codepages/oem_ansi.h"
#include "platform/kernel/journal.h"
#include "platform/user/input/clipboard.h"
#include "platform/user/windows/window_tree.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

struct Entry {
    UINT format;
    HGLOBAL data;
    bool made;  // made here from the other text format
};

struct Clipboard {
    bool open = false;
    HWND opener = 0;
    HWND owner = 0;
    std::vector<Entry> entries;  // in the order they were set
    bool changed = false;        // emptied or given data while open
    // The desktop was asked for another program's text since the clipboard
    // was opened (or emptied, which makes that text no matter).
    bool desktop_asked = false;
};

Clipboard& board() {
    static Clipboard c;
    return c;
}

UINT other_text(UINT format) { return format == CF_TEXT ? CF_OEMTEXT : CF_TEXT; }

Entry* find_entry(UINT format, bool made_too = true) {
    for (Entry& e : board().entries)
        if (e.format == format && (made_too || !e.made)) return &e;
    return nullptr;
}

// What the clipboard offers: the formats set, in their order, then a text
// format that can be made from the other.
std::vector<UINT> formats() {
    std::vector<UINT> out;
    for (const Entry& e : board().entries)
        if (!e.made) out.push_back(e.format);
    for (UINT f : {CF_TEXT, CF_OEMTEXT}) {
        bool set = std::find(out.begin(), out.end(), f) != out.end();
        if (!set && find_entry(other_text(f), false)) out.push_back(f);
    }
    return out;
}

// The text of a block: up to its first zero, never past its end.
std::string text_in(HGLOBAL data) {
    DWORD size = GlobalSize(data);
    const char* p = static_cast<const char*>(GlobalLock(data));
    if (!p) return std::string();
    std::string text(p, strnlen(p, size));
    GlobalUnlock(data);
    return text;
}

HGLOBAL new_text(const std::string& text) {
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    char* p = data ? static_cast<char*>(GlobalLock(data)) : nullptr;
    if (!p) {
        if (data) GlobalFree(data);
        return 0;
    }
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    GlobalUnlock(data);
    return data;
}

std::string converted(std::string text, UINT to) {
    for (char& c : text) {
        auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(to == CF_OEMTEXT ? codepages::ansi_to_oem(byte) : codepages::oem_to_ansi(byte));
    }
    return text;
}

void drop_made() {
    auto& e = board().entries;
    for (const Entry& x : e)
        if (x.made) GlobalFree(x.data);
    e.erase(std::remove_if(e.begin(), e.end(), [](const Entry& x) { return x.made; }), e.end());
}

// The owner hears that its data goes, then the data is freed.
void empty() {
    Clipboard& c = board();
    HWND owner = c.owner;
    c.owner = 0;
    if (owner && find_window(owner)) send_message(owner, WM_DESTROYCLIPBOARD, 0, 0);
    for (const Entry& e : c.entries) GlobalFree(e.data);
    c.entries.clear();
}

// Windows programs write lines ending in CR LF, the desktop in LF.
std::string to_desktop(const std::string& ansi) {
    std::string text;
    for (size_t i = 0; i < ansi.size(); ++i)
        if (!(ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n')) text += ansi[i];
    return codepages::ansi_to_utf8(text);
}

std::string from_desktop(const std::string& utf8) {
    std::string ansi = codepages::utf8_to_ansi_nearest(utf8), text;
    for (size_t i = 0; i < ansi.size(); ++i) {
        if (ansi[i] == '\n' && (i == 0 || ansi[i - 1] != '\r')) text += '\r';
        text += ansi[i];
    }
    return text;
}

// Text that another program copied replaces what is here, as its own
// EmptyClipboard and SetClipboardData would have.
void take_from_desktop() {
    std::string text;
    if (!display::has_backend() || !display::backend().clipboard_text(text)) return;
    empty();
    std::string ansi = from_desktop(text);
    if (ansi.empty()) return;
    if (HGLOBAL data = new_text(ansi)) board().entries.push_back(Entry{CF_TEXT, data, false});
}

// The desktop is asked the first time the program looks at what the
// clipboard holds, not when it opens it: a copy, which empties it first,
// needs no round trip to the program that owned it.
void look_at_desktop() {
    Clipboard& c = board();
    if (c.open && c.desktop_asked) return;
    c.desktop_asked = c.open;
    take_from_desktop();
}

void give_to_desktop() {
    if (!display::has_backend()) return;
    std::string text;
    if (Entry* e = find_entry(CF_TEXT)) text = text_in(e->data);
    else if (Entry* o = find_entry(CF_OEMTEXT)) text = converted(text_in(o->data), CF_TEXT);
    display::backend().set_clipboard_text(to_desktop(text));
}

}  // namespace

void clipboard_window_destroyed(HWND hwnd) {
    Clipboard& c = board();
    if (hwnd && c.owner == hwnd) c.owner = 0;
    if (hwnd && c.open && c.opener == hwnd) CloseClipboard();
}

void reset_clipboard() { board() = Clipboard{}; }

}  // namespace user

using namespace user;

// One window at a time has the clipboard open; opening it again from the
// same window is no failure.
BOOL OpenClipboard(HWND hwnd) {
    JOURNAL("OpenClipboard", hwnd);
    if (hwnd && !find_window(hwnd)) return FALSE;
    Clipboard& c = board();
    if (c.open) return c.opener == hwnd;
    c.open = true;
    c.opener = hwnd;
    c.desktop_asked = false;
    return TRUE;
}

BOOL CloseClipboard() {
    JOURNAL("CloseClipboard");
    Clipboard& c = board();
    if (!c.open) return FALSE;
    c.open = false;
    c.opener = 0;
    if (c.changed) {
        c.changed = false;
        give_to_desktop();
    }
    return TRUE;
}

// The window that opened the clipboard owns it from now on.
BOOL EmptyClipboard() {
    JOURNAL("EmptyClipboard");
    Clipboard& c = board();
    if (!c.open) return FALSE;
    empty();
    c.owner = c.opener;
    c.changed = true;
    c.desktop_asked = true;
    return TRUE;
}

// Only text formats, and only data at hand: a null handle (rendering on
// request) is refused, as is anything that is no global memory block.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
    JOURNAL("SetClipboardData", format, data);
    Clipboard& c = board();
    if (!c.open || (format != CF_TEXT && format != CF_OEMTEXT) || !data || GlobalSize(data) == 0) return 0;
    drop_made();
    if (Entry* old = find_entry(format)) {
        if (old->data != data) GlobalFree(old->data);
        old->data = data;
    } else {
        c.entries.push_back(Entry{format, data, false});
    }
    c.changed = true;
    return data;
}

HGLOBAL GetClipboardData(UINT format) {
    JOURNAL("GetClipboardData", format);
    Clipboard& c = board();
    if (!c.open) return 0;
    look_at_desktop();
    if (Entry* e = find_entry(format)) return e->data;
    if (format != CF_TEXT && format != CF_OEMTEXT) return 0;
    Entry* other = find_entry(other_text(format), false);
    if (!other) return 0;
    HGLOBAL made = new_text(converted(text_in(other->data), format));
    if (made) c.entries.push_back(Entry{format, made, true});
    return made;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    JOURNAL("IsClipboardFormatAvailable", format);
    look_at_desktop();
    std::vector<UINT> all = formats();
    return std::find(all.begin(), all.end(), format) != all.end();
}

int CountClipboardFormats() {
    JOURNAL("CountClipboardFormats");
    look_at_desktop();
    return static_cast<int>(formats().size());
}

// 0 starts the list; after the last format, or with the clipboard not
// open, 0.
UINT EnumClipboardFormats(UINT format) {
    JOURNAL("EnumClipboardFormats", format);
    if (!board().open) return 0;
    look_at_desktop();
    std::vector<UINT> all = formats();
    if (format == 0) return all.empty() ? 0 : all.front();
    auto it = std::find(all.begin(), all.end(), format);
    return it == all.end() || it + 1 == all.end() ? 0 : *(it + 1);
}

HWND GetClipboardOwner() { return find_window(board().owner) ? board().owner : 0; }
HWND GetOpenClipboardWindow() { return board().open ? board().opener : 0; }
