// The call journal: API entry points record their name and arguments here
// while a test has switched it on, so that tests of the thin classes can
// assert on call sequences ("EndPaint once, ReleaseDC never").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace journal {

struct Entry {
    std::string name;
    std::vector<long> args;
};

bool enabled();
void start();                 // clears and switches on
void stop();                  // switches off, keeps the entries
const std::vector<Entry>& entries();
// How often `name` was recorded since start().
int count(const std::string& name);
// The names in order, one per entry, "Name(a,b,...)" with the arguments.
std::vector<std::string> lines();

void record(const char* name, std::initializer_list<long> args);

}  // namespace journal

// Entry points say JOURNAL("EndPaint", hwnd) first thing; it costs one test
// of a flag when the journal is off.
#define JOURNAL(name, ...)                                         \
    do {                                                           \
        if (journal::enabled()) journal::record(name, {__VA_ARGS__}); \
    } while (0)
