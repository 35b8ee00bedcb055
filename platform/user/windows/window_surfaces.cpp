// The pixels of top-level windows: each window's surface (the menu bar
// and client area), borrowed from the backend's framebuffer where it lends
// one, the part of it that changed, and handing that to the backend.
#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

#include "platform/user/windows/room_hooks.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_surfaces.h"

namespace user {

// Menu bar plus client area: the outer rectangle less the frame.
void surface_size(const Window& top, int& width, int& height) {
    FrameSides f = frame_sides(top);
    width = std::max(0, top.rect.right - top.rect.left - f.left - f.right);
    height = std::max(0, top.rect.bottom - top.rect.top - f.top - f.bottom);
}

namespace {

// Draws straight into the native window's framebuffer where the backend
// lends one of the surface's size, so that the picture is not kept twice.
bool adopt_framebuffer(Window& top, int width, int height) {
    if (!top.native || !display::has_backend()) return false;
    uint32_t* pixels = display::backend().framebuffer(top.native, width, height);
    if (!pixels) return false;
    top.surface->attach(pixels, width, height);
    return true;
}

}  // namespace

void resize_surface(Window& top) {
    int width = 0, height = 0;
    surface_size(top, width, height);
    if (!top.surface) top.surface = std::make_shared<gdi::Surface>();
    gdi::Surface& surface = *top.surface;
    if (surface.attached() && surface.width() == width && surface.height() == height) return;
    // Asking for a framebuffer of another size frees the old one. Its
    // picture is not kept: a top-level window of a new size is repainted
    // whole (expose), so a copy would only be drawn over.
    surface.detach(false);
    if (!adopt_framebuffer(top, width, height)) surface.resize(width, height);
}

void mark_dirty(Window& top, const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (top.has_dirty) UnionRect(&top.dirty, &top.dirty, &r);
    else top.dirty = r;
    top.has_dirty = true;
}

void present_all() {
    if (!display::has_backend()) return;
    for (HWND h : top_levels()) {
        Window* w = find_window(h);
        if (!w || !w->has_dirty || !w->native || !w->surface) continue;
        RECT d = w->dirty;
        w->has_dirty = false;
        gdi::Surface& surface = *w->surface;
        // The native window has come to the surface's size since: the
        // picture moves into its framebuffer, and all of it is shown once.
        if (!surface.attached() && adopt_framebuffer(*w, surface.width(), surface.height()))
            d = RECT{0, 0, static_cast<int16_t>(surface.width()), static_cast<int16_t>(surface.height())};
        display::backend().present(w->native, surface, d.left, d.top, d.right - d.left, d.bottom - d.top);
        // The framebuffer was renewed behind our back: draw into the new one.
        if (!surface.attached() || display::backend().framebuffer_current(w->native)) continue;
        surface.detach(true);
        adopt_framebuffer(*w, surface.width(), surface.height());
        display::backend().present(w->native, surface, 0, 0, surface.width(), surface.height());
    }
}

namespace {
bool g_native_window_gone = false;
std::deque<display::Event> g_held;

bool is_input(const display::Event& e) {
    using T = display::EventType;
    switch (e.type) {
        case T::mouse_move:
        case T::mouse_down:
        case T::mouse_up:
        case T::key_down:
        case T::key_up:
        case T::text:
        case T::quit:
            return true;
        default:
            return false;
    }
}
}  // namespace

void reset_surfaces() {
    g_native_window_gone = false;
    g_held.clear();
}

bool take_held_event(display::Event& event) {
    if (g_held.empty()) return false;
    event = std::move(g_held.front());
    g_held.pop_front();
    return true;
}

void note_native_window_gone() { g_native_window_gone = true; }

void settle_screen() {
    if (!g_native_window_gone || !display::has_backend()) return;
    g_native_window_gone = false;
    // Without a window manager the server uncovers at once; with one, the
    // frame goes when it gets to it, and the exposures follow.
    bool managed = false;
    for (HWND h : top_levels()) {
        Window* w = find_window(h);
        if (w && w->native && display::backend().window_manager(w->native)) managed = true;
    }
    using clock = std::chrono::steady_clock;
    const auto limit = managed ? std::chrono::milliseconds(250) : std::chrono::milliseconds(0);
    const auto quiet = std::chrono::milliseconds(10);
    const auto start = clock::now();
    auto last_event = start;
    bool exposed = false;
    for (;;) {
        display::Event event;
        while (display::backend().next_event(event, false)) {
            if (!g_held.empty() || is_input(event)) {
                g_held.push_back(std::move(event));
                continue;
            }
            exposed = exposed || event.type == display::EventType::exposed;
            if (input_hooks().handle_event) input_hooks().handle_event(event);
            last_event = clock::now();
        }
        present_all();
        // The user acts: what is still to be uncovered comes with the
        // events the queue reads next.
        if (!g_held.empty()) break;
        auto now = clock::now();
        if (now - start >= limit || (exposed && now - last_event >= quiet)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace user
