// Pens, brushes and bitmaps over the paint class. PEN_CLASS and BRUSH_CLASS
// share one virtual PAINT_CLASS, so a BRUSHPEN_CLASS draws with both into one
// DC; BITMAP_CLASS shows a bitmap through a memory DC.
#pragma once

#include "platform/win16.h"
#include "window_classes/dc_classes.h"

// A solid pen, one pixel wide. `pen` is the pen, or while it is selected
// the object it displaced from the DC. Never deleted by destruction.
class PEN_CLASS : public virtual PAINT_CLASS {
public:
    PEN_CLASS();

    virtual void create(COLORREF colour);
    virtual void create_rgb(BYTE red, BYTE green, BYTE blue);

    // Selects the pen, or on the next call puts the displaced object back.
    void select();
    void delete_object();

    HPEN pen;
};

// A solid brush; `brush` has the same double meaning as PEN_CLASS's pen.
class BRUSH_CLASS : public virtual PAINT_CLASS {
public:
    BRUSH_CLASS();

    virtual void create(COLORREF colour);
    virtual void create_rgb(BYTE red, BYTE green, BYTE blue);
    virtual void create_and_select_rgb(BYTE red, BYTE green, BYTE blue);
    virtual void create_and_select(COLORREF colour);

    void select();
    void delete_object();

    HBRUSH brush;
};

// A brush and a pen of one colour. Its operations override those of both
// parts, so whichever part a caller goes through acts on both handles.
class BRUSHPEN_CLASS : public virtual BRUSH_CLASS, public virtual PEN_CLASS {
public:
    BRUSHPEN_CLASS();

    void create(COLORREF colour) override;
    void create_rgb(BYTE red, BYTE green, BYTE blue) override;
    void create_and_select(COLORREF colour) override;
    void create_and_select_rgb(BYTE red, BYTE green, BYTE blue) override;

    void select();
    void delete_object();
};

// A bitmap selected into a memory DC compatible with the target DC (the
// PAINT_CLASS part's hdc), copied or stretched from there.
class BITMAP_CLASS : public PAINT_CLASS {
public:
    BITMAP_CLASS();
    ~BITMAP_CLASS();

    virtual void draw(int x, int y);
    virtual void draw_at_origin();

    void set_bitmap(HBITMAP h);
    void stretch(int width, int height);
    // Puts the memory DC's own bitmap back and deletes the memory DC; the
    // bitmap itself is deleted only when the object owns it.
    void close_bitmap();

    HBITMAP bitmap;
    BITMAP bitmap_info;
    HDC memory_dc;
    BYTE owns_bitmap;
};
