// The registry of compiled resources. Tables register themselves during
// static initialisation, so the registry is built on first use. Names match
// without regard to case; a MAKEINTRESOURCE value n is looked up as "#n".
#include "platform/kernel/resources.h"

#include <cstdio>
#include <vector>

namespace resources {
namespace {

struct Table {
    const Entry* entries;
    size_t count;
};

std::vector<Table>& tables() {
    static std::vector<Table> registered;
    return registered;
}

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_name(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (upper_ascii(*a) != upper_ascii(*b)) return false;
    return *a == *b;
}

// A string "#123" names the same resource as MAKEINTRESOURCE(123), as in
// Windows; leading zeros are allowed. Returns -1 for other names.
long numeric_name(const char* name) {
    if (name[0] != '#' || name[1] == '\0') return -1;
    long value = 0;
    for (const char* p = name + 1; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return -1;
        value = value * 10 + (*p - '0');
        if (value > 0xFFFF) return -1;
    }
    return value;
}

}  // namespace

void register_table(const Entry* entries, size_t count) {
    if (entries == nullptr || count == 0) return;
    for (const Table& t : tables())
        if (t.entries == entries) return;  // registering a table twice changes nothing
    tables().push_back(Table{entries, count});
}

const Entry* find(Type type, const char* name) {
    if (name == nullptr) return nullptr;
    char numeric[24];
    uintptr_t bits = reinterpret_cast<uintptr_t>(name);
    if (bits <= 0xFFFF) {
        // MAKEINTRESOURCE: the pointer is the 16-bit id itself.
        std::snprintf(numeric, sizeof numeric, "#%u", static_cast<unsigned>(bits));
        name = numeric;
    } else if (long id = numeric_name(name); id >= 0) {
        std::snprintf(numeric, sizeof numeric, "#%ld", id);
        name = numeric;
    }
    // The most recent table wins, so a test can stand in for a resource of the program.
    const std::vector<Table>& all = tables();
    for (auto t = all.rbegin(); t != all.rend(); ++t)
        for (size_t i = 0; i < t->count; ++i) {
            const Entry& e = t->entries[i];
            if (e.type == type && e.name != nullptr && same_name(e.name, name)) return &e;
        }
    return nullptr;
}

std::vector<const Entry*> all_of(Type type) {
    std::vector<const Entry*> found;
    for (const Table& t : tables())
        for (size_t i = 0; i < t.count; ++i)
            if (t.entries[i].type == type) found.push_back(&t.entries[i]);
    return found;
}

}  // namespace resources
