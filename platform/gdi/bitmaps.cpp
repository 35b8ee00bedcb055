// Bitmap objects: CreateBitmap, CreateCompatibleBitmap, bitmaps made from
// surfaces and .bmp files, and icon drawing with an AND mask and an XOR image.
#include "platform/gdi/bitmaps.h"

#include <memory>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/kernel/journal.h"

namespace gdi {
namespace {

bool size_ok(int width, int height) {
    return width > 0 && height > 0 && static_cast<long long>(width) * height <= max_bitmap_pixels;
}

HBITMAP add_bitmap(std::shared_ptr<Surface> surface, int bits_per_pixel) {
    auto o = std::make_unique<Object>();
    o->kind = ObjectKind::bitmap;
    o->surface = std::move(surface);
    o->bits_per_pixel = bits_per_pixel;
    return add_object(std::move(o));
}

// Device-dependent bits as CreateBitmap takes them: rows padded to a
// 16-bit word, monochrome rows most significant bit first with 1 = white,
// colour rows blue, green, red (and a spare byte at 32 bits).
void read_bits(Surface& s, int bits_per_pixel, const uint8_t* bits) {
    int stride = (s.width() * bits_per_pixel + 15) / 16 * 2;
    for (int y = 0; y < s.height(); ++y) {
        const uint8_t* row = bits + static_cast<size_t>(y) * stride;
        uint32_t* out = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            if (bits_per_pixel == 1) {
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0x00FFFFFF : 0;
            } else {
                const uint8_t* p = row + x * (bits_per_pixel / 8);
                out[x] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            }
        }
    }
}

}  // namespace

HBITMAP create_bitmap_from_surface(const Surface& pixels) {
    if (!size_ok(pixels.width(), pixels.height())) return 0;
    return add_bitmap(std::make_shared<Surface>(pixels), 32);
}

HBITMAP bitmap_from_bmp(const uint8_t* bytes, size_t size) {
    Surface pixels;
    if (!decode_bmp(bytes, size, pixels)) return 0;
    return create_bitmap_from_surface(pixels);
}

const Surface* bitmap_surface(HBITMAP bitmap) {
    const Object* o = find_object(bitmap, ObjectKind::bitmap);
    return o ? o->surface.get() : nullptr;
}

namespace {

// Over white paper: where the mask is white and the image black the page
// shows through; elsewhere the image, inverted where the mask is white.
void draw_masked_on_target(const Canvas& c, const Box& box, const Surface& image, const Surface& mask) {
    Box vis = box.intersect(c.target_clip);
    if (vis.empty()) return;
    Surface out(vis.right - vis.left, vis.bottom - vis.top, 0);
    for (int row = vis.top; row < vis.bottom; ++row) {
        const uint32_t* img = image.row(row - box.top);
        const uint32_t* msk = mask.row(row - box.top);
        uint32_t* dst = out.row(row - vis.top);
        for (int col = vis.left; col < vis.right; ++col) {
            uint32_t m = msk[col - box.left] & 0x00FFFFFF, i = img[col - box.left] & 0x00FFFFFF;
            dst[col - vis.left] = m == paper && i == 0 ? 0 : 0xFF000000u | ((paper & m) ^ i);
        }
    }
    c.target->draw_image(vis, out, true, vis);
}

}  // namespace

BOOL draw_masked(HDC hdc, int x, int y, const Surface& image, const Surface& mask) {
    Canvas c = canvas_of(hdc);
    if (!c || image.width() != mask.width() || image.height() != mask.height()) return FALSE;
    Box box{x + c.dx, y + c.dy, x + c.dx + image.width(), y + c.dy + image.height()};
    if (c.target) {
        draw_masked_on_target(c, box, image, mask);
        return TRUE;
    }
    Box vis = box.intersect(c.clip);
    for (int row = vis.top; row < vis.bottom; ++row) {
        const uint32_t* img = image.row(row - box.top);
        const uint32_t* msk = mask.row(row - box.top);
        uint32_t* dst = c.surface->row(row);
        for (int col = vis.left; col < vis.right; ++col)
            dst[col] = (dst[col] & msk[col - box.left]) ^ img[col - box.left];
    }
    return TRUE;
}

}  // namespace gdi

using namespace gdi;

// A zero width or height gives the stock 1x1 monochrome bitmap, as on
// Windows. Monochrome and 24- or 32-bit formats take initial bits; other
// formats make an empty (black) colour bitmap and refuse bits.
HBITMAP CreateBitmap(int16_t width, int16_t height, BYTE planes, BYTE bits_per_pixel, const void* bits) {
    JOURNAL("CreateBitmap", width, height, planes, bits_per_pixel);
    if (width == 0 || height == 0) return default_bitmap();
    if (!size_ok(width, height)) return 0;
    int depth = planes * bits_per_pixel;
    bool mono = depth == 1;
    bool readable = mono || (planes == 1 && (bits_per_pixel == 24 || bits_per_pixel == 32));
    if (bits && !readable) return 0;
    auto surface = std::make_shared<Surface>(width, height, 0);
    if (bits) read_bits(*surface, mono ? 1 : bits_per_pixel, static_cast<const uint8_t*>(bits));
    return add_bitmap(std::move(surface), mono ? 1 : 32);
}

// Compatible with the DC's current format: a memory DC that still holds
// its monochrome stock bitmap gives a monochrome bitmap, as on Windows.
HBITMAP CreateCompatibleBitmap(HDC hdc, int16_t width, int16_t height) {
    JOURNAL("CreateCompatibleBitmap", hdc, width, height);
    Dc* dc = find_dc(hdc);
    if (!dc) return 0;
    if (width == 0 || height == 0) return default_bitmap();
    if (!size_ok(width, height)) return 0;
    return add_bitmap(std::make_shared<Surface>(width, height, 0), bits_per_pixel_of(*dc) == 1 ? 1 : 32);
}
