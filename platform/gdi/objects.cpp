// The GDI object table and the object calls that do not need a DC:
// GetStockObject, CreatePen, CreateSolidBrush, DeleteObject, GetObject.
#include "platform/gdi/objects.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/journal.h"

namespace gdi {
namespace {

// Object handles start above 0x20 so that no object ever has a value from
// 1 to 21, the system-colour numbers that a class background may hold.
platform::HandleTable<Object>& table() {
    static platform::HandleTable<Object> t(0x0040);
    return t;
}

int g_non_stock = 0;

std::array<HGDIOBJ, 17>& stock_handles() {
    static std::array<HGDIOBJ, 17> handles{};
    return handles;
}

HGDIOBJ add_stock(std::unique_ptr<Object> object) {
    object->stock = true;
    return table().add(std::move(object));
}

std::unique_ptr<Object> make_brush(COLORREF colour, bool null_brush) {
    auto o = std::make_unique<Object>();
    o->kind = ObjectKind::brush;
    o->colour = colour & 0x00FFFFFF;
    o->null_brush = null_brush;
    return o;
}

std::unique_ptr<Object> make_pen(int16_t style, int16_t width, COLORREF colour) {
    auto o = std::make_unique<Object>();
    o->kind = ObjectKind::pen;
    o->pen_style = style;
    o->pen_width = width < 1 ? 1 : width;
    o->colour = colour & 0x00FFFFFF;
    return o;
}

// The stock fonts stand in for the Windows 3.1 VGA fonts: the bold system
// font with a 16-pixel cell, MS Sans Serif 8 point, Courier 10 point, the
// 12-pixel Terminal font and the 16-pixel Fixedsys.
HGDIOBJ make_stock_font(int index) {
    FontSpec spec;
    switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: spec = {16, FW_BOLD, false, false, false, pitch_variable, "System"}; break;
    case ANSI_VAR_FONT: spec = {-11, FW_NORMAL, false, false, false, pitch_variable, "MS Sans Serif"}; break;
    case ANSI_FIXED_FONT: spec = {-13, FW_NORMAL, false, false, false, pitch_fixed, "Courier"}; break;
    case OEM_FIXED_FONT: spec = {12, FW_NORMAL, false, false, false, pitch_fixed, "Terminal"}; break;
    case SYSTEM_FIXED_FONT: spec = {16, FW_NORMAL, false, false, false, pitch_fixed, "Fixedsys"}; break;
    default: return 0;
    }
    return new_font(spec, true);
}

}  // namespace

Object* find_object(HGDIOBJ handle) { return handle ? table().get(handle) : nullptr; }

Object* find_object(HGDIOBJ handle, ObjectKind kind) {
    Object* o = find_object(handle);
    return o && o->kind == kind ? o : nullptr;
}

HGDIOBJ add_object(std::unique_ptr<Object> object) {
    bool stock = object->stock;
    HGDIOBJ h = table().add(std::move(object));
    if (h && !stock) ++g_non_stock;
    return h;
}

HGDIOBJ stock_object(int index) {
    if (index < 0 || index >= static_cast<int>(stock_handles().size())) return 0;
    HGDIOBJ& h = stock_handles()[index];
    if (h) return h;
    switch (index) {
    case WHITE_BRUSH: h = add_stock(make_brush(RGB(255, 255, 255), false)); break;
    case LTGRAY_BRUSH: h = add_stock(make_brush(RGB(192, 192, 192), false)); break;
    case GRAY_BRUSH: h = add_stock(make_brush(RGB(128, 128, 128), false)); break;
    case DKGRAY_BRUSH: h = add_stock(make_brush(RGB(64, 64, 64), false)); break;
    case BLACK_BRUSH: h = add_stock(make_brush(RGB(0, 0, 0), false)); break;
    case NULL_BRUSH: h = add_stock(make_brush(0, true)); break;
    case WHITE_PEN: h = add_stock(make_pen(PS_SOLID, 1, RGB(255, 255, 255))); break;
    case BLACK_PEN: h = add_stock(make_pen(PS_SOLID, 1, RGB(0, 0, 0))); break;
    case NULL_PEN: h = add_stock(make_pen(PS_NULL, 1, 0)); break;
    default: h = make_stock_font(index); break;  // 0 for the palette and unused numbers
    }
    return h;
}

HBITMAP default_bitmap() {
    static HBITMAP h = 0;
    if (!h) {
        auto o = std::make_unique<Object>();
        o->kind = ObjectKind::bitmap;
        o->surface = std::make_shared<Surface>(1, 1, 0x00000000);
        o->bits_per_pixel = 1;
        h = add_stock(std::move(o));
    }
    return h;
}

HBRUSH make_stock_brush(COLORREF colour) { return add_stock(make_brush(colour, false)); }

int object_count() { return g_non_stock; }

void drop_objects() {
    std::vector<HGDIOBJ> doomed;
    table().for_each([&](uint16_t h, const Object& o) {
        if (!o.stock) doomed.push_back(h);
    });
    for (HGDIOBJ h : doomed) table().remove(h);
    g_non_stock = 0;
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int16_t index) {
    JOURNAL("GetStockObject", index);
    return stock_object(index);
}

HPEN CreatePen(int16_t style, int16_t width, COLORREF colour) {
    JOURNAL("CreatePen", style, width, static_cast<long>(colour));
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
    return add_object(make_pen(style, width, colour));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    JOURNAL("CreateSolidBrush", static_cast<long>(colour));
    return add_object(make_brush(colour, false));
}

// Stock objects cannot be deleted and say so by succeeding; an object that
// is selected into a DC (or held by one of its saved states) is refused.
BOOL DeleteObject(HGDIOBJ object) {
    JOURNAL("DeleteObject", object);
    Object* o = find_object(object);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    if (object_selected(object)) return FALSE;
    table().remove(object);
    --g_non_stock;
    return TRUE;
}

// Only bitmaps answer, with their BITMAP record; bmBits is null because the
// pixels are not addressable by the program.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    JOURNAL("GetObject", object, size);
    Object* o = find_object(object, ObjectKind::bitmap);
    if (!o) return 0;
    if (!buffer) return static_cast<int>(sizeof(BITMAP));
    if (size <= 0) return 0;
    BITMAP record{};
    record.bmType = 0;
    record.bmWidth = static_cast<int16_t>(o->surface->width());
    record.bmHeight = static_cast<int16_t>(o->surface->height());
    int row_bits = o->surface->width() * o->bits_per_pixel;
    record.bmWidthBytes = static_cast<int16_t>((row_bits + 15) / 16 * 2);  // rows are word-aligned
    record.bmPlanes = 1;
    record.bmBitsPixel = static_cast<BYTE>(o->bits_per_pixel);
    record.bmBits = nullptr;
    size_t n = std::min(static_cast<size_t>(size), sizeof(BITMAP));
    std::memcpy(buffer, &record, n);
    return static_cast<int>(n);
}
