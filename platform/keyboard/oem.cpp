// KEYBOARD's character-set conversions between OEM text (code page 437,
// what DOS names are written in) and Windows ANSI (code page 1252).
// Characters the other set lacks become the nearest plain letter or '_'.
#include <cstdint>

#include "platform/kernel/dos_charset.h"
#include "platform/user/text_codec.h"
#include "platform/win16.h"

namespace {

// The 1252 byte showing a code point, or -1; 1252 is Latin-1 but for its
// signs in 0x80..0x9F, five of which are unassigned.
int ansi_byte_of(unsigned cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int k = 0x80; k < 0xA0; ++k) {
        unsigned shown = user::ansi_to_unicode(static_cast<unsigned char>(k));
        if (shown == cp && shown != static_cast<unsigned>(k)) return k;
    }
    return -1;
}

unsigned char substitute(unsigned cp) {
    char letter = dos::nearest_ascii_letter(cp);
    return static_cast<unsigned char>(letter ? letter : '_');
}

struct Tables {
    unsigned char oem_to_ansi[256];
    unsigned char ansi_to_oem[256];

    Tables() {
        for (int c = 0; c < 256; ++c) {
            unsigned cp = dos::oem_to_unicode(static_cast<unsigned char>(c));
            int a = ansi_byte_of(cp);
            oem_to_ansi[c] = a >= 0 ? static_cast<unsigned char>(a) : substitute(cp);

            cp = user::ansi_to_unicode(static_cast<unsigned char>(c));
            bool unassigned = c >= 0x80 && c < 0xA0 && cp == static_cast<unsigned>(c);
            int o = unassigned ? -1 : dos::unicode_to_oem(cp);
            ansi_to_oem[c] = o >= 0 ? static_cast<unsigned char>(o) : substitute(cp);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

void convert(const unsigned char* table, LPCSTR from, LPSTR to, size_t capacity) {
    if (!from || !to || capacity == 0) return;
    size_t i = 0;
    for (; i + 1 < capacity && from[i]; ++i) to[i] = static_cast<char>(table[static_cast<unsigned char>(from[i])]);
    to[i] = 0;
}

}  // namespace

// The plain forms may convert in place (source and destination the same).
void OemToAnsi(LPCSTR oem, LPSTR ansi) { convert(tables().oem_to_ansi, oem, ansi, SIZE_MAX); }
void AnsiToOem(LPCSTR ansi, LPSTR oem) { convert(tables().ansi_to_oem, ansi, oem, SIZE_MAX); }
void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT count) { convert(tables().oem_to_ansi, oem, ansi, count); }
void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT count) { convert(tables().ansi_to_oem, ansi, oem, count); }
