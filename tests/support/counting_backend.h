// A display backend that forwards everything to the backend it holds and
// counts the presents and the pixels they show, for tests and benchmarks
// that check how often a frame reaches the screen.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/display/backend.h"

namespace testing_support {

// Wraps another display backend and passes each call on to it unchanged, so it can stand wherever
// a Backend is expected. Only present does more: it adds to the two public totals before
// forwarding. The wrapper never resets them, so a caller measuring one stretch of work takes the
// difference or zeroes them first.
class CountingBackend : public display::Backend {
public:
    // Takes ownership of the backend, which must not be null, as the calls go through it
    // unchecked.
    explicit CountingBackend(std::unique_ptr<display::Backend> inner) : m_inner(std::move(inner)) {}
    long presents = 0;
    long presented_pixels = 0;

    const char* name() const override { return m_inner->name(); }
    display::NativeId create_window(const display::WindowSpec& spec) override { return m_inner->create_window(spec); }
    void destroy_window(display::NativeId id) override { m_inner->destroy_window(id); }
    void set_title(display::NativeId id, const std::string& title) override { m_inner->set_title(id, title); }
    void set_geometry(display::NativeId id, int x, int y, int w, int h) override { m_inner->set_geometry(id, x, y, w, h); }
    void show(display::NativeId id, display::ShowState state) override { m_inner->show(id, state); }
    void raise(display::NativeId id) override { m_inner->raise(id); }
    bool window_manager(display::NativeId id) override { return m_inner->window_manager(id); }
    void set_enabled(display::NativeId id, bool enabled) override { m_inner->set_enabled(id, enabled); }
    // A call counts as a present even if its rectangle misses the surface and adds no pixels.
    void present(display::NativeId id, const gdi::Surface& surface, int x, int y, int w, int h) override {
        ++presents;
        // What lies in the surface, as the backend cuts it.
        int x0 = std::max(x, 0), y0 = std::max(y, 0);
        // With x = -10 and w = 30 on a surface 100 wide, the columns run from 0 to 20, so 20 are
        // counted and not 30.
        int x1 = std::min(x + w, surface.width()), y1 = std::min(y + h, surface.height());
        // Both sides must be positive: two negative differences would multiply to a positive
        // count.
        if (x1 > x0 && y1 > y0) presented_pixels += static_cast<long>(x1 - x0) * (y1 - y0);
        // The inner backend gets the rectangle as it came, not the cut one.
        m_inner->present(id, surface, x, y, w, h);
    }
    uint32_t* framebuffer(display::NativeId id, int w, int h) override { return m_inner->framebuffer(id, w, h); }
    bool framebuffer_current(display::NativeId id) override { return m_inner->framebuffer_current(id); }
    // Default arguments follow the static type, so this -1 serves calls made through
    // CountingBackend itself.
    bool next_event(display::Event& event, bool wait, int timeout_ms = -1) override {
        return m_inner->next_event(event, wait, timeout_ms);
    }
    void set_close_enabled(display::NativeId id, bool enabled) override { m_inner->set_close_enabled(id, enabled); }
    void set_clipboard_text(const std::string& text) override { m_inner->set_clipboard_text(text); }
    bool clipboard_text(std::string& text) override { return m_inner->clipboard_text(text); }
    void screen_size(int& w, int& h) override { m_inner->screen_size(w, h); }
    display::FrameMetrics frame_metrics() override { return m_inner->frame_metrics(); }
    display::FrameMetrics window_frame(display::NativeId id, bool sizable) override {
        return m_inner->window_frame(id, sizable);
    }
    void beep() override { m_inner->beep(); }

private:
    std::unique_ptr<display::Backend> m_inner;
};

}  // namespace testing_support
