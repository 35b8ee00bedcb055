// Code page 1252 against Unicode and UTF-8.
#include "platform/codepages/ansi.h"

#include "platform/codepages/nearest_letter.h"
#include "platform/codepages/utf8.h"

namespace codepages {
namespace {
// 0x80..0x9F of code page 1252; 0 marks the five unassigned bytes.
const unsigned short k_high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

unsigned ansi_to_unicode(unsigned char c) {
    // Byte 0x80 reads entry 0 and gives 0x20AC; byte 0x81 finds a 0 and comes back as 0x81.
    if (c >= 0x80 && c < 0xA0) return k_high[c - 0x80] ? k_high[c - 0x80] : c;
    return c;
}

// Accented capitals lie 32 below their small letters, as in ASCII. 0xF7 is the division sign
// within that range and must stay, and 0xDF, just under it, has no capital here.
unsigned char ansi_upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // Three letters outside the Latin-1 block lie 16 apart, 0x9A to 0x8A for one; 0xFF has its
    // capital at 0x9F, which fits neither distance.
    if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 16;
    if (c == 0xFF) return 0x9F;
    return c;
}

// Mirrors ansi_upper, so the ranges must change together; here 0xD7, the multiplication sign, is
// left out.
unsigned char ansi_lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
    if (c == 0x9F) return 0xFF;
    return c;
}

int unicode_to_ansi(unsigned cp) {
    // These code points equal their bytes. Zero is answered here too, so it cannot match the 0
    // entries of the table below.
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<int>(cp);
    for (int k = 0; k < 32; ++k)
        if (k_high[k] == cp) return 0x80 + k;
    return -1;
}

std::string ansi_to_utf8(std::string_view ansi) {
    std::string out;
    // A first estimate: bytes from 0x80 up take two or three bytes in UTF-8, and the string then
    // grows.
    out.reserve(ansi.size());
    // The unsigned loop variable keeps high bytes from turning negative before the lookup.
    for (unsigned char c : ansi) utf8::append(out, ansi_to_unicode(c));
    return out;
}

std::string utf8_to_ansi(std::string_view text, bool drop) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // A malformed sequence becomes one character, however many of its
        // bytes came before the break.
        utf8::Sequence sequence = utf8::decode(text, i);
        // The decoded length moves the loop on, as the for statement has no step of its own.
        i += sequence.length;
        int byte = unicode_to_ansi(sequence.cp);
        if (byte >= 0) out += static_cast<char>(byte);
        else if (!drop) out += '?';
    }
    return out;
}

std::string utf8_to_ansi_nearest(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        utf8::Sequence sequence = utf8::decode(text, i);
        i += sequence.length;
        int byte = unicode_to_ansi(sequence.cp);
        // The plain letter is looked up when no byte fits, and 0 means there is none. Each decoded
        // character adds exactly one byte.
        char letter = byte >= 0 ? 0 : plain_letter(sequence.cp);
        out += byte >= 0 ? static_cast<char>(byte) : letter ? letter : '?';
    }
    return out;
}

}  // namespace codepages
