// The device-context classes: GetDC/ReleaseDC and BeginPaint/EndPaint with
// the library's ownership rules.
#include "window_classes/dc_classes.h"

// Holds a DC together with the window it came from, and hwnd decides how it is let go: with a
// window it goes back through ReleaseDC, without one it is only forgotten. Painting has its own
// flag, and end_paint zeroes both handles, so the DC_CLASS destructor that runs after it finds
// nothing to release.
BASEDC_CLASS::BASEDC_CLASS() : hdc(0) {}

HDC BASEDC_CLASS::get_hdc() const
{
    return hdc;
}

void BASEDC_CLASS::set_hdc(HDC h)
{
    hdc = h;
}

DC_CLASS::DC_CLASS() : hwnd(0) {}

DC_CLASS::~DC_CLASS()
{
    if (hdc) release_dc();
}

void DC_CLASS::set_hdc(HDC h)
{
    if (hwnd) {
        release_dc();
        hwnd = 0;
    }
    BASEDC_CLASS::set_hdc(h);
}

void DC_CLASS::get_dc(HWND window)
{
    hwnd = window;
    hdc = GetDC(window);
}

void DC_CLASS::release_dc()
{
    if (!hdc) return;
    if (hwnd) ReleaseDC(hwnd, hdc);
    hdc = 0;
}

PAINT_CLASS::PAINT_CLASS() : paint_struct(), painting_open(false) {}

PAINT_CLASS::~PAINT_CLASS()
{
    end_paint();
}

void PAINT_CLASS::set_hdc(HDC h)
{
    // Must come first: it clears hwnd, so the base call does not pass a BeginPaint DC to
    // ReleaseDC.
    end_paint();
    DC_CLASS::set_hdc(h);
}

void PAINT_CLASS::begin_paint(HWND window)
{
    hwnd = window;
    if (!window) return;
    hdc = BeginPaint(window, &paint_struct);
    // Open even when BeginPaint failed: EndPaint still pairs with it.
    painting_open = true;
}

void PAINT_CLASS::end_paint()
{
    if (!painting_open) return;
    EndPaint(hwnd, &paint_struct);
    painting_open = false;
    hwnd = 0;
    hdc = 0;
}

RECT PAINT_CLASS::paint_rect() const
{
    return paint_struct.rcPaint;
}
