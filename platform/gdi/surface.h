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
    // A copy always has pixels of its own.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Every way to the pixels writes the recorded fills first (settle), so
    // that nothing reads or draws under them.
    uint32_t* row(int y) {
        settle();
        return m_data + static_cast<size_t>(y) * m_width;
    }
    const uint32_t* row(int y) const {
        settle();
        return m_data + static_cast<size_t>(y) * m_width;
    }
    uint32_t* data() {
        settle();
        return m_data;
    }
    const uint32_t* data() const {
        settle();
        return m_data;
    }

    uint32_t pixel(int x, int y) const;           // 0 outside
    void set_pixel(int x, int y, uint32_t value);  // ignored outside
    void fill(uint32_t value);
    // Keeps the overlapping top-left part; new area gets `fill`. The
    // pixels are then the surface's own again.
    void resize(int width, int height, uint32_t fill = 0x00FFFFFF);

    // Draws from now on into `pixels`, width x height with rows one after
    // another, memory that someone else owns and keeps alive until
    // detach (a native window's framebuffer, so that the picture is not
    // kept twice): the picture is moved there, new area white.
    void attach(uint32_t* pixels, int width, int height);
    bool attached() const { return m_data && m_data != m_own.data(); }
    // Back to pixels of its own before the borrowed memory goes: with
    // `keep` a copy of the picture, else an empty surface.
    void detach(bool keep);

    // Defined with the test driver (testing/surface_png.cpp), for tests.
    bool write_png(const std::string& path) const;

    // Solid fills of [left, right) x [top, bottom), inside the surface, are
    // recorded rather than written once one of them has covered whole rows
    // (a client area below the menu bar): that background and the boxes
    // drawn inside its rows then reach memory
    // row by row, each row written once while it is in the cache, instead
    // of the background pushing the surface out of the cache and every box
    // row fetching it back. False when the caller must write the fill.
    bool record_fill(int left, int top, int right, int bottom, uint32_t value);
    // Writes what is recorded; the accessors do this themselves.
    void settle() const {
        if (m_pending) write_pending();
    }
    // On by default; off, every fill is written at once (for comparisons).
    void set_recording(bool on);

    // More recorded boxes than this are written out rather than kept.
    static constexpr size_t max_recorded_fills = 2048;

private:
    struct Fill {
        int left, top, right, bottom;
        uint32_t value;
    };
    void write_pending() const;
    void drop_pending();

    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_own;
    uint32_t* m_data = nullptr;  // m_own's pixels, or the attached memory
    bool m_recording = true;
    // The recorded picture: rows [m_band_top, m_band_bottom) all
    // m_background, then m_fills in order.
    mutable bool m_pending = false;
    uint32_t m_background = 0;
    int m_band_top = 0, m_band_bottom = 0;
    mutable std::vector<Fill> m_fills;
};

// COLORREF (0x00bbggrr) to surface pixel (0x00rrggbb) and back.
inline uint32_t pixel_from_colorref(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t colorref_from_pixel(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace gdi
