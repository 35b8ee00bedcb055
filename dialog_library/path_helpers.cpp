// The file dialogs' text helpers: character search with AnsiNext and
// AnsiPrev, ASCII case mapping, list-entry cutting, bounded copies and DOS
// base names.
#include "dialog_library/path_helpers.h"

LPSTR find_char(LPSTR text, char c)
{
    for (LPSTR p = text; *p; p = AnsiNext(p))
        if (*p == c) return p;
    return nullptr;
}

LPSTR find_last_char(LPSTR text, char c)
{
    LPSTR p = text + lstrlen(text);
    while (p != text) {
        p = AnsiPrev(text, p);
        if (*p == c) return p;
    }
    return nullptr;
}

LPSTR lower_ascii(LPSTR text)
{
    for (LPSTR p = text; *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
    return text;
}

LPSTR upper_ascii(LPSTR text)
{
    for (LPSTR p = text; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
    return text;
}

void append_tab_separator(LPSTR text, UINT capacity)
{
    UINT length = static_cast<UINT>(lstrlen(text));
    if (length + 3 > capacity) return;
    text[length] = ' ';
    text[length + 1] = '\t';
    text[length + 2] = 0;
}

LPSTR end_at_blank(LPSTR text)
{
    LPSTR blank = find_char(text, ' ');
    if (blank) *blank = 0;
    return text;
}

LPSTR cut_at_blank(LPSTR text)
{
    return lower_ascii(end_at_blank(text));
}

namespace {

// The characters DOS accepts in a file name besides letters and digits.
// Bytes from 0x80 on, compared as signed characters, are below every range.
bool allowed_in_dos_name(signed char c)
{
    return c == 0x21 || c == 0x23 || (c >= 0x25 && c <= 0x29) || c == 0x2D || (c >= 0x30 && c <= 0x39) ||
           (c >= 0x40 && c <= 0x5A) || (c >= 0x5E && c <= 0x60) || c == 0x7B || c == 0x7D || c == 0x7E;
}

}  // namespace

void make_dos_name(LPSTR destination, LPCSTR source, UINT capacity)
{
    if (capacity == 0) return;
    UINT stored = 0;
    for (LPCSTR p = source; *p && stored < 8 && stored + 1 < capacity; ++p) {
        signed char c = static_cast<signed char>(*p);
        if (c >= 'a' && c <= 'z')
            destination[stored++] = static_cast<char>(c - 32);
        else if (allowed_in_dos_name(c))
            destination[stored++] = static_cast<char>(c);
    }
    destination[stored] = 0;
}

BOOL copy_text(LPSTR destination, UINT capacity, LPCSTR source)
{
    if (capacity == 0) return FALSE;
    destination[0] = 0;
    return append_text(destination, capacity, source);
}

BOOL append_text(LPSTR destination, UINT capacity, LPCSTR source)
{
    if (capacity == 0) return FALSE;
    UINT length = static_cast<UINT>(lstrlen(destination));
    if (length >= capacity) return FALSE;
    for (; *source; ++source) {
        if (length + 1 >= capacity) {
            destination[length] = 0;
            return FALSE;
        }
        destination[length++] = *source;
    }
    destination[length] = 0;
    return TRUE;
}

BOOL oem_path_to_ansi(LPCSTR oem, LPSTR ansi, UINT capacity)
{
    if (capacity == 0 || static_cast<UINT>(lstrlen(oem)) >= capacity) return FALSE;
    OemToAnsiBuff(oem, ansi, capacity);
    return TRUE;
}

BOOL has_extension(LPSTR path)
{
    LPSTR backslash = find_last_char(path, '\\');
    LPSTR name = backslash ? AnsiNext(backslash) : path;
    return find_char(name, '.') != nullptr;
}
