// The accessible tree of the real program's windows as a screen reader
// reads it (role, name, states of every object), the events that keyboard
// steps raise, and the actions, each doing what a person's click does.
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/accessible_events.h"
#include "platform/accessibility/window_facts.h"
#include "app/main_window.h"
#include "resources/vorle_ids.h"
#include "tests/support/program_fixture.h"

namespace {

using namespace accessibility;

// One line per object, indented by depth: "role "name" [states]".
void print_tree(const NodeId& id, int depth, std::ostringstream& out)
{
    Node node = describe(id);
    // Two spaces for each level, so an object's depth can be read from the text and is part of
    // what the tests compare.
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << role_name(node.role);
    if (!node.name.empty()) out << " \"" << node.name << '"';
    // Parts that are empty leave no trace in the line. An object with both keys shows both in
    // turn, as in: menu item "Exit" <X> <Ctrl+X>.
    if (!node.shortcut.empty()) out << " <" << node.shortcut << '>';
    if (!node.accelerator.empty()) out << " <" << node.accelerator << '>';
    out << " [" << state_names(node.states) << "]";
    if (!node.description.empty()) out << " {" << node.description << '}';
    out << '\n';
    // Children follow their parent at once, in the order children_of() gives, so the text fixes
    // the order of siblings as well.
    for (const NodeId& child : children_of(id)) print_tree(child, depth + 1, out);
}

std::string tree_of(HWND hwnd)
{
    std::ostringstream out;
    print_tree(window_node(hwnd), 0, out);
    return out.str();
}

// Every event, as "kind role "name"" (state changes with +state or -state).
class Recorder : public EventSink {
public:
    void event(const Event& e) override
    {
        // Described while the event is being told, so the line keeps the role and name of that
        // moment even if the window is gone when the test reads it.
        Node node = describe(e.node);
        std::string line = std::string(event_name(e.kind)) + ' ' + role_name(node.role) + " \"" + node.name + '"';
        // The sign tells whether the state was gained or lost, as in: state-changed push button
        // "OK" -enabled.
        if (e.kind == Event::Kind::state_changed) line += std::string(e.on ? " +" : " -") + state_names(e.state);
        lines.push_back(line);
    }
    // Hands over the lines and forgets them, so each step of a test sees just the events since the
    // previous take().
    std::string take()
    {
        std::string all;
        for (const std::string& line : lines) all += line + '\n';
        lines.clear();
        return all;
    }
    std::vector<std::string> lines;
};

class AccessibleTree : public ProgramTest {
protected:
    void TearDown() override
    {
        // Unhooks the recorder before the base class takes the program down, so that the events of
        // closing do not reach it.
        follow(nullptr);
        ProgramTest::TearDown();
    }
    // Looks the dialog up anew at each call, so it is of use only in steps during which Run Test
    // is open.
    static HWND item(int id) { return GetDlgItem(run_test_dialog(), static_cast<int16_t>(id)); }
    static NodeId node_of(int id) { return window_node(item(id)); }
};

TEST_F(AccessibleTree, RunTestDialogAsAScreenReaderReadsIt)
{
    // Each step queues input and returns, and the program handles it before the next step looks.
    // That is why the key that opens the dialog and the checks on it are separate steps.
    run({
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            // The whole text is compared, so any change to a name, a state, the order or the depth
            // of one control fails here. "6" and "Two" are the values the program starts with.
            EXPECT_EQ(tree_of(run_test_dialog()),
                      "dialog \"Run Test\" [enabled visible showing modal active]\n"
                      "  label \"Sides of die:\" [enabled visible showing]\n"
                      "  list \"Sides of die:\" <Alt+S> [enabled visible showing focusable focused]\n"
                      "    list item \"4\" [enabled visible showing selectable]\n"
                      "    list item \"6\" [enabled visible showing selectable selected]\n"
                      "    list item \"8\" [enabled visible showing selectable]\n"
                      "    list item \"10\" [enabled visible showing selectable]\n"
                      "    list item \"12\" [enabled visible showing selectable]\n"
                      "    list item \"20\" [enabled visible showing selectable]\n"
                      "  panel \"Number of dice\" <Alt+N> [enabled visible showing]\n"
                      "  radio button \"One\" [enabled visible showing focusable checkable]\n"
                      "  radio button \"Two\" [enabled visible showing focusable checkable checked]\n"
                      "  radio button \"Three\" [enabled visible showing focusable checkable]\n"
                      "  radio button \"Four\" [enabled visible showing focusable checkable]\n"
                      "  label \"Times:\" [enabled visible showing]\n"
                      "  text \"Times:\" <Alt+T> [enabled visible showing focusable editable single-line]\n"
                      "  push button \"OK\" [enabled visible showing focusable default]\n"
                      "  push button \"Cancel\" [enabled visible showing focusable]\n");
            // Asked through a button in the middle, the group must still come back whole, from One
            // to Four.
            std::vector<NodeId> group = group_of(node_of(ID_DICE_THREE));
            ASSERT_EQ(group.size(), 4u) << "the group box and the label around them do not split the group";
            EXPECT_EQ(group.front(), node_of(ID_DICE_ONE));
            EXPECT_EQ(group.back(), node_of(ID_DICE_FOUR));
            auto text = text_of(node_of(ID_TIMES_EDIT));
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text, "100");
            test_driver::key(VK_ESCAPE);
        },
    });
}

// What a screen reader asks one child at a time is what the whole list
// says, and a list's selected items are those whose state says so.
void expect_one_at_a_time_agrees(const NodeId& id)
{
    // Compares two ways of asking for the same children, then goes down into each child, so one
    // call on a window covers everything below it.
    std::vector<NodeId> children = children_of(id);
    // Fatal on purpose: the loop below asks by index, which means little when the two counts
    // differ.
    ASSERT_EQ(child_count(id), static_cast<int>(children.size())) << describe(id).name;
    std::vector<NodeId> chosen;
    for (size_t i = 0; i < children.size(); ++i) {
        auto at = child_at(id, static_cast<int>(i));
        ASSERT_TRUE(at);
        EXPECT_EQ(*at, children[i]) << describe(id).name << " child " << i;
        EXPECT_EQ(index_in_parent(children[i]), static_cast<int>(i)) << describe(children[i]).name;
        // Collects the list items whose own state says selected, in child order, to be held
        // against selected_items() at the end.
        if (children[i].kind == NodeId::Kind::list_item && (describe(children[i]).states & selected))
            chosen.push_back(children[i]);
        expect_one_at_a_time_agrees(children[i]);
    }
    // One past the last child and -1 must both give nothing. For an object without children the
    // first of these is index 0.
    EXPECT_FALSE(child_at(id, static_cast<int>(children.size())));
    EXPECT_FALSE(child_at(id, -1));
    // Only list and combo box windows are asked for selected items. The order counts too, since
    // the two vectors are compared whole.
    if (id.kind == NodeId::Kind::window && (describe(id).role == Role::list || describe(id).role == Role::combo_box)) {
        EXPECT_EQ(selected_items(id), chosen) << describe(id).name;
    }
}

TEST_F(AccessibleTree, ChildrenOneAtATimeAgreeWithTheWholeList)
{
    run({
        [] {
            // The main window is walked before Alt+R is queued, so the dialog is not open yet; the
            // next step walks the dialog by itself.
            expect_one_at_a_time_agrees(window_node(main_window()));
            test_driver::key('R', display::MOD_ALT);
        },
        [] {
            expect_one_at_a_time_agrees(window_node(run_test_dialog()));
            test_driver::key(VK_ESCAPE);
        },
    });
}

TEST_F(AccessibleTree, TheMainWindowAndItsMenus)
{
    run({[] {
        std::string tree = tree_of(main_window());
        EXPECT_NE(tree.find("frame \"Pellix example\""), std::string::npos) << tree;
        // Line breaks and indentation are part of the search, so this also fixes that File is the
        // first menu and Open... its first item. The item is visible but not showing, because its
        // menu is closed.
        EXPECT_NE(tree.find("  menu bar [enabled visible showing]\n"
                            "    menu \"File\" <Alt+F> [enabled visible showing selectable]\n"
                            "      menu item \"Open...\" <O> [enabled visible selectable]\n"
                            "      menu item \"Save\""),
                  std::string::npos)
            << tree;
        // Exit has two keys: X while its menu is open, and Ctrl+X as accelerator.
        EXPECT_NE(tree.find("menu item \"Exit\" <X> <Ctrl+X> [enabled visible selectable]"), std::string::npos) << tree;
        EXPECT_NE(tree.find("    menu item \"Run test...\" <Alt+R> [enabled visible showing selectable]"), std::string::npos) << tree;
        // Two spaces after the role and no quotes: the image is a direct child of the window and
        // has no name.
        EXPECT_NE(tree.find("  image [enabled visible showing]"), std::string::npos)
            << "the client area the program paints is a picture\n" << tree;
        // Every object's parent has it among its children.
        std::vector<NodeId> pending{window_node(main_window())};
        // A walk with its own stack: each object taken off puts its children on, until none is
        // left. The window itself is only the start, and its own parent is not asked for.
        while (!pending.empty()) {
            NodeId id = pending.back();
            pending.pop_back();
            for (const NodeId& child : children_of(id)) {
                auto parent = parent_of(child);
                ASSERT_TRUE(parent) << describe(child).name;
                EXPECT_EQ(*parent, id) << describe(child).name;
                pending.push_back(child);
            }
        }
    }});
}

TEST_F(AccessibleTree, KeyboardStepsRaiseTheirEvents)
{
    // Static, because the steps are lambdas without captures and can reach only variables of
    // static storage. It outlives the test, hence the clear() that follows.
    static Recorder recorder;
    recorder.lines.clear();
    // Followed before the program runs, so that the events of the dialog opening are caught too.
    follow(&recorder);
    run({
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            std::string opened = recorder.take();
            // Searched for one by one, so other events may stand between these and their order
            // does not matter.
            EXPECT_NE(opened.find("created dialog \"Run Test\""), std::string::npos) << opened;
            EXPECT_NE(opened.find("activated dialog \"Run Test\""), std::string::npos) << opened;
            EXPECT_NE(opened.find("focus list \"Sides of die:\""), std::string::npos) << opened;
            // What is read with the list: its selected item.
            std::vector<NodeId> items = children_of(node_of(ID_SIDES_LIST));
            auto chosen = std::find_if(items.begin(), items.end(),
                                       [](const NodeId& i) { return describe(i).states & selected; });
            ASSERT_NE(chosen, items.end());
            EXPECT_EQ(describe(*chosen).name, "6");
            test_driver::key(VK_DOWN);
        },
        [] {
            // Compared whole, unlike the other steps: one press of Down in the list must raise
            // this one event and nothing else.
            EXPECT_EQ(recorder.take(), "selection-changed list \"Sides of die:\"\n");
            test_driver::key('T', display::MOD_ALT);
        },
        [] {
            std::string moved = recorder.take();
            EXPECT_NE(moved.find("focus text \"Times:\""), std::string::npos) << moved;
            auto text = text_of(node_of(ID_TIMES_EDIT));
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text, "100");
            EXPECT_EQ(text->selection_start, 0) << "focused by its mnemonic, the edit's text is all selected";
            // The three characters of "100".
            EXPECT_EQ(text->selection_end, 3);
            // Since all of "100" is selected, the typed 7 replaces it and the edit holds "7", not
            // "1007".
            test_driver::type("7");
        },
        [] {
            std::string typed = recorder.take();
            EXPECT_NE(typed.find("text-changed text \"Times:\""), std::string::npos) << typed;
            EXPECT_NE(typed.find("state-changed push button \"OK\" -enabled"), std::string::npos)
                << "7 rolls are too few: OK greys\n" << typed;
            // OK is disabled by now, so Tab passes over it and reaches Cancel.
            test_driver::key(VK_TAB);
        },
        [] {
            std::string moved = recorder.take();
            EXPECT_NE(moved.find("focus push button \"Cancel\""), std::string::npos) << moved;
            // Cancel becomes the default button when it gets the focus, and OK gives the mark up;
            // both changes must be told.
            EXPECT_NE(moved.find("state-changed push button \"Cancel\" +default"), std::string::npos) << moved;
            EXPECT_NE(moved.find("state-changed push button \"OK\" -default"), std::string::npos) << moved;
            test_driver::key(VK_ESCAPE);
        },
        [] {
            std::string closed = recorder.take();
            EXPECT_NE(closed.find("destroyed dialog \"Run Test\""), std::string::npos) << closed;
            EXPECT_NE(closed.find("activated frame \"Pellix example\""), std::string::npos) << closed;
        },
    });
}

TEST_F(AccessibleTree, ActionsDoWhatAClickDoes)
{
    static Recorder recorder;
    recorder.lines.clear();
    follow(&recorder);
    run({
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            // Throws away the events of the dialog opening, so that the next take() shows only
            // what the action caused.
            recorder.take();
            EXPECT_TRUE(do_action(node_of(ID_DICE_THREE), 0));
        },
        [] {
            std::string told = recorder.take();
            EXPECT_NE(told.find("state-changed radio button \"Three\" +checked"), std::string::npos)
                << "the action's click is told as a person's is\n" << told;
            EXPECT_EQ(actions_of(node_of(ID_DICE_THREE)), std::vector<std::string>{"toggle"});
            // A second time on a button that is already checked: a radio button must stay checked,
            // unlike a check box, and the step after this one verifies it.
            EXPECT_TRUE(do_action(node_of(ID_DICE_THREE), 0));
            std::vector<NodeId> items = children_of(node_of(ID_SIDES_LIST));
            ASSERT_EQ(items.size(), 6u);
            // The list reads 4, 6, 8, 10, 12, 20, so index 4 is the 12-sided die that g_die_sides
            // must hold at the end.
            EXPECT_TRUE(select_item(items[4]));
            EXPECT_TRUE(set_text(node_of(ID_TIMES_EDIT), "250"));
        },
        [] {
            EXPECT_TRUE(SendMessage(item(ID_DICE_THREE), BM_GETCHECK, 0, 0));
            EXPECT_FALSE(SendMessage(item(ID_DICE_TWO), BM_GETCHECK, 0, 0)) << "one radio button of the group checked";
            EXPECT_EQ(SendMessage(item(ID_SIDES_LIST), LB_GETCURSEL, 0, 0), 4);
            EXPECT_EQ(text_of(node_of(ID_TIMES_EDIT))->text, "250");
            EXPECT_EQ(actions_of(node_of(IDOK)), std::vector<std::string>{"press"});
            EXPECT_TRUE(do_action(node_of(IDOK), 0));
            // The dialog must still be there on this line. Its end is checked in the next step,
            // after the program has handled the posted press.
            EXPECT_NE(run_test_dialog(), 0) << "the press is posted: the dialog ends after the action returned";
        },
        [] {
            EXPECT_EQ(run_test_dialog(), 0);
            // The values set through the accessible actions arrive in the program's globals, as
            // they would from a person's input: 12 sides, 3 dice, 250 rolls.
            EXPECT_EQ(g_die_sides, 12);
            EXPECT_EQ(g_dice_count, 3);
            EXPECT_EQ(g_roll_times, 250);
        },
    });
}

TEST_F(AccessibleTree, AMessageBoxSaysItsTextAsItsDescription)
{
    struct Case {
        // Between them the cases cover one to three buttons, boxes with and without an icon, a
        // text of two lines, and an ampersand that must not be taken for a mnemonic mark.
        const char* text;
        UINT style;
    } cases[] = {
        {"File is not a results file", MB_OK | MB_ICONEXCLAMATION},
        {"Save the results first?", MB_YESNOCANCEL | MB_ICONQUESTION},
        {"Line one\nLine two", MB_OKCANCEL},
        {"R&D stays as it is written", MB_OK | MB_ICONSTOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case plays the program from the start, so nothing of the previous box carries over.
        fresh_start();
        // Static so that the lambdas, which capture nothing, can read it. It must point at the
        // case before run() is called.
        static const Case* current;
        current = &c;
        run({[] {
            // Armed before the box is made, because MessageBox does not return until it is
            // answered. The checks run while the box itself waits for input, and the Return at
            // their end closes it.
            test_driver::when_idle([] {
                HWND box = test_driver::find_top_level("File Open");
                ASSERT_NE(box, 0);
                Node node = describe(window_node(box));
                EXPECT_EQ(node.role, Role::dialog);
                EXPECT_EQ(node.description, current->text);
                EXPECT_TRUE(node.states & modal);
                test_driver::key(VK_RETURN);
            });
            MessageBox(main_window(), current->text, "File Open", current->style);
        }});
    }
}

TEST_F(AccessibleTree, OnlyAMessageBoxHasADescription)
{
    // Static, so that the steps can call it without a capture. A dialog that is not there gives
    // "(none)" and not "", so it cannot pass for one without a description.
    static auto description_of = [](const char* title) {
        HWND dialog = test_driver::find_top_level(title);
        EXPECT_NE(dialog, 0) << title;
        return dialog ? describe(window_node(dialog)).description : std::string("(none)");
    };
    // The menu commands are posted, not sent: the step returns first, and the dialog then opens
    // from the program's own message loop for the next step to look at.
    run({
        [] { PostMessage(main_window(), WM_COMMAND, CMD_ABOUT, 0); },
        [] {
            EXPECT_EQ(description_of("Help About"), "") << "one line of words and an empty picture frame";
            test_driver::key(VK_RETURN);
        },
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            EXPECT_EQ(description_of("Run Test"), "");
            test_driver::key(VK_RETURN);  // results to save, for Save as below
        },
        [] { PostMessage(main_window(), WM_COMMAND, CMD_OPEN, 0); },
        [] {
            EXPECT_EQ(description_of("File Open"), "");
            test_driver::key(VK_ESCAPE);
        },
        [] { PostMessage(main_window(), WM_COMMAND, CMD_SAVE_AS, 0); },
        [] {
            EXPECT_EQ(description_of("File Save as"), "");
            test_driver::key(VK_ESCAPE);
        },
    });
}

TEST_F(AccessibleTree, TheHistogramToldInWords)
{
    // Looks for the client area among the window's children at every call, so the description is
    // always the current one. If there is none, the test fails and an empty node lets the step go
    // on.
    static auto picture = [] {
        for (const NodeId& child : children_of(window_node(main_window())))
            if (child.kind == NodeId::Kind::client_area) return describe(child);
        ADD_FAILURE() << "the main window has no picture";
        return Node{};
    };
    static Recorder recorder;
    recorder.lines.clear();
    follow(&recorder);
    run({
        [] {
            EXPECT_EQ(picture().description, "No test yet: choose Run test to throw the dice");
            test_driver::key('R', display::MOD_ALT);
        },
        [] { test_driver::key(VK_RETURN); },
        [] {
            std::string told = recorder.take();
            EXPECT_NE(told.find("description-changed image \"\""), std::string::npos)
                << "the picture repainted with new words\n" << told;
            // Two six-sided dice, 100 rolls: the counts are the program's own.
            int most = 0, least = 0;
            // Two dice give the sums 2 to 12, eleven of them, in slots 0 to 10, so slot 5 stands
            // for sum 7. The strict comparisons keep the lowest slot when counts are equal.
            for (int i = 1; i < 11; ++i) {
                if (g_sum_counts[i] > g_sum_counts[most]) most = i;
                if (g_sum_counts[i] < g_sum_counts[least]) least = i;
            }
            std::string words = picture().description;
            // Ends at "time" without its closing part, so that it fits both "1 time" and "9
            // times". The rfind from position 0 below then checks that the description begins with
            // it.
            std::string start = "2 dice with 6 sides, 100 rolls: sums 2 to 12; most often " + std::to_string(most + 2) +
                                " (" + std::to_string(g_sum_counts[most]) + " time";
            EXPECT_EQ(words.rfind(start, 0), 0u) << words;
            std::string end = "; least often " + std::to_string(least + 2) + " (" +
                              std::to_string(g_sum_counts[least]) + (g_sum_counts[least] == 1 ? " time)" : " times)");
            // The last characters of the description, as many as the expected end has. The min
            // keeps the start at 0 when the description is the shorter one; without it the
            // subtraction would wrap round.
            EXPECT_EQ(words.substr(words.size() - std::min(words.size(), end.size())), end) << words;
        },
    });
}

TEST(HistogramWords, ABufferTooSmallIsCutNotOverrun)
{
    // Sets the globals directly, with no program running. With one die, slot 0 stands for sum 1,
    // and the counts 1 + 4 + 3 + 2 make the 10 rolls.
    g_results_state = RESULTS_UNSAVED;
    g_dice_count = 1;
    g_die_sides = 4;
    g_roll_times = 10;
    const uint16_t counts[] = {1, 4, 3, 2};
    for (int i = 0; i < 4; ++i) g_sum_counts[i] = counts[i];
    char buffer[200];
    int length = describe_histogram(buffer, sizeof buffer);
    // The returned length does not include the terminating zero.
    EXPECT_EQ(length, lstrlen(buffer));
    EXPECT_STREQ(buffer, "1 die with 4 sides, 10 rolls: sums 1 to 4; most often 2 (4 times) and 3 (3 times); "
                         "least often 1 (1 time)");
    // All shorter than the full sentence, so each call has to cut it. Capacity 1 leaves room for
    // the terminating zero alone and gives length 0.
    for (int capacity : {1, 5, 40, 60, 75}) {
        char small[80];
        // Filled with x so that a write past the capacity shows. The array has 80 places, so
        // small[capacity] exists even for the largest capacity, 75.
        std::fill(std::begin(small), std::end(small), 'x');
        EXPECT_EQ(describe_histogram(small, capacity), capacity - 1);
        EXPECT_EQ(small[capacity - 1], '\0');
        EXPECT_EQ(small[capacity], 'x') << "nothing past the capacity is written";
    }
    // Puts the state back, as later tests in the same process share this global.
    g_results_state = RESULTS_NONE;
}

TEST(AccessibleNames, MnemonicsAndAmpersands)
{
    // The mnemonic is expected in upper case, so "Save &as..." gives A, and 0 means there is none.
    // A doubled ampersand is one written ampersand: in "&&&Both" the first two make the "&" and
    // the third marks the B. A single one at the end is dropped.
    struct Case {
        const char* text;
        const char* name;
        char mnemonic;
    } cases[] = {
        {"&Times:", "Times:", 'T'}, {"Save &as...", "Save as...", 'A'}, {"R&&D", "R&D", 0},
        {"&&&Both", "&Both", 'B'},  {"Trailing&", "Trailing", 0},       {"", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(without_mnemonic(c.text), c.name) << c.text;
        EXPECT_EQ(mnemonic_of(c.text), c.mnemonic) << c.text;
    }
}

}  // namespace
