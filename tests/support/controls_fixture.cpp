// The test window for the controls, its input and its pixel helpers.
#include "tests/support/controls_fixture.h"

// Gives each test a fresh parent window and collects what its child controls report. The parent's
// window procedure appends to g_notifications and reads g_static_brush, and the fixture resets
// both around every test. Tests create children with make, drive them with the input helpers,
// which drain the queue before returning, and then query the recorded notifications, text or
// pixels.
std::vector<Notification> g_notifications;
HBRUSH g_static_brush = 0;

namespace {

// WM_COMMAND is unpacked in its 16-bit form: the id in wparam, the control's handle in the low
// word of lparam and the notification code in the high word.
LRESULT CALLBACK parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND) {
        g_notifications.push_back({static_cast<WORD>(wparam), static_cast<HWND>(LOWORD(lparam)), HIWORD(lparam)});
        return 0;
    }
    // 6 is CTLCOLOR_STATIC, the kind a static asks for.
    if (message == WM_CTLCOLOR && HIWORD(lparam) == 6 && g_static_brush) return g_static_brush;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

// The platform comes up first, since the class, window and font need it. The last drain handles
// the messages left from creating the window.
void ControlsTest::SetUp() {
    PlatformTest::SetUp();
    g_notifications.clear();
    g_static_brush = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = parent_proc;
    wc.hInstance = 1;
    // A system colour is given as its index plus one, because 0 would mean no background brush.
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "controls_test";
    ASSERT_NE(RegisterClass(&wc), 0);
    parent = CreateWindow("controls_test", "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 320, 0, 0, 1,
                          nullptr);
    ASSERT_NE(parent, 0);
    // A negative height asks for character height without internal leading; 8 points at 96 dots
    // per inch is 10.67, rounded to 11.
    font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    test_driver::drain();
}

// The fixture owns a brush that a test puts in g_static_brush, so the test must not delete it
// itself.
void ControlsTest::TearDown() {
    if (g_static_brush) DeleteObject(g_static_brush);
    g_static_brush = 0;
    PlatformTest::TearDown();
}

// For a child window the menu argument carries the control id. Returns 0 if creation fails.
HWND ControlsTest::make(const char* cls, DWORD style, const char* text, int x, int y, int cx, int cy, WORD id) {
    HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, static_cast<int16_t>(x), static_cast<int16_t>(y),
                             static_cast<int16_t>(cx), static_cast<int16_t>(cy), parent, static_cast<HMENU>(id), 1,
                             nullptr);
    if (hwnd) SendMessage(hwnd, WM_SETFONT, font, 0);
    test_driver::drain();
    return hwnd;
}

void ControlsTest::press(int vk, uint16_t mods) {
    test_driver::key(vk, mods);
    test_driver::drain();
}

void ControlsTest::type(const char* text) {
    for (const char* p = text; *p; ++p) {
        char one[2] = {*p, 0};
        test_driver::type(one);
        test_driver::drain();
    }
}

void ControlsTest::click(HWND hwnd, int x, int y) {
    test_driver::click(hwnd, x, y);
    test_driver::drain();
}

int ControlsTest::clicks(HWND control) const {
    int n = 0;
    for (const Notification& note : g_notifications)
        if (note.control == control && note.code == BN_CLICKED) ++n;
    return n;
}

int ControlsTest::count(WORD code, HWND control) const {
    int n = 0;
    for (const Notification& note : g_notifications)
        if (note.code == code && (!control || note.control == control)) ++n;
    return n;
}

std::vector<WORD> ControlsTest::codes(HWND control) const {
    std::vector<WORD> out;
    for (const Notification& note : g_notifications)
        if (note.control == control) out.push_back(note.code);
    return out;
}

// Text beyond 511 characters is cut off.
std::string ControlsTest::text_of(HWND control) {
    char buffer[512] = {};
    GetWindowText(control, buffer, sizeof buffer);
    return buffer;
}

// Draws straight to the window outside WM_PAINT, so a later repaint of the parent there wipes it.
void ControlsTest::paint_parent(RECT r, COLORREF colour) {
    HDC hdc = GetDC(parent);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(parent, hdc);
}

// Pixel (x, y) lands at index y * width + x.
std::vector<COLORREF> ControlsTest::pixels_of(HWND control) const {
    RECT r;
    GetClientRect(control, &r);
    std::vector<COLORREF> out;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) out.push_back(test_driver::pixel(control, x, y));
    return out;
}

int ControlsTest::count_colour(HWND control, COLORREF colour) const {
    int n = 0;
    for (COLORREF c : pixels_of(control)) n += c == colour;
    return n;
}

int ControlsTest::count_ink(HWND control, COLORREF background) const {
    int n = 0;
    for (COLORREF c : pixels_of(control)) n += c != background;
    return n;
}
