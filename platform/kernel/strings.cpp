// KERNEL's string calls. Text is 8-bit Windows ANSI; lstrcmpi folds case
// over code page 1252.
#include <cstring>

#include "platform/codepages/ansi.h"
#include "platform/kernel/journal.h"
#include "platform/win16/kernel.h"

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
    if (!dest) return nullptr;
    if (!src) src = "";
    std::memmove(dest, src, std::strlen(src) + 1);
    return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
    if (!dest) return nullptr;
    if (!src) src = "";
    std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
    return dest;
}

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

using codepages::ansi_lower;

int lstrcmp(LPCSTR a, LPCSTR b) {
    if (!a) a = "";
    if (!b) b = "";
    int r = std::strcmp(a, b);
    return r < 0 ? -1 : r > 0;
}

// Windows compares case-insensitively in its own collation; for the names a
// program compares (classes, resources, list entries) ANSI case folding with
// byte order is what matters.
int lstrcmpi(LPCSTR a, LPCSTR b) {
    if (!a) a = "";
    if (!b) b = "";
    for (;; ++a, ++b) {
        unsigned char ca = ansi_lower(static_cast<unsigned char>(*a));
        unsigned char cb = ansi_lower(static_cast<unsigned char>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}
