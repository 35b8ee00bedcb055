// The DOS character set (OEM, code page 437) and the UTF-8 of Linux names:
// the code points behind OEM bytes, and the plain letter nearest to an
// accented or Greek one, for names and conversions that have no exact form.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The Unicode code point of an OEM byte; bytes below 0x80 are ASCII.
unsigned oem_to_unicode(unsigned char c);
// The OEM byte showing `cp`, or -1 when code page 437 has none.
int unicode_to_oem(unsigned cp);
// The ASCII letter nearest to a Latin or Greek letter ('é' gives 'e',
// 'Σ' gives 'S'), the letter itself for ASCII letters, or 0.
char nearest_ascii_letter(unsigned cp);

std::string oem_to_utf8(std::string_view oem);

}  // namespace dos
