// KERNEL's string calls and USER's ANSI character helpers. Text is 8-bit
// Windows ANSI; case mapping of the Ansi* calls covers code page 1252.
#include <cstring>

#include "platform/kernel/journal.h"
#include "platform/win16.h"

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

namespace {
unsigned char ansi_upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 16;
    if (c == 0xFF) return 0x9F;
    return c;
}
unsigned char ansi_lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
    if (c == 0x9F) return 0xFF;
    return c;
}
}  // namespace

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

// Code page 1252 has no double-byte characters: one byte is one character.
LPSTR AnsiNext(LPCSTR current) {
    if (!current) return nullptr;
    return const_cast<LPSTR>(*current ? current + 1 : current);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
    if (!current) return nullptr;
    return const_cast<LPSTR>(current > start ? current - 1 : start);
}

LPSTR AnsiUpper(LPSTR text) {
    for (char* p = text; p && *p; ++p) *p = static_cast<char>(ansi_upper(static_cast<unsigned char>(*p)));
    return text;
}

LPSTR AnsiLower(LPSTR text) {
    for (char* p = text; p && *p; ++p) *p = static_cast<char>(ansi_lower(static_cast<unsigned char>(*p)));
    return text;
}
