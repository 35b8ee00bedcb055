// The menu bar and its popups, walked with the keyboard and the mouse, and
// accelerator translation: every way in ends in one posted WM_COMMAND.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <vector>

#include "platform/display/headless_backend.h"
#include "platform/kernel/resources.h"
#include "platform/test_driver.h"
#include "platform/user/menus/menus.h"
#include "platform/user/windows/window_geometry.h"
#include "tests/support/message_log.h"
#include "tests/support/platform_fixture.h"

namespace {

std::vector<WPARAM> g_commands;
std::vector<WPARAM> g_chars;  // WM_CHAR the window procedure saw
int g_mouse_downs = 0;        // WM_LBUTTONDOWN the window procedure saw
int g_paints = 0;
std::vector<std::pair<WPARAM, int>> g_sizes;  // WM_SIZE: kind and client height
// What the window does as it hears WM_MENUSELECT, when set.
std::function<void(HWND, WPARAM, LPARAM)> g_on_menu_select;

LRESULT menu_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SIZE) g_sizes.emplace_back(wparam, HIWORD(lparam));
    if (message == WM_COMMAND) {
        g_commands.push_back(wparam);
        return 0;
    }
    if (message == WM_PAINT) ++g_paints;
    if (message == WM_CHAR) g_chars.push_back(wparam);
    if (message == WM_LBUTTONDOWN) ++g_mouse_downs;
    if (message == WM_MENUSELECT && g_on_menu_select) g_on_menu_select(hwnd, wparam, lparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// A menu like the program's: a popup, a command on the bar, a help popup.
const resources::MenuItem k_menu[] = {
    {MF_POPUP, 0, "&File"},
    {0, 11, "&Open..."},
    {MF_SEPARATOR, 0, ""},
    {MF_END, 14, "E&xit\tCtrl+X"},
    {0, 15, "&Run test..."},
    {MF_POPUP | MF_HELP | MF_END, 0, "&Help"},
    {MF_END, 16, "&About"},
};
const resources::Accelerator k_accels[] = {{0, 24, 14}, {FVIRTKEY | FCONTROL, VK_F5, 15}};
const resources::Entry k_entries[] = {
    {resources::Type::menu, "TESTMENU", k_menu, sizeof k_menu / sizeof k_menu[0]},
    {resources::Type::accelerators, "TESTMENU", k_accels, 2},
};
resources::Registrar g_registrar(k_entries, 2);

class Menus : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_commands.clear();
        g_chars.clear();
        g_mouse_downs = 0;
        g_on_menu_select = nullptr;
        WNDCLASS wc{};
        wc.lpfnWndProc = menu_proc;
        wc.hInstance = 1;
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszMenuName = "testmenu";
        wc.lpszClassName = "menu_test";
        ASSERT_NE(RegisterClass(&wc), 0);
        hwnd = CreateWindow("menu_test", "Menus", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 1, nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        accel = LoadAccelerators(1, "TestMenu");
    }
    // Runs a message loop with accelerators until the queue is dry.
    void run() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (TranslateAccelerator(hwnd, accel, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    HWND hwnd = 0;
    HACCEL accel = 0;
};

TEST_F(Menus, LoadedByNameWithoutRegardToCase) {
    HMENU menu = GetMenu(hwnd);
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(GetMenuItemID(menu, 1), 15u);
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 2), 14u);
    EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_HELP);
    EXPECT_EQ(LoadMenu(1, "nosuchmenu"), 0);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.bottom, 300 - 2 * 4 - 20 - GetSystemMetrics(SM_CYMENU)) << "the bar takes its height off the client";
}

// The rows of a menu's message tables: what the window hears as a person
// walks its menu. WM_MENUSELECT names the lit item each time it changes: a
// command by its id, a popup by its handle; the low word of lParam holds
// the item's state and MF_MOUSESELECT (the mouse lit it), the high word the
// menu that holds the item. As the menu closes it is (0xFFFF, 0), also
// when a command was chosen, whose WM_COMMAND comes last.
namespace rows {
using namespace message_log;
// A click on the bar: Windows' DefWindowProc has it from WM_NCLBUTTONDOWN.
constexpr WPARAM k_sc_mousemenu = 0xF090;
inline Expected closed() { return {WM_MENUSELECT, sent | wparam | lparam, 0, MAKELONG(0xFFFF, 0)}; }
inline Expected init(HMENU bar) { return {WM_INITMENU, sent | wparam, bar}; }
inline Expected key_menu(char letter) {
    return {WM_SYSCOMMAND, sent | wparam | lparam, SC_KEYMENU, static_cast<LPARAM>(letter)};
}
inline Expected mouse_menu() { return {WM_SYSCOMMAND, sent | wparam | windows_only, k_sc_mousemenu}; }
inline Expected popup(HMENU menu, WORD index) {
    return {WM_INITMENUPOPUP, sent | wparam | lparam, menu, MAKELONG(index, FALSE)};
}
inline Expected lit(WPARAM item, WORD flags, HMENU in) {
    return {WM_MENUSELECT, sent | wparam | lparam, item, MAKELONG(flags, in)};
}
inline Expected command(WORD id) { return {WM_COMMAND, posted | wparam | lparam, id, 0}; }
const std::vector<UINT> k_watched{WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_COMMAND, WM_SYSCOMMAND};
}  // namespace rows

using Keys = std::vector<std::pair<int, uint16_t>>;  // (vk, mods) pressed in order

void press(const Keys& keys) {
    for (auto [vk, mods] : keys) {
        if (vk == VK_MENU) {
            test_driver::key_down(VK_MENU, test_driver::MOD_ALT);
            test_driver::key_up(VK_MENU);
        } else {
            test_driver::key(vk, mods);
        }
    }
}

// Runs what is queued; a menu loop still waiting for input fails the case.
void pump_case(const char* name) {
    try {
        message_log::pump();
    } catch (const test_driver::Stuck&) {
        ADD_FAILURE() << name << ": the menu waited for more input";
    }
}

TEST_F(Menus, KeyboardWalksSendTheirMessagesInOrder) {
    using namespace rows;
    HMENU bar = GetMenu(hwnd);
    HMENU file = GetSubMenu(bar, 0);
    HMENU help = GetSubMenu(bar, 2);
    const WORD popup_item = MF_POPUP;
    const struct {
        const char* name;
        Keys keys;
        std::vector<Expected> expected;
    } cases[] = {
        // The letter lights its item before the menu closes.
        {"Alt+F then the mnemonic",
         {{'F', test_driver::MOD_ALT}, {'X', 0}},
         {key_menu('f'), init(bar), lit(file, popup_item, bar), popup(file, 0), lit(11, 0, file), lit(14, 0, file),
          closed(), command(14)}},
        {"Alt alone, Right to the command on the bar, Enter",
         {{VK_MENU, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}},
         {key_menu(0), init(bar), lit(file, popup_item, bar), lit(15, 0, bar), closed(), command(15)}},
        {"Alt+F, Left wraps to Help, Esc closes it, Esc leaves the menu",
         {{'F', test_driver::MOD_ALT}, {VK_LEFT, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}},
         {key_menu('f'), init(bar), lit(file, popup_item, bar), popup(file, 0), lit(11, 0, file),
          lit(help, popup_item, bar), popup(help, 2), lit(16, 0, help), lit(help, popup_item, bar), closed()}},
        // Down steps over the separator and Up wraps; an item lit again is named again.
        {"F10, Down opens, Down, Down wraps, Up, Enter",
         {{VK_F10, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_UP, 0}, {VK_RETURN, 0}},
         {key_menu(0), init(bar), lit(file, popup_item, bar), popup(file, 0), lit(11, 0, file), lit(14, 0, file),
          lit(11, 0, file), lit(14, 0, file), closed(), command(14)}},
        // From an open popup to a command on the bar: the popup closes, and
        // the next item's popup waits for Down.
        {"Alt+F, Right to the command, Right to Help, Alt leaves",
         {{'F', test_driver::MOD_ALT}, {VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_MENU, 0}},
         {key_menu('f'), init(bar), lit(file, popup_item, bar), popup(file, 0), lit(11, 0, file), lit(15, 0, bar),
          lit(help, popup_item, bar), closed()}},
        {"Alt+R: a command on the bar", {{'R', test_driver::MOD_ALT}},
         {key_menu('r'), init(bar), lit(15, 0, bar), closed(), command(15)}},
        // No item has the letter: the menu was prepared, so it is closed too.
        {"Alt+Q: no item's letter", {{'Q', test_driver::MOD_ALT}}, {key_menu('q'), init(bar), closed()}},
    };
    for (const auto& c : cases) {
        watch(k_watched);
        record(hwnd, "window");
        press(c.keys);
        pump_case(c.name);
        EXPECT_TRUE(matches(hwnd, c.expected)) << c.name;
    }
}

// The popup window a menu loop has open, or 0.
HWND open_popup() {
    for (HWND h : user::top_levels()) {
        user::Window* w = user::find_window(h);
        if (w && w->cls && w->cls->name == "#32768") return h;
    }
    return 0;
}

// Input given to the popup once it is open; `then` runs with the next
// popup open (the help popup after a drag along the bar).
struct InPopup {
    std::function<void(HWND popup)> now;
    std::function<void(HWND popup)> then;
};

void when_open(InPopup steps) {
    test_driver::when_idle([steps] {
        HWND popup = open_popup();
        ASSERT_NE(popup, 0);
        if (steps.now) steps.now(popup);
        if (steps.then)
            test_driver::when_idle([then = steps.then] {
                HWND next = open_popup();
                ASSERT_NE(next, 0);
                then(next);
            });
    });
}

// In the File popup Open is at y 5, the separator at 25, Exit at 35.
TEST_F(Menus, MouseWalksSendTheirMessagesInOrder) {
    using namespace rows;
    HMENU bar = GetMenu(hwnd);
    HMENU file = GetSubMenu(bar, 0);
    HMENU help = GetSubMenu(bar, 2);
    const WORD mouse = MF_MOUSESELECT;
    const WORD popup_item = MF_POPUP | MF_MOUSESELECT;
    RECT r;
    GetClientRect(hwnd, &r);
    const int help_x = r.right - 10;
    const struct {
        const char* name;
        std::function<void(HWND top)> act;
        std::vector<Expected> expected;
    } cases[] = {
        // The separator is lit too, by the mouse only, and named as such.
        {"a click on File, the mouse down the popup, a click on Exit",
         [](HWND top) {
             test_driver::click_menu_bar(top, 10, 5);
             when_open({[](HWND popup) {
                            test_driver::mouse_move(popup, 20, 5);
                            test_driver::mouse_move(popup, 20, 6);
                            test_driver::mouse_move(popup, 20, 25);
                            test_driver::click(popup, 20, 35);
                        },
                        nullptr});
         },
         {mouse_menu(), init(bar), lit(file, popup_item, bar), popup(file, 0), lit(11, mouse, file),
          lit(0, MF_SEPARATOR | mouse, file), lit(14, mouse, file), closed(), command(14)}},
        {"pressed on File, dragged along the bar to Help, released on About",
         [help_x](HWND top) {
             test_driver::mouse_down(top, 10, -5);
             when_open({[top, help_x](HWND) { test_driver::mouse_move(top, help_x, -5); },
                        [](HWND popup) { test_driver::mouse_up(popup, 20, 5); }});
         },
         {mouse_menu(), init(bar), lit(file, popup_item, bar), popup(file, 0), lit(help, popup_item, bar),
          popup(help, 2), lit(16, mouse, help), closed(), command(16)}},
        {"a click on the command on the bar", [](HWND top) { test_driver::click_menu_bar(top, 70, 5); },
         {mouse_menu(), init(bar), lit(15, mouse, bar), closed(), command(15)}},
        {"a click on File, then one outside the menu",
         [](HWND top) {
             test_driver::click_menu_bar(top, 10, 5);
             when_open({[top](HWND) { test_driver::click(top, 200, 150); }, nullptr});
         },
         {mouse_menu(), init(bar), lit(file, popup_item, bar), popup(file, 0), closed()}},
        // What the keyboard lights is not the mouse's.
        {"a click on File, then Down and Enter",
         [](HWND top) {
             test_driver::click_menu_bar(top, 10, 5);
             when_open({[](HWND) {
                            test_driver::key(VK_DOWN);
                            test_driver::key(VK_RETURN);
                        },
                        nullptr});
         },
         {mouse_menu(), init(bar), lit(file, popup_item, bar), popup(file, 0), lit(11, 0, file), closed(),
          command(11)}},
    };
    for (const auto& c : cases) {
        watch(k_watched);
        record(hwnd, "window");
        c.act(hwnd);
        pump_case(c.name);
        EXPECT_TRUE(matches(hwnd, c.expected)) << c.name;
        EXPECT_EQ(open_popup(), 0) << c.name;
    }
}

// The low word of WM_MENUSELECT carries the lit item's state.
TEST_F(Menus, TheLitItemsStateGoesWithIt) {
    using namespace rows;
    HMENU old_menu = GetMenu(hwnd);
    HMENU bar = CreateMenu();
    HMENU options = CreatePopupMenu();
    AppendMenu(options, MF_GRAYED, 21, "&Grayed");
    AppendMenu(options, MF_CHECKED, 22, "&Checked");
    AppendMenu(options, MF_DISABLED, 23, "&Disabled");
    AppendMenu(bar, MF_POPUP, options, "&Options");
    AppendMenu(bar, MF_GRAYED, 24, "O&ff");
    SetMenu(hwnd, bar);
    DestroyMenu(old_menu);
    user::Window* w = user::find_window(hwnd);
    int off_x = 0;
    while (off_x < 200 && user::menu_bar_item_at(*w, off_x, 5) != 1) ++off_x;
    ASSERT_LT(off_x, 200);
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<Expected> expected;
    } cases[] = {
        // The keyboard opens on the first item that can be chosen and
        // steps onto the others as well.
        {"Alt+O, Down, Down, Esc, Esc",
         [] { press({{'O', test_driver::MOD_ALT}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}}); },
         {key_menu('o'), init(bar), lit(options, MF_POPUP, bar), popup(options, 0), lit(22, MF_CHECKED, options),
          lit(23, MF_DISABLED, options), lit(21, MF_GRAYED, options), lit(options, MF_POPUP, bar), closed()}},
        // It stays lit, for the keyboard to go on from there.
        {"a click on the grayed command on the bar chooses nothing; Esc",
         [this, off_x] {
             test_driver::click_menu_bar(hwnd, off_x, 5);
             test_driver::when_idle([] { test_driver::key(VK_ESCAPE); });
         },
         {mouse_menu(), init(bar), lit(24, MF_GRAYED | MF_MOUSESELECT, bar), closed()}},
    };
    for (const auto& c : cases) {
        watch(k_watched);
        record(hwnd, "window");
        c.act();
        pump_case(c.name);
        EXPECT_TRUE(matches(hwnd, c.expected)) << c.name;
    }
}

// While the menu waits for the user the window hears WM_ENTERIDLE, once
// each time the menu has taken the user's input and nothing else waits.
TEST_F(Menus, TheWindowHearsTheMenuWaitForTheUser) {
    using namespace rows;
    HMENU bar = GetMenu(hwnd);
    HMENU file = GetSubMenu(bar, 0);
    const Expected idle{WM_ENTERIDLE, sent | wparam | lparam, MSGF_MENU, MAKELONG(hwnd, 0)};
    const struct {
        const char* name;
        std::function<void(HWND top)> act;
        std::vector<Expected> expected;
    } cases[] = {
        // Both Esc come at once: no wait between them.
        {"Alt+F, then Esc twice",
         [](HWND) {
             test_driver::key('F', test_driver::MOD_ALT);
             when_open({[](HWND) {
                            test_driver::key(VK_ESCAPE);
                            test_driver::key(VK_ESCAPE);
                        },
                        nullptr});
         },
         {key_menu('f'), init(bar), lit(file, MF_POPUP, bar), popup(file, 0), lit(11, 0, file), idle,
          lit(file, MF_POPUP, bar), closed()}},
        {"a click on File, the mouse onto Open, a click outside",
         [](HWND top) {
             test_driver::click_menu_bar(top, 10, 5);
             when_open({[](HWND popup) { test_driver::mouse_move(popup, 20, 5); },
                        [top](HWND) { test_driver::click(top, 200, 150); }});
         },
         {mouse_menu(), init(bar), lit(file, MF_POPUP | MF_MOUSESELECT, bar), popup(file, 0), idle,
          lit(11, MF_MOUSESELECT, file), idle, closed()}},
    };
    for (const auto& c : cases) {
        watch({WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_ENTERIDLE, WM_COMMAND, WM_SYSCOMMAND});
        record(hwnd, "window");
        c.act(hwnd);
        pump_case(c.name);
        EXPECT_TRUE(matches(hwnd, c.expected)) << c.name;
    }
    // A window that posts itself a message each time is told once, and the
    // menu still waits for the user (the posts stop at 10 should it not).
    static int idles, posts;
    idles = posts = 0;
    watch({});
    test_driver::subclass(hwnd, [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        if (message == WM_ENTERIDLE && ++idles <= 10) PostMessage(window, WM_USER, 0, 0);
        if (message == WM_USER) ++posts;
        return menu_proc(window, message, wparam, lparam);
    });
    test_driver::key('F', test_driver::MOD_ALT);
    test_driver::when_idle([] { test_driver::key(VK_ESCAPE); });
    test_driver::when_idle([] { test_driver::key(VK_ESCAPE); });
    pump_case("a window that posts as it hears WM_ENTERIDLE");
    EXPECT_EQ(idles, 2) << "as the menu opened and after the first Esc";
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(open_popup(), 0);
}

// A window may do anything as it hears which item is lit, even go away:
// the menu ends with it, its popup closes and the mouse is free again.
TEST_F(Menus, AWindowDestroyedAsItHearsOfTheLitItem) {
    const struct {
        const char* name;
        WPARAM item;  // the item whose WM_MENUSELECT destroys the window (0: the menu's closing)
        std::function<void(HWND top)> act;
    } cases[] = {
        {"the bar item Alt+F lights", 0x6001, [](HWND) { test_driver::key('F', test_driver::MOD_ALT); }},
        {"the popup's first item", 11, [](HWND) { test_driver::key('F', test_driver::MOD_ALT); }},
        {"an item the letter lights", 14,
         [](HWND) {
             test_driver::key('F', test_driver::MOD_ALT);
             test_driver::key('X');
         }},
        {"an item the mouse lights", 11,
         [](HWND top) {
             test_driver::click_menu_bar(top, 10, 5);
             when_open({[](HWND popup) { test_driver::mouse_move(popup, 20, 5); }, nullptr});
         }},
        {"the bar item a drag reaches", 15,
         [](HWND top) {
             test_driver::mouse_down(top, 10, -5);
             when_open({[top](HWND) { test_driver::mouse_move(top, 70, -5); }, nullptr});
         }},
        {"the closing of a menu that chose a command", 0, [](HWND) { test_driver::key('R', test_driver::MOD_ALT); }},
    };
    for (const auto& c : cases) {
        test_driver::reset();
        SetUp();
        ASSERT_EQ(GetSubMenu(GetMenu(hwnd), 0), 0x6001u) << "the handles the table names";
        g_on_menu_select = [item = c.item](HWND window, WPARAM wparam, LPARAM lparam) {
            bool closing = LOWORD(lparam) == 0xFFFF;
            if (item ? wparam == item && !closing : closing) DestroyWindow(window);
        };
        c.act(hwnd);
        try {
            run();
        } catch (const test_driver::Stuck&) {
            ADD_FAILURE() << c.name << ": the menu waited for more input";
        }
        EXPECT_FALSE(IsWindow(hwnd)) << c.name;
        EXPECT_EQ(open_popup(), 0) << c.name;
        EXPECT_EQ(GetCapture(), 0) << c.name;
        EXPECT_TRUE(g_commands.empty()) << c.name;
    }
}

struct KeyCase {
    const char* name;
    std::vector<std::pair<int, uint16_t>> keys;  // (vk, mods) pressed in order
    std::vector<WPARAM> commands;
};

TEST_F(Menus, KeyboardWaysToACommand) {
    const KeyCase cases[] = {
        {"Alt+F then the mnemonic", {{'F', 4}, {'X', 0}}, {14}},
        {"Alt alone, arrows, Enter", {{VK_MENU, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}}, {15}},
        {"Alt alone, Down opens, Down steps over the separator",
         {{VK_MENU, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
         {14}},
        {"Alt alone, Up wraps to the last item", {{VK_MENU, 0}, {VK_DOWN, 0}, {VK_UP, 0}, {VK_RETURN, 0}}, {14}},
        {"Alt again leaves the menu", {{VK_MENU, 0}, {VK_MENU, 0}, {VK_RETURN, 0}}, {}},
        {"F10, Enter opens, Down twice, Enter", {{VK_F10, 0}, {VK_RETURN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, {14}},
        {"Alt+R: a command on the bar", {{'R', 4}}, {15}},
        {"Esc closes the popup, Esc leaves the menu", {{'F', 4}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}}, {}},
        {"Left wraps to the help popup", {{'F', 4}, {VK_LEFT, 0}, {VK_RETURN, 0}}, {16}},
        {"Ctrl+X is the character 24", {{'X', 2}}, {14}},
        {"a virtual-key accelerator with Ctrl", {{VK_F5, 2}}, {15}},
        {"F5 without Ctrl is nothing", {{VK_F5, 0}}, {}},
    };
    for (const KeyCase& c : cases) {
        g_commands.clear();
        for (auto [vk, mods] : c.keys) {
            if (vk == VK_MENU) {
                test_driver::key_down(VK_MENU, 4);
                test_driver::key_up(VK_MENU);
            } else {
                test_driver::key(vk, mods);
            }
        }
        // The menu loop reads the keys itself; whatever it leaves is run here.
        try {
            run();
        } catch (const test_driver::Stuck&) {
            ADD_FAILURE() << c.name << ": the menu waited for more keys";
        }
        EXPECT_EQ(g_commands, c.commands) << c.name;
    }
}

TEST_F(Menus, MouseOnTheBarAndInThePopup) {
    // The bar item "Run test..." lies right of "File"; the Help item at the
    // right end.
    test_driver::when_idle([] {});
    test_driver::click_menu_bar(hwnd, 70, 5);
    run();
    EXPECT_EQ(g_commands, std::vector<WPARAM>{15});
    g_commands.clear();
    RECT r;
    GetWindowRect(hwnd, &r);
    test_driver::click_menu_bar(hwnd, r.right - r.left - 2 * 4 - 10, 5);
    test_driver::key(VK_RETURN);  // nothing is lit in a popup opened by a click
    test_driver::key(VK_DOWN);
    test_driver::key(VK_RETURN);
    run();
    EXPECT_EQ(g_commands, std::vector<WPARAM>{16}) << "MF_HELP puts Help at the right end";
}

TEST_F(Menus, WindowsGoOnPaintingWhileAMenuIsOpen) {
    run();
    int paints_in_menu = 0;
    test_driver::when_idle([] { test_driver::key('F', test_driver::MOD_ALT); });
    test_driver::when_idle([&] {
        g_paints = 0;
        test_driver::resize(hwnd, 300, 200);
    });
    test_driver::when_idle([&] {
        paints_in_menu = g_paints;
        test_driver::key(VK_ESCAPE);
        test_driver::key(VK_ESCAPE);
    });
    MSG msg;
    GetMessage(&msg, 0, 0, 0);  // the Alt+F that opens the menu
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    run();
    EXPECT_EQ(paints_in_menu, 1) << "the resized window was repainted before the menu closed";
}

TEST_F(Menus, NoAcceleratorTableTranslatesNothing) {
    accel = LoadAccelerators(1, "missing");
    EXPECT_EQ(accel, 0);
    test_driver::key('X', 2);
    run();
    EXPECT_TRUE(g_commands.empty());
}

}  // namespace

namespace {

// The desktop's frame gives the window a surface (menu bar and client) of this size.
void desktop_resizes(HWND hwnd, int width, int height) {
    display::Event e;
    e.type = display::EventType::resized;
    e.window = user::find_window(hwnd)->native;
    e.width = width;
    e.height = height;
    display::headless_backend()->push_event(e);
    test_driver::drain();
}

// As in Windows 3.1 the bar wraps onto more rows in a narrow window: the
// client area gives up the rows, WM_SIZE says so, and every item, Help at
// the right of its row too, can still be clicked.
TEST_F(Menus, TheBarWrapsInANarrowWindow) {
    const int row = GetSystemMetrics(SM_CYMENU) - 1;
    const struct {
        int client_width;
        int rows;
    } widths[] = {{392, 1}, {130, 2}, {101, 3}, {392, 1}};
    for (const auto& w : widths) {
        g_sizes.clear();
        desktop_resizes(hwnd, w.client_width, 200);
        RECT client;
        GetClientRect(hwnd, &client);
        int bar = w.rows * row + 1;
        EXPECT_EQ(client.right, w.client_width);
        EXPECT_EQ(client.bottom, 200 - bar) << w.client_width << " wide: " << w.rows << " rows";
        ASSERT_FALSE(g_sizes.empty());
        EXPECT_EQ(g_sizes.back(), std::make_pair(static_cast<WPARAM>(SIZE_RESTORED), 200 - bar));

        // Help is the last item, at the right end of the last row.
        g_commands.clear();
        test_driver::click_menu_bar(hwnd, w.client_width - 10, bar - 5);
        test_driver::key(VK_DOWN);
        test_driver::key(VK_RETURN);
        run();
        EXPECT_EQ(g_commands, std::vector<WPARAM>{16}) << w.client_width << " wide";
    }
}

// Alt held while the desktop moves or sizes the window (its Alt+drag) is
// not Alt pressed alone: released, it leaves the menu bar alone, so the
// keys that follow reach the window and choose nothing.
TEST_F(Menus, AltHeldForTheDesktopsDragIsNotAltAlone) {
    const display::EventType drags[] = {display::EventType::resized, display::EventType::moved};
    for (display::EventType drag : drags) {
        g_commands.clear();
        test_driver::key_down(VK_MENU, 4);
        run();
        display::Event e;
        e.type = drag;
        e.window = user::find_window(hwnd)->native;
        e.x = 30;
        e.y = 40;
        e.width = 392;
        e.height = 250;
        display::headless_backend()->push_event(e);
        test_driver::drain();
        test_driver::key_up(VK_MENU);
        test_driver::key(VK_RIGHT);
        test_driver::key(VK_RETURN);
        try {
            run();
        } catch (const test_driver::Stuck&) {
            ADD_FAILURE() << "the menu bar took the keys";
        }
        EXPECT_TRUE(g_commands.empty()) << (drag == display::EventType::resized ? "sized" : "moved");
    }
}

// A person cannot drag a window smaller than Windows 3.1's minimum tracking size.
TEST_F(Menus, NoSmallerThanTheMinimumTrackingSize) {
    desktop_resizes(hwnd, 10, 2);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_GE(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
    // The program itself still may.
    SetWindowPos(hwnd, 0, 0, 0, 40, 20, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 40);
}

}  // namespace

namespace {

// The menu loop takes its input from the task's queue; what else is queued
// meanwhile still reaches its window.
struct MouseCase {
    const char* name;
    std::function<void(HWND popup, HWND top)> act;  // run with the File popup open
    std::vector<WPARAM> commands;
    int app_mouse_downs;  // WM_LBUTTONDOWN the window got
};

TEST_F(Menus, TheMouseInAnOpenPopup) {
    const MouseCase cases[] = {
        {"a click on an item chooses it", [](HWND popup, HWND) { test_driver::click(popup, 20, 5); }, {11}, 0},
        {"press on an item, release on another",
         [](HWND popup, HWND) {
             test_driver::mouse_down(popup, 20, 5);
             test_driver::mouse_move(popup, 20, 35);
             test_driver::mouse_up(popup, 20, 35);
         },
         {14},
         0},
        {"a click on the separator keeps the menu open",
         [](HWND popup, HWND) {
             test_driver::click(popup, 20, 25);
             test_driver::when_idle([] {
                 EXPECT_NE(open_popup(), 0);
                 test_driver::key(VK_ESCAPE);
                 test_driver::key(VK_ESCAPE);
             });
         },
         {},
         0},
        // The press ends the menu and is not the window's; its release is.
        {"a click outside ends the menu", [](HWND, HWND top) { test_driver::click(top, 200, 150); }, {}, 0},
        {"a click on the open item closes it", [](HWND, HWND top) { test_driver::click_menu_bar(top, 10, 5); }, {}, 0},
    };
    for (const MouseCase& c : cases) {
        g_commands.clear();
        g_mouse_downs = 0;
        HWND seen = 0;
        test_driver::click_menu_bar(hwnd, 10, 5);
        test_driver::when_idle([&] {
            seen = open_popup();
            ASSERT_NE(seen, 0);
            c.act(seen, hwnd);
        });
        try {
            run();
        } catch (const test_driver::Stuck&) {
            ADD_FAILURE() << c.name << ": the menu waited for more input";
        }
        EXPECT_NE(seen, 0) << c.name;
        EXPECT_EQ(open_popup(), 0) << c.name << ": the popup is gone";
        EXPECT_EQ(GetCapture(), 0) << c.name << ": the menu gave the mouse back";
        EXPECT_EQ(g_commands, c.commands) << c.name;
        EXPECT_EQ(g_mouse_downs, c.app_mouse_downs) << c.name;
    }
}

// The program's File menu, whose widest item is far wider than the one
// with the accelerator.
const resources::MenuItem k_file_menu[] = {
    {MF_POPUP | MF_END, 0, "&File"},
    {0, 101, "&Save as..."},
    {MF_SEPARATOR, 0, ""},
    {MF_END, 104, "E&xit\tCtrl+X"},
};
const resources::Entry k_file_entries[] = {
    {resources::Type::menu, "FILEMENU", k_file_menu, sizeof k_file_menu / sizeof k_file_menu[0]}};
resources::Registrar g_file_registrar(k_file_entries, 1);

// The accelerators stand in a column of their own, as Windows 3.1 set it:
// right of the widest item's text with a gap, the popup wide enough for
// both: "Ctrl+X" starts clear of where "Save as..." ends.
TEST_F(Menus, TheAcceleratorColumnStandsRightOfTheWidestItem) {
    HMENU old_menu = GetMenu(hwnd);
    SetMenu(hwnd, LoadMenu(1, "FileMenu"));
    DestroyMenu(old_menu);
    test_driver::click_menu_bar(hwnd, 10, 5);
    int open_right = -1, exit_right = -1, accel_left = -1, accel_right = -1, width = 0;
    test_driver::when_idle([&] {
        HWND popup = open_popup();
        ASSERT_NE(popup, 0);
        RECT r{};
        GetClientRect(popup, &r);
        width = r.right;
        // Ink per row of items: the rows of "Open..." come first, then
        // the separator's line, then the rows of "Exit".
        std::vector<std::vector<int>> rows;  // inked columns of the items above and below the separator
        rows.emplace_back();
        for (int y = 1; y < r.bottom - 1; ++y) {
            std::vector<int> inked;
            for (int x = 1; x < r.right - 1; ++x)
                if (test_driver::pixel(popup, x, y) == GetSysColor(COLOR_MENUTEXT)) inked.push_back(x);
            bool separator = static_cast<int>(inked.size()) > r.right - 4;
            if (separator) {
                if (!rows.back().empty()) rows.emplace_back();
                continue;
            }
            rows.back().insert(rows.back().end(), inked.begin(), inked.end());
        }
        if (rows.back().empty()) rows.pop_back();
        ASSERT_EQ(rows.size(), 2u) << "Save as... and Exit";
        open_right = *std::max_element(rows[0].begin(), rows[0].end());
        // "Exit" and "Ctrl+X" are parted by the widest gap in that row.
        std::vector<int> x = rows[1];
        std::sort(x.begin(), x.end());
        x.erase(std::unique(x.begin(), x.end()), x.end());
        size_t split = 0;
        for (size_t i = 1; i < x.size(); ++i)
            if (x[i] - x[i - 1] > x[split + 1] - x[split]) split = i - 1;
        exit_right = x[split];
        accel_left = x[split + 1];
        accel_right = x.back();
        test_driver::key(VK_ESCAPE);
        test_driver::key(VK_ESCAPE);
    });
    run();
    EXPECT_LT(exit_right, open_right) << "Save as... is the widest item";
    EXPECT_GE(accel_left - open_right, 12) << "a gap between the widest item and the tab column";
    EXPECT_GE(width - accel_right, 8) << "the popup is wider than its accelerator";
}

// Characters come only from TranslateMessage, which never sees the keys a
// menu takes: nothing is typed while it is open, however it ends.
TEST_F(Menus, KeysTheMenuTakesTypeNothing) {
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> keys;  // after Alt+F; (vk, typed)
        std::vector<WPARAM> commands;
    } cases[] = {
        {"a letter no item has, then Esc twice", {{'Q', "q"}, {VK_ESCAPE, nullptr}, {VK_ESCAPE, nullptr}}, {}},
        {"an item's letter", {{'X', "x"}}, {14}},
        {"Enter on the lit item", {{VK_RETURN, nullptr}}, {11}},
    };
    for (const auto& c : cases) {
        g_commands.clear();
        g_chars.clear();
        test_driver::key('F', test_driver::MOD_ALT);
        for (auto [vk, typed] : c.keys) test_driver::key(vk, 0, typed);
        try {
            run();
        } catch (const test_driver::Stuck&) {
            ADD_FAILURE() << c.name << ": the menu waited for more keys";
        }
        EXPECT_EQ(g_commands, c.commands) << c.name;
        EXPECT_TRUE(g_chars.empty()) << c.name << ": " << g_chars.size() << " characters typed";
    }
    // After the menu the same keys type again.
    test_driver::key('Q', 0, "q");
    run();
    EXPECT_EQ(g_chars, std::vector<WPARAM>{'q'});
}

// Another window, told by a posted message to repaint, is repainted while
// the menu stays open.
int g_other_paints = 0;
int g_other_posts = 0;
LRESULT other_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_USER) {
        ++g_other_posts;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    if (message == WM_PAINT) ++g_other_paints;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST_F(Menus, PostedMessagesAndPaintingGoOnInTheMenu) {
    WNDCLASS wc{};
    wc.lpfnWndProc = other_proc;
    wc.hInstance = 1;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "menu_other";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND other = CreateWindow("menu_other", "Other", WS_OVERLAPPEDWINDOW, 420, 0, 200, 200, 0, 0, 1, nullptr);
    ShowWindow(other, SW_SHOWNOACTIVATE);
    SetActiveWindow(hwnd);
    run();
    g_other_paints = g_other_posts = 0;
    int posts_in_menu = -1, paints_in_menu = -1;
    bool popup_open = false;
    test_driver::key('F', test_driver::MOD_ALT);
    test_driver::when_idle([&] { PostMessage(other, WM_USER, 0, 0); });
    test_driver::when_idle([&] {
        posts_in_menu = g_other_posts;
        paints_in_menu = g_other_paints;
        popup_open = open_popup() != 0;
        test_driver::key(VK_ESCAPE);
        test_driver::key(VK_ESCAPE);
    });
    run();
    EXPECT_TRUE(popup_open);
    EXPECT_EQ(posts_in_menu, 1) << "the posted message was dispatched in the menu";
    EXPECT_EQ(paints_in_menu, 1) << "the other window was painted in the menu";
    EXPECT_TRUE(g_commands.empty());
}

// A quit posted while the menu is open ends the menu and still ends the
// program's own loop, with its exit code.
TEST_F(Menus, AQuitPostedInTheMenuReachesTheProgram) {
    test_driver::key('F', test_driver::MOD_ALT);
    test_driver::when_idle([] { PostQuitMessage(3); });
    MSG msg;
    int loops = 0;
    bool got_quit = false;
    try {
        while (loops++ < 100) {
            if (!GetMessage(&msg, 0, 0, 0)) {
                got_quit = true;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    } catch (const test_driver::Stuck&) {
        ADD_FAILURE() << "the quit was lost";
    }
    EXPECT_TRUE(got_quit);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(open_popup(), 0);
    EXPECT_TRUE(g_commands.empty());
}

// The desktop taking the input away ends the menu; what it asked for
// (closing the window) still happens after.
TEST_F(Menus, TheCloseBoxEndsTheMenuAndCloses) {
    test_driver::key('F', test_driver::MOD_ALT);
    test_driver::when_idle([&] { test_driver::close_box(hwnd); });
    try {
        run();
    } catch (const test_driver::Stuck&) {
        ADD_FAILURE() << "the menu stayed open";
    }
    EXPECT_EQ(open_popup(), 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
