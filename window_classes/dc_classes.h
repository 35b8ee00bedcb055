// Device-context classes: BASEDC_CLASS holds a DC, DC_CLASS takes and gives
// back a window's display DC, PAINT_CLASS brackets painting. Whoever took a
// DC gives it back exactly once; a DC stored with set_hdc is only borrowed.
#pragma once

#include "platform/win16.h"

class BASEDC_CLASS {
public:
    BASEDC_CLASS();

    HDC get_hdc() const;
    // Stores a DC that somebody else owns; the one held before is
    // neither released nor deleted.
    void set_hdc(HDC h);

    HDC hdc;
};

class DC_CLASS : public BASEDC_CLASS {
public:
    DC_CLASS();
    ~DC_CLASS();

    // Stores a borrowed DC. A window's DC held before is given back first,
    // so that it is not lost and the borrowed one never reaches ReleaseDC.
    void set_hdc(HDC h);
    void get_dc(HWND window);
    // Gives a window's DC back with ReleaseDC; a borrowed one is forgotten.
    void release_dc();

    HWND hwnd;
};

class PAINT_CLASS : public DC_CLASS {
public:
    PAINT_CLASS();
    ~PAINT_CLASS();

    void set_hdc(HDC h);
    void begin_paint(HWND window);
    void end_paint();
    RECT paint_rect() const;

    PAINTSTRUCT paint_struct;
    // Set by begin_paint with a window, cleared by end_paint: hwnd alone
    // cannot tell, since get_dc sets it too, and EndPaint must only ever
    // see a record that BeginPaint filled.
    bool painting_open;
};
