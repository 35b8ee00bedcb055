// The clocks: milliseconds since start for messages, and the calendar
// seconds that seed the dice (settable by tests).
#include <chrono>
#include <ctime>

#include "platform/kernel/clock.h"
#include "platform/win16/kernel.h"

namespace {
long long g_fixed_seconds = -1;
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

DWORD GetTickCount() {
    auto elapsed = std::chrono::steady_clock::now() - g_start;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

DWORD GetCurrentTime() { return GetTickCount(); }

DWORD pellix_calendar_seconds() {
    if (g_fixed_seconds >= 0) return static_cast<DWORD>(g_fixed_seconds);
    return static_cast<DWORD>(std::time(nullptr));
}

void kernel::set_fixed_calendar_seconds(long long seconds) { g_fixed_seconds = seconds; }
