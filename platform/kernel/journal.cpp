// The call journal (see journal.h).
#include "platform/kernel/journal.h"

namespace journal {
namespace {
// Keeps one flag and one list for the whole process: record() appends, and the readers work on the
// list whether or not recording is on.
bool g_on = false;
std::vector<Entry> g_entries;
}  // namespace

bool enabled() { return g_on; }

void start() {
    g_entries.clear();
    g_on = true;
}

void stop() { g_on = false; }

// The live list, not a copy: a later record() or start() can invalidate references into it.
const std::vector<Entry>& entries() { return g_entries; }

int count(const std::string& name) {
    int n = 0;
    for (const Entry& e : g_entries) n += e.name == name;
    return n;
}

std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const Entry& e : g_entries) {
        std::string line = e.name + "(";
        for (size_t i = 0; i < e.args.size(); ++i) {
            // No arguments give "Name()".
            if (i) line += ",";
            line += std::to_string(e.args[i]);
        }
        out.push_back(line + ")");
    }
    return out;
}

// Doesn't test the flag itself; the JOURNAL macro does.
void record(const char* name, std::initializer_list<long> args) { g_entries.push_back({name, args}); }

}  // namespace journal
