// The caret as Windows 3.1 has it: one for the whole system, made by the
// window with the focus, hidden until shown as often as it was hidden,
// blinking at the blink time. It is drawn by inverting its rectangle in the
// window's surface, so that a second inversion takes it away again and it
// shows on any background.
#include <algorithm>

#include "platform/kernel/journal.h"
#include "platform/user/input/caret.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_surfaces.h"
#include "platform/win16/gdi.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

constexpr UINT default_blink_time = 530;

struct Caret {
    bool exists = false;
    HWND owner = 0;
    int width = 1, height = 1;
    bool grey = false;
    int hide_count = 1;   // created hidden
    int paint_hides = 0;  // how many of those are BeginPaint's
    // Its pixels are inverted now, in this rectangle of that surface: the
    // same pixels are inverted back, wherever the window went since.
    bool drawn = false;
    HWND drawn_top = 0;
    RECT drawn_at{};
    DWORD phase_start = 0;  // when it last appeared or went
};

struct CaretState {
    Caret caret;
    POINT position{0, 0};  // client coordinates of the owner
    UINT blink_time = default_blink_time;
    bool keyboard_elsewhere = false;  // another program has the desktop's keyboard
    long long test_clock = -1;
};

CaretState& state() {
    static CaretState s;
    return s;
}

Caret& caret() { return state().caret; }

DWORD now() {
    long long t = state().test_clock;
    return t >= 0 ? static_cast<DWORD>(t) : GetTickCount();
}

bool belongs(HWND hwnd) { return caret().exists && (hwnd == 0 || hwnd == caret().owner); }

void invert(HWND top_hwnd, const RECT& r, bool grey) {
    Window* top = find_window(top_hwnd);
    if (!top || !top->surface) return;
    gdi::Surface& surface = *top->surface;
    int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, surface.width());
    int top_y = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, surface.height());
    if (left >= right || top_y >= bottom) return;
    for (int y = top_y; y < bottom; ++y) {
        uint32_t* row = surface.row(y);
        for (int x = left; x < right; ++x)
            if (!grey || ((x + y) & 1) == 0) row[x] ^= 0x00FFFFFF;
    }
    mark_dirty(*top, RECT{static_cast<int16_t>(left), static_cast<int16_t>(top_y), static_cast<int16_t>(right),
                          static_cast<int16_t>(bottom)});
}

void draw() {
    Caret& c = caret();
    if (!c.exists || c.drawn || c.hide_count > 0 || state().keyboard_elsewhere) return;
    Window* w = find_window(c.owner);
    if (!w || !is_really_visible(*w)) return;
    Window* top = top_level_of(*w);
    if (!top || !top->surface) return;
    POINT origin = client_origin_in_surface(*w);
    POINT at = state().position;
    RECT r{static_cast<int16_t>(origin.x + at.x), static_cast<int16_t>(origin.y + at.y),
           static_cast<int16_t>(origin.x + at.x + c.width), static_cast<int16_t>(origin.y + at.y + c.height)};
    RECT visible = visible_client_in_surface(*w);
    if (!IntersectRect(&r, &r, &visible)) return;
    invert(top->hwnd, r, c.grey);
    c.drawn = true;
    c.drawn_top = top->hwnd;
    c.drawn_at = r;
}

void undraw() {
    Caret& c = caret();
    if (!c.drawn) return;
    invert(c.drawn_top, c.drawn_at, c.grey);
    c.drawn = false;
}

void hide() {
    Caret& c = caret();
    if (c.hide_count++ == 0) undraw();
}

// Shown again, it appears at once and stays a whole blink time.
void show() {
    Caret& c = caret();
    if (c.hide_count == 0 || --c.hide_count > 0) return;
    draw();
    c.phase_start = now();
}

void destroy() {
    undraw();
    caret() = Caret{};
}

}  // namespace

int caret_ms_until_next_blink() {
    const Caret& c = caret();
    UINT blink = state().blink_time;
    if (!c.exists || c.hide_count > 0 || blink == 0 || state().keyboard_elsewhere) return -1;
    Window* w = find_window(c.owner);
    if (!w || !is_really_visible(*w)) return -1;
    DWORD passed = now() - c.phase_start;
    return passed >= blink ? 0 : static_cast<int>(blink - passed);
}

void caret_blink_if_due() {
    if (caret_ms_until_next_blink() != 0) return;
    Caret& c = caret();
    if (c.drawn) undraw();
    else draw();
    c.phase_start = now();
}

void caret_hide_for_paint(HWND hwnd) {
    if (!hwnd || !belongs(hwnd)) return;
    ++caret().paint_hides;
    hide();
}

void caret_show_after_paint(HWND hwnd) {
    if (!hwnd || !belongs(hwnd) || caret().paint_hides == 0) return;
    --caret().paint_hides;
    show();
}

void caret_window_destroyed(HWND hwnd) {
    if (hwnd && belongs(hwnd)) destroy();
}

void caret_desktop_keyboard(bool ours) {
    if (state().keyboard_elsewhere == !ours) return;
    state().keyboard_elsewhere = !ours;
    if (!ours) return undraw();
    // Back, it shows at once for a whole blink time.
    draw();
    caret().phase_start = now();
}

void reset_caret() {
    long long clock = state().test_clock;
    state() = CaretState{};
    state().test_clock = clock;
}

void set_caret_clock(long long milliseconds) { state().test_clock = milliseconds; }
long long caret_clock() { return state().test_clock >= 0 ? state().test_clock : GetTickCount(); }

}  // namespace user

using namespace user;

// A caret made anew replaces the one that exists, whichever window made
// it. A width or height of 0 is the width or height of a window border; a
// bitmap gives its own size.
void CreateCaret(HWND hwnd, HBITMAP shape, int16_t width, int16_t height) {
    JOURNAL("CreateCaret", hwnd, shape, width, height);
    if (!find_window(hwnd)) return;
    destroy();
    Caret& c = caret();
    c.exists = true;
    c.owner = hwnd;
    c.grey = shape == 1;
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    BITMAP bitmap{};
    if (shape > 1 && GetObject(shape, sizeof bitmap, &bitmap) && bitmap.bmWidth > 0 && bitmap.bmHeight > 0) {
        c.width = bitmap.bmWidth;
        c.height = bitmap.bmHeight;
    }
    c.phase_start = now();
}

void DestroyCaret() {
    JOURNAL("DestroyCaret");
    destroy();
}

// Both act only on the caret of `hwnd`, or with 0 on the caret whatever
// window has it.
void ShowCaret(HWND hwnd) {
    JOURNAL("ShowCaret", hwnd);
    if (belongs(hwnd)) show();
}

void HideCaret(HWND hwnd) {
    JOURNAL("HideCaret", hwnd);
    if (belongs(hwnd)) hide();
}

// The caret moves at once and shows there for a whole blink time.
void SetCaretPos(int16_t x, int16_t y) {
    JOURNAL("SetCaretPos", x, y);
    undraw();
    state().position = POINT{x, y};
    if (!caret().exists || caret().hide_count > 0) return;
    draw();
    caret().phase_start = now();
}

void GetCaretPos(POINT* point) {
    if (point) *point = state().position;
}

void SetCaretBlinkTime(UINT milliseconds) {
    JOURNAL("SetCaretBlinkTime", milliseconds);
    state().blink_time = milliseconds;
}

UINT GetCaretBlinkTime() { return state().blink_time; }
