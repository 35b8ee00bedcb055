// Controls read as a screen reader reads a form: a combo box with its items,
// a label and the control it names tied both ways, a combo box's item
// chosen as a person picks it, and the dropped list no window of its own.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/window_facts.h"
#include "tests/support/controls_fixture.h"

namespace {

namespace a11y = accessibility;

// Builds controls in a test window and checks what the accessibility calls report about them.
// combo_with_label makes a static and a combo box and leaves their handles in label and combo; two
// of the tests turn those into nodes with window_node and ask for names, relations, children and
// selection. The last test makes its own pairs with other window classes after the static. In each
// pair the static has to be made before the control, since the tie between them goes by their
// order.
class LabelsAndComboBoxes : public ControlsTest {
protected:
    // Overwrites label and combo, so a caller that wants a second pair must first destroy the
    // windows of the one before. The kind is a CBS_ style added to the common ones; it decides
    // whether the combo box has an edit.
    HWND combo_with_label(DWORD kind)
    {
        label = make("static", WS_CHILD | WS_VISIBLE | SS_LEFT, "Si&ze:", 10, 10, 60, 16, 200);
        combo = make("combobox", WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, "", 80, 10, 120, 100, 201);
        for (const char* paper : {"Letter", "Legal", "A4"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper));
        // CB_SETCURSEL counts from zero and the list is unsorted, so 2 is the third string added,
        // "A4". By Win32 rules the message sends no CBN_SELCHANGE.
        SendMessage(combo, CB_SETCURSEL, 2, 0);
        return combo;
    }
    // The kind is checked because a combo box with an edit has that edit among its children too,
    // and it would otherwise appear among the names.
    static std::vector<std::string> item_names(const a11y::NodeId& id)
    {
        std::vector<std::string> names;
        for (const a11y::NodeId& child : a11y::children_of(id))
            if (child.kind == a11y::NodeId::Kind::list_item) names.push_back(a11y::describe(child).name);
        return names;
    }
    HWND label = 0;
    HWND combo = 0;
};

TEST_F(LabelsAndComboBoxes, AComboBoxIsItsItemsNamedByItsLabel)
{
    struct Case {
        DWORD kind;
        bool has_edit;
    } cases[] = {{CBS_DROPDOWNLIST, false}, {CBS_DROPDOWN, true}, {CBS_SIMPLE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        combo_with_label(c.kind);
        a11y::Node node = a11y::describe(a11y::window_node(combo));
        EXPECT_EQ(node.role, a11y::Role::combo_box);
        // From "Si&ze:" the ampersand is dropped for the name, and the letter after it, z, becomes
        // the shortcut Alt+Z.
        EXPECT_EQ(node.name, "Size:");
        EXPECT_EQ(node.shortcut, "Alt+Z");
        // Asserted and not just expected: the next line dereferences the optional, which must hold
        // a value.
        ASSERT_TRUE(node.labelled_by);
        EXPECT_EQ(*node.labelled_by, a11y::window_node(label));
        a11y::Node named = a11y::describe(a11y::window_node(label));
        ASSERT_TRUE(named.label_for) << "the label names the combo box: the relation's other half";
        EXPECT_EQ(*named.label_for, a11y::window_node(combo));

        EXPECT_EQ(item_names(a11y::window_node(combo)), (std::vector<std::string>{"Letter", "Legal", "A4"}));
        std::vector<a11y::NodeId> children = a11y::children_of(a11y::window_node(combo));
        // Asked one at a time (the edit before the items), as ATK asks.
        ASSERT_EQ(a11y::child_count(a11y::window_node(combo)), static_cast<int>(children.size()));
        // Position and child have to agree in both directions: child_at(i) gives the child that
        // children_of lists at i, and index_in_parent of that child gives i back.
        for (size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(a11y::child_at(a11y::window_node(combo), static_cast<int>(i)), children[i]);
            EXPECT_EQ(a11y::index_in_parent(children[i]), static_cast<int>(i));
        }
        std::vector<a11y::NodeId> chosen = a11y::selected_items(a11y::window_node(combo));
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(a11y::describe(chosen[0]).name, "A4");
        int edits = 0;
        for (const a11y::NodeId& child : children) {
            ASSERT_TRUE(a11y::parent_of(child));
            EXPECT_EQ(*a11y::parent_of(child), a11y::window_node(combo));
            a11y::Node part = a11y::describe(child);
            if (part.role == a11y::Role::text) {
                ++edits;
                EXPECT_EQ(part.name, "Size:") << "a combo box's edit is named as the combo box";
            }
            if (part.role == a11y::Role::list_item) {
                // Both sides are booleans, so this covers the unchosen items as well: "Letter"
                // must lack the selected bit, just as "A4" must have it.
                EXPECT_EQ((part.states & a11y::selected) != 0, part.name == "A4") << part.name;
            }
        }
        EXPECT_EQ(edits, c.has_edit ? 1 : 0);
        for (const a11y::NodeId& top : a11y::children_of(a11y::application()))
            EXPECT_NE(a11y::window_class(top.hwnd), "combo_drop") << "a dropped list is part of its combo box";
        // The next pass makes its windows with the same ids, 200 and 201, so this pair has to go
        // first.
        DestroyWindow(combo);
        DestroyWindow(label);
    }
}

TEST_F(LabelsAndComboBoxes, ChoosingAnItemSelectsItAndTellsTheDialog)
{
    // A CBS_DROPDOWNLIST has no edit, so the children are exactly the three items, and items[1] is
    // "Legal".
    combo_with_label(CBS_DROPDOWNLIST);
    std::vector<a11y::NodeId> items = a11y::children_of(a11y::window_node(combo));
    ASSERT_EQ(items.size(), 3u);
    // Cleared after the setup, so the count below covers just what select_item causes.
    g_notifications.clear();
    EXPECT_TRUE(a11y::select_item(items[1]));
    // Runs whatever the choice has posted before the results are read; PeekMessage returns zero on
    // an empty queue, so the loop ends without waiting.
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(count(CBN_SELCHANGE, combo), 1);
    EXPECT_TRUE(a11y::describe(items[1]).states & a11y::selected);
    EXPECT_FALSE(a11y::describe(items[2]).states & a11y::selected);
    // The valid indexes are 0 to 2, so 3 is the first one past the end; the rest of the id is
    // copied from a real item.
    a11y::NodeId past = items[2];
    past.index = 3;
    EXPECT_FALSE(a11y::select_item(past)) << "no item past the last";
    EnableWindow(combo, FALSE);
    EXPECT_FALSE(a11y::select_item(items[0])) << "a grey combo box takes no choice";
    // Still 1: neither refused call has moved the selection.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(LabelsAndComboBoxes, ALabelNamesOnlyTheControlRightAfterIt)
{
    struct Case {
        const char* after;  // the class made after the label
        DWORD style;
        bool named;
    } cases[] = {
        {"edit", WS_CHILD | WS_VISIBLE | WS_BORDER, true},
        {"listbox", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, true},
        {"button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, false},  // a button has words of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        HWND words = make("static", WS_CHILD | WS_VISIBLE | SS_LEFT, "&Times:", 10, 40, 60, 16, 300);
        HWND control = make(c.after, c.style, "", 80, 40, 60, 20, 301);
        a11y::Node label_node = a11y::describe(a11y::window_node(words));
        // The relation is checked from both ends against the same flag, so a tie told by just one
        // of the two controls fails.
        EXPECT_EQ(label_node.label_for.has_value(), c.named);
        a11y::Node control_node = a11y::describe(a11y::window_node(control));
        EXPECT_EQ(control_node.labelled_by.has_value(), c.named);
        if (c.named) {
            EXPECT_EQ(control_node.name, "Times:");
        }
        DestroyWindow(control);
        DestroyWindow(words);
    }
    HWND empty = make("static", WS_CHILD | WS_VISIBLE | SS_LEFT, "", 10, 70, 60, 16, 302);
    HWND edit = make("edit", WS_CHILD | WS_VISIBLE | WS_BORDER, "", 80, 70, 60, 20, 303);
    EXPECT_FALSE(a11y::describe(a11y::window_node(empty)).label_for) << "an empty static names nothing";
    EXPECT_FALSE(a11y::describe(a11y::window_node(edit)).labelled_by);
}

}  // namespace
