// Code page 437 against Unicode, UTF-8 coding, and nearest plain letters.
#include "platform/kernel/dos_charset.h"

namespace dos {
namespace {

// 0x80..0xFF of code page 437.
const unsigned short k_oem_high[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Latin-1 letters U+00C0..U+00FF; 0 for the two signs among them.
const char k_latin1_letters[65] =
    "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYTs"
    "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";

struct Letter {
    unsigned short cp;
    char letter;
};
// Further letters of code pages 437 and 1252 and their plain forms.
const Letter k_other_letters[] = {
    {0x0152, 'O'}, {0x0153, 'o'}, {0x0160, 'S'}, {0x0161, 's'}, {0x0178, 'Y'}, {0x017D, 'Z'},
    {0x017E, 'z'}, {0x0192, 'f'}, {0x0393, 'G'}, {0x0398, 'T'}, {0x03A3, 'S'}, {0x03A6, 'F'},
    {0x03A9, 'O'}, {0x03B1, 'a'}, {0x03B4, 'd'}, {0x03B5, 'e'}, {0x03C0, 'p'}, {0x03C3, 's'},
    {0x03C4, 't'}, {0x03C6, 'f'}, {0x00B5, 'u'}, {0x207F, 'n'}, {0x20A7, 'P'}, {0x00AA, 'a'},
    {0x00BA, 'o'},
};

}  // namespace

unsigned oem_to_unicode(unsigned char c) { return c < 0x80 ? c : k_oem_high[c - 0x80]; }

int unicode_to_oem(unsigned cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (int k = 0; k < 128; ++k)
        if (k_oem_high[k] == cp) return 0x80 + k;
    return -1;
}

char nearest_ascii_letter(unsigned cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) return static_cast<char>(cp);
    if (cp >= 0xC0 && cp <= 0xFF) return k_latin1_letters[cp - 0xC0];
    for (const Letter& l : k_other_letters)
        if (l.cp == cp) return l.letter;
    return 0;
}

void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

unsigned next_utf8(std::string_view text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned cp;
    size_t length;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; length = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; length = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; length = 4; }
    else { ++i; return 0xFFFD; }
    if (i + length > text.size()) { ++i; return 0xFFFD; }
    for (size_t k = 1; k < length; ++k) {
        unsigned char d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += length;
    return cp;
}

std::string oem_to_utf8(std::string_view oem) {
    std::string out;
    for (char c : oem) append_utf8(out, oem_to_unicode(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace dos
