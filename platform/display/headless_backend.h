// The headless backend: no native windows, a virtual screen, input queued
// by tests, and idle work that runs when the program waits for input.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/display/backend.h"

namespace display {

// Thrown when the program waits for input and neither queued input nor
// idle work is left: a test that would hang fails instead, and the program
// started headless on its own ends with a message.
struct Stuck : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int width, int height) : m_width(width), m_height(height) {}

    const char* name() const override { return "headless"; }
    NativeId create_window(const WindowSpec& spec) override;
    void destroy_window(NativeId id) override;
    void set_title(NativeId id, const std::string& title) override;
    void set_geometry(NativeId id, int x, int y, int width, int height) override;
    void show(NativeId id, ShowState state) override;
    void raise(NativeId id) override {}
    void set_enabled(NativeId id, bool enabled) override;
    void present(NativeId, const gdi::Surface&, int, int, int, int) override { ++m_presents; }
    bool next_event(Event& event, bool wait, int timeout_ms = -1) override;
    void screen_size(int& width, int& height) override;
    FrameMetrics frame_metrics() override { return FrameMetrics{}; }
    void beep() override { ++m_beeps; }
    // The clipboard stays in the process; the test plays the other programs.
    void set_clipboard_text(const std::string& text) override {
        m_clipboard = text;
        m_clipboard_from_elsewhere = false;
    }
    bool clipboard_text(std::string& text) override;

    // Test side.
    void push_event(const Event& event) { m_events.push_back(event); }
    void push_idle(std::function<void()> work) { m_idle.push_back(std::move(work)); }
    bool has_pending_input() const { return !m_events.empty(); }
    int beeps() const { return m_beeps; }
    int presents() const { return m_presents; }
    int window_count() const { return static_cast<int>(m_windows.size()); }
    const WindowSpec* window(NativeId id) const;
    // Another program copies `text` (UTF-8); the desktop clipboard's text.
    void copy_elsewhere(const std::string& text) {
        m_clipboard = text;
        m_clipboard_from_elsewhere = true;
    }
    const std::string& clipboard() const { return m_clipboard; }
    ShowState show_state(NativeId id) const;
    bool enabled(NativeId id) const;

private:
    struct Native {
        WindowSpec spec;
        ShowState state = ShowState::hidden;
        bool enabled = true;
    };
    int m_width;
    int m_height;
    NativeId m_next = 1;
    std::map<NativeId, Native> m_windows;
    std::deque<Event> m_events;
    std::deque<std::function<void()>> m_idle;
    int m_beeps = 0;
    int m_presents = 0;
    std::string m_clipboard;
    bool m_clipboard_from_elsewhere = false;
};

std::unique_ptr<Backend> make_headless_backend(int width, int height);
// The backend in use when it is the headless one, else null.
HeadlessBackend* headless_backend();

}  // namespace display
