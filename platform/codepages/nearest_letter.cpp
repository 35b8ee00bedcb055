// The plain letters nearest to accented and Greek ones.
#include "platform/codepages/nearest_letter.h"

namespace codepages {
namespace {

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

// U+0100..U+017F, Latin Extended-A: each letter without its marks.
const char k_latin_extended_a[129] =
    "AaAaAaCcCcCcCcDd" "DdEeEeEeEeEeGgGg" "GgGgHhHhIiIiIiIi" "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo" "OoOoRrRrRrSsSsSs" "SsTtTtTtUuUuUuUu" "UuUuWwYyYZzZzZzs";

}  // namespace

char nearest_ascii_letter(unsigned cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) return static_cast<char>(cp);
    if (cp >= 0xC0 && cp <= 0xFF) return k_latin1_letters[cp - 0xC0];
    for (const Letter& l : k_other_letters)
        if (l.cp == cp) return l.letter;
    return 0;
}

char plain_letter(unsigned cp) {
    if (cp >= 0x100 && cp < 0x180) return k_latin_extended_a[cp - 0x100];
    return nearest_ascii_letter(cp);
}

}  // namespace codepages
