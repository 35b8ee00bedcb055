// A 32-bit pixel surface: what every window, memory bitmap and printer band
// is drawn into. Pixels are 0x00RRGGBB (note: not COLORREF order).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, uint32_t fill = 0x00FFFFFF);

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t* row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    const uint32_t* row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    uint32_t* data() { return m_pixels.data(); }
    const uint32_t* data() const { return m_pixels.data(); }

    uint32_t pixel(int x, int y) const;           // 0 outside
    void set_pixel(int x, int y, uint32_t value);  // ignored outside
    void fill(uint32_t value);
    // Keeps the overlapping top-left part; new area gets `fill`.
    void resize(int width, int height, uint32_t fill = 0x00FFFFFF);

    bool write_png(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// COLORREF (0x00bbggrr) to surface pixel (0x00rrggbb) and back.
inline uint32_t pixel_from_colorref(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t colorref_from_pixel(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace gdi
