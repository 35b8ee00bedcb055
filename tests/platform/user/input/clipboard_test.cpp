// The clipboard: who may open it, who owns it and hears when its data goes,
// the text formats made from each other, and the desktop's clipboard (the
// headless backend's, played by the test) on both sides.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/test_driver.h"
#include "tests/support/platform_fixture.h"

namespace {

// The tests work the clipboard from two windows, a and b, whose shared procedure notes here who
// was told that its data went. The helpers keep a program's order of calls: put opens, empties,
// sets and closes, while read and formats open, look and close. The other programs are played
// through test_driver: set_desktop_clipboard is their copy, desktop_clipboard what they would see.
// A block that SetClipboardData accepts belongs to the clipboard, and a refused one stays with the
// test, which frees it.
std::vector<HWND> g_destroy_clipboard;  // who got WM_DESTROYCLIPBOARD, in order

LRESULT clipboard_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Only noted; the message still goes on to DefWindowProc like the rest.
    if (message == WM_DESTROYCLIPBOARD) g_destroy_clipboard.push_back(hwnd);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Returns an unlocked block that the caller owns until SetClipboardData accepts it. With
// `terminated` false it asks for exactly the text's bytes: 4 for "abcd" instead of 5.
HGLOBAL block(const std::string& bytes, bool terminated = true) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(bytes.size() + (terminated ? 1 : 0)));
    char* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, bytes.data(), bytes.size());
    if (terminated) p[bytes.size()] = 0;
    GlobalUnlock(h);
    return h;
}

std::string text_of(HGLOBAL h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    // GlobalLock gives null for a handle that is no block; the marker text then shows up in the
    // failed comparison.
    if (!p) return "<no block>";
    // The search for the zero stops at the block's size, so a block without one is not read past
    // its end.
    std::string text(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
    return text;
}

// What the clipboard holds as `format`, read as a program would.
std::string read(HWND hwnd, UINT format) {
    // The marker texts tell a clipboard that would not open from one that lacks the format.
    if (!OpenClipboard(hwnd)) return "<not open>";
    // The handle stays the clipboard's: its text is copied out before closing, and the block is
    // not freed here.
    HGLOBAL h = GetClipboardData(format);
    std::string text = h ? text_of(h) : "<none>";
    CloseClipboard();
    return text;
}

// Emptying is what makes `hwnd` the owner, and it tells the owner before it. Tests that count
// those messages therefore clear the list after calling this.
void put(HWND hwnd, UINT format, const std::string& text) {
    ASSERT_TRUE(OpenClipboard(hwnd));
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL h = block(text);
    EXPECT_EQ(SetClipboardData(format, h), h);
    EXPECT_TRUE(CloseClipboard());
}

// Lists the formats in the clipboard's order. Asking with 0 gives the first, asking with a format
// gives the next, and 0 ends the list; an empty result can also mean that the clipboard would not
// open.
std::vector<UINT> formats(HWND hwnd) {
    std::vector<UINT> out;
    if (!OpenClipboard(hwnd)) return out;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) out.push_back(f);
    CloseClipboard();
    return out;
}

class Clipboard : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The list is a global and would otherwise carry over from the test before.
        g_destroy_clipboard.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = clipboard_proc;
        wc.hInstance = 1;
        wc.lpszClassName = "clipboard_test";
        ASSERT_NE(RegisterClass(&wc), 0);
        a = CreateWindow("clipboard_test", "A", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 1, nullptr);
        b = CreateWindow("clipboard_test", "B", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 1, nullptr);
    }
    HWND a = 0, b = 0;
};

TEST_F(Clipboard, OneWindowAtATimeHasItOpen) {
    EXPECT_FALSE(CloseClipboard()) << "not open";
    EXPECT_FALSE(EmptyClipboard()) << "not open";
    // Every call here is refused, so the block never changes hands and the test frees it at the
    // end.
    HGLOBAL h = block("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), 0) << "not open";
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0) << "not open";
    EXPECT_EQ(EnumClipboardFormats(0), 0u) << "not open";
    EXPECT_FALSE(OpenClipboard(0x7777)) << "no such window";

    EXPECT_TRUE(OpenClipboard(a));
    EXPECT_TRUE(OpenClipboard(a)) << "the same window again";
    EXPECT_FALSE(OpenClipboard(b)) << "open for another window";
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    // One close is enough although a opened it twice; opens are not counted.
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), 0);
    EXPECT_TRUE(OpenClipboard(b));
    EXPECT_TRUE(CloseClipboard());
    GlobalFree(h);
}

TEST_F(Clipboard, EmptyingTellsTheOwnerAndFreesItsData) {
    // The baseline, so that the checks below count only the blocks this test adds.
    int blocks = global_memory::count();
    ASSERT_TRUE(OpenClipboard(a));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_TRUE(g_destroy_clipboard.empty()) << "nobody owned it";
    HGLOBAL h = block("hello");
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
    EXPECT_EQ(GetClipboardData(CF_TEXT), h) << "the very block, now the clipboard's";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), a);
    EXPECT_EQ(read(b, CF_TEXT), "hello");
    EXPECT_EQ(read(b, CF_OEMTEXT), "hello") << "made from CF_TEXT";
    // CF_OEMTEXT was made when it was read, and the clipboard keeps that block beside the one it
    // was given.
    EXPECT_EQ(global_memory::count(), blocks + 2) << "the block given and the one made";

    ASSERT_TRUE(OpenClipboard(b));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(g_destroy_clipboard, std::vector<HWND>{a});
    // GlobalSize gives 0 for a handle that no longer names a block.
    EXPECT_EQ(GlobalSize(h), 0u) << "the owner's block is freed";
    EXPECT_EQ(global_memory::count(), blocks);
    EXPECT_EQ(GetClipboardOwner(), b);
    EXPECT_EQ(CountClipboardFormats(), 0);
    // b became the owner by emptying, though it has set nothing, so emptying again sends the
    // message to b itself.
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(g_destroy_clipboard, (std::vector<HWND>{a, b})) << "the owner that empties hears it too";
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, SettingAFormatAgainReplacesItsData) {
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    HGLOBAL first = block("one"), second = block("two");
    SetClipboardData(CF_TEXT, first);
    // Has the OEM text made from "one" now. A copy kept after the next SetClipboardData would show
    // as "one" again.
    EXPECT_EQ(text_of(GetClipboardData(CF_OEMTEXT)), "one");
    SetClipboardData(CF_TEXT, second);
    EXPECT_EQ(GlobalSize(first), 0u) << "the block replaced is freed";
    EXPECT_EQ(text_of(GetClipboardData(CF_OEMTEXT)), "two") << "the text made before is made again";
    CloseClipboard();
}

TEST_F(Clipboard, OnlyTextAtHandIsTaken) {
    const UINT cf_bitmap = 2;
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    HGLOBAL h = block("x");
    EXPECT_EQ(SetClipboardData(cf_bitmap, h), 0);
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0), 0) << "rendering on request is not offered";
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0x7ABC), 0) << "no global memory block";
    // None of the refused calls may leave a format behind, not even an empty entry.
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(GetClipboardData(cf_bitmap), 0);
    CloseClipboard();
    EXPECT_EQ(text_of(h), "x") << "a refused block stays the caller's";
    GlobalFree(h);
}

// As Windows did, either text format is there when the other was set, made
// through the code pages: 1252's e-acute and one half are in 437 as well,
// A-grave is not and becomes its letter; 437's light shade has no ANSI
// form and becomes '_'.
TEST_F(Clipboard, EachTextFormatIsMadeFromTheOther) {
    // `set` and `text` are what the program puts in, `offered` the order of formats expected, and
    // the last two what each format reads as. In the first row E9 becomes 82, BD becomes AB, and
    // C0, which 437 lacks, becomes a plain A.
    struct Case {
        const char* what;
        UINT set;
        std::string text;
        std::vector<UINT> offered;
        std::string as_text, as_oem;
    } cases[] = {
        {"ANSI text", CF_TEXT, "Caf\xE9 \xBD \xC0", {CF_TEXT, CF_OEMTEXT}, "Caf\xE9 \xBD \xC0", "Caf\x82 \xAB A"},
        {"OEM text", CF_OEMTEXT, "Caf\x82 \xAB \xB0", {CF_OEMTEXT, CF_TEXT}, "Caf\xE9 \xBD _", "Caf\x82 \xAB \xB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(a, c.set, c.text);
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
        EXPECT_FALSE(IsClipboardFormatAvailable(2));
        // Both formats count from the start, before either has been read.
        EXPECT_EQ(CountClipboardFormats(), 2);
        EXPECT_EQ(formats(a), c.offered) << "the format set first, the one made after it";
        EXPECT_EQ(read(a, CF_TEXT), c.as_text);
        EXPECT_EQ(read(a, CF_OEMTEXT), c.as_oem);
        EXPECT_EQ(formats(a), c.offered) << "making a format adds none";
    }
}

TEST_F(Clipboard, TextEndsAtTheBlockEvenWithoutAZero) {
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    // Four bytes and no zero, so both the OEM text and the desktop's copy must take their length
    // from the block.
    SetClipboardData(CF_TEXT, block("abcd", false));
    CloseClipboard();
    EXPECT_EQ(read(b, CF_OEMTEXT), "abcd");
    EXPECT_EQ(test_driver::desktop_clipboard(), "abcd");
}

// What the program copies reaches other programs when it closes the
// clipboard, as UTF-8 with the desktop's line ends; what another program
// copies comes in as ANSI with CR LF, letters 1252 lacks as their plain
// letter or '?', and the owner hears that its data went.
TEST_F(Clipboard, TheDesktopsClipboardBothWays) {
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    // Covers three conversions at once: CR LF becomes LF, E9 becomes the two bytes C3 A9, and 80,
    // the euro sign in 1252, becomes the three bytes E2 82 AC.
    SetClipboardData(CF_TEXT, block("one\r\ntwo \xE9\x80"));
    EXPECT_EQ(test_driver::desktop_clipboard(), "") << "other programs see it only once it is closed";
    CloseClipboard();
    EXPECT_EQ(test_driver::desktop_clipboard(), "one\ntwo \xC3\xA9\xE2\x82\xAC");

    // A lone LF gains a CR, while a CR LF already there is not doubled. In the broken row C3
    // announces a second byte that "(" is not, so C3 alone turns into '?' and the "(" survives.
    // Some literals are split because a following 5 would be read as part of the hex escape.
    struct Case {
        const char* what;
        std::string copied;  // UTF-8
        std::string pasted;  // ANSI
    } cases[] = {
        {"digits", "250", "250"},
        {"line ends", "a\nb\r\nc\n", "a\r\nb\r\nc\r\n"},
        {"1252's own", "\xE2\x82\xAC \xC3\xA9 \xC5\x93", "\x80 \xE9 \x9C"},
        {"plain letters", "2\xC4\x81" "5 \xC4\x8C \xC5\x81", "2a5 C L"},
        {"no letter near", "2\xD0\x96" "5 \xE2\x86\x92 \xF0\x9F\x8E\xB2", "2?5 ? ?"},
        {"broken UTF-8", "a\xC3(b", "a?(b"},
    };
    HWND owner = a;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(owner, CF_TEXT, "mine");
        // Drops what put() itself caused: in the first round a still owns the text copied above
        // and is told when it is emptied.
        g_destroy_clipboard.clear();
        test_driver::set_desktop_clipboard(c.copied);
        // Asked while the clipboard is closed; the checks after it rely on the desktop's text
        // having been taken in by now.
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_EQ(g_destroy_clipboard, std::vector<HWND>{owner}) << "the owner lost its data";
        EXPECT_EQ(GetClipboardOwner(), 0) << "another program's data";
        EXPECT_EQ(read(b, CF_TEXT), c.pasted);
        // The desktop keeps its own text, so letters that were lost on the way to ANSI are not
        // lost for other programs.
        EXPECT_EQ(test_driver::desktop_clipboard(), c.copied) << "reading gives nothing back";
        // The next round copies from the other window, so the message must follow the current
        // owner and not one fixed window.
        owner = owner == a ? b : a;
    }

    test_driver::set_desktop_clipboard("");
    EXPECT_EQ(CountClipboardFormats(), 0) << "the desktop's clipboard was emptied";
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    CloseClipboard();
}

// Once the program has looked, what it sees holds until it closes the
// clipboard; a copy, which empties it first, asks the desktop nothing.
TEST_F(Clipboard, WhileOpenTheDesktopWaits) {
    ASSERT_TRUE(OpenClipboard(a));
    // This first look settles what a sees until it closes; the text copied next shows only in the
    // read after that.
    EXPECT_EQ(CountClipboardFormats(), 0);
    test_driver::set_desktop_clipboard("later");
    EXPECT_EQ(CountClipboardFormats(), 0) << "nothing changes under the window that has it open";
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    CloseClipboard();
    EXPECT_EQ(read(a, CF_TEXT), "later");

    put(a, CF_TEXT, "mine");
    g_destroy_clipboard.clear();
    test_driver::set_desktop_clipboard("theirs");
    // Nothing looks at the clipboard between the desktop's copy and this one, so a is still the
    // owner when b empties it and hears of it exactly once.
    put(b, CF_TEXT, "copied");
    EXPECT_EQ(g_destroy_clipboard, std::vector<HWND>{a}) << "emptied by b";
    EXPECT_EQ(test_driver::desktop_clipboard(), "copied");
    EXPECT_EQ(read(a, CF_TEXT), "copied");
}

TEST_F(Clipboard, AWindowThatGoesLeavesItsDataAndClosesTheClipboard) {
    put(a, CF_TEXT, "kept");
    // The data outlives its owner: the owner becomes 0, but b can still read the text.
    DestroyWindow(a);
    EXPECT_EQ(GetClipboardOwner(), 0);
    EXPECT_EQ(read(b, CF_TEXT), "kept");

    HWND c = CreateWindow("clipboard_test", "C", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 1, nullptr);
    ASSERT_TRUE(OpenClipboard(c));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block("left open"));
    // Destroyed with the clipboard open and CloseClipboard never called, so the destruction itself
    // must close it and pass the text on to the desktop.
    DestroyWindow(c);
    EXPECT_EQ(GetOpenClipboardWindow(), 0);
    // Nobody was told at any point: put() found no owner, a was already gone when c emptied the
    // clipboard, and c's own end sends it nothing.
    EXPECT_TRUE(g_destroy_clipboard.empty()) << "a window gone is told nothing";
    EXPECT_EQ(test_driver::desktop_clipboard(), "left open") << "closed as CloseClipboard would";
    EXPECT_EQ(read(b, CF_TEXT), "left open");
}

}  // namespace
