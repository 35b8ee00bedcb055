// The dialog manager: modal loops and their owners, the focus rule of
// WM_INITDIALOG, and IsDialogMessage's keys (Tab, arrows in a group, Enter,
// Esc, mnemonics), driven from inside the modal loop as a person would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/resources.h"
#include "platform/test_driver.h"
#include "tests/support/message_log.h"
#include "tests/support/platform_fixture.h"

namespace {

// A template of eight controls is registered as a resource and opened with DialogBox over an owner
// window. Scripts queued with when_idle run inside the modal loop, where they press keys and look
// at focus, checks and messages. test_dialog_proc notes OK and Cancel in g_commands and ends the
// dialog with 7 or 0, which run returns. A script therefore has to end the dialog, or run would
// not come back. The globals outlive a test, so SetUp resets them each time.
enum { ID_NAME = 10, ID_EDIT = 11, ID_GROUP = 12, ID_RED = 13, ID_GREEN = 14, ID_BLUE = 15 };

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// The order is part of the tests: Tab and the arrows walk it, and the label must stand right
// before the edit for its mnemonic to lead there. WS_GROUP starts a group that lasts until the
// next WS_GROUP, so the radio buttons belong with the group box and OK begins a new group. Of the
// three radio buttons only Red carries WS_TABSTOP.
const resources::DialogItem k_items[] = {
    {"static", "&Name:", ID_NAME, kChild | SS_LEFT | WS_GROUP, 4, 4, 30, 8},
    {"edit", "", ID_EDIT, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 36, 4, 60, 12},
    {"button", "&Colour", ID_GROUP, kChild | BS_GROUPBOX | WS_GROUP, 4, 20, 60, 50},
    {"button", "&Red", ID_RED, kChild | BS_AUTORADIOBUTTON | WS_TABSTOP, 8, 30, 40, 10},
    {"button", "Gr&een", ID_GREEN, kChild | BS_AUTORADIOBUTTON, 8, 42, 40, 10},
    {"button", "&Blue", ID_BLUE, kChild | BS_AUTORADIOBUTTON, 8, 54, 40, 10},
    {"button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 70, 30, 40, 14},
    {"button", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 70, 50, 40, 14},
};
// The last number is the count of k_items and must change with it; the 8 after the font name is
// its size.
const resources::Dialog k_dialog = {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                     10, 10, 120, 80, "Test dialog", "MS Sans Serif", 8, nullptr, k_items, 8};
// The tests open the template as "testdb", so they also rely on a lookup that ignores case.
const resources::Entry k_entries[] = {{resources::Type::dialog, "TESTDB", &k_dialog, 1}};
resources::Registrar g_registrar(k_entries, 1);

// The OK and Cancel commands in the order they reached the dialog procedure, so a test can tell a
// command from a dialog that merely closed.
std::vector<WPARAM> g_commands;
bool g_init_focus = true;
std::function<void(HWND)> g_on_init;

// FALSE for a message hands it to the dialog manager's default handling, which the tests are
// about; only the start and the two closing commands are handled here.
BOOL test_dialog_proc(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        // Green is neither the first button of its group nor the one with WS_TABSTOP, so entering
        // the group at the checked button cannot be confused with entering at Red.
        CheckRadioButton(hdlg, ID_RED, ID_BLUE, ID_GREEN);
        if (g_on_init) g_on_init(hdlg);
        // TRUE lets the dialog manager place the focus; FALSE would tell it that the procedure has
        // done so itself.
        return g_init_focus;
    }
    if (message == WM_COMMAND) {
        // wparam is the control ID alone; the notification code travels in the high word of
        // lparam, so the comparison needs no masking.
        if (wparam == IDOK || wparam == IDCANCEL) {
            g_commands.push_back(wparam);
            // The two results differ from each other and from the -1 of a dialog that could not be
            // opened, so the return value alone tells how it ended.
            EndDialog(hdlg, static_cast<int16_t>(wparam == IDOK ? 7 : 0));
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class Dialogs : public PlatformTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the window calls below need the platform
        // running.
        PlatformTest::SetUp();
        g_commands.clear();
        g_init_focus = true;
        g_on_init = nullptr;
        WNDCLASS wc{};
        wc.lpfnWndProc = owner_proc;
        wc.hInstance = 1;
        // A system colour used as a class brush is given as its index plus one, because zero means
        // no brush.
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszClassName = "dialog_owner";
        RegisterClass(&wc);
        owner = CreateWindow("dialog_owner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, 0, 0, 1, nullptr);
        ShowWindow(owner, SW_SHOWNORMAL);
    }
    // Runs the dialog; `script` runs inside its modal loop once it waits.
    int run(std::function<void(HWND)> script) {
        // The script is queued before DialogBox, which blocks until the dialog ends.
        // GetActiveWindow is called when the script runs, not here, because the dialog does not
        // exist yet. As run waits for the end, a script may capture its caller's locals by
        // reference.
        test_driver::when_idle([script] { script(GetActiveWindow()); });
        return DialogBox(1, "testdb", owner, test_dialog_proc);
    }
    static int focus_id() { return GetDlgCtrlID(GetFocus()); }
    HWND owner = 0;
};

TEST_F(Dialogs, MissingTemplateGivesMinusOne) {
    // No script is queued, as no modal loop starts. The failure must be -1, since 0 is what a
    // cancelled dialog returns.
    EXPECT_EQ(DialogBox(1, "nosuchdb", owner, test_dialog_proc), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(Dialogs, OwnerIsDisabledWhileTheDialogRuns) {
    bool owner_enabled = true;
    int result = run([&](HWND dlg) {
        // The state is copied while the dialog is open, because the owner is enabled again by the
        // time run returns.
        owner_enabled = IsWindowEnabled(owner);
        EXPECT_EQ(GetParent(dlg), owner);
        test_driver::key(VK_RETURN);
    });
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // The owner is the single window left.
    EXPECT_EQ(test_driver::counts().windows, 1) << "the dialog and its controls are gone";
}

TEST_F(Dialogs, FocusRuleOfInitDialog) {
    int first = 0;
    run([&](HWND dlg) {
        // The label comes first in the template but has no WS_TABSTOP, so the search passes it and
        // stops at the edit.
        first = focus_id();
        test_driver::key(VK_ESCAPE);
    });
    EXPECT_EQ(first, ID_EDIT) << "TRUE puts the focus on the first WS_TABSTOP control";
    EXPECT_EQ(g_commands, std::vector<WPARAM>{IDCANCEL});
}

TEST_F(Dialogs, TabWalksTheTabStopsAndEntersTheGroupAtItsCheckedButton) {
    std::vector<int> seen;
    run([&](HWND dlg) {
        auto step = [&](uint16_t mods) {
            test_driver::key(VK_TAB, mods);
            // The key only takes effect once its messages are handled, so the focus is read after
            // draining.
            test_driver::drain();
            seen.push_back(focus_id());
        };
        // From the edit the four Tabs go to Green, OK, Cancel and round the end to the edit;
        // Shift+Tab then goes back round the start to Cancel. Red and Blue are never visited,
        // since the group counts as one stop.
        step(0);
        step(0);
        step(0);
        step(0);
        step(test_driver::MOD_SHIFT);
        test_driver::key(VK_ESCAPE);
    });
    EXPECT_EQ(seen, (std::vector<int>{ID_GREEN, IDOK, IDCANCEL, ID_EDIT, IDCANCEL}));
}

TEST_F(Dialogs, ArrowsMoveInsideTheGroupAndCheckAutoRadios) {
    // Each start value is the opposite of the one expected, so a script that did not run would
    // fail the test.
    UINT red = 0, green = 1, blue = 0;
    run([&](HWND dlg) {
        test_driver::key(VK_TAB);  // into the group, on Green
        test_driver::key(VK_DOWN);
        test_driver::drain();
        blue = IsDlgButtonChecked(dlg, ID_BLUE);
        test_driver::key(VK_DOWN);  // wraps to Red: the group ends before OK
        test_driver::drain();
        red = IsDlgButtonChecked(dlg, ID_RED);
        green = IsDlgButtonChecked(dlg, ID_GREEN);
        test_driver::key(VK_ESCAPE);
    });
    EXPECT_EQ(blue, 1u);
    EXPECT_EQ(red, 1u);
    EXPECT_EQ(green, 0u);
}

TEST_F(Dialogs, MnemonicsReachTheirControls) {
    int after_label = 0;
    UINT blue = 0;
    run([&](HWND dlg) {
        test_driver::key(VK_TAB);  // leave the edit, which wants characters
        // A static cannot take the focus itself, so its mnemonic passes on to the edit. The Tab
        // before it is what makes the move visible, as the edit has the focus from the start.
        test_driver::key('N', test_driver::MOD_ALT);
        test_driver::drain();
        after_label = focus_id();
        // The focus is on the edit again, but with Alt held the letter is a mnemonic and not text
        // for it.
        test_driver::key('B', test_driver::MOD_ALT);
        test_driver::drain();
        blue = IsDlgButtonChecked(dlg, ID_BLUE);
        test_driver::key(VK_ESCAPE);
    });
    EXPECT_EQ(after_label, ID_EDIT) << "a label hands the focus to the control after it";
    EXPECT_EQ(blue, 1u);
}

// Alt with a key that types a letter of another alphabet: the key's Latin
// letter is the mnemonic, whether the code page has the letter typed
// (thorn, on an Icelandic keyboard) or not (Cyrillic).
TEST_F(Dialogs, MnemonicsFallBackToTheKeysLatinLetter) {
    UINT blue = 0;
    int after_label = 0;
    run([&](HWND dlg) {
        test_driver::key(VK_TAB);
        // The last argument is the text the key types; the key itself is still N, and that is what
        // has to find the label.
        test_driver::key('N', test_driver::MOD_ALT, "\xC3\xBE");
        test_driver::drain();
        after_label = focus_id();
        test_driver::key('B', test_driver::MOD_ALT, "\xD0\xB8");
        test_driver::drain();
        blue = IsDlgButtonChecked(dlg, ID_BLUE);
        test_driver::key(VK_ESCAPE);
    });
    EXPECT_EQ(after_label, ID_EDIT);
    EXPECT_EQ(blue, 1u);
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonOnlyWhileItIsEnabled) {
    int beeps = 0;
    run([&](HWND dlg) {
        // With OK disabled Enter must not fall through to another button: it beeps, sends no
        // command and leaves the dialog open. Enabling the button lets the second Enter end it.
        EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
        test_driver::key(VK_RETURN);
        test_driver::drain();
        beeps = test_driver::beep_count();
        EXPECT_TRUE(g_commands.empty());
        EnableWindow(GetDlgItem(dlg, IDOK), TRUE);
        test_driver::key(VK_RETURN);
    });
    EXPECT_EQ(g_commands, std::vector<WPARAM>{IDOK});
    EXPECT_EQ(beeps, 1);
}

TEST_F(Dialogs, CloseBoxIsTheCancelCommand) {
    int result = run([&](HWND dlg) { test_driver::close_box(dlg); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_commands, std::vector<WPARAM>{IDCANCEL});
}

TEST_F(Dialogs, NestedModalLoops) {
    // -2 is neither a result of the dialog procedure nor the -1 of a failed DialogBox.
    int inner = -2;
    int outer = run([&](HWND dlg) {
        // The Enter is queued before the inner DialogBox blocks, and is pressed once the inner
        // loop is idle. It ends the inner dialog with 7, after which the outer script goes on and
        // Escape ends the outer one with 0.
        test_driver::when_idle([] { test_driver::key(VK_RETURN); });
        inner = DialogBox(1, "testdb", dlg, test_dialog_proc);
        EXPECT_TRUE(IsWindowEnabled(dlg)) << "the inner dialog gives its owner back";
        test_driver::key(VK_ESCAPE);
    });
    EXPECT_EQ(inner, 7);
    EXPECT_EQ(outer, 0);
}

// The messages the dialog manager's keys send, in order, to the dialog and
// its controls: the focus leaving one control for the next, the default
// push button's style following the focus, and the commands.
TEST_F(Dialogs, KeysSendTheirMessagesInOrder) {
    using namespace message_log;
    // expected is a function because its rows hold window handles, which exist only once the
    // dialog is open.
    struct Case {
        const char* what;
        int vk;
        uint16_t mods;
        std::function<std::vector<At>(HWND)> expected;
    };
    auto item = [](HWND dlg, int id) { return GetDlgItem(dlg, id); };
    auto command = [&](HWND dlg, int id, WORD code) {
        // lparam packs the control's handle in its low word and the notification code in its high
        // word.
        return At{dlg, {WM_COMMAND, sent | wparam | lparam, static_cast<WPARAM>(id), MAKELONG(item(dlg, id), code)}};
    };
    auto focus_moves = [&](HWND dlg, int from, int to) {
        // The loser is told before the winner, and each message names the other window in wparam.
        return std::vector<At>{{item(dlg, from), {WM_KILLFOCUS, sent | wparam, item(dlg, to)}},
                               {item(dlg, to), {WM_SETFOCUS, sent | wparam, item(dlg, from)}}};
    };
    auto style = [&](HWND dlg, int id, WORD kind) {
        return At{item(dlg, id), {BM_SETSTYLE, sent | wparam, kind}};
    };
    // An auto radio button checks itself and clears the rest of its group
    // before it tells the dialog, which may read the checks when it hears.
    auto checked = [&](HWND dlg, int id) {
        std::vector<At> rows;
        // For Blue this gives Red off, Green off, Blue on, then the click: four rows, with the
        // dialog told last.
        for (int other : {ID_RED, ID_GREEN, ID_BLUE})
            if (other != id) rows.push_back({item(dlg, other), {BM_SETCHECK, sent | wparam, FALSE}});
        rows.push_back({item(dlg, id), {BM_SETCHECK, sent | wparam, TRUE}});
        rows.push_back(command(dlg, id, BN_CLICKED));
        return rows;
    };
    // The steps run one after the other, each from where the last left off:
    // the focus starts on the edit.
    const std::vector<Case> cases = {
        {"Tab from the edit into the group, on its checked button", VK_TAB, 0,
         [&](HWND dlg) {
             // focus_moves does not fit here: the edit reports EN_KILLFOCUS to the dialog between
             // losing the focus and Green receiving it.
             return std::vector<At>{{item(dlg, ID_EDIT), {WM_KILLFOCUS, sent | wparam, item(dlg, ID_GREEN)}},
                                    command(dlg, ID_EDIT, EN_KILLFOCUS),
                                    {item(dlg, ID_GREEN), {WM_SETFOCUS, sent | wparam, item(dlg, ID_EDIT)}}};
         }},
        {"Down to the next radio button, which checks itself", VK_DOWN, 0,
         [&](HWND dlg) { return focus_moves(dlg, ID_GREEN, ID_BLUE) + checked(dlg, ID_BLUE); }},
        {"Tab onto the default button: no style changes", VK_TAB, 0,
         [&](HWND dlg) { return focus_moves(dlg, ID_BLUE, IDOK); }},
        {"Tab onto Cancel, which becomes the default while it has the focus", VK_TAB, 0,
         [&](HWND dlg) {
             // The default style moves only after the focus has moved, and the old default gives
             // it up before Cancel takes it.
             return focus_moves(dlg, IDOK, IDCANCEL) +
                    std::vector<At>{style(dlg, IDOK, BS_PUSHBUTTON), style(dlg, IDCANCEL, BS_DEFPUSHBUTTON)};
         }},
        {"Shift+Tab back to OK gives the default back", VK_TAB, test_driver::MOD_SHIFT,
         [&](HWND dlg) {
             // OK is again restyled first, although this time it is the one that gains the
             // default.
             return focus_moves(dlg, IDCANCEL, IDOK) +
                    std::vector<At>{style(dlg, IDOK, BS_DEFPUSHBUTTON), style(dlg, IDCANCEL, BS_PUSHBUTTON)};
         }},
        {"Alt+R: the mnemonic's radio button takes the focus and is clicked", 'R', test_driver::MOD_ALT,
         [&](HWND dlg) { return focus_moves(dlg, IDOK, ID_RED) + checked(dlg, ID_RED); }},
    };
    std::vector<HWND> windows{owner};
    // Filled inside the dialog, where GetDlgItem can still find the controls, but compared after
    // run, because the messages of the closing dialog come after the script has returned.
    std::vector<At> entered;
    run([&](HWND dlg) {
        // BM_SETCHECK is the buttons' DM_SETDEFID.
        watch({WM_SETFOCUS, WM_KILLFOCUS, BM_SETSTYLE, DM_SETDEFID, WM_COMMAND});
        record(owner, "owner");
        record(dlg, "dialog");
        windows.push_back(dlg);
        const std::pair<int, const char*> names[] = {{ID_EDIT, "edit"},   {ID_RED, "Red"},  {ID_GREEN, "Green"},
                                                     {ID_BLUE, "Blue"},   {IDOK, "OK"},     {IDCANCEL, "Cancel"}};
        for (const auto& [id, name] : names) {
            record(item(dlg, id), name);
            windows.push_back(item(dlg, id));
        }
        for (const Case& c : cases) {
            // Drops what came before, for the first case the messages of the dialog's own start,
            // so the rows of each key stand alone.
            clear();
            test_driver::key(c.vk, c.mods);
            test_driver::drain();
            EXPECT_TRUE(matches(windows, c.expected(dlg))) << c.what;
        }
        // The program moves the default itself while the focus is on no
        // push button: the styles follow at once.
        clear();
        // SendMessage returns when the message has been handled, so nothing needs draining. The
        // focus is on Red here, left there by Alt+R.
        SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
        EXPECT_TRUE(matches(windows, {{dlg, {DM_SETDEFID, sent | wparam, IDCANCEL}},
                                      style(dlg, IDOK, BS_PUSHBUTTON), style(dlg, IDCANCEL, BS_DEFPUSHBUTTON)}))
            << "DM_SETDEFID";
        // Without this Enter would press Cancel, and the rows below expect the command of OK. The
        // log is cleared after it, so these messages do not count.
        SendMessage(dlg, DM_SETDEFID, IDOK, 0);
        // Enter: the default button's command, and the focus goes back to
        // the owner as the dialog ends.
        entered = {command(dlg, IDOK, BN_CLICKED), {item(dlg, ID_RED), {WM_KILLFOCUS, sent}},
                   {owner, {WM_SETFOCUS, sent}}};
        clear();
        test_driver::key(VK_RETURN);
    });
    EXPECT_TRUE(matches(windows, entered)) << "Enter";
    EXPECT_EQ(g_commands, std::vector<WPARAM>{IDOK});
}

TEST_F(Dialogs, ItemHelpersReadNumbers) {
    struct Case {
        const char* text;
        BOOL is_signed;
        // Results are 16 bits wide, so -5 reads as 0xFFFB. For the same reason 40000 is too large
        // when signed, where 32767 is the limit, but fits when unsigned; 99999999 fits neither
        // way. A failure gives 0, which only the translated flag tells from a real zero.
        UINT value;
        BOOL translated;
    };
    const Case cases[] = {
        {"100", FALSE, 100, TRUE},  {" 42 ", TRUE, 42, TRUE},  {"-5", TRUE, 0xFFFB, TRUE},
        {"-5", FALSE, 0, FALSE},    {"abc", TRUE, 0, FALSE},    {"", TRUE, 0, FALSE},
        {"12a", TRUE, 0, FALSE},    {"40000", TRUE, 0, FALSE},  {"40000", FALSE, 40000, TRUE},
        {"99999999", FALSE, 0, FALSE},
    };
    run([&](HWND dlg) {
        for (const Case& c : cases) {
            SetDlgItemText(dlg, ID_EDIT, c.text);
            // 2 is neither TRUE nor FALSE, so a call that left the flag unwritten would be
            // noticed.
            BOOL translated = 2;
            EXPECT_EQ(GetDlgItemInt(dlg, ID_EDIT, &translated, c.is_signed), c.value) << c.text;
            EXPECT_EQ(translated, c.translated) << c.text;
        }
        SetDlgItemInt(dlg, ID_EDIT, static_cast<UINT>(-7), TRUE);
        char text[16];
        GetDlgItemText(dlg, ID_EDIT, text, sizeof text);
        EXPECT_STREQ(text, "-7");
        test_driver::key(VK_ESCAPE);
    });
}

}  // namespace
