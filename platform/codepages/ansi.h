// The program's 8-bit ANSI text (code page 1252) against Unicode and the
// UTF-8 of the desktop, of Linux file names and of printed documents.
#pragma once

#include <string>
#include <string_view>

namespace codepages {

// The Unicode code point of an ANSI byte. 1252 is Latin-1 but for signs in
// 0x80..0x9F; its five unassigned bytes keep their own value.
unsigned ansi_to_unicode(unsigned char c);
// The ANSI byte showing `cp`, or -1 when code page 1252 has none.
int unicode_to_ansi(unsigned cp);

// Upper and lower case of an ANSI letter; any other byte comes back as it
// is. KERNEL's lstrcmpi and USER's AnsiUpper and AnsiLower fold case alike.
unsigned char ansi_upper(unsigned char c);
unsigned char ansi_lower(unsigned char c);

std::string ansi_to_utf8(std::string_view ansi);
// Characters that code page 1252 cannot show become '?' unless `drop`.
std::string utf8_to_ansi(std::string_view utf8, bool drop = false);
// Text from other programs: a character code page 1252 cannot show
// becomes its plain letter (plain_letter) where it has one, else '?'.
std::string utf8_to_ansi_nearest(std::string_view utf8);

}  // namespace codepages
