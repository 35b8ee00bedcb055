// The DC table: making and freeing display, memory and printer DCs,
// SaveDC/RestoreDC, and what the drawing calls need to find a DC's surface.
#include "platform/gdi/dc.h"

#include "platform/gdi/display_dc.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/journal.h"

namespace gdi {
namespace {

// DC handles live in their own range, above most object handles, so that
// a DC passed where an object is expected (or the reverse) rarely matches.
platform::HandleTable<Dc>& table() {
    static platform::HandleTable<Dc> t(0xA000);
    return t;
}

// Memory and printer DCs clip only to their surface.
constexpr Box unbounded{-(1 << 24), -(1 << 24), 1 << 24, 1 << 24};

// Shared last step of the three functions that make DCs. It takes ownership and sets kind and
// stock objects, but not the clip: Box state must already hold what the caller wants. Only a
// memory DC gets a bitmap; for the others the handle stays 0.
HDC add_dc(DcKind kind, std::unique_ptr<Dc> dc) {
    dc->kind = kind;
    dc->state.pen = stock_object(BLACK_PEN);
    dc->state.brush = stock_object(WHITE_BRUSH);
    dc->state.font = stock_object(SYSTEM_FONT);
    if (kind == DcKind::memory) dc->state.bitmap = default_bitmap();
    return table().add(std::move(dc));
}

bool state_holds(const DcState& s, HGDIOBJ h) {
    return s.pen == h || s.brush == h || s.font == h || s.bitmap == h;
}

// The static blank object lets this return a valid reference even when the stock handle itself
// finds nothing, so the pen, brush and font getters below need no null case.
const Object& fallback(ObjectKind kind, int stock_index) {
    if (const Object* o = find_object(stock_object(stock_index), kind)) return *o;
    static Object blank;
    return blank;
}

}  // namespace

Dc* find_dc(HDC hdc) { return hdc ? table().get(hdc) : nullptr; }

// The DC shares ownership of the surface, so the pixels outlive the window code's own reference
// for as long as the DC exists. `clip` is in surface pixels and is not shifted by `origin`.
HDC create_display_dc(std::shared_ptr<Surface> surface, POINT origin, RECT clip) {
    auto dc = std::make_unique<Dc>();
    dc->display_surface = std::move(surface);
    dc->origin_x = origin.x;
    dc->origin_y = origin.y;
    dc->state.clip = {clip.left, clip.top, clip.right, clip.bottom};
    return add_dc(DcKind::display, std::move(dc));
}

void set_display_clip(HDC hdc, RECT clip) {
    Dc* dc = find_dc(hdc);
    if (!dc || dc->kind != DcKind::display) return;
    dc->state.clip = dc->state.clip.intersect({clip.left, clip.top, clip.right, clip.bottom});
}

// Takes only display DCs, the very kind that DeleteDC refuses.
BOOL delete_display_dc(HDC hdc) {
    Dc* dc = find_dc(hdc);
    if (!dc || dc->kind != DcKind::display) return FALSE;
    table().remove(hdc);
    return TRUE;
}

HDC create_device_dc(std::unique_ptr<Device> device, HFONT font) {
    auto dc = std::make_unique<Dc>();
    dc->device = std::move(device);
    dc->state.clip = unbounded;
    HDC hdc = add_dc(DcKind::printer, std::move(dc));
    // The lookup by kind means that 0, or a handle that is not a font, leaves the stock system
    // font in place.
    if (hdc && find_object(font, ObjectKind::font)) find_dc(hdc)->state.font = font;
    return hdc;
}

Device* device_of(HDC hdc) {
    Dc* dc = find_dc(hdc);
    return dc && dc->kind == DcKind::printer ? dc->device.get() : nullptr;
}

Counts counts() {
    Counts c;
    c.dcs = static_cast<int>(table().size());
    c.objects = object_count();
    return c;
}

void reset() {
    // DCs go before objects, so no DC is left holding the handle of a dropped object.
    table().clear();
    drop_objects();
}

bool object_selected(HGDIOBJ object, HDC except) {
    bool found = false;
    table().for_each([&](uint16_t h, const Dc& dc) {
        if (h == except) return;
        if (state_holds(dc.state, object)) found = true;
        // Saved states count as well, because RestoreDC would make their handles current again.
        for (const DcState& s : dc.saved)
            if (state_holds(s, object)) found = true;
    });
    return found;
}

Surface* surface_of(Dc& dc) {
    switch (dc.kind) {
    case DcKind::display: return dc.display_surface.get();
    case DcKind::memory: {
        const Object* bitmap = find_object(dc.state.bitmap, ObjectKind::bitmap);
        return bitmap ? bitmap->surface.get() : nullptr;
    }
    case DcKind::printer: return dc.device ? dc.device->surface() : nullptr;
    }
    return nullptr;
}

Canvas canvas_of(HDC hdc) {
    Canvas c;
    c.dc = find_dc(hdc);
    if (!c.dc) return c;
    c.surface = surface_of(*c.dc);
    if (!c.surface) {
        static Surface nothing;
        c.surface = &nothing;
    }
    if (c.dc->kind == DcKind::printer && c.dc->device) {
        c.band_x = c.dc->device->band_left();
        c.band_y = c.dc->device->band_top();
        c.target = c.dc->device->drawing_target();
        if (c.target) c.target_clip = c.dc->state.clip.intersect(c.target->bounds());
    }
    // The state's clip is in page pixels, the canvas clip in band pixels. With a band starting at
    // row 600, a clip top of 650 becomes row 50, and dy of -600 puts logical y 700 on row 100 when
    // origin and viewport are 0.
    c.clip = c.dc->state.clip.offset(-c.band_x, -c.band_y).intersect(bounds_of(*c.surface));
    c.dx = c.dc->origin_x + c.dc->state.viewport_x - c.band_x;
    c.dy = c.dc->origin_y + c.dc->state.viewport_y - c.band_y;
    return c;
}

void Canvas::fill(const Box* boxes, int count, uint32_t pixel, int rop2) const {
    if (!target) {
        for (int i = 0; i < count; ++i) fill_box(*surface, boxes[i].intersect(clip), pixel, rop2);
        return;
    }
    uint32_t colour = 0;
    // The mix is worked out once against white paper, not pixel by pixel, and a false result means
    // nothing is drawn.
    if (!mix_on_paper(rop2, pixel, colour)) return;
    Box visible[8];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        Box b = boxes[i].intersect(target_clip);
        if (b.empty()) continue;
        visible[n++] = b;
        // Boxes go out in batches of eight from a fixed array, counting only those left after
        // clipping: 20 visible boxes make calls of 8, 8 and 4.
        if (n == 8) {
            target->fill_boxes(visible, n, colour);
            n = 0;
        }
    }
    if (n) target->fill_boxes(visible, n, colour);
}

void Canvas::invert(const Box& box) const {
    if (target)
        fill(box, 0, rop2_copy);
    else
        invert_box(*surface, box.intersect(clip));
}

// DCs hold handles, not pointers, so the pen is looked up on every call and the stock one stands
// in if the handle no longer finds a pen.
const Object& pen_of(const Dc& dc) {
    const Object* o = find_object(dc.state.pen, ObjectKind::pen);
    return o ? *o : fallback(ObjectKind::pen, BLACK_PEN);
}

const Object& brush_of(const Dc& dc) {
    const Object* o = find_object(dc.state.brush, ObjectKind::brush);
    return o ? *o : fallback(ObjectKind::brush, WHITE_BRUSH);
}

const Object& font_of(const Dc& dc) {
    const Object* o = find_object(dc.state.font, ObjectKind::font);
    return o ? *o : fallback(ObjectKind::font, SYSTEM_FONT);
}

int bits_per_pixel_of(const Dc& dc) {
    if (dc.kind != DcKind::memory) return 32;
    const Object* bitmap = find_object(dc.state.bitmap, ObjectKind::bitmap);
    return bitmap ? bitmap->bits_per_pixel : 32;
}

}  // namespace gdi

using namespace gdi;

// A null DC means the screen: the memory DC is then one like the display's.
HDC CreateCompatibleDC(HDC hdc) {
    JOURNAL("CreateCompatibleDC", hdc);
    if (hdc && !find_dc(hdc)) return 0;
    auto dc = std::make_unique<Dc>();
    // The clip must not be tied to the 1x1 stock bitmap, since a larger one may be selected later;
    // canvas_of cuts it to whichever bitmap is current.
    dc->state.clip = unbounded;
    return add_dc(DcKind::memory, std::move(dc));
}

// Display DCs belong to USER and go back with ReleaseDC or EndPaint.
BOOL DeleteDC(HDC hdc) {
    JOURNAL("DeleteDC", hdc);
    Dc* dc = find_dc(hdc);
    if (!dc || dc->kind == DcKind::display) return FALSE;
    // The device of a printer DC is owned by it and goes too, while selected objects are only
    // handles and stay.
    table().remove(hdc);
    return TRUE;
}

int SaveDC(HDC hdc) {
    JOURNAL("SaveDC", hdc);
    Dc* dc = find_dc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    // The new depth doubles as the level number, so the first save returns 1 and 0 is free to mean
    // failure.
    return static_cast<int>(dc->saved.size());
}

// A positive level goes back to the state SaveDC numbered so; a negative
// one counts back from the latest (-1 is the latest).
BOOL RestoreDC(HDC hdc, int16_t saved) {
    JOURNAL("RestoreDC", hdc, saved);
    Dc* dc = find_dc(hdc);
    if (!dc || saved == 0) return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // With three saved states, -1 gives level 3 and -3 gives level 1; -4 gives 0, which the range
    // check refuses.
    int level = saved > 0 ? saved : depth + saved + 1;
    if (level < 1 || level > depth) return FALSE;
    dc->state = dc->saved[level - 1];
    // Drops the restored state and every later one, so a level can be restored once: going back to
    // level 2 of 3 leaves one saved state. The copy has to come first.
    dc->saved.resize(level - 1);
    return TRUE;
}
