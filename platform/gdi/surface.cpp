// The 32-bit pixel surface and its recorded fills. Its PNG writer is the
// test driver's (testing/surface_png.cpp): the program never writes one.
#include "platform/gdi/surface.h"

#include <algorithm>
#include <numeric>

namespace gdi {

Surface::Surface(int width, int height, uint32_t fill) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_own.assign(static_cast<size_t>(m_width) * m_height, fill);
    m_data = m_own.data();
}

Surface::Surface(const Surface& other)
    : m_width(other.m_width), m_height(other.m_height),
      m_own(other.data(), other.data() + static_cast<size_t>(other.m_width) * other.m_height),
      m_recording(other.m_recording) {
    m_data = m_own.data();
}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) *this = Surface(other);
    return *this;
}

// A vector's buffer moves with it, so pointers into it stay good.
Surface::Surface(Surface&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_own(std::move(other.m_own)), m_data(other.m_data),
      m_recording(other.m_recording), m_pending(other.m_pending), m_background(other.m_background),
      m_band_top(other.m_band_top), m_band_bottom(other.m_band_bottom), m_fills(std::move(other.m_fills)) {
    other = Surface();
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    m_width = other.m_width;
    m_height = other.m_height;
    m_own = std::move(other.m_own);
    m_data = other.m_data;
    m_recording = other.m_recording;
    m_pending = other.m_pending;
    m_background = other.m_background;
    m_band_top = other.m_band_top;
    m_band_bottom = other.m_band_bottom;
    m_fills = std::move(other.m_fills);
    other.m_width = other.m_height = 0;
    other.m_own.clear();
    other.m_data = nullptr;
    other.drop_pending();
    return *this;
}

uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return row(y)[x];
}

void Surface::set_pixel(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    row(y)[x] = value;
}

// Covers everything, so whatever was recorded goes.
void Surface::fill(uint32_t value) {
    if (record_fill(0, 0, m_width, m_height, value)) return;
    drop_pending();
    std::fill(m_data, m_data + static_cast<size_t>(m_width) * m_height, value);
}

void Surface::resize(int width, int height, uint32_t fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height && !attached()) return;
    settle();
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, fill);
    int keep_w = std::min(width, m_width);
    int keep_h = std::min(height, m_height);
    for (int y = 0; y < keep_h; ++y)
        std::copy(row(y), row(y) + keep_w, pixels.data() + static_cast<size_t>(y) * width);
    m_own.swap(pixels);
    m_data = m_own.data();
    m_width = width;
    m_height = height;
}

void Surface::attach(uint32_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return;
    settle();
    int keep_w = std::min(width, m_width);
    int keep_h = std::min(height, m_height);
    if (keep_w <= 0 || keep_h <= 0) {
        // Nothing to move: all of it white, recorded, so that the repaint
        // that usually follows writes the memory once, not twice.
        std::vector<uint32_t>().swap(m_own);
        m_data = pixels;
        m_width = width;
        m_height = height;
        fill(0x00FFFFFFu);
        return;
    }
    for (int y = 0; y < height; ++y) {
        uint32_t* out = pixels + static_cast<size_t>(y) * width;
        int kept = y < keep_h ? keep_w : 0;
        if (kept) std::copy(row(y), row(y) + kept, out);
        std::fill(out + kept, out + width, 0x00FFFFFFu);
    }
    std::vector<uint32_t>().swap(m_own);
    m_data = pixels;
    m_width = width;
    m_height = height;
}

void Surface::detach(bool keep) {
    if (!attached()) return;
    if (keep) {
        settle();
        m_own.assign(m_data, m_data + static_cast<size_t>(m_width) * m_height);
    } else {
        std::vector<uint32_t>().swap(m_own);
        m_width = m_height = 0;
        drop_pending();
    }
    m_data = m_own.data();
}

bool Surface::record_fill(int left, int top, int right, int bottom, uint32_t value) {
    if (!m_recording || m_width <= 0 || m_height <= 0) return false;
    // Whole rows, and all of the recorded ones if any: nothing under them
    // is seen again.
    if (left <= 0 && right >= m_width && (!m_pending || (top <= m_band_top && bottom >= m_band_bottom))) {
        m_fills.clear();
        m_background = value;
        m_band_top = std::max(top, 0);
        m_band_bottom = std::min(bottom, m_height);
        m_pending = true;
        return true;
    }
    if (!m_pending || top < m_band_top || bottom > m_band_bottom || m_fills.size() >= max_recorded_fills)
        return false;
    m_fills.push_back({left, top, right, bottom, value});
    return true;
}

void Surface::set_recording(bool on) {
    settle();
    m_recording = on;
}

void Surface::drop_pending() {
    m_pending = false;
    m_fills.clear();
}

// Rows between two consecutive box edges look alike: each such band is
// made once in a line of its own, in the boxes' order, and then copied to
// its rows; bands without boxes are filled directly.
void Surface::write_pending() const {
    m_pending = false;
    const size_t width = static_cast<size_t>(m_width);
    const size_t count = m_fills.size();
    std::vector<int> edges{m_band_top, m_band_bottom};
    for (const Fill& f : m_fills) {
        edges.push_back(f.top);
        edges.push_back(f.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Boxes by their top row, in drawing order within one row.
    std::vector<size_t> by_top(count);
    std::iota(by_top.begin(), by_top.end(), size_t{0});
    std::stable_sort(by_top.begin(), by_top.end(),
                     [this](size_t a, size_t b) { return m_fills[a].top < m_fills[b].top; });
    std::vector<size_t> crossing;  // the boxes over the current band, in drawing order
    std::vector<uint32_t> line;
    size_t next = 0;
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band], bottom = edges[band + 1];
        crossing.erase(std::remove_if(crossing.begin(), crossing.end(),
                                      [this, top](size_t i) { return m_fills[i].bottom <= top; }),
                       crossing.end());
        const auto old_end = static_cast<std::ptrdiff_t>(crossing.size());
        for (; next < count && m_fills[by_top[next]].top <= top; ++next) crossing.push_back(by_top[next]);
        std::inplace_merge(crossing.begin(), crossing.begin() + old_end, crossing.end());
        uint32_t* first = m_data + static_cast<size_t>(top) * width;
        const size_t rows = static_cast<size_t>(bottom - top);
        if (crossing.empty()) {
            std::fill(first, first + width * rows, m_background);
            continue;
        }
        line.assign(width, m_background);
        for (size_t i : crossing) {
            const Fill& f = m_fills[i];
            std::fill(line.begin() + f.left, line.begin() + f.right, f.value);
        }
        for (size_t r = 0; r < rows; ++r) std::copy(line.begin(), line.end(), first + r * width);
    }
    m_fills.clear();
}

}  // namespace gdi
