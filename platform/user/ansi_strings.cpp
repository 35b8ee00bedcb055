// USER's ANSI character helpers: stepping through a string and changing its
// case in place, over code page 1252.
#include "platform/codepages/ansi.h"
#include "platform/win16/user.h"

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
    for (char* p = text; p && *p; ++p) *p = static_cast<char>(codepages::ansi_upper(static_cast<unsigned char>(*p)));
    return text;
}

LPSTR AnsiLower(LPSTR text) {
    for (char* p = text; p && *p; ++p) *p = static_cast<char>(codepages::ansi_lower(static_cast<unsigned char>(*p)));
    return text;
}
