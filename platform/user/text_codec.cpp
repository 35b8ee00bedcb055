// Code page 1252 <-> UTF-8.
#include "platform/user/text_codec.h"

#include "platform/kernel/utf8.h"

namespace user {
namespace {
// 0x80..0x9F of code page 1252; 0 marks the five unassigned bytes.
const unsigned short k_high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

unsigned ansi_to_unicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return k_high[c - 0x80] ? k_high[c - 0x80] : c;
    return c;
}

std::string ansi_to_utf8(const std::string& ansi) {
    std::string out;
    for (unsigned char c : ansi) utf8::append(out, ansi_to_unicode(c));
    return out;
}

std::string utf8_to_ansi(const std::string& text, bool drop) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // A malformed sequence becomes one character, however many of its
        // bytes came before the break.
        utf8::Sequence sequence = utf8::decode(text, i);
        i += sequence.length;
        unsigned cp = sequence.cp;
        int byte = -1;
        if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) byte = static_cast<int>(cp);
        else
            for (int k = 0; k < 32; ++k)
                if (k_high[k] == cp) byte = 0x80 + k;
        if (byte >= 0) out += static_cast<char>(byte);
        else if (!drop) out += '?';
    }
    return out;
}

}  // namespace user
