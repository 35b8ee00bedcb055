// A plain top-level window to hold the controls under test: it records
// every WM_COMMAND notification in order and can answer WM_CTLCOLOR with a
// brush of the test's choosing. Helpers drive the controls with keys and
// the mouse one event at a time and read their text and pixels back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_driver.h"
#include "tests/support/platform_fixture.h"

struct Notification {
    WORD id;
    HWND control;
    WORD code;
};

class ControlsTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child control of the test window with the dialog font.
    HWND make(const char* cls, DWORD style, const char* text, int x, int y, int cx, int cy, WORD id = 100);
    HWND button(DWORD style, const char* text = "Button", WORD id = 100, int x = 10, int y = 10, int cx = 80,
                int cy = 23) {
        return make("button", style, text, x, y, cx, cy, id);
    }

    // Input, drained after every event so that the key state each message
    // sees is the one its key was pressed with.
    void press(int vk, uint16_t mods = 0);
    void type(const char* text);
    void click(HWND hwnd, int x, int y);

    // The notifications received: BN_CLICKED from one control, one code
    // from one control (or any, for 0), and all codes of one control.
    int clicks(HWND control) const;
    int count(WORD code, HWND control = 0) const;
    std::vector<WORD> codes(HWND control) const;
    static std::string text_of(HWND control);

    // Fills a rectangle of the parent's client area (parent coordinates),
    // as something the parent drew before the control repaints.
    void paint_parent(RECT r, COLORREF colour);
    // The control's client pixels, row by row.
    std::vector<COLORREF> pixels_of(HWND control) const;
    int count_colour(HWND control, COLORREF colour) const;
    // Pixels that are neither of the given background colours.
    int count_ink(HWND control, COLORREF background) const;

    HWND parent = 0;
    HFONT font = 0;
};

extern std::vector<Notification> g_notifications;
extern HBRUSH g_static_brush;  // answered for CTLCOLOR_STATIC when set
