// Which display backend the program runs on: chosen once at start-up from
// PELLIX_DISPLAY, or installed by a test.
#include "platform/display/backend.h"

#include <cstdlib>
#include <cstring>

#include "platform/display/headless_backend.h"
#include "platform/display/sdl_backend.h"

namespace display {

namespace {

std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> instance;
    return instance;
}

}  // namespace

// Code that runs before any backend was chosen (a test that forgot
// test_driver::reset, a call during start-up) gets a headless screen rather
// than nothing: there is always somewhere for windows to go.
Backend& backend() {
    if (!current()) current() = make_headless_backend(1024, 768);
    return *current();
}

bool has_backend() { return current() != nullptr; }

void set_backend(std::unique_ptr<Backend> backend) {
    current().reset();  // the old one closes its windows before the new one starts
    current() = std::move(backend);
}

bool open_backend_from_environment(std::string& error) {
    const char* name = std::getenv("PELLIX_DISPLAY");
    if (!name || !*name) name = "sdl";
    if (std::strcmp(name, "headless") == 0) {
        set_backend(make_headless_backend(1024, 768));
        return true;
    }
    if (std::strcmp(name, "sdl") != 0) {
        error = std::string("vorle: unknown display \"") + name + "\" in PELLIX_DISPLAY; use sdl or headless";
        return false;
    }
    std::string reason;
    std::unique_ptr<Backend> sdl = make_sdl_backend(reason);
    if (!sdl) {
        error = "vorle: " + reason + "; start a desktop session, or set DISPLAY to the X display to use (DISPLAY=:0)";
        return false;
    }
    set_backend(std::move(sdl));
    return true;
}

}  // namespace display
