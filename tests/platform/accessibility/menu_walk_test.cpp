// The menus as a screen reader hears them while a person walks them with
// the keyboard (and the mouse): after each step, the one object of the
// whole tree that has the focus, and the events told on the way there.
#include <sstream>
#include <string>
#include <vector>

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/accessible_events.h"
#include "platform/user/menus/menus.h"
#include "platform/user/windows/window_tree.h"
#include "resources/vorle_ids.h"
#include "tests/support/program_fixture.h"

namespace {

using namespace accessibility;

// Walks a running program's menus by key and mouse and compares the accessibility tree and its
// events with expected text. MenuWalkTest hangs g_recorder on the event stream, where each event
// becomes a line, and focused_now searches the whole tree for objects with the focus. A test is a
// list of steps run in order. Input sent at the end of one step is checked at the start of the
// next, so a check and the key it belongs to sit in neighbouring steps. said gives nodes the same
// wording in events and in tree checks.
std::string said(const NodeId& id)
{
    Node node = describe(id);
    return std::string(role_name(node.role)) + " \"" + node.name + '"';
}

// Every event, one line each: "kind role "name"", a state change with
// +state or -state.
class Recorder : public EventSink {
public:
    // The node is described while the event is being delivered, so the line holds its role and
    // name at that moment. Lighting Save gives: state-changed menu item "Save" +selected.
    void event(const Event& e) override
    {
        std::string line = std::string(event_name(e.kind)) + ' ' + said(e.node);
        if (e.kind == Event::Kind::state_changed) line += std::string(e.on ? " +" : " -") + state_names(e.state);
        m_told += line + '\n';
    }
    // The result is built by moving the text out even when the caller drops it; the tests use such
    // a bare call to throw away lines from before the step they check.
    std::string take() { return std::move(m_told); }

private:
    std::string m_told;
};

// Shared by all the tests here, so SetUp has to discard what an earlier one left in it.
Recorder g_recorder;

// Every object of the tree whose states say it has the focus.
void collect_focused(const NodeId& id, std::vector<NodeId>& out)
{
    if (describe(id).states & focused) out.push_back(id);
    // Goes on below an object that has the focus too, so a second one deeper in the tree is also
    // found.
    for (const NodeId& child : children_of(id)) collect_focused(child, out);
}

// Joins all the finds, so two focused objects give a text like menu "File", menu item "Save",
// which matches no expected single object. With none focused the answer is "(nothing)", which
// makes a failure readable.
std::string focused_now()
{
    std::vector<NodeId> all;
    collect_focused(application(), all);
    std::string out;
    for (const NodeId& id : all) out += (out.empty() ? "" : ", ") + said(id);
    return out.empty() ? "(nothing)" : out;
}

// The objects below a menu with their keys and states, one line each.
std::string items_of(const NodeId& menu)
{
    std::ostringstream out;
    // Shortcut and accelerator are left out when empty, so Exit reads menu item "Exit" <X>
    // <Ctrl+X> [...] while a separator has just its name and states.
    for (const NodeId& item : children_of(menu)) {
        Node node = describe(item);
        out << said(item);
        if (!node.shortcut.empty()) out << " <" << node.shortcut << '>';
        if (!node.accelerator.empty()) out << " <" << node.accelerator << '>';
        out << " [" << state_names(node.states) << "]\n";
    }
    return out.str();
}

// Puts together by hand the id of the item at a zero-based place on the bar. An item with a popup,
// such as File, is a menu; a command directly on the bar, such as "Run test...", is a menu item.
// The menu field holds the bar itself and not the popup, since index counts within the bar.
NodeId bar_item(int index)
{
    HWND frame = test_driver::find_top_level("Pellix example");
    NodeId id;
    id.kind = GetSubMenu(GetMenu(frame), index) ? NodeId::Kind::menu : NodeId::Kind::menu_item;
    id.hwnd = frame;
    id.menu = GetMenu(frame);
    id.index = index;
    return id;
}

// Both expectations are compared as whole strings: an extra, missing or reordered event fails the
// row, and so does a second object with the focus.
struct Row {
    const char* keys;
    int vk;
    uint16_t mods;
    const char* focused;  // the one object with the focus after the key
    const char* told;     // the events on the way, in order
};

class MenuWalkTest : public ProgramTest {
protected:
    // The recorder starts to listen after the base class has set up, with its old text gone, so a
    // test does not begin with another's events.
    void SetUp() override
    {
        ProgramTest::SetUp();
        g_recorder.take();
        follow(&g_recorder);
    }
    // Stops listening before the base class tears down, so the events of that are not sent to the
    // recorder.
    void TearDown() override
    {
        follow(nullptr);
        ProgramTest::TearDown();
    }

    // The program's steps: each row's key in turn, and after each what the
    // tree and the events say compared with the row.
    static std::vector<Step> walk(const std::vector<Row>& rows)
    {
        // The steps run after walk has returned and name this table without capturing it, which
        // its static storage allows. Each call replaces the rows, so the steps of one walk must be
        // finished before another is built.
        static std::vector<Row> table;
        table = rows;
        std::vector<Step> steps;
        // One step more than there are rows. With 11 rows, step 0 checks the start and sends row
        // 0's key, step 1 checks row 0 and sends row 1's, and step 11 checks row 10 and sends
        // nothing.
        for (size_t i = 0; i <= table.size(); ++i)
            steps.push_back([i] {
                if (i == 0) {
                    EXPECT_EQ(focused_now(), "frame \"Pellix example\"");
                    // Drops what the program told while starting, so the first row sees the events
                    // of its own key alone.
                    g_recorder.take();
                } else {
                    const Row& row = table[i - 1];
                    SCOPED_TRACE(row.keys);
                    EXPECT_EQ(focused_now(), row.focused);
                    EXPECT_EQ(g_recorder.take(), row.told);
                }
                if (i < table.size()) test_driver::key(table[i].vk, table[i].mods);
            });
        return steps;
    }
};

TEST_F(MenuWalkTest, TheFocusFollowsTheLitItemAndComesBackAsTheMenuCloses)
{
    // Alt+F moves the focus twice, to File and then to its first item, and File stays selected
    // until Right leaves it. The separator gains and loses showing but is never selected. On Right
    // the popup's items stop showing before the selection moves along the bar. "Run test..." has
    // no popup, so the next Right reaches Help with none open, and it takes Down to show About.
    run(walk({
            {"Alt+F", 'F', display::MOD_ALT, "menu item \"Open...\"",
             "state-changed menu \"File\" +selected\n"
             "focus menu \"File\"\n"
             "state-changed menu item \"Open...\" +showing\n"
             "state-changed menu item \"Save\" +showing\n"
             "state-changed menu item \"Save as...\" +showing\n"
             "state-changed separator \"\" +showing\n"
             "state-changed menu item \"Exit\" +showing\n"
             "state-changed menu item \"Open...\" +selected\n"
             "focus menu item \"Open...\"\n"},
            {"Down", VK_DOWN, 0, "menu item \"Save\"",
             "state-changed menu item \"Open...\" -selected\n"
             "state-changed menu item \"Save\" +selected\n"
             "focus menu item \"Save\"\n"},
            {"Down", VK_DOWN, 0, "menu item \"Save as...\"",
             "state-changed menu item \"Save\" -selected\n"
             "state-changed menu item \"Save as...\" +selected\n"
             "focus menu item \"Save as...\"\n"},
            {"Down over the separator", VK_DOWN, 0, "menu item \"Exit\"",
             "state-changed menu item \"Save as...\" -selected\n"
             "state-changed menu item \"Exit\" +selected\n"
             "focus menu item \"Exit\"\n"},
            {"Down round to the top", VK_DOWN, 0, "menu item \"Open...\"",
             "state-changed menu item \"Exit\" -selected\n"
             "state-changed menu item \"Open...\" +selected\n"
             "focus menu item \"Open...\"\n"},
            {"Up round to the bottom", VK_UP, 0, "menu item \"Exit\"",
             "state-changed menu item \"Open...\" -selected\n"
             "state-changed menu item \"Exit\" +selected\n"
             "focus menu item \"Exit\"\n"},
            {"Right: the command on the bar", VK_RIGHT, 0, "menu item \"Run test...\"",
             "state-changed menu item \"Open...\" -showing\n"
             "state-changed menu item \"Save\" -showing\n"
             "state-changed menu item \"Save as...\" -showing\n"
             "state-changed separator \"\" -showing\n"
             "state-changed menu item \"Exit\" -showing\n"
             "state-changed menu item \"Exit\" -selected\n"
             "state-changed menu \"File\" -selected\n"
             "state-changed menu item \"Run test...\" +selected\n"
             "focus menu item \"Run test...\"\n"},
            {"Right: Help, not opened", VK_RIGHT, 0, "menu \"Help\"",
             "state-changed menu item \"Run test...\" -selected\n"
             "state-changed menu \"Help\" +selected\n"
             "focus menu \"Help\"\n"},
            {"Down opens it", VK_DOWN, 0, "menu item \"About\"",
             "state-changed menu item \"About\" +showing\n"
             "state-changed menu item \"About\" +selected\n"
             "focus menu item \"About\"\n"},
            {"Esc closes the popup", VK_ESCAPE, 0, "menu \"Help\"",
             "state-changed menu item \"About\" -showing\n"
             "state-changed menu item \"About\" -selected\n"
             "focus menu \"Help\"\n"},
            {"Esc closes the menu", VK_ESCAPE, 0, "frame \"Pellix example\"",
             "state-changed menu \"Help\" -selected\n"
             "focus frame \"Pellix example\"\n"},
    }));
}

TEST_F(MenuWalkTest, AltAloneLightsTheFirstItemOfTheBar)
{
    // No popup opens here, so no row has a showing event. Left from File, the first on the bar,
    // wraps round to Help, the last.
    run(walk({
            {"Alt", VK_MENU, 0, "menu \"File\"",
             "state-changed menu \"File\" +selected\n"
             "focus menu \"File\"\n"},
            {"Left round to Help", VK_LEFT, 0, "menu \"Help\"",
             "state-changed menu \"File\" -selected\n"
             "state-changed menu \"Help\" +selected\n"
             "focus menu \"Help\"\n"},
            {"Alt again ends it", VK_MENU, 0, "frame \"Pellix example\"",
             "state-changed menu \"Help\" -selected\n"
             "focus frame \"Pellix example\"\n"},
    }));
}

// A command chosen: the focus is back on the window before the command's
// dialog takes it.
TEST_F(MenuWalkTest, ACommandChosenGivesTheFocusBackFirst)
{
    run({
        [] {
            g_recorder.take();
            test_driver::key('F', display::MOD_ALT);
        },
        [] {
            EXPECT_EQ(focused_now(), "menu item \"Open...\"");
            g_recorder.take();
            test_driver::key(VK_RETURN);
        },
        [] {
            std::string told = g_recorder.take();
            // The steps look for single lines and compare their places, as the dialog tells events
            // of its own that are not listed here.
            size_t back = told.find("focus frame \"Pellix example\"\n");
            size_t dialog = told.find("created dialog \"File Open\"");
            // Both must be found before their places mean anything: npos is the largest size_t, so
            // a missing dialog line would pass the comparison of back with dialog.
            EXPECT_NE(back, std::string::npos) << told;
            EXPECT_NE(dialog, std::string::npos) << told;
            EXPECT_LT(back, dialog) << told;
            // Needs no check of its own for npos, which would be greater than back and fail here.
            EXPECT_LT(told.find("menu item \"Exit\" -showing"), back) << "the popup goes before the menu closes";
            EXPECT_EQ(focused_now(), "text \"Filename:\"");
            test_driver::key(VK_ESCAPE);
        },
    });
}

// What a screen reader finds in an open popup: its items with their names,
// accelerators and states, a greyed one not sensitive, a checked one
// checked; the lit one selected and focused, even when greyed, since the
// keyboard lands on it.
TEST_F(MenuWalkTest, AnOpenPopupShowsItsItemsWithTheirStates)
{
    run({
        [] {
            // Alters the running program's File menu before it is opened. In the added text the
            // letter after the ampersand becomes the shortcut C, and what follows the tab becomes
            // the accelerator F5.
            HMENU file = GetSubMenu(GetMenu(main_window()), 0);
            EnableMenuItem(file, CMD_SAVE, MF_BYCOMMAND | MF_GRAYED);
            AppendMenu(file, MF_CHECKED, 0x7777, "&Checked\tF5");
            EXPECT_EQ(items_of(bar_item(0)), "menu item \"Open...\" <O> [enabled visible selectable]\n"
                                             "menu item \"Save\" <S> [visible selectable]\n"
                                             "menu item \"Save as...\" <A> [enabled visible selectable]\n"
                                             "separator \"\" [visible]\n"
                                             "menu item \"Exit\" <X> <Ctrl+X> [enabled visible selectable]\n"
                                             "menu item \"Checked\" <C> <F5> [enabled visible checkable checked selectable]\n")
                << "closed, no item is on the screen";
            test_driver::key('F', display::MOD_ALT);
        },
        [] { test_driver::key(VK_DOWN); },
        [] {
            // One Down from "Open..." lands on the greyed Save, which is focused and selected
            // while lacking enabled.
            EXPECT_EQ(items_of(bar_item(0)),
                      "menu item \"Open...\" <O> [enabled visible showing selectable]\n"
                      "menu item \"Save\" <S> [visible showing focused selectable selected]\n"
                      "menu item \"Save as...\" <A> [enabled visible showing selectable]\n"
                      "separator \"\" [visible showing]\n"
                      "menu item \"Exit\" <X> <Ctrl+X> [enabled visible showing selectable]\n"
                      "menu item \"Checked\" <C> <F5> [enabled visible showing checkable checked selectable]\n");
            // Selected but not focused: the focus is on the item inside the popup, and the tree
            // may show it in one place at a time.
            Node file = describe(bar_item(0));
            EXPECT_EQ(state_names(file.states), "enabled visible showing selectable selected")
                << "the bar item whose popup is open";
            EXPECT_EQ(focused_now(), "menu item \"Save\"");
            // From Save at index 1 the first Up goes to "Open..." at 0 and the second wraps to the
            // last item, the added "Checked" at 5. Only the end of the two moves is checked.
            test_driver::key(VK_UP);
            test_driver::key(VK_UP);
        },
        [] {
            EXPECT_EQ(focused_now(), "menu item \"Checked\"");
            // The first Esc closes the popup and leaves File lit on the bar; the second ends the
            // menu.
            test_driver::key(VK_ESCAPE);
            test_driver::key(VK_ESCAPE);
        },
        [] {
            EXPECT_EQ(focused_now(), "frame \"Pellix example\"");
            EXPECT_EQ(state_names(describe(bar_item(0)).states), "enabled visible showing selectable");
        },
    });
}

// The popup menu's window and the centre of its item `index`, in the
// popup's client coordinates, from the menu's own layout.
HWND popup_window()
{
    // Menu popups have the window class "#32768" in Win32. The first top-level window of that
    // class is taken, and with no popup open the result is 0.
    for (HWND hwnd : user::top_levels()) {
        char name[16] = {};
        GetClassName(hwnd, name, sizeof name);
        if (std::string(name) == "#32768") return hwnd;
    }
    return 0;
}

// Works on the File menu whatever popup is open. The index counts the separator: 0 is "Open...", 1
// Save, 2 "Save as...", 3 the separator and 4 Exit. An index past the last item makes at() throw.
POINT centre_of_item(int index)
{
    HWND frame = test_driver::find_top_level("Pellix example");
    user::Menu* file = user::find_menu(GetSubMenu(GetMenu(frame), 0));
    user::PopupLayout layout = user::layout_popup(*user::find_window(frame), *file);
    const RECT& r = layout.rects.at(static_cast<size_t>(index));
    return POINT{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

// Call it while the File popup is open; otherwise there is no popup window to send the move to.
void move_to_item(int index)
{
    POINT p = centre_of_item(index);
    test_driver::mouse_move(popup_window(), p.x, p.y);
}

// The mouse lights what it is over; over the separator nothing in the popup
// is lit, and the focus is on the menu whose popup it is. A click outside
// ends the menu and gives the focus back.
TEST_F(MenuWalkTest, TheMouseMovesTheFocusToo)
{
    run({
        [] {
            g_recorder.take();
            test_driver::click_menu_bar(main_window(), 10, 5);
        },
        [] {
            EXPECT_EQ(focused_now(), "menu \"File\"") << "opened by a click, nothing in the popup is lit";
            g_recorder.take();
            move_to_item(1);
        },
        [] {
            EXPECT_EQ(focused_now(), "menu item \"Save\"");
            EXPECT_EQ(g_recorder.take(), "state-changed menu item \"Save\" +selected\n"
                                         "focus menu item \"Save\"\n");
            // Index 3 is the separator. File has been selected since the click, so the next step
            // expects Save to lose its selection and the focus to return to File, with no new
            // +selected line.
            move_to_item(3);
        },
        [] {
            EXPECT_EQ(focused_now(), "menu \"File\"");
            EXPECT_EQ(g_recorder.take(), "state-changed menu item \"Save\" -selected\n"
                                         "focus menu \"File\"\n");
            move_to_item(4);
        },
        [] {
            EXPECT_EQ(focused_now(), "menu item \"Exit\"");
            g_recorder.take();
            // Pressed on the main window, away from the bar and the popup, with the lines about
            // Exit already dropped.
            test_driver::mouse_down(main_window(), 200, 200);
            test_driver::mouse_up(main_window(), 200, 200);
        },
        [] {
            EXPECT_EQ(focused_now(), "frame \"Pellix example\"");
            std::string told = g_recorder.take();
            // Searched for as one run of lines, since the other items' -showing lines come before
            // it. Exit is the last item, so its line is followed directly by the loss of both
            // selections and the return of the focus.
            EXPECT_NE(told.find("state-changed menu item \"Exit\" -showing\n"
                                "state-changed menu item \"Exit\" -selected\n"
                                "state-changed menu \"File\" -selected\n"
                                "focus frame \"Pellix example\"\n"),
                      std::string::npos)
                << told;
        },
    });
}

}  // namespace
