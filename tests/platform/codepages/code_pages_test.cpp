// The code page tables every module converts through: 1252 (ANSI), 437
// (OEM) and UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepages/ansi.h"
#include "platform/codepages/oem.h"

namespace {

bool ansi_unassigned(int b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

TEST(AnsiCodePage, BytesAgainstCodePoints) {
    struct Case {
        unsigned char byte;
        unsigned cp;
    };
    const Case cases[] = {
        {'A', 'A'},     {0x7F, 0x7F},   {0x80, 0x20AC}, {0x81, 0x81},   {0x8A, 0x0160}, {0x92, 0x2019},
        {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0xA0},   {0xE9, 0xE9},   {0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(codepages::ansi_to_unicode(c.byte), c.cp);
        if (!ansi_unassigned(c.byte)) {
            EXPECT_EQ(codepages::unicode_to_ansi(c.cp), c.byte);
        }
    }
    // The unassigned bytes' values are no characters of the code page.
    EXPECT_EQ(codepages::unicode_to_ansi(0x81), -1);
    EXPECT_EQ(codepages::unicode_to_ansi(0x3A3), -1);
}

// Through UTF-8 and back, every assigned byte is itself; the five
// unassigned ones have no character to come back as.
TEST(AnsiCodePage, EveryByteRoundTripsThroughUtf8) {
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(codepages::utf8_to_ansi(codepages::ansi_to_utf8(one)), ansi_unassigned(b) ? "?" : one);
    }
}

// What 1252 cannot show becomes '?' or is dropped; for text from other
// programs it becomes the plain letter where there is one.
TEST(AnsiCodePage, Utf8ItCannotShow) {
    struct Case {
        const char* utf8;
        const char* shown;
        const char* dropped;
        const char* nearest;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\xE9", "caf\xE9", "caf\xE9"},
        {"\xE2\x82\xAC" "5", "\x80" "5", "\x80" "5", "\x80" "5"},
        {"\xCE\xA3x", "?x", "x", "Sx"},                 // Greek capital sigma
        {"a\xF0\x9F\x8E\xB2" "b", "a?b", "ab", "a?b"},   // a four-byte sequence
        {"a\xE2\x82" "b", "a?b", "ab", "a?b"},           // cut short: one character
        {"\xC3", "?", "", "?"},                          // cut at the end
        {"\xFF" "a", "?a", "a", "?a"},                   // no lead byte
        {"2\xC4\x81" "5", "2?5", "25", "2a5"},           // Latin Extended-A: a with macron
        {"\xC4\x8C\xC5\x81\xC5\xBF", "???", "", "CLs"},  // C caron, L stroke, long s
        {"\xD0\x96", "?", "", "?"},                     // Cyrillic: no plain letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(codepages::utf8_to_ansi(c.utf8), c.shown);
        EXPECT_EQ(codepages::utf8_to_ansi(c.utf8, true), c.dropped);
        EXPECT_EQ(codepages::utf8_to_ansi_nearest(c.utf8), c.nearest);
    }
}

// Each OEM byte shows its own character: a doubled entry in the table would
// send two bytes to one code point and one of them nowhere on the way back.
TEST(OemCodePage, EveryByteRoundTripsThroughUnicode) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(codepages::unicode_to_oem(codepages::oem_to_unicode(static_cast<unsigned char>(b))), b);
    }
    EXPECT_EQ(codepages::oem_to_unicode(0x82), 0xE9u);
    EXPECT_EQ(codepages::oem_to_unicode(0xE4), 0x3A3u);
    EXPECT_EQ(codepages::unicode_to_oem(0x20AC), -1);  // no euro sign in 437
    EXPECT_EQ(codepages::oem_to_utf8("\x82t\x82"), "\xC3\xA9t\xC3\xA9");
}

}  // namespace
