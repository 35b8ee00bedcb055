// Surface::write_png, for tests and screenshots: it lives with the test
// driver so that the shipped program does not link libpng for it.
#include <png.h>

#include <vector>

#include "platform/gdi/surface.h"

namespace gdi {

bool Surface::write_png(const std::string& path) const {
    if (m_width <= 0 || m_height <= 0) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(m_width) * m_height * 3);
    uint8_t* out = rgb.data();
    for (const uint32_t* p = data(); p != m_data + static_cast<size_t>(m_width) * m_height; ++p) {
        *out++ = static_cast<uint8_t>(*p >> 16);
        *out++ = static_cast<uint8_t>(*p >> 8);
        *out++ = static_cast<uint8_t>(*p);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGB;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace gdi
