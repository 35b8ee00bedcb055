// The message recorder (see message_log.h).
#include "tests/support/message_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

#include "platform/test_driver.h"

namespace message_log {

namespace {

std::vector<UINT> g_watched;
std::vector<Seen> g_seen;
// The message pump() is dispatching, and how deep in window procedures we
// are: only the outermost call for that very message was posted.
const MSG* g_dispatching = nullptr;
int g_depth = 0;
// The windows record() subclassed: their own procedures and names.
std::map<HWND, WNDPROC_FN> g_originals;
std::map<HWND, std::string> g_names;

bool is_dispatched(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return g_depth == 0 && g_dispatching && g_dispatching->hwnd == hwnd && g_dispatching->message == message &&
           g_dispatching->wParam == wparam && g_dispatching->lParam == lparam;
}

// The parts of lParam a row compares.
unsigned lparam_parts(unsigned checks) {
    return (checks & lparam) ? (lparam_low | lparam_high) : checks & (lparam_low | lparam_high);
}

std::string describe(HWND hwnd, UINT message, bool posted, bool with_wparam, WPARAM wparam, unsigned lparam_parts,
                     LPARAM lparam) {
    char text[96];
    std::string out = name_of(message, hwnd) + (posted ? " posted" : " sent");
    if (with_wparam) {
        // System commands and the like read better in hex.
        const char* format = wparam < 0x100 ? " wParam=%u" : " wParam=0x%04X";
        std::snprintf(text, sizeof text, format, static_cast<unsigned>(wparam));
        out += text;
    }
    if (lparam_parts) {
        auto part = [&](unsigned check, WORD value) {
            if (!(lparam_parts & check)) return std::string("*");
            std::snprintf(text, sizeof text, value < 0x100 ? "%u" : "0x%04X", static_cast<unsigned>(value));
            return std::string(text);
        };
        out += " lParam=(" + part(lparam_low, LOWORD(lparam)) + ", " + part(lparam_high, HIWORD(lparam)) + ")";
    }
    return out;
}

bool same_row(const Expected& e, const Seen& a) {
    unsigned parts = lparam_parts(e.checks);
    return e.message == a.message && ((e.checks & posted) != 0) == a.posted &&
           (!(e.checks & wparam) || e.wparam == a.wparam) &&
           (!(parts & lparam_low) || LOWORD(e.lparam) == LOWORD(a.lparam)) &&
           (!(parts & lparam_high) || HIWORD(e.lparam) == HIWORD(a.lparam));
}

const char* mark_of(unsigned checks) {
    return (checks & windows_only) ? "  - " : (checks & pellix_only) ? "  + " : "    ";
}

std::string window_name(HWND hwnd) {
    auto it = g_names.find(hwnd);
    return it != g_names.end() ? it->second + ": " : "";
}

void note(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (std::find(g_watched.begin(), g_watched.end(), message) != g_watched.end())
        g_seen.push_back({hwnd, message, is_dispatched(hwnd, message, wparam, lparam), wparam, lparam});
}

LRESULT CALLBACK subclass_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    note(hwnd, message, wparam, lparam);
    auto it = g_originals.find(hwnd);
    if (it == g_originals.end()) return DefWindowProc(hwnd, message, wparam, lparam);
    WNDPROC_FN original = it->second;
    ++g_depth;
    LRESULT result = CallWindowProc(original, hwnd, message, wparam, lparam);
    --g_depth;
    return result;
}

std::string describe(HWND hwnd, const Expected& e) {
    return describe(hwnd, e.message, e.checks & posted, e.checks & wparam, e.wparam, lparam_parts(e.checks),
                    e.lparam);
}
std::string describe(const Seen& a) {
    return describe(a.hwnd, a.message, a.posted, true, a.wparam, lparam_low | lparam_high, a.lparam);
}

}  // namespace

void record(HWND hwnd, const std::string& name) {
    g_names[hwnd] = name;
    // Once is enough; a handle that names a new window since (after a
    // reset) is subclassed again.
    WNDPROC_FN had = test_driver::subclass(hwnd, subclass_proc);
    if (had != subclass_proc) g_originals[hwnd] = had;
}

LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    note(hwnd, message, wparam, lparam);
    ++g_depth;
    LRESULT result = DefWindowProc(hwnd, message, wparam, lparam);
    --g_depth;
    return result;
}

void watch(std::vector<UINT> messages) {
    g_watched = std::move(messages);
    g_seen.clear();
    g_names.clear();
}

void clear() { g_seen.clear(); }
const std::vector<Seen>& seen() { return g_seen; }

void pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        g_dispatching = &msg;
        DispatchMessage(&msg);
        g_dispatching = nullptr;
    }
}

::testing::AssertionResult matches(const std::vector<HWND>& windows, const std::vector<At>& expected) {
    std::vector<Seen> actual;
    for (const Seen& s : g_seen)
        if (std::find(windows.begin(), windows.end(), s.hwnd) != windows.end()) actual.push_back(s);
    std::vector<At> today;
    for (const At& e : expected)
        if (!(e.expected.checks & windows_only)) today.push_back(e);

    bool same = actual.size() == today.size();
    for (size_t i = 0; same && i < today.size(); ++i)
        same = today[i].hwnd == actual[i].hwnd && same_row(today[i].expected, actual[i]);
    if (same) return ::testing::AssertionSuccess();

    std::string text = "\n  expected (- Windows 3.1 only, + this platform only):\n";
    for (const At& at : expected)
        text += mark_of(at.expected.checks) + window_name(at.hwnd) + describe(at.hwnd, at.expected) + "\n";
    text += "  actual:\n";
    for (const Seen& a : actual)
        text += "    " + window_name(a.hwnd) + describe(a) + "\n";
    return ::testing::AssertionFailure() << text;
}

::testing::AssertionResult matches(HWND hwnd, const std::vector<Expected>& expected) {
    std::vector<At> rows;
    for (const Expected& e : expected) rows.push_back({hwnd, e});
    return matches(std::vector<HWND>{hwnd}, rows);
}

std::string name_of(UINT message, HWND hwnd) {
    // From WM_USER on a message means one thing per class.
    char cls[32] = "";
    if (hwnd && message >= WM_USER) GetClassName(hwnd, cls, sizeof cls);
    if (!strcasecmp(cls, "button")) {
        static const char* const button[] = {"BM_GETCHECK", "BM_SETCHECK", "BM_GETSTATE", "BM_SETSTATE",
                                             "BM_SETSTYLE", "BM_CLICK"};
        if (message - WM_USER < 6) return button[message - WM_USER];
    }
    if (!strcmp(cls, "#32770") && message - WM_USER < 2) return message == DM_GETDEFID ? "DM_GETDEFID" : "DM_SETDEFID";

    struct Name {
        UINT message;
        const char* name;
    };
    static const Name names[] = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_CLOSE, "WM_CLOSE"},
        {0x0013, "WM_QUERYOPEN"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {0x0046, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_INITMENU, "WM_INITMENU"},
        {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
        {WM_MENUSELECT, "WM_MENUSELECT"},
        {WM_ENTERIDLE, "WM_ENTERIDLE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_PAINT, "WM_PAINT"},
    };
    for (const Name& n : names)
        if (n.message == message) return n.name;
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(message));
    return text;
}

}  // namespace message_log
