// GDI's device contexts: one table for display DCs (a window's part of a
// surface), memory DCs (the selected bitmap's surface) and printer DCs (a
// device that supplies the surface of the current band and answers Escape
// and GetDeviceCaps). All drawing calls resolve a DC to a Canvas first.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/drawing_target.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/win16/gdi.h"

namespace gdi {

enum class DcKind : uint8_t { display, memory, printer };

struct Dc;

// What a printer DC draws on. The printing code implements it.
class Device {
public:
    virtual ~Device() = default;
    // Where drawing goes now (the page, or the current band), or null when
    // nothing is to be drawn (between pages, after an abort).
    virtual Surface* surface() = 0;
    // A device that keeps shapes as shapes (a PDF page) takes the drawing
    // calls here instead, and then has no surface; null between pages.
    virtual DrawingTarget* drawing_target() { return nullptr; }
    // The device pixel of the surface's top-left corner: a band's corner
    // on the page, (0, 0) for a whole page.
    virtual int band_left() { return 0; }
    virtual int band_top() { return 0; }
    virtual int device_caps(int index) = 0;
    virtual int escape(HDC hdc, int escape, int count, const void* in_data, void* out_data) = 0;
    // A device with fonts of its own (a printer's device font) gives the
    // face that stands for `font` on it; null keeps the font's own face.
    virtual const FontFace* device_face(const Object& font) { return nullptr; }
    // A device that puts text on its pages itself (as text in a PDF, or in
    // a record) takes TextOut here and returns true; false draws the text
    // into surface() as on any other DC.
    virtual bool draw_text(const Dc& dc, int x, int y, const char* text, int count) { return false; }
};

// The state that SaveDC keeps and RestoreDC puts back.
struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;  // memory DCs only
    COLORREF text_colour = RGB(0, 0, 0);
    COLORREF bk_colour = RGB(255, 255, 255);
    int16_t bk_mode = OPAQUE;
    int16_t rop2 = R2_COPYPEN;
    int viewport_x = 0, viewport_y = 0;  // SetViewportOrg, device pixels
    Box clip;  // device pixels: the surface's for display and memory DCs, the page's for printers
    int pos_x = 0, pos_y = 0;            // MoveTo's current position, logical
};

struct Dc {
    DcKind kind = DcKind::display;
    DcState state;
    std::vector<DcState> saved;
    std::shared_ptr<Surface> display_surface;  // display DCs
    int origin_x = 0, origin_y = 0;            // display DCs: logical (0, 0) in the surface
    std::unique_ptr<Device> device;            // printer DCs
};

Dc* find_dc(HDC hdc);

// Makes a printer DC over `device`, with the default objects selected;
// `font` (when not 0) replaces the system font as the DC's first font, so
// that a printer starts with a font of its own resolution. The caller
// keeps the font and deletes it after the DC.
HDC create_device_dc(std::unique_ptr<Device> device, HFONT font = 0);
// The device of a printer DC, or null.
Device* device_of(HDC hdc);

// True when `object` is selected into a DC or held by one of its saved
// states; DC `except` is not looked at.
bool object_selected(HGDIOBJ object, HDC except = 0);

// A DC ready to draw: its surface, the clip within it (surface pixels)
// and the offset from logical coordinates to surface pixels. For a band of
// a printer page, surface pixels are device pixels less the band's corner.
// On a drawing target the surface is empty (so that code that only knows
// pixels draws nothing), and `target_clip` is the clip on the target's page.
struct Canvas {
    Dc* dc = nullptr;
    Surface* surface = nullptr;
    Box clip;
    int dx = 0, dy = 0;
    int band_x = 0, band_y = 0;
    DrawingTarget* target = nullptr;
    Box target_clip;

    explicit operator bool() const { return surface != nullptr; }
    // Fills a box of surface (or target) pixels, clipped here, with
    // `pixel` mixed by `rop2`; `count` boxes that do not overlap are
    // one shape on a target.
    void fill(const Box& box, uint32_t pixel, int rop2 = rop2_copy) const { fill(&box, 1, pixel, rop2); }
    void fill(const Box* boxes, int count, uint32_t pixel, int rop2 = rop2_copy) const;
    // Inverts a box: on a target, the white paper turns black.
    void invert(const Box& box) const;
    Box to_device(int left, int top, int right, int bottom) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // The same box in device pixels, where DcState::clip lives.
    Box to_clip_space(int left, int top, int right, int bottom) const {
        return to_device(left, top, right, bottom).offset(band_x, band_y);
    }
};
// An empty canvas (false) for an unknown DC; a DC with nothing to draw on
// gives a canvas whose clip is empty.
Canvas canvas_of(HDC hdc);
Surface* surface_of(Dc& dc);

// Objects selected into a DC, for drawing; never null for a live DC.
const Object& pen_of(const Dc& dc);
const Object& brush_of(const Dc& dc);
const Object& font_of(const Dc& dc);
int bits_per_pixel_of(const Dc& dc);  // 1 for a memory DC holding a monochrome bitmap

}  // namespace gdi
