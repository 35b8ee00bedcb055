// A recorder of the messages windows receive, in order, each with how it
// came (sent, or posted and dispatched from the queue) and its parameters,
// and a comparison with a table of the sequence a window should see.
// Expected and actual are printed side by side when they differ.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win16.h"

namespace message_log {

// What a row of a table checks. A row marked windows_only is a message
// Windows 3.1 sends at that point and this platform does not (yet); one
// marked pellix_only the platform's message where Windows differs. The
// log is compared with the rows that the platform should send today.
enum Check : unsigned {
    sent = 1,
    posted = 2,
    wparam = 4,
    lparam = 8,
    windows_only = 16,
    pellix_only = 32,
    // One half of lParam only: a notification's code in the high word of
    // WM_COMMAND, a menu's flags in the low word of WM_MENUSELECT.
    lparam_low = 64,
    lparam_high = 128,
};

struct Expected {
    UINT message;
    unsigned checks;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};

struct Seen {
    HWND hwnd;
    UINT message;
    bool posted;
    WPARAM wparam;
    LPARAM lparam;
};

// The window procedure of windows under test: records what `watch` names
// and passes everything on to DefWindowProc.
LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Records what `watch` names for a window whose procedure is not
// recording_proc (a dialog, a control), by subclassing it: the recorder
// passes every message on to the procedure the window had. `name` is what
// failures call the window.
void record(HWND hwnd, const std::string& name);

// Messages recorded from now on (the others are not); clears the log and
// the windows' names.
void watch(std::vector<UINT> messages);
void clear();
const std::vector<Seen>& seen();

// Dispatches what is queued, as a program's message loop does; the
// messages that reach a recording window this way count as posted.
void pump();

// The log of `hwnd` against the rows of `expected` that the platform sends.
::testing::AssertionResult matches(HWND hwnd, const std::vector<Expected>& expected);

// A row of a sequence that runs across several windows.
struct At {
    HWND hwnd;
    Expected expected;
};

// The log of the windows in `windows`, in the order they were received,
// against `expected`: the order between windows counts too.
::testing::AssertionResult matches(const std::vector<HWND>& windows, const std::vector<At>& expected);

// Tables put together from parts.
template <typename Row>
std::vector<Row> operator+(std::vector<Row> a, const std::vector<Row>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The message's name; for a message from WM_USER on, the name it has in
// `hwnd`'s class.
std::string name_of(UINT message, HWND hwnd = 0);

}  // namespace message_log
