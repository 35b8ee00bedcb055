// The list box: sorted and unsorted entries, the LB_* messages, selection
// by mouse and keyboard with its notifications, the scroll bar, tab stops.
#include <algorithm>
#include <cstring>

#include "platform/kernel/journal.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "tests/support/controls_fixture.h"

namespace {

// Drives list boxes with LB_* messages and simulated mouse and key input, then reads back the
// entries, the current and top index, pixel colours and recorded drawing calls. Positions are
// mostly computed from LB_GETITEMRECT and the client rectangle, so the tests do not depend on one
// row height. Notifications gather in g_notifications, which a test clears just before the actions
// it counts. Checks on painting drain the message queue first, because an invalidated window is
// repainted only when its messages are handled.
constexpr DWORD standard = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

class ListTest : public ControlsTest {
protected:
    // Without LBS_SORT in the style, entries stay in the order they are added. A test that keeps
    // several lists alive gives each its own id.
    HWND list(DWORD style = standard, int cx = 100, int cy = 110, WORD id = 201) {
        return make("listbox", style, "", 10, 10, cx, cy, id);
    }
    static void add(HWND l, const char* text) { SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    static std::vector<std::string> entries(HWND l) {
        std::vector<std::string> out;
        int n = static_cast<int>(SendMessage(l, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT is not told the buffer's size, so an entry must stay below 128 characters
            // to leave room for the terminator.
            char buffer[128];
            SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
            out.push_back(buffer);
        }
        return out;
    }
    static int current(HWND l) { return static_cast<int>(SendMessage(l, LB_GETCURSEL, 0, 0)); }
    static int top(HWND l) { return static_cast<int>(SendMessage(l, LB_GETTOPINDEX, 0, 0)); }
    // The rectangle is in client coordinates and moves as the list scrolls. It starts zeroed, so
    // an index the list refuses does not yield stray values.
    static RECT item(HWND l, int index) {
        RECT r{};
        SendMessage(l, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // The entry has to be scrolled into view, or the click lands outside the client area.
    void click_item(HWND l, int index) {
        RECT r = item(l, index);
        click(l, 10, (r.top + r.bottom) / 2);
    }
    // The division drops a partly visible last row. Item 0 gives the height for all rows, and a
    // height of zero would divide by zero.
    int visible_rows(HWND l) {
        RECT c;
        GetClientRect(l, &c);
        return c.bottom / (item(l, 0).bottom - item(l, 0).top);
    }
    // `n` entries "Item 000".. in order, unsorted.
    HWND long_list(int n) {
        HWND l = list(standard);
        for (int i = 0; i < n; ++i) {
            char text[16];
            // This wsprintf takes the buffer size as its second argument, unlike the Windows
            // function of that name.
            wsprintf(text, sizeof text, "Item %03d", i);
            add(l, text);
        }
        return l;
    }
};

TEST_F(ListTest, SortedOrder) {
    struct Case {
        const char* name;
        std::vector<const char*> added;
        std::vector<std::string> expected;
    };
    // In the second case "A" came before "a" and "b" before "B", and each pair keeps that order.
    // The bracketed entries come ahead of the letters, which a comparison of plain character codes
    // would not give: "A" is 0x41, "[" is 0x5B. "[-c-]" precedes "[..]" because "-" is 0x2D and
    // "." is 0x2E.
    const std::vector<Case> cases = {
        {"die sizes: a blank sorts before the digits",
         {"12", " 8", "20", " 4", "10", " 6"},
         {" 4", " 6", " 8", "10", "12", "20"}},
        {"case does not count; equal entries keep the order they came in",
         {"b", "A", "a", "B", "[..]", "[-c-]"},
         {"[-c-]", "[..]", "A", "a", "b", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND l = list(standard | LBS_SORT);
        for (const char* text : c.added) add(l, text);
        EXPECT_EQ(entries(l), c.expected);
        DestroyWindow(l);
    }
}

TEST_F(ListTest, AddStringReturnsTheIndexAndUnsortedListsAppend) {
    HWND sorted = list(standard | LBS_SORT);
    EXPECT_EQ(SendMessage(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("m")), 0);
    EXPECT_EQ(SendMessage(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("z")), 1);
    // "a" goes in ahead of "m" and "z", so the result is the place the sorting found, not the last
    // index.
    EXPECT_EQ(SendMessage(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a")), 0);
    HWND plain = list(standard, 100, 110, 202);
    add(plain, "z");
    add(plain, "a");
    EXPECT_EQ(entries(plain), (std::vector<std::string>{"z", "a"}));
}

TEST_F(ListTest, InsertAndDeleteKeepTheOrderAndTheSelection) {
    HWND l = list(standard | LBS_SORT);
    for (const char* t : {"a.vrl", "b.vrl", "c.vrl"}) add(l, t);
    SendMessage(l, LB_SETCURSEL, 2, 0);
    // Rewriting each entry in place as the description listing does.
    for (int i = 0; i < 3; ++i) {
        char entry[82];
        ASSERT_EQ(SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry)), 5);
        EXPECT_EQ(SendMessage(l, LB_DELETESTRING, static_cast<WPARAM>(i), 0), 2) << "the count that remains";
        std::strcat(entry, " \tz first");
        // LB_INSERTSTRING puts the entry at the index given and does not sort, even in an LBS_SORT
        // list. That lets the loop rewrite entry i without disturbing the indexes still to come.
        EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry)), i);
    }
    EXPECT_EQ(entries(l), (std::vector<std::string>{"a.vrl \tz first", "b.vrl \tz first", "c.vrl \tz first"}));
    // Index -1 appends. "0 last" would sort ahead of the letters, yet it lands at 3, behind the
    // three entries.
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("0 last")), 3);
    // Four entries are present, so 9 lies past the end and nothing is inserted; the count of 4
    // after the later insertion and deletion depends on that.
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
    // An insertion before the selection moves it along with its entry.
    SendMessage(l, LB_SETCURSEL, 1, 0);
    SendMessage(l, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first"));
    EXPECT_EQ(current(l), 2);
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 2, 0), 4);
    EXPECT_EQ(current(l), LB_ERR) << "deleting the selected entry leaves none selected";
    // Four entries remain, so 3 is the last valid index. For a deletion -1 has no special meaning,
    // unlike for an insertion.
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 4, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListTest, TextMessagesAndBadIndexes) {
    HWND l = list();
    add(l, "hello");
    char buffer[16];
    // The filler shows how far the message writes: "hello" takes bytes 0 to 4, the terminator byte
    // 5, and byte 6 must still hold the filler.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(buffer[6], 'x');
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_EQ(buffer[0], 'x') << "nothing written for a bad index";
    EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 0, 0), 5);
    EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 3, 0), LB_ERR);
    RECT r;
    EXPECT_EQ(SendMessage(l, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 5, 0), LB_ERR);
}

TEST_F(ListTest, SetCurSelFindAndSelectString) {
    HWND l = list(standard | LBS_SORT);
    // Sorted, the indexes are: "[-a-]" 0, "[-c-]" 1, "[..]" 2, "[sub]" 3, "alpha" 4, "Beta" 5,
    // "bravo" 6. The numbers below rest on this order.
    for (const char* t : {"[..]", "[sub]", "[-a-]", "[-c-]", "alpha", "Beta", "bravo"}) add(l, t);
    g_notifications.clear();
    EXPECT_EQ(current(l), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 3, 0), 3);
    EXPECT_EQ(current(l), 3);
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(current(l), 3) << "a bad index changes nothing";
    // Clearing the selection gives the same result as a bad index, so only LB_GETCURSEL tells the
    // two apart.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR) << "as Windows answers for -1";
    EXPECT_EQ(current(l), LB_ERR);
    // `start` is the entry before the first one examined, so -1 searches from the top. From 6, the
    // last entry, the search goes on at 0 and reaches "Beta" at 5.
    auto find = [&](UINT message, int start, const char* prefix) {
        return static_cast<int>(
            SendMessage(l, message, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(prefix)));
    };
    EXPECT_EQ(entries(l)[5], "Beta");
    EXPECT_EQ(find(LB_FINDSTRING, -1, "b"), 5) << "case-insensitive prefix";
    EXPECT_EQ(find(LB_FINDSTRING, 5, "B"), 6) << "starts after the given index";
    EXPECT_EQ(find(LB_FINDSTRING, 6, "b"), 5) << "and wraps around";
    EXPECT_EQ(find(LB_FINDSTRING, -1, "[-"), 0);
    EXPECT_EQ(find(LB_FINDSTRING, -1, "gamma"), LB_ERR);
    EXPECT_EQ(current(l), LB_ERR) << "finding selects nothing";
    EXPECT_EQ(find(LB_SELECTSTRING, -1, "AL"), 4);
    EXPECT_EQ(current(l), 4);
    EXPECT_EQ(count(LBN_SELCHANGE), 0) << "no notification for the program's own changes";
}

// The notifications' order among the mouse's messages is a table in
// notification_sequences_test; this is where the selection ends up.
TEST_F(ListTest, MouseSelectsEntries) {
    HWND l = list();
    for (const char* t : {"one", "two", "three"}) add(l, t);
    click_item(l, 1);
    EXPECT_EQ(GetFocus(), l);
    EXPECT_EQ(current(l), 1);
    RECT r = item(l, 2);
    test_driver::double_click(l, 10, r.top + 2);
    test_driver::drain();
    EXPECT_EQ(current(l), 2);
    RECT c;
    GetClientRect(l, &c);
    // Relies on three entries leaving empty space at the bottom of the list.
    test_driver::double_click(l, 10, c.bottom - 2);  // below the last entry
    test_driver::drain();
    EXPECT_EQ(current(l), 2);
    // Dragging selects as it goes, one notification per change.
    g_notifications.clear();
    test_driver::mouse_down(l, 10, item(l, 0).top + 2);
    test_driver::mouse_move(l, 10, item(l, 1).top + 2);
    test_driver::mouse_move(l, 10, item(l, 2).top + 2);
    test_driver::mouse_up(l, 10, item(l, 2).top + 2);
    test_driver::drain();
    // Entry 2 was current before the drag, so the press on entry 0 is the first change and the
    // moves to 1 and 2 are the others. The release on entry 2 adds none.
    EXPECT_EQ(count(LBN_SELCHANGE, l), 3);
    EXPECT_EQ(current(l), 2);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ListTest, WithoutNotifyOnlyFocusIsReported) {
    // Replaces the standard style in order to leave out LBS_NOTIFY.
    HWND l = list(WS_VSCROLL | WS_BORDER);
    for (const char* t : {"one", "two"}) add(l, t);
    g_notifications.clear();
    click_item(l, 1);
    test_driver::double_click(l, 10, item(l, 0).top + 2);
    test_driver::drain();
    press(VK_DOWN);
    // The click selects entry 1, the double click entry 0 and the down arrow entry 1 again. None
    // of these changes is reported, nor is the double click.
    EXPECT_EQ(codes(l), (std::vector<WORD>{LBN_SETFOCUS}));
    EXPECT_EQ(current(l), 1);
}

TEST_F(ListTest, KeyboardSelection) {
    HWND l = list(standard | LBS_SORT);
    for (const char* t : {" 4", " 6", " 8", "10", "12", "20", "apple", "Avocado", "banana"}) add(l, t);
    SetFocus(l);
    g_notifications.clear();
    // A step with `typed` set sends that text; otherwise it presses `vk`.
    struct Step {
        int vk;
        const char* typed;
        int expected;
    };
    // A typed character looks for the next entry that starts with it, beginning after the current
    // one and wrapping. From 0, "a" finds "apple" at 6, "A" finds "Avocado" at 7, and another "a"
    // wraps back to 6. With no match, as for "z", the selection stays.
    const std::vector<Step> steps = {
        {VK_DOWN, nullptr, 0},  // nothing selected: the first arrow selects the caret entry
        {VK_DOWN, nullptr, 1}, {VK_END, nullptr, 8},   {VK_UP, nullptr, 7},     {VK_HOME, nullptr, 0},
        {VK_UP, nullptr, 0},   {0, "a", 6},            {0, "A", 7},             {0, "a", 6},
        {0, "1", 3},           {0, "1", 4},            {0, "1", 3},             {0, " ", 0},
        {0, " ", 1},           {0, "z", 1},            {VK_NEXT, nullptr, -2},  {VK_PRIOR, nullptr, -3},
    };
    int changes = 0, last = -1;
    for (const Step& s : steps) {
        if (s.typed) type(s.typed);
        else press(s.vk);
        // -2 and -3: a page down or up, a page being one entry less than
        // what the list shows.
        int page = visible_rows(l) - 1;
        // Pages are clamped to the nine entries, 0 to 8. From entry 1 with five rows showing, a
        // page is 4, so page down gives 5 and page up then gives 1.
        int expected = s.expected == -2 ? std::min(8, last + page) : s.expected == -3 ? std::max(0, last - page) : s.expected;
        SCOPED_TRACE(s.typed ? std::string("typed ") + s.typed : "key " + std::to_string(s.vk));
        EXPECT_EQ(current(l), expected);
        // `last` starts at -1, so the first arrow counts as a change; the up arrow on entry 0 and
        // the unmatched "z" do not.
        if (expected != last) ++changes;
        last = expected;
    }
    EXPECT_EQ(count(LBN_SELCHANGE, l), changes) << "one notification per change, none when nothing moved";
    // These flags make the dialog manager leave arrow keys and characters to the list instead of
    // using them for navigation.
    EXPECT_EQ(SendMessage(l, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListTest, LongListScrollsWithTheArrowsAndKeepsTheCurrentEntryVisible) {
    HWND l = long_list(200);
    int rows = visible_rows(l);
    ASSERT_GT(rows, 3);
    RECT c;
    GetClientRect(l, &c);
    // An x beyond c.right is still a client coordinate, but it falls on the scroll bar, about the
    // middle of its width.
    int bar_x = c.right + 8;  // in the scroll bar, right of the client area
    EXPECT_EQ(top(l), 0);
    click(l, bar_x, 5);  // the up arrow at the top: nothing above
    EXPECT_EQ(top(l), 0);
    click(l, bar_x, c.bottom - 5);  // the down arrow
    click(l, bar_x, c.bottom - 5);
    EXPECT_EQ(top(l), 2);
    click(l, bar_x, 5);
    EXPECT_EQ(top(l), 1);
    click(l, bar_x, c.bottom - 20);  // the track below the thumb: a page
    // A page is one entry less than the rows shown, so the former bottom entry becomes the top
    // one.
    EXPECT_EQ(top(l), 1 + rows - 1);
    EXPECT_EQ(current(l), LB_ERR) << "scrolling selects nothing";
    EXPECT_NE(GetFocus(), l);

    SetFocus(l);
    press(VK_END);
    EXPECT_EQ(current(l), 199);
    EXPECT_EQ(top(l), 200 - rows) << "the last entry at the bottom";
    press(VK_HOME);
    EXPECT_EQ(top(l), 0);
    // The caret starts on entry 0 and ends on rows + 2. To show it as the last row, the top must
    // be rows + 2 - (rows - 1) = 3; with 8 rows, entries 3 to 10 are in view.
    for (int i = 0; i < rows + 2; ++i) press(VK_DOWN);
    EXPECT_EQ(current(l), rows + 2);
    EXPECT_EQ(top(l), 3) << "the current entry stays the last visible one";
    press(VK_NEXT);
    int cur = current(l);
    EXPECT_GE(cur, top(l));
    EXPECT_LT(cur, top(l) + rows);
    SendMessage(l, LB_SETCURSEL, 150, 0);
    EXPECT_GE(150, top(l));
    EXPECT_LT(150, top(l) + rows) << "LB_SETCURSEL scrolls its entry into view";
}

TEST_F(ListTest, DraggingTheThumbScrolls) {
    HWND l = long_list(200);
    RECT c;
    GetClientRect(l, &c);
    int bar_x = c.right + 8;
    // Skips the arrow's 17 pixels and grips the thumb 8 pixels further down.
    int thumb_y = 17 + 8;  // the thumb sits under the up arrow at the start
    test_driver::mouse_down(l, bar_x, thumb_y);
    test_driver::mouse_move(l, bar_x, c.bottom);  // far down, past the end of the track
    test_driver::drain();
    // The pointer is beyond the track, so the position is held at the last one that still fills
    // the list.
    EXPECT_EQ(top(l), 200 - visible_rows(l)) << "the end of the list";
    test_driver::mouse_move(l, bar_x, (c.bottom) / 2);
    test_driver::mouse_up(l, bar_x, (c.bottom) / 2);
    test_driver::drain();
    // Halfway down should land near the middle of 200 entries. The bounds are wide because the
    // exact index depends on the track length and on rounding.
    EXPECT_GT(top(l), 40);
    EXPECT_LT(top(l), 160);
    EXPECT_EQ(GetCapture(), 0);
}

// The bar comes and goes with the entries' fitting, except that
// LBS_DISABLENOSCROLL keeps it and a list made without WS_VSCROLL never
// gets one; the client area narrows while it is there.
TEST_F(ListTest, ScrollBarShowsOnlyWhileTheEntriesDoNotFit) {
    struct Case {
        const char* name;
        DWORD style;
        bool bar_when_fitting;
        bool bar_when_overflowing;
    };
    const Case cases[] = {
        {"WS_VSCROLL", standard, false, true},
        {"WS_VSCROLL | LBS_DISABLENOSCROLL", standard | LBS_DISABLENOSCROLL, true, true},
        {"no WS_VSCROLL", LBS_NOTIFY | WS_BORDER, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND l = list(k.style);
        RECT w;
        GetWindowRect(l, &w);
        int full = (w.right - w.left) - 2;  // inside the border
        // Draining first lets the list repaint before its pixels are read. `bar` says whether a
        // bar is expected at this point.
        auto check = [&](const char* when, bool bar) {
            SCOPED_TRACE(when);
            test_driver::drain();
            RECT c;
            GetClientRect(l, &c);
            // For a list 100 wide, `full` is 98, and the bar leaves a client width of 82.
            EXPECT_EQ(c.right, bar ? full - 16 : full) << "the bar takes 17 pixels, one of them on the border";
            // The list adds and removes the style bit itself, so the bit follows the visible bar
            // and not the style the list was created with.
            EXPECT_EQ((GetWindowLong(l, GWL_STYLE) & WS_VSCROLL) != 0, bar);
            // Where the bar's track would be: its colour, or the list's white.
            COLORREF strip = test_driver::pixel(l, full - 8, c.bottom / 2);
            EXPECT_EQ(strip, bar ? GetSysColor(COLOR_SCROLLBAR) : RGB(255, 255, 255));
        };
        for (const char* t : {"one", "two", "three"}) add(l, t);
        check("three entries", k.bar_when_fitting);
        int added = 0;
        // Stops at one entry more than the rows shown. The bar takes width only, so its arrival
        // does not alter the row count the loop compares with.
        while (SendMessage(l, LB_GETCOUNT, 0, 0) <= visible_rows(l)) {
            add(l, "more");
            ++added;
        }
        check("one entry more than fits", k.bar_when_overflowing);
        // Each deletion moves the next entry down to index 3, so repeating the same index removes
        // the added ones and keeps the first three.
        for (int i = 0; i < added; ++i) SendMessage(l, LB_DELETESTRING, 3, 0);
        check("back to three", k.bar_when_fitting);
        // Fills the list past its height again, so that LB_RESETCONTENT has to remove the bar on
        // its own.
        add(l, "four");
        while (SendMessage(l, LB_GETCOUNT, 0, 0) <= visible_rows(l)) add(l, "more");
        SendMessage(l, LB_RESETCONTENT, 0, 0);
        check("emptied", k.bar_when_fitting);
        DestroyWindow(l);
    }
}

TEST_F(ListTest, ShortListDrawsADisabledScrollBarAndIgnoresIt) {
    HWND l = list(standard | LBS_DISABLENOSCROLL);
    for (const char* t : {"one", "two"}) add(l, t);
    test_driver::drain();
    RECT c;
    GetClientRect(l, &c);
    RECT w;
    GetWindowRect(l, &w);
    EXPECT_EQ((w.right - w.left) - c.right, 17 + 1) << "LBS_DISABLENOSCROLL keeps the bar's room: border and scroll bar";
    click(l, c.right + 8, c.bottom - 5);
    EXPECT_EQ(top(l), 0);
    // Grey arrows, no thumb: nothing black in the track or the arrows but
    // their frames.
    int black_arrow_pixels = 0;
    // Samples a 9 by 9 square inside the up arrow's button, clear of its frame.
    for (int y = 4; y < 13; ++y)
        for (int x = c.right + 4; x < c.right + 13; ++x)
            black_arrow_pixels += test_driver::pixel(l, x, y) == RGB(0, 0, 0);
    EXPECT_EQ(black_arrow_pixels, 0);
    EXPECT_EQ(test_driver::pixel(l, c.right + 8, c.bottom / 2), GetSysColor(COLOR_SCROLLBAR));
}

TEST_F(ListTest, TabStopsLineUpTheDescriptions) {
    HWND l = list(standard | LBS_SORT | LBS_USETABSTOPS, 260, 110);
    // Tab stops are given in dialog units, a quarter of the font's average character width each.
    WORD stop = 60;
    EXPECT_EQ(SendMessage(l, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)), TRUE);
    add(l, "dice.vrl \tFirst run");
    add(l, "a.vrl \tSecond");
    // Multiplies before dividing so as not to lose the fraction. With an average width of 6
    // pixels, 60 units are 90 pixels.
    int tab_x = 60 * LOWORD(user::base_units_of_font(font)) / 4;
    InvalidateRect(l, nullptr, TRUE);
    // Recording covers only the drain, so the journal holds the drawing calls of this one repaint.
    journal::start();
    test_driver::drain();
    journal::stop();
    std::vector<long> xs;
    for (const journal::Entry& e : journal::entries())
        if (e.name == "TextOut") xs.push_back(e.args[1]);
    // Each entry: its name at the margin, its description at the stop.
    EXPECT_EQ(xs, (std::vector<long>{2, 2 + tab_x, 2, 2 + tab_x}));

    // Count 0: every 32 units.
    SendMessage(l, LB_SETTABSTOPS, 0, 0);
    InvalidateRect(l, nullptr, TRUE);
    journal::start();
    test_driver::drain();
    journal::stop();
    // Without this the positions from the first repaint would stay in front of the new ones.
    xs.clear();
    for (const journal::Entry& e : journal::entries())
        if (e.name == "TextOut") xs.push_back(e.args[1]);
    int every = 32 * LOWORD(user::base_units_of_font(font)) / 4;
    // Holds only while both names, with their trailing blank, are narrower than 32 units; a wider
    // name would push its description to the next stop.
    EXPECT_EQ(xs, (std::vector<long>{2, 2 + every, 2, 2 + every}));
}

// Whole rows: the client area shrinks to a multiple of the item height,
// from the height the list was given, whatever font it gets afterwards.
TEST_F(ListTest, IntegralHeightCutsTheListToWholeRows) {
    // Returns the window height first and the client height second; their difference is the frame.
    auto heights = [](HWND l) {
        RECT w, c;
        GetWindowRect(l, &w);
        GetClientRect(l, &c);
        return std::pair<int, int>(w.bottom - w.top, c.bottom);
    };
    // This list keeps its raw height, which makes it the measure for the row and frame sizes used
    // below. It is empty, yet item 0 still gives a row height.
    HWND probe = list(standard | LBS_NOINTEGRALHEIGHT, 100, 110, 210);
    const int row = item(probe, 0).bottom - item(probe, 0).top;
    const int frame = heights(probe).first - heights(probe).second;
    ASSERT_GT(row, 0);
    // If the rows fitted exactly, a list that never cut its height would pass as well.
    ASSERT_NE((110 - frame) % row, 0) << "the case needs a height that is no whole number of rows";
    EXPECT_EQ(heights(probe).first, 110) << "LBS_NOINTEGRALHEIGHT keeps the height given";

    struct Case {
        const char* name;
        DWORD style;
        int cy;
        int expected;  // the window height afterwards
    };
    // The integer division drops the partial row: with a frame of 2 and rows of 13, 108 / 13 * 13
    // = 104, so the window ends up 106 high. Without a border there is no frame to add, and 110
    // becomes 104.
    const std::vector<Case> cases = {
        {"bordered list with a scroll bar", standard, 110, frame + (110 - frame) / row * row},
        {"no border", LBS_NOTIFY, 110, 110 / row * row},
        {"already whole rows", standard, frame + 3 * row, frame + 3 * row},
        {"lower than one row: left alone", standard, frame + row - 2, frame + row - 2},
    };
    // The lists are not destroyed in the loop, so each takes a new id.
    WORD id = 220;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND l = list(c.style, 100, c.cy, id++);
        EXPECT_EQ(heights(l).first, c.expected);
        // Leaves out the case lower than one row, whose client height is no multiple of the row.
        if (c.cy >= frame + row) {
            EXPECT_EQ(heights(l).second % row, 0);
        }
    }

    // The last visible row ends on the bottom border, not under it.
    HWND l = long_list(20);
    int rows = visible_rows(l);
    RECT last = item(l, rows - 1);
    RECT client;
    GetClientRect(l, &client);
    EXPECT_EQ(last.bottom, client.bottom);

    // A bigger font and back: the list fits from the height it was given,
    // not from the one already cut.
    HFONT big = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    SendMessage(l, WM_SETFONT, big, TRUE);
    EXPECT_EQ(heights(l).second % (item(l, 0).bottom - item(l, 0).top), 0);
    SendMessage(l, WM_SETFONT, font, TRUE);
    // With a frame of 2, rows of 13 and big rows of 24, the client is cut from 108 to 96. Fitting
    // the small font into 96 would give 91, whereas starting from the given height gives 104
    // again.
    EXPECT_EQ(heights(l).first, frame + (110 - frame) / row * row);
    // Deleted only after the list has its first font back, since a font in use must not be
    // deleted.
    DeleteObject(big);

    // A new height from outside is fitted again.
    SetWindowPos(l, 0, 0, 0, 100, static_cast<int16_t>(frame + 4 * row + row / 2), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(heights(l).first, frame + 4 * row);
}

TEST_F(ListTest, FocusRectangleAndDisabledLook) {
    HWND l = list();
    for (const char* t : {"one", "two"}) add(l, t);
    SendMessage(l, LB_SETCURSEL, 1, 0);
    test_driver::drain();
    RECT r = item(l, 1);
    // Sampled near the right edge, away from the short text, so the pixel shows the row's
    // background.
    EXPECT_EQ(test_driver::pixel(l, r.right - 3, r.top + 2), GetSysColor(COLOR_HIGHLIGHT));
    RECT first = item(l, 0);
    SetFocus(l);
    test_driver::drain();
    // The focus rectangle's dotted frame inverts the highlight at the caret.
    bool dotted = false;
    // A dotted line leaves gaps, so one differing pixel among the first four is enough.
    for (int x = r.left; x < r.left + 4; ++x) dotted = dotted || test_driver::pixel(l, x, r.top) != GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_TRUE(dotted);
    EXPECT_EQ(test_driver::pixel(l, first.right - 3, first.top + 2), GetSysColor(COLOR_WINDOW));
    EnableWindow(l, FALSE);
    test_driver::drain();
    EXPECT_EQ(test_driver::pixel(l, r.right - 3, r.top + 2), GetSysColor(COLOR_WINDOW)) << "no highlight";
    int grey = 0;
    // Counts over both rows, since the selected entry is drawn in grey too once its highlight is
    // gone.
    for (int y = first.top; y < r.bottom; ++y)
        for (int x = 0; x < 40; ++x) grey += test_driver::pixel(l, x, y) == GetSysColor(COLOR_GRAYTEXT);
    EXPECT_GT(grey, 10);
    // On an enabled list this would move the selection from 1 to 0.
    press(VK_UP);
    EXPECT_EQ(current(l), 1) << "no input while disabled";
}

}  // namespace
