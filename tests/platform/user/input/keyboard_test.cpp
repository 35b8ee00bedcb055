// Keys and characters: a key press is a key message; characters appear
// only when the program hands that message to TranslateMessage, so a key
// the program handles itself types nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_driver.h"
#include "tests/support/platform_fixture.h"

namespace {

// Runs a table of key presses through a real message loop and checks which characters and beeps
// come out. The window procedure appends key-down and character messages to the global g_seen,
// which the fixture empties before each case. The test body injects the input, drains the queue
// with or without TranslateMessage, then compares g_seen and the beep count with the case's row.
struct Seen {
    UINT message;
    // A virtual key in key messages, a character code in the others: pressing A unshifted gives
    // 'A' (65), then 'a' (97).
    WPARAM wparam;
};
std::vector<Seen> g_seen;

LRESULT keyboard_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR || message == WM_SYSCHAR)
        g_seen.push_back(Seen{message, wparam});
    // Stands after the recording, so the test still sees the system character that is kept from
    // DefWindowProc.
    if (message == WM_SYSCHAR) return 0;  // no menu to open
    return DefWindowProc(hwnd, message, wparam, lparam);
}

struct KeyCase {
    const char* what;
    // 0 means text that comes without a key; key_message is then not checked.
    int vk;
    uint16_t mods;
    // nullptr when the desktop reports no text; Alt+T must then still give 't', found from the key
    // alone.
    const char* typed;   // what the desktop says the press typed, UTF-8
    bool translate;      // the loop hands key messages to TranslateMessage
    UINT key_message;
    // In order of arrival; empty means that no character may come.
    std::vector<Seen> characters;
    int beeps;
};
// Test listings show the case by its name, not by its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

class Keyboard : public PlatformTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_seen.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = keyboard_proc;
        wc.hInstance = 1;
        wc.lpszClassName = "keyboard_test";
        ASSERT_NE(RegisterClass(&wc), 0);
        hwnd = CreateWindow("keyboard_test", "Keys", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 1, nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        SetFocus(hwnd);
    }
    void run(bool translate) {
        MSG msg;
        // TranslateMessage posts its character to this same queue, so a later turn of the loop
        // dispatches it. PeekMessage returns at once when the queue is empty, which ends the run.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (translate) TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    HWND hwnd = 0;
};

TEST_P(Keyboard, CharactersComeOnlyFromTranslateMessage) {
    const KeyCase& c = GetParam();
    // A starting count, so that only the beeps of this case are compared below.
    int beeps = test_driver::beep_count();
    if (c.vk) {
        test_driver::key(c.vk, c.mods, c.typed);
    } else {
        test_driver::type(c.typed);  // no key: an input method's text
    }
    run(c.translate);
    std::vector<Seen> chars;
    // Without a key there is no key message to wait for, so the check passes from the start.
    bool key_seen = c.vk == 0;
    for (const Seen& s : g_seen) {
        if (s.message == WM_CHAR || s.message == WM_SYSCHAR) chars.push_back(s);
        if (s.message == c.key_message && static_cast<int>(s.wparam) == c.vk) key_seen = true;
    }
    EXPECT_TRUE(key_seen) << c.what;
    // Fatal on purpose: with unequal sizes the loop below could index past the end of the shorter
    // list.
    ASSERT_EQ(chars.size(), c.characters.size()) << c.what;
    for (size_t i = 0; i < chars.size(); ++i) {
        EXPECT_EQ(chars[i].message, c.characters[i].message) << c.what;
        EXPECT_EQ(chars[i].wparam, c.characters[i].wparam) << c.what;
    }
    EXPECT_EQ(test_driver::beep_count() - beeps, c.beeps) << c.what;
}

using test_driver::MOD_ALT;
using test_driver::MOD_ALTGR;
using test_driver::MOD_CTRL;
using test_driver::MOD_SHIFT;

// Ctrl+letter expects the letter's place in the alphabet: 'X' is 88, less 64 gives 24. The last
// row hands over the single byte E9, where the accent typed with a key is the UTF-8 pair C3 A9;
// both expect character 0xE9.
INSTANTIATE_TEST_SUITE_P(
    Keys, Keyboard,
    ::testing::Values(
        KeyCase{"a letter, translated", 'A', 0, "a", true, WM_KEYDOWN, {{WM_CHAR, 'a'}}, 0},
        KeyCase{"a letter the program handled itself", 'A', 0, "a", false, WM_KEYDOWN, {}, 0},
        KeyCase{"a capital", 'R', MOD_SHIFT, "R", true, WM_KEYDOWN, {{WM_CHAR, 'R'}}, 0},
        KeyCase{"Alt+letter is a system character", 'T', MOD_ALT, "t", true, WM_SYSKEYDOWN, {{WM_SYSCHAR, 't'}}, 0},
        KeyCase{"Alt+letter without text from the desktop", 'T', MOD_ALT, nullptr, true, WM_SYSKEYDOWN,
                {{WM_SYSCHAR, 't'}}, 0},
        KeyCase{"AltGr types its character", 'Q', MOD_ALTGR, "@", true, WM_KEYDOWN, {{WM_CHAR, '@'}}, 0},
        KeyCase{"a composed accent", 'E', 0, "\xC3\xA9", true, WM_KEYDOWN, {{WM_CHAR, 0xE9}}, 0},
        KeyCase{"the euro sign has its place in the code page", 'E', MOD_ALTGR, "\xE2\x82\xAC", true, WM_KEYDOWN,
                {{WM_CHAR, 0x80}}, 0},
        KeyCase{"a letter the code page lacks beeps", 'A', MOD_ALTGR, "\xC4\x85", true, WM_KEYDOWN, {}, 1},
        KeyCase{"Enter", VK_RETURN, 0, nullptr, true, WM_KEYDOWN, {{WM_CHAR, 13}}, 0},
        KeyCase{"Ctrl+X", 'X', MOD_CTRL, nullptr, true, WM_KEYDOWN, {{WM_CHAR, 24}}, 0},
        // A Russian keyboard types Cyrillic on the letter keys: Ctrl and Alt
        // still mean the key's Latin letter, as on Windows.
        KeyCase{"Ctrl+X on a Russian keyboard", 'X', MOD_CTRL, "\xD1\x87", true, WM_KEYDOWN, {{WM_CHAR, 24}}, 0},
        KeyCase{"Ctrl+C on a Greek keyboard", 'C', MOD_CTRL, "\xCF\x88", true, WM_KEYDOWN, {{WM_CHAR, 3}}, 0},
        KeyCase{"Alt+F on a Russian keyboard", 'F', MOD_ALT, "\xD0\xB0", true, WM_SYSKEYDOWN, {{WM_SYSCHAR, 'f'}},
                0},
        KeyCase{"a Cyrillic letter alone cannot be typed", 'F', 0, "\xD0\xB0", true, WM_KEYDOWN, {}, 1},
        KeyCase{"text with no key", 0, 0, "\xE9", true, 0, {{WM_CHAR, 0xE9}}, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        // GoogleTest wants unique names without spaces or punctuation: "Ctrl+X" becomes "CtrlX",
        // so two cases must differ in more than their punctuation.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

}  // namespace
