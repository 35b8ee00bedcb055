// PEN_CLASS, BRUSH_CLASS and BRUSHPEN_CLASS: solid GDI objects created,
// selected in and out of the shared DC by swapping, and deleted explicitly.
#include "window_classes/drawing_classes.h"

// Creates solid pens and brushes and swaps them with whatever the DC holds, keeping the displaced
// object in the same field. Selecting twice therefore restores the DC and brings the own handle
// back, ready for delete_object. The combined class runs both halves on one shared DC, brush
// first.
PEN_CLASS::PEN_CLASS() : pen(0) {}

void PEN_CLASS::create(COLORREF colour)
{
    // Width 0 gives a one-pixel line under any mapping mode.
    pen = CreatePen(PS_SOLID, 0, colour);
}

void PEN_CLASS::create_rgb(BYTE red, BYTE green, BYTE blue)
{
    create(RGB(red, green, blue));
}

void PEN_CLASS::select()
{
    if (pen && get_hdc()) pen = SelectObject(get_hdc(), pen);
}

// Call it after the second select; between the two calls the field holds the DC's former pen, not
// the created one.
void PEN_CLASS::delete_object()
{
    if (!pen) return;
    DeleteObject(pen);
    pen = 0;
}

BRUSH_CLASS::BRUSH_CLASS() : brush(0) {}

void BRUSH_CLASS::create(COLORREF colour)
{
    brush = CreateSolidBrush(colour);
}

void BRUSH_CLASS::create_rgb(BYTE red, BYTE green, BYTE blue)
{
    create(RGB(red, green, blue));
}

void BRUSH_CLASS::create_and_select_rgb(BYTE red, BYTE green, BYTE blue)
{
    create_rgb(red, green, blue);
    select();
}

void BRUSH_CLASS::create_and_select(COLORREF colour)
{
    create(colour);
    select();
}

void BRUSH_CLASS::select()
{
    if (brush && get_hdc()) brush = SelectObject(get_hdc(), brush);
}

void BRUSH_CLASS::delete_object()
{
    if (!brush) return;
    DeleteObject(brush);
    brush = 0;
}

BRUSHPEN_CLASS::BRUSHPEN_CLASS() {}

void BRUSHPEN_CLASS::create(COLORREF colour)
{
    brush = CreateSolidBrush(colour);
    pen = CreatePen(PS_SOLID, 0, colour);
}

void BRUSHPEN_CLASS::create_rgb(BYTE red, BYTE green, BYTE blue)
{
    create(RGB(red, green, blue));
}

// Overridden because select is not virtual: the brush version would select the brush alone and
// leave the pen out.
void BRUSHPEN_CLASS::create_and_select(COLORREF colour)
{
    create(colour);
    BRUSH_CLASS::select();
    PEN_CLASS::select();
}

void BRUSHPEN_CLASS::create_and_select_rgb(BYTE red, BYTE green, BYTE blue)
{
    create_and_select(RGB(red, green, blue));
}

void BRUSHPEN_CLASS::select()
{
    BRUSH_CLASS::select();
    PEN_CLASS::select();
}

void BRUSHPEN_CLASS::delete_object()
{
    BRUSH_CLASS::delete_object();
    PEN_CLASS::delete_object();
}
