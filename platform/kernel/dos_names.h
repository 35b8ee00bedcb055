// DOS 8.3 names: which Linux names already are one, the stable alias of
// those that are not, the checking of names a program types, and DOS
// wildcard matching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dos {

// The characters DOS allows in a name besides letters and digits:
// ! # $ % & ' ( ) - @ ^ _ ` { } ~. ASCII only: high bytes are allowed in
// names a program types (OEM), never in the names the view shows.
bool is_name_char(unsigned char c);

// A Linux name that is a valid 8.3 name as it stands: name characters
// only, a base of 1 to 8, at most one dot and an extension of 1 to 3.
bool is_short_name(std::string_view name);

std::string upper_ascii(std::string_view text);
std::string lower_ascii(std::string_view text);

// The alias of a Linux name: its first name characters (upper case; letters
// with accents become plain ones, '~' and everything else is dropped), a
// '~' and hex digits of a hash of the whole name, then a dot and the first
// three name characters of its extension. Level 0 is "EXPE~4F2.VRL"; a
// name whose alias is taken in its directory tries level 1 ("EX~A14F2.VRL",
// five digits) and then levels 2 and up (one character and six digits, from
// level 3 on of a hash salted with the level). A name's alias of a given
// level depends on that name alone.
std::string make_alias(std::string_view name, int level);

// Checks a name component as a program gives it (OEM) and brings it into
// the view's form: upper case, the base cut to 8 and the extension to 3
// characters as DOS cuts them, a trailing dot dropped. Refuses blanks,
// control characters, separators, more than one dot and an empty base;
// '*' and '?' only when `wildcards`. "." and ".." are the caller's.
bool normalize_component(std::string_view typed, bool wildcards, std::string& out);

bool has_wildcards(std::string_view text);

// DOS wildcard matching of an upper-case pattern against an upper-case 8.3
// name, field by field: '?' matches one character or the end of a field,
// '*' the rest of its field. "*.*" matches every name, "*.VRL" the names
// with that extension, "*." those without one; a pattern without a dot
// matches any extension when it holds a '*' ("A*" matches "ABC" and
// "ABC.TXT") and only names without an extension otherwise.
bool matches_pattern(std::string_view pattern, std::string_view name);

}  // namespace dos
