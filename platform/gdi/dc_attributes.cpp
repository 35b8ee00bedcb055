// What a DC carries: the selected objects, colours, background mode, pen
// mix, viewport origin and clip, and what GetDeviceCaps and Escape tell.
#include "platform/gdi/dc.h"
#include "platform/kernel/journal.h"

using namespace gdi;

namespace {

constexpr COLORREF clr_invalid = 0xFFFFFFFF;
constexpr int region_error = 0, region_null = 1, region_simple = 2;

// A bitmap may be selected into one memory DC at a time; the stock bitmap
// into any number.
bool bitmap_taken_elsewhere(HDC hdc, HBITMAP bitmap) { return object_selected(bitmap, hdc); }

int display_caps(Dc& dc, int index) {
    Surface* s = surface_of(dc);
    int w = s ? s->width() : 0, h = s ? s->height() : 0;
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return w * 254 / 960;  // millimetres at 96 pixels per inch
    case VERTSIZE: return h * 254 / 960;
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

}  // namespace

// Returns the object of the same kind that was selected before, 0 when
// the DC or object is unknown or a bitmap cannot go into this DC.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    JOURNAL("SelectObject", hdc, object);
    Dc* dc = find_dc(hdc);
    Object* o = find_object(object);
    if (!dc || !o) return 0;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
    case ObjectKind::pen: slot = &dc->state.pen; break;
    case ObjectKind::brush: slot = &dc->state.brush; break;
    case ObjectKind::font: slot = &dc->state.font; break;
    case ObjectKind::bitmap:
        if (dc->kind != DcKind::memory) return 0;
        if (!o->stock && bitmap_taken_elsewhere(hdc, object)) return 0;
        slot = &dc->state.bitmap;
        break;
    }
    HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    JOURNAL("SetTextColor", hdc, static_cast<long>(colour));
    Dc* dc = find_dc(hdc);
    if (!dc) return clr_invalid;
    COLORREF previous = dc->state.text_colour;
    dc->state.text_colour = colour & 0x00FFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC hdc) {
    JOURNAL("GetTextColor", hdc);
    Dc* dc = find_dc(hdc);
    return dc ? dc->state.text_colour : clr_invalid;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    JOURNAL("SetBkColor", hdc, static_cast<long>(colour));
    Dc* dc = find_dc(hdc);
    if (!dc) return clr_invalid;
    COLORREF previous = dc->state.bk_colour;
    dc->state.bk_colour = colour & 0x00FFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC hdc) {
    JOURNAL("GetBkColor", hdc);
    Dc* dc = find_dc(hdc);
    return dc ? dc->state.bk_colour : clr_invalid;
}

int SetBkMode(HDC hdc, int16_t mode) {
    JOURNAL("SetBkMode", hdc, mode);
    Dc* dc = find_dc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->state.bk_mode;
    dc->state.bk_mode = mode;
    return previous;
}

int GetBkMode(HDC hdc) {
    JOURNAL("GetBkMode", hdc);
    Dc* dc = find_dc(hdc);
    return dc ? dc->state.bk_mode : 0;
}

int SetROP2(HDC hdc, int16_t mode) {
    JOURNAL("SetROP2", hdc, mode);
    Dc* dc = find_dc(hdc);
    if (!dc || mode < 1 || mode > 16) return 0;
    int previous = dc->state.rop2;
    dc->state.rop2 = mode;
    return previous;
}

DWORD SetViewportOrg(HDC hdc, int16_t x, int16_t y) {
    JOURNAL("SetViewportOrg", hdc, x, y);
    Dc* dc = find_dc(hdc);
    if (!dc) return 0;
    DWORD previous = MAKELONG(dc->state.viewport_x, dc->state.viewport_y);
    dc->state.viewport_x = x;
    dc->state.viewport_y = y;
    return previous;
}

DWORD GetViewportOrg(HDC hdc) {
    JOURNAL("GetViewportOrg", hdc);
    Dc* dc = find_dc(hdc);
    return dc ? MAKELONG(dc->state.viewport_x, dc->state.viewport_y) : 0;
}

// The new clip is the old one cut to the rectangle (logical coordinates,
// right and bottom exclusive); the result says whether anything is left.
int IntersectClipRect(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    JOURNAL("IntersectClipRect", hdc, left, top, right, bottom);
    Canvas c = canvas_of(hdc);
    if (!c) return region_error;
    Box box = c.to_clip_space(left, top, right, bottom);
    if (box.empty()) box = {0, 0, 0, 0};
    DcState& s = c.dc->state;
    s.clip = s.clip.intersect(box);
    Box visible = c.target ? s.clip.intersect(c.target->bounds())
                           : s.clip.offset(-c.band_x, -c.band_y).intersect(bounds_of(*c.surface));
    return visible.empty() ? region_null : region_simple;
}

int GetDeviceCaps(HDC hdc, int16_t index) {
    JOURNAL("GetDeviceCaps", hdc, index);
    Dc* dc = find_dc(hdc);
    if (!dc) return 0;
    if (dc->kind == DcKind::printer) return dc->device ? dc->device->device_caps(index) : 0;
    return display_caps(*dc, index);
}

// Only printer DCs know escapes; the display answers 0 ("not supported").
int Escape(HDC hdc, int16_t escape, int16_t count, const void* in_data, void* out_data) {
    JOURNAL("Escape", hdc, escape, count);
    Dc* dc = find_dc(hdc);
    if (!dc || dc->kind != DcKind::printer || !dc->device) return 0;
    return dc->device->escape(hdc, escape, count, in_data, out_data);
}
