// The 32-bit pixel surface and its PNG writer.
#include "platform/gdi/surface.h"

#include <png.h>

#include <algorithm>

namespace gdi {

Surface::Surface(int width, int height, uint32_t fill) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, fill);
}

uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return row(y)[x];
}

void Surface::set_pixel(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    row(y)[x] = value;
}

void Surface::fill(uint32_t value) { std::fill(m_pixels.begin(), m_pixels.end(), value); }

void Surface::resize(int width, int height, uint32_t fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height) return;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, fill);
    int keep_w = std::min(width, m_width);
    int keep_h = std::min(height, m_height);
    for (int y = 0; y < keep_h; ++y)
        std::copy(row(y), row(y) + keep_w, pixels.data() + static_cast<size_t>(y) * width);
    m_pixels.swap(pixels);
    m_width = width;
    m_height = height;
}

bool Surface::write_png(const std::string& path) const {
    if (m_width <= 0 || m_height <= 0) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(m_width) * m_height * 3);
    uint8_t* out = rgb.data();
    for (uint32_t p : m_pixels) {
        *out++ = static_cast<uint8_t>(p >> 16);
        *out++ = static_cast<uint8_t>(p >> 8);
        *out++ = static_cast<uint8_t>(p);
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
