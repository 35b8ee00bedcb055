// Reading the device-independent bitmaps of resources: .bmp files (1, 4, 8
// and 24 bits per pixel, uncompressed) and .ico files (any of their images).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/surface.h"
#include "platform/win16/gdi.h"

namespace gdi {

// Fills `out` with the picture; false for data that is not a valid bitmap.
// Never reads outside `bytes`.
bool decode_bmp(const uint8_t* bytes, size_t size, Surface& out);

// The picture of a .bmp file as a new colour bitmap object; 0 for data
// that is not a valid bitmap.
HBITMAP bitmap_from_bmp(const uint8_t* bytes, size_t size);

// As decode_bmp for image `index` of an icon (0, the first, unless asked);
// `mask` gets the same size, with 0x00FFFFFF where the icon is transparent
// and 0 where it is opaque.
bool decode_ico(const uint8_t* bytes, size_t size, Surface& out, Surface& mask, int index = 0);

// How many images an icon file holds; 0 when it is no icon file.
int ico_image_count(const uint8_t* bytes, size_t size);

}  // namespace gdi
