// The clipboard between the built program and another program on a real
// (virtual) desktop, xclip playing the other program: text copied there is
// pasted into the Run Test and File Save as edits, and what is copied or
// cut there arrives in UTF-8 while the program runs. And the caret blinks
// while the program waits for input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"

namespace {

using testing_x::Desktop;
using testing_x::ScreenWindow;

bool xclip_installed() { return std::system("command -v xclip >/dev/null 2>&1") == 0; }

// xclip on the test's server, on the CLIPBOARD selection.
class Xclip {
public:
    explicit Xclip(std::string display) : m_display(std::move(display)) {}

    // Copies `text` (UTF-8): xclip keeps serving it in the background until
    // another program takes the selection or the server goes.
    bool copy(const std::string& text) const {
        std::string command = "DISPLAY=" + m_display + " xclip -selection clipboard -i >/dev/null 2>&1";
        FILE* pipe = popen(command.c_str(), "w");
        if (!pipe) return false;
        std::fwrite(text.data(), 1, text.size(), pipe);
        return pclose(pipe) == 0 && Desktop::wait_until([&] { return paste() == text; });
    }

    // What a paste gets as UTF-8, or nothing when no program answers.
    std::optional<std::string> paste() const {
        std::string command =
            "DISPLAY=" + m_display + " timeout 5 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return std::nullopt;
        std::string text;
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        if (pclose(pipe) != 0) return std::nullopt;
        return text;
    }

    // Waits until a paste elsewhere gets `text`; what it got last otherwise.
    std::string wait_for(const std::string& text) const {
        std::optional<std::string> seen;
        Desktop::wait_until([&] { return (seen = paste()) == text; });
        return seen.value_or("<no answer>");
    }

private:
    std::string m_display;
};

// A point given in dialog units of a dialog `across` x `down` units large.
struct DialogUnits {
    const ScreenWindow& dialog;
    double across, down;
    int x(double du) const { return dialog.x + static_cast<int>(du * dialog.width / across); }
    int y(double du) const { return dialog.y + static_cast<int>(du * dialog.height / down); }
};

class ClipboardDesktop : public testing_x::VorleOnDesktop {
protected:
    void SetUp() override {
        if (!xclip_installed()) GTEST_SKIP() << "xclip is not installed; tools/setup installs it";
        VorleOnDesktop::SetUp();
        if (desktop) xclip = std::make_unique<Xclip>(desktop->display());
    }

    ScreenWindow open_dialog(const char* keys, const char* title) {
        desktop->key(keys);
        ScreenWindow dialog = desktop->wait_for_window(title);
        EXPECT_NE(dialog.id, 0u) << keys << " opened no " << title;
        EXPECT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == dialog.id; }));
        return dialog;
    }
    void wait_closed(const char* title) {
        EXPECT_TRUE(Desktop::wait_until([&] { return !desktop->window(title); })) << title << " stayed open";
    }
    // The whole text of the focused edit, selected.
    void select_all() {
        desktop->key("Home");
        desktop->key("shift+End");
    }

    std::unique_ptr<Xclip> xclip;
};

// 250 copied elsewhere runs 250 rolls (a 9 typed after it undone with
// Alt+Backspace); copied out of the rolls field again, 250 arrives
// elsewhere (after the other program had copied something else).
TEST_F(ClipboardDesktop, RunTestRollsInAndOut) {
    ASSERT_TRUE(xclip->copy("250"));
    open_dialog("alt+r", "Run Test");
    desktop->key("alt+t");
    desktop->key("ctrl+v");
    desktop->type("9");
    desktop->key("alt+BackSpace");
    desktop->key("Return");
    wait_closed("Run Test");
    ASSERT_GE(wait_for_bars(main, 9, 11), 9) << "no histogram";

    ASSERT_TRUE(xclip->copy("something else"));
    open_dialog("alt+r", "Run Test");
    desktop->key("alt+t");
    desktop->key("ctrl+c");
    EXPECT_EQ(xclip->wait_for("250"), "250") << "the dialog did not open with 250 rolls, or the copy did not arrive";
    desktop->key("alt+t");
    desktop->key("shift+Delete");
    EXPECT_EQ(xclip->wait_for("250"), "250") << "cut";
    desktop->key("Escape");
    wait_closed("Run Test");
    expect_ctrl_x_ends_the_program();
}

// The name edit of File Save as: a letter code page 1252 lacks comes in as
// its plain letter, or as '?' where it has none; a paste stops at a line
// break and at the edit's limit of 80 characters; what goes out is UTF-8.
TEST_F(ClipboardDesktop, SaveAsNameInAndOut) {
    open_dialog("alt+r", "Run Test");
    desktop->key("Return");
    wait_closed("Run Test");
    desktop->key("alt+f");
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->popup().has_value(); })) << "no File menu";
    desktop->key("a");  // Save as...
    ScreenWindow dialog = desktop->wait_for_window("File Save as");
    ASSERT_NE(dialog.id, 0u);
    ASSERT_TRUE(Desktop::wait_until([&] { return desktop->keyboard_focus() == dialog.id; }));

    const struct {
        const char* what;
        std::string copied;
        std::string arrives;
        const char* paste_keys;
        const char* copy_keys;
    } cases[] = {
        {"a letter made plain, up to the line break", "r\xC4\x81ndom\nsecond line", "random", "ctrl+v", "ctrl+c"},
        {"cut at the limit", std::string(100, 'n'), std::string(80, 'n'), "shift+Insert", "ctrl+Insert"},
        {"no letter near, cut out", "z\xD0\x96z", "z?z", "ctrl+v", "ctrl+x"},
        {"1252's own, in UTF-8 both ways", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "ctrl+v", "shift+Delete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(xclip->copy(c.copied));
        select_all();
        desktop->key(c.paste_keys);
        select_all();
        desktop->key(c.copy_keys);
        EXPECT_EQ(xclip->wait_for(c.arrives), c.arrives);
    }
    desktop->key("Escape");
    wait_closed("File Save as");
    expect_ctrl_x_ends_the_program();
}

// With nothing to do, the program still wakes to blink the caret of the
// focused rolls field: its pixels change, and change back, with no input.
TEST_F(ClipboardDesktop, TheCaretBlinksWhileTheProgramWaits) {
    ScreenWindow dialog = open_dialog("alt+r", "Run Test");
    desktop->key("alt+t");
    desktop->key("End");
    DialogUnits du{dialog, 190, 90};
    int left = du.x(152), top = du.y(6), width = du.x(184) - left, height = du.y(18) - top;
    std::vector<uint32_t> first;
    ASSERT_TRUE(Desktop::wait_until([&] {
        std::vector<uint32_t> now = desktop->pixels(left, top, width, height);
        bool settled = !first.empty() && now == first;
        first = now;
        return settled;
    }));
    std::vector<uint32_t> seen;
    EXPECT_TRUE(Desktop::wait_until([&] { return (seen = desktop->pixels(left, top, width, height)) != first; }))
        << "the caret never blinked";
    std::vector<uint32_t> other = seen;
    EXPECT_TRUE(Desktop::wait_until([&] { return desktop->pixels(left, top, width, height) != other; }))
        << "it blinked once only";
    desktop->key("Escape");
    wait_closed("Run Test");
    expect_ctrl_x_ends_the_program();
}

}  // namespace
