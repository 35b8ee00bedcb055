// The headless backend (see headless_backend.h).
#include "platform/display/headless_backend.h"

namespace display {

NativeId HeadlessBackend::create_window(const WindowSpec& spec) {
    NativeId id = m_next++;
    m_windows[id].spec = spec;
    return id;
}

void HeadlessBackend::destroy_window(NativeId id) { m_windows.erase(id); }

void HeadlessBackend::set_title(NativeId id, const std::string& title) {
    auto it = m_windows.find(id);
    if (it != m_windows.end()) it->second.spec.title = title;
}

void HeadlessBackend::set_geometry(NativeId id, int x, int y, int width, int height) {
    auto it = m_windows.find(id);
    if (it == m_windows.end()) return;
    it->second.spec.x = x;
    it->second.spec.y = y;
    it->second.spec.width = width;
    it->second.spec.height = height;
}

void HeadlessBackend::show(NativeId id, ShowState state) {
    auto it = m_windows.find(id);
    if (it != m_windows.end()) it->second.state = state;
}

void HeadlessBackend::set_enabled(NativeId id, bool enabled) {
    auto it = m_windows.find(id);
    if (it != m_windows.end()) it->second.enabled = enabled;
}

bool HeadlessBackend::enabled(NativeId id) const {
    auto it = m_windows.find(id);
    return it != m_windows.end() && it->second.enabled;
}

const WindowSpec* HeadlessBackend::window(NativeId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second.spec;
}

ShowState HeadlessBackend::show_state(NativeId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? ShowState::hidden : it->second.state;
}

// Input first; when there is none and the caller would wait, the next piece
// of idle work runs (it usually queues input). With neither, waiting would
// last forever: the test fails instead of hanging. Time does not pass here
// by itself, so a timeout changes nothing.
bool HeadlessBackend::next_event(Event& event, bool wait, int) {
    for (;;) {
        if (!m_events.empty()) {
            event = m_events.front();
            m_events.pop_front();
            return true;
        }
        if (!wait) return false;
        if (m_idle.empty())
            throw Stuck("the program waits for input, and the test has none left to give");
        auto work = std::move(m_idle.front());
        m_idle.pop_front();
        work();
        // The work may have changed windows without queueing input; let the
        // caller look at its queues again.
        event = Event{};
        return true;
    }
}

bool HeadlessBackend::clipboard_text(std::string& text) {
    if (!m_clipboard_from_elsewhere) return false;
    m_clipboard_from_elsewhere = false;
    text = m_clipboard;
    return true;
}

void HeadlessBackend::screen_size(int& width, int& height) {
    width = m_width;
    height = m_height;
}

std::unique_ptr<Backend> make_headless_backend(int width, int height) {
    return std::make_unique<HeadlessBackend>(width, height);
}

HeadlessBackend* headless_backend() {
    if (!has_backend()) return nullptr;
    return dynamic_cast<HeadlessBackend*>(&backend());
}

}  // namespace display
