// Code page 1252 <-> UTF-8.
#include "platform/user/text_codec.h"

namespace user {
namespace {
// 0x80..0x9F of code page 1252; 0 marks the five unassigned bytes.
const unsigned short k_high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void put_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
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
}  // namespace

unsigned ansi_to_unicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return k_high[c - 0x80] ? k_high[c - 0x80] : c;
    return c;
}

std::string ansi_to_utf8(const std::string& ansi) {
    std::string out;
    for (unsigned char c : ansi) put_utf8(out, ansi_to_unicode(c));
    return out;
}

std::string utf8_to_ansi(const std::string& utf8, bool drop) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        unsigned cp;
        int len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { cp = 0xFFFD; len = 1; }
        if (i + len > utf8.size()) { cp = 0xFFFD; len = 1; }
        for (int k = 1; k < len && cp != 0xFFFD; ++k) {
            unsigned char d = utf8[i + k];
            if ((d & 0xC0) != 0x80) { cp = 0xFFFD; len = k; break; }
            cp = (cp << 6) | (d & 0x3F);
        }
        i += len;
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
