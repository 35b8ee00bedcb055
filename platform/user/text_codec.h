// Conversions between the program's 8-bit ANSI text (code page 1252) and
// the UTF-8 of the desktop and of Linux file names.
#pragma once

#include <string>

namespace user {
std::string ansi_to_utf8(const std::string& ansi);
// Characters that code page 1252 cannot show become '?' unless `drop`.
std::string utf8_to_ansi(const std::string& utf8, bool drop = false);
// The Unicode code point of an ANSI byte.
unsigned ansi_to_unicode(unsigned char c);
}  // namespace user
