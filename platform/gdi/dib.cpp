// Readers for .bmp and .ico data. Every field is checked against the
// bytes that are really there before it is used: a short or inconsistent
// file is refused, never read past its end.
#include "platform/gdi/dib.h"

#include <algorithm>

#include "platform/gdi/objects.h"

namespace gdi {
namespace {

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
int32_t i32(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }

constexpr size_t info_header_size = 40;
constexpr uint32_t bi_rgb = 0;

// A device-independent bitmap: a BITMAPINFOHEADER at `info`, its colour
// table after it and its rows at `pixels` (offsets into `data`).
struct Dib {
    int width = 0;
    int rows = 0;          // picture rows (half the stored height for icons)
    bool bottom_up = true;
    int bits = 0;
    uint32_t palette[256] = {};
    size_t colours = 0;
    size_t table_end = 0;  // first byte after the colour table
};

bool read_info(const uint8_t* data, size_t size, size_t info, bool icon, Dib& dib) {
    if (info > size || size - info < info_header_size) return false;
    const uint8_t* h = data + info;
    uint32_t header_size = u32(h);
    if (header_size < info_header_size || header_size > size - info) return false;
    int32_t width = i32(h + 4), height = i32(h + 8);
    uint16_t planes = u16(h + 12), bits = u16(h + 14);
    uint32_t compression = u32(h + 16), used = u32(h + 32);
    if (planes != 1 || compression != bi_rgb) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (width <= 0 || width > 32767 || height == 0 || height < -32767 || height > 32767 * (icon ? 2 : 1)) return false;
    int rows = height < 0 ? -height : height;
    if (icon) {
        if (height < 0 || rows % 2) return false;
        rows /= 2;
    }
    if (rows == 0 || static_cast<long long>(width) * rows > max_bitmap_pixels) return false;
    dib.width = width;
    dib.rows = rows;
    dib.bottom_up = height > 0;
    dib.bits = bits;

    size_t table = info + header_size;
    size_t entries = used;
    if (bits <= 8) {
        if (entries == 0) entries = size_t(1) << bits;
        if (entries > 256) return false;
    }
    if (entries > (size - table) / 4) return false;
    if (bits <= 8) {
        dib.colours = entries;
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* q = data + table + i * 4;
            dib.palette[i] = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
        }
    }
    dib.table_end = table + entries * 4;
    return true;
}

size_t stride_of(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

uint32_t sample(const Dib& dib, const uint8_t* row, int x) {
    unsigned index = 0;
    switch (dib.bits) {
    case 1: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 4: index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15; break;
    case 8: index = row[x]; break;
    case 16: {
        unsigned v = u16(row + x * 2);
        unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }
    case 24:
    case 32: {
        const uint8_t* p = row + x * (dib.bits / 8);
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    }
    return index < dib.colours ? dib.palette[index] : 0;  // an index past the table reads black
}

// Decodes the colour rows at `pixels` (and, for icons, the AND mask that
// follows them) once their extent has been checked.
bool read_rows(const uint8_t* data, size_t size, size_t pixels, const Dib& dib, Surface& out, Surface* mask) {
    size_t stride = stride_of(dib.width, dib.bits);
    size_t mask_stride = stride_of(dib.width, 1);
    if (pixels > size) return false;
    size_t available = size - pixels;
    size_t colour_bytes = stride * dib.rows;
    if (colour_bytes > available) return false;
    if (mask && mask_stride * dib.rows > available - colour_bytes) return false;

    Surface picture(dib.width, dib.rows, 0);
    for (int r = 0; r < dib.rows; ++r) {
        const uint8_t* row = data + pixels + stride * r;
        uint32_t* line = picture.row(dib.bottom_up ? dib.rows - 1 - r : r);
        for (int x = 0; x < dib.width; ++x) line[x] = sample(dib, row, x);
    }
    if (mask) {
        Surface m(dib.width, dib.rows, 0);
        const uint8_t* base = data + pixels + colour_bytes;
        for (int r = 0; r < dib.rows; ++r) {
            const uint8_t* row = base + mask_stride * r;
            uint32_t* line = m.row(dib.bottom_up ? dib.rows - 1 - r : r);
            for (int x = 0; x < dib.width; ++x) line[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0x00FFFFFF : 0;
        }
        *mask = std::move(m);
    }
    out = std::move(picture);
    return true;
}

}  // namespace

bool decode_bmp(const uint8_t* bytes, size_t size, Surface& out) {
    constexpr size_t file_header_size = 14;
    if (!bytes || size < file_header_size || bytes[0] != 'B' || bytes[1] != 'M') return false;
    Dib dib;
    if (!read_info(bytes, size, file_header_size, false, dib)) return false;
    size_t pixels = u32(bytes + 10);
    if (pixels == 0) pixels = dib.table_end;  // some writers leave the offset out
    return read_rows(bytes, size, pixels, dib, out, nullptr);
}

// The icon directory (reserved 0, type 1 for icons or 2 for cursors, a
// count) is followed by 16-byte entries; each entry's image is a DIB whose
// stored height covers the colour rows and the AND mask.
constexpr size_t ico_dir_size = 6, ico_entry_size = 16;

int ico_image_count(const uint8_t* bytes, size_t size) {
    if (!bytes || size < ico_dir_size + ico_entry_size) return 0;
    uint16_t type = u16(bytes + 2);
    if (u16(bytes) != 0 || (type != 1 && type != 2)) return 0;
    size_t count = u16(bytes + 4);
    // Only the entries that are all there count.
    return static_cast<int>(std::min(count, (size - ico_dir_size) / ico_entry_size));
}

bool decode_ico(const uint8_t* bytes, size_t size, Surface& out, Surface& mask, int index) {
    if (index < 0 || index >= ico_image_count(bytes, size)) return false;
    const uint8_t* entry = bytes + ico_dir_size + static_cast<size_t>(index) * ico_entry_size;
    size_t length = u32(entry + 8), offset = u32(entry + 12);
    if (offset > size || length > size - offset) return false;
    const uint8_t* image = bytes + offset;
    if (length >= 4 && image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G') return false;
    Dib dib;
    if (!read_info(image, length, 0, true, dib)) return false;
    return read_rows(image, length, dib.table_end, dib, out, &mask);
}

}  // namespace gdi
