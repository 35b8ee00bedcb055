// Reading the device-independent bitmaps of resources: .bmp files (1, 4, 8
// and 24 bits per pixel, uncompressed) and .ico files (the first image).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/surface.h"

namespace gdi {

// Fills `out` with the picture; false for data that is not a valid bitmap.
// Never reads outside `bytes`.
bool decode_bmp(const uint8_t* bytes, size_t size, Surface& out);

// As decode_bmp for the first image of an icon; `mask` gets the same size,
// with 0x00FFFFFF where the icon is transparent and 0 where it is opaque.
bool decode_ico(const uint8_t* bytes, size_t size, Surface& out, Surface& mask);

}  // namespace gdi
