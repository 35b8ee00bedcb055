// PrintDlg end to end on the headless screen: the Print dialog answered
// from inside its own modal loop with the keys and clicks a person would
// give, Print Setup on its own and from the Setup button, the DEVMODE and
// DEVNAMES blocks that come back, and the printer DC it returns.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg_ids.h"
#include "platform/kernel/global_memory.h"
#include "platform/test_driver.h"
#include "tests/support/printing_fixture.h"

namespace {

// The flags and page limits that the print service passes.
constexpr DWORD service_flags =
    PD_PAGENUMS | PD_NOSELECTION | PD_RETURNDC | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;

// The value-initialised structure leaves hwndOwner, hDevMode, hDevNames and hDC at zero, so each
// test starts without an owner or blocks and can compare the handles with 0 afterwards. The
// opening range 1 to 4 equals the limits 1 to 4. Tests that need other behaviour clear bits in
// Flags on their own copy.
PRINTDLG service_request() {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = service_flags;
    pd.nFromPage = 1;
    pd.nToPage = 4;
    pd.nMinPage = 1;
    pd.nMaxPage = 4;
    return pd;
}

// The zeroed buffer makes the result an empty string when no text is written. Text longer than 127
// characters is cut, which the short labels compared here do not reach.
std::string item_text(HWND dialog, int16_t id) {
    char buffer[128] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// Runs each step when the dialog next waits for input, so that the input
// one step gives has been taken before the next step looks or acts.
void in_turn(std::vector<std::function<void()>> steps, size_t first = 0) {
    // The call scheduled after the last step ends here. With three steps, the calls get first = 0,
    // 1, 2 and then 3, and the last one does nothing, even if the dialog is gone by then.
    if (first >= steps.size()) return;
    // The first step runs at once, inside the caller's own idle callback, and the later ones each
    // wait for another idle moment. The vector is captured by value because the caller's list no
    // longer exists when the callback runs. For the same reason steps copy window handles that
    // were parameters of the enclosing lambda, while results may be captured by reference, since
    // the test body is still waiting in PrintDlg.
    steps[first]();
    test_driver::when_idle([steps, first] { in_turn(steps, first + 1); });
}

// Types `text` over the whole contents of an edit, as a person does after
// selecting it.
void retype(HWND dialog, int16_t id, const char* text) {
    HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    // This is the 16-bit form of EM_SETSEL, with the range packed in lParam: start 0 in the low
    // word and end -1 in the high word, which selects the whole text. What is typed next replaces
    // it.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
    // Typing an empty string would send no key and leave the old contents in place, so an empty
    // `text` is entered by deleting the selection instead.
    if (*text) test_driver::type(text);
    else test_driver::key(VK_DELETE);
}

// Clicks the item of a list box that shows `text`.
// Opens the drop-down list by its button and clicks the item, as a person would.
void click_list_item(HWND dialog, int16_t id, const char* text) {
    // The ASSERT lines in this helper return from the helper and not from the test that called it.
    // After such a failure the remaining steps still run, so later expectations may fail as a
    // consequence of the first one.
    HWND box = GetDlgItem(dialog, id);
    // A start index of -1 searches from the top of the list. CB_FINDSTRING matches a prefix
    // without regard to case, so `text` must be long enough to pick out one item. No match gives
    // CB_ERR, which is negative and caught by the next line.
    LRESULT index = SendMessage(box, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(index, 0) << text;
    RECT face{};
    GetClientRect(box, &face);
    // Four pixels in from the right edge lies on the drop-down button, and half the height is its
    // middle. The click has to be handled before the list window can be found on the screen, which
    // is why the queue is drained straight after it.
    test_driver::click(box, face.right - 4, face.bottom / 2);
    test_driver::drain();
    RECT drop{};
    SendMessage(box, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    // The dropped list is a window of its own, so it is looked up by a point two pixels inside its
    // top left corner. The rectangle is used as screen coordinates here, as WindowFromPoint
    // expects.
    HWND list = WindowFromPoint(POINT{static_cast<int16_t>(drop.left + 2), static_cast<int16_t>(drop.top + 2)});
    ASSERT_NE(list, 0);
    RECT item{};
    // The item rectangle is in the list's client coordinates, so its centre can go to the click on
    // `list` unchanged. The item has to be in the visible part of the list, because nothing here
    // scrolls to it.
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    test_driver::click(list, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
}

// An owned copy of what a DEVNAMES block says. The strings do not point into the block, so they
// stay valid after it is unlocked or freed.
struct DevNames {
    std::string driver, device, port;
    UINT is_default = 0;
};

// The three names are zero-terminated strings in the same block as the header, each found by its
// offset from the start of the block. They are copied before the unlock, since the pointer may not
// be used after it. A handle that cannot be locked gives empty names and is_default 0, which the
// comparisons of device names then report.
DevNames read_devnames(HGLOBAL block) {
    DevNames out;
    auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes) return out;
    DEVNAMES header;
    std::memcpy(&header, bytes, sizeof header);
    out.driver = bytes + header.wDriverOffset;
    out.device = bytes + header.wDeviceOffset;
    out.port = bytes + header.wOutputOffset;
    out.is_default = header.wDefault;
    GlobalUnlock(block);
    return out;
}

// Copies the public part of the block and leaves out any driver bytes behind it. The block must
// hold at least sizeof(DEVMODE) bytes. When it cannot be locked the result is all zeros, which is
// neither DMORIENT_PORTRAIT nor DMORIENT_LANDSCAPE, so an orientation check fails rather than
// passing by chance.
DEVMODE read_devmode(HGLOBAL block) {
    DEVMODE dm{};
    if (auto* bytes = GlobalLock(block)) {
        std::memcpy(&dm, bytes, sizeof dm);
        GlobalUnlock(block);
    }
    return dm;
}

// Adds to the printing fixture a way to answer a modal dialog from the same thread that opens it,
// and the clean-up of the three handles that the caller owns after PrintDlg succeeds.
class PrintDialog : public PrintingTest {
protected:
    // Runs PrintDlg; `drive` gets the dialog once it waits for input.
    BOOL run(PRINTDLG& pd, std::function<void(HWND)> drive) {
        // The callback has to be registered first, because PrintDlg does not return until its
        // dialog has ended. `drive` must therefore lead to input that closes the dialog, directly
        // or through later idle steps, or the test would wait in the modal loop. The dialog is
        // taken to be the active window at the first idle moment.
        test_driver::when_idle([drive] { drive(test_driver::active_window()); });
        return PrintDlg(&pd);
    }
    // Gives back what PrintDlg handed out.
    static void release(PRINTDLG& pd) {
        // Zeroing the handles afterwards lets the same PRINTDLG be released again or filled anew
        // without freeing anything twice. A test that has already deleted the DC sets hDC to 0
        // before it calls this.
        if (pd.hDC) DeleteDC(pd.hDC);
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        pd.hDC = pd.hDevMode = pd.hDevNames = 0;
    }
};

TEST_F(PrintDialog, EnterAcceptsTheDefaultPrinterAndThePageRange) {
    printers::install_test_printer({});
    PRINTDLG pd = service_request();
    // The counts are taken before the call and compared as differences, so blocks and DCs that
    // exist already do not matter. Success adds two blocks, the DEVMODE and the DEVNAMES, and one
    // DC.
    int blocks = global_memory::count(), dcs = test_driver::counts().dcs;
    std::string caption, printer;
    // Each flag starts at the opposite of the value expected later, so the test fails if the
    // callback does not run.
    bool pages_checked = false, selection_enabled = true, to_file_visible = true;
    BOOL ok = run(pd, [&](HWND dialog) {
        // The controls are read while the dialog is up and kept in locals, because the windows are
        // gone once Enter has ended it and PrintDlg has returned.
        caption = [&] {
            char buffer[64] = {};
            GetWindowText(dialog, buffer, sizeof buffer);
            return std::string(buffer);
        }();
        printer = item_text(dialog, ID_PRINT_PRINTER);
        pages_checked = IsDlgButtonChecked(dialog, ID_PRINT_PAGES) != 0;
        selection_enabled = IsWindowEnabled(GetDlgItem(dialog, ID_PRINT_SELECTION));
        to_file_visible = IsWindowVisible(GetDlgItem(dialog, ID_PRINT_TO_FILE));
        test_driver::key(VK_RETURN);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(caption, "Print");
    EXPECT_EQ(printer, "Printer: Test Printer on TEST:");
    EXPECT_TRUE(pages_checked) << "PD_PAGENUMS selects Pages";
    EXPECT_FALSE(selection_enabled) << "PD_NOSELECTION";
    EXPECT_FALSE(to_file_visible) << "PD_HIDEPRINTTOFILE";

    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    EXPECT_EQ(pd.nFromPage, 1);
    EXPECT_EQ(pd.nToPage, 4);
    ASSERT_NE(pd.hDevMode, 0);
    EXPECT_EQ(GlobalSize(pd.hDevMode), sizeof(DEVMODE)) << "the test driver keeps no bytes of its own";
    DEVMODE dm = read_devmode(pd.hDevMode);
    EXPECT_STREQ(dm.dmDeviceName, "Test Printer");
    EXPECT_EQ(dm.dmSize, sizeof(DEVMODE));
    EXPECT_TRUE(dm.dmFields & DM_ORIENTATION);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    DevNames names = read_devnames(pd.hDevNames);
    EXPECT_EQ(names.driver, "TESTPRN");
    EXPECT_EQ(names.device, "Test Printer");
    EXPECT_EQ(names.port, "TEST:");
    EXPECT_EQ(names.is_default, DN_DEFAULTPRN);
    ASSERT_NE(pd.hDC, 0);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 2400) << "a DC of the test printer";
    EXPECT_EQ(global_memory::count(), blocks + 2);
    EXPECT_EQ(test_driver::counts().dcs, dcs + 1);
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    release(pd);
    EXPECT_EQ(global_memory::count(), blocks);
    EXPECT_EQ(test_driver::counts().dcs, dcs) << "DeleteDC frees the printer DC";
}

TEST_F(PrintDialog, TypedPagesAndCopiesComeBack) {
    printers::install_test_printer({});
    PRINTDLG pd = service_request();
    pd.Flags &= ~PD_PAGENUMS;  // opens on All; typing a page chooses Pages
    BOOL ok = run(pd, [](HWND dialog) {
        EXPECT_TRUE(IsDlgButtonChecked(dialog, ID_PRINT_ALL));
        // Each edit gets its own turn so that the dialog has handled one field before the focus
        // moves to the next. The check of the Pages button waits for the last turn, as it depends
        // on the typing having been processed.
        in_turn({[=] { retype(dialog, ID_PRINT_FROM, "2"); }, [=] { retype(dialog, ID_PRINT_TO, "3"); },
                 [=] { retype(dialog, ID_PRINT_COPIES, "3"); },
                 [=] {
                     EXPECT_TRUE(IsDlgButtonChecked(dialog, ID_PRINT_PAGES));
                     test_driver::key(VK_RETURN);
                 }});
    });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 3);
    // With PD_USEDEVMODECOPIES the typed 3 travels in dmCopies and nCopies comes back as 1, so a
    // caller that multiplies the two still prints three copies. The second half of the test clears
    // the flag and finds its 2 in nCopies instead.
    EXPECT_EQ(read_devmode(pd.hDevMode).dmCopies, 3) << "PD_USEDEVMODECOPIES: the DEVMODE carries the copies";
    EXPECT_EQ(pd.nCopies, 1);
    release(pd);

    // A fresh request is needed here, as the first call has written its results into pd. This one
    // opens on Pages because PD_PAGENUMS is set, so Alt+A has to move the choice to All and the
    // flag has to be gone on return.
    pd = service_request();
    pd.Flags &= ~(PD_USEDEVMODECOPIES | PD_RETURNDC);
    ok = run(pd, [](HWND dialog) {
        in_turn({[=] { test_driver::key('A', test_driver::MOD_ALT); }, [=] { retype(dialog, ID_PRINT_COPIES, "2"); },
                 [] { test_driver::key(VK_RETURN); }});
    });
    ASSERT_TRUE(ok);
    EXPECT_FALSE(pd.Flags & (PD_PAGENUMS | PD_SELECTION)) << "All pages";
    EXPECT_EQ(pd.nCopies, 2);
    EXPECT_EQ(pd.hDC, 0) << "no DC unless asked for";
    release(pd);
}

// One pair of page entries that the limits 1 to 4 do not admit. In "5" to "5" both ends are too
// high and From is refused, so it is checked first. In "3" to "2" each number is within the limits
// but the range runs backwards, and the fault is laid on To.
struct RangeCase {
    const char* from;
    const char* to;
    int16_t refused;  // the edit that gets the focus back
};

TEST_F(PrintDialog, PagesOutsideTheLimitsBeepAndTheDialogStays) {
    const RangeCase cases[] = {
        {"0", "2", ID_PRINT_FROM}, {"5", "5", ID_PRINT_FROM}, {"", "2", ID_PRINT_FROM},
        {"x", "2", ID_PRINT_FROM}, {"1", "9", ID_PRINT_TO},   {"3", "2", ID_PRINT_TO},
        {"2", "", ID_PRINT_TO},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string("from '") + c.from + "' to '" + c.to + "'");
        PRINTDLG pd = service_request();
        int beeps = test_driver::beep_count();
        bool stayed = false;
        HWND focus = 0, refused = 0;
        BOOL ok = run(pd, [&](HWND dialog) {
            in_turn({[&, dialog] { retype(dialog, ID_PRINT_FROM, c.from); },
                     [&, dialog] { retype(dialog, ID_PRINT_TO, c.to); }, [] { test_driver::key(VK_RETURN); },
                     [&, dialog] {
                         // Enter was given one turn earlier, so by now the dialog has either
                         // closed or refused. What it did is recorded before Escape, which ends
                         // the dialog and lets PrintDlg return FALSE with no DC and no DEVMODE.
                         stayed = IsWindow(dialog) && test_driver::active_window() == dialog;
                         focus = GetFocus();
                         refused = GetDlgItem(dialog, c.refused);
                         test_driver::key(VK_ESCAPE);
                     }});
        });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(stayed);
        // Exactly one beep is allowed for the whole run: the refusal gives it, while the typing,
        // including the "x", and the closing Escape must add none.
        EXPECT_EQ(test_driver::beep_count(), beeps + 1);
        EXPECT_EQ(focus, refused);
        EXPECT_EQ(pd.hDC, 0);
        EXPECT_EQ(pd.hDevMode, 0);
    }
}

TEST_F(PrintDialog, CancelReturnsFalseAndChangesNothing) {
    PRINTDLG pd = service_request();
    int blocks = global_memory::count();
    BOOL ok = run(pd, [](HWND dialog) { test_driver::click_center(GetDlgItem(dialog, IDCANCEL)); });
    EXPECT_FALSE(ok);
    // PrintDlg returns FALSE for a cancelled dialog as well as for a failure, and the extended
    // error is what tells them apart: 0 means that the user cancelled.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDevMode, 0);
    EXPECT_EQ(pd.hDevNames, 0);
    EXPECT_EQ(pd.hDC, 0);
    EXPECT_EQ(pd.Flags, service_flags);
    EXPECT_EQ(global_memory::count(), blocks);
}

// Without the test printer the default is "PDF file"; Setup turns it to
// landscape, the Print dialog goes on, and the DC and DEVMODE say so.
TEST_F(PrintDialog, SetupChangesTheOrientationOfTheJob) {
    PRINTDLG pd = service_request();
    std::string setup_caption, default_line;
    BOOL ok = run(pd, [&](HWND print) {
        EXPECT_EQ(item_text(print, ID_PRINT_PRINTER), "Printer: PDF file on FILE:");
        test_driver::click_center(GetDlgItem(print, ID_PRINT_SETUP));
        // The click on Setup opens a second modal loop, so the next idle moment comes with Setup
        // as the active window. The callback nested inside it runs when Setup has closed and the
        // Print dialog waits again. `print` is copied at each level because it is a parameter of
        // the outer lambda.
        test_driver::when_idle([&, print] {
            HWND setup = test_driver::active_window();
            char buffer[64] = {};
            GetWindowText(setup, buffer, sizeof buffer);
            setup_caption = buffer;
            default_line = item_text(setup, ID_SETUP_DEFAULT_NAME);
            EXPECT_TRUE(IsDlgButtonChecked(setup, ID_SETUP_PORTRAIT));
            test_driver::key('L', test_driver::MOD_ALT);
            test_driver::key(VK_RETURN);
            test_driver::when_idle([print] {
                EXPECT_EQ(test_driver::active_window(), print) << "back in the Print dialog";
                // The focus is back on Setup..., where Enter would press it again.
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), ID_PRINT_SETUP);
                test_driver::click_center(GetDlgItem(print, IDOK));
            });
        });
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(setup_caption, "Print Setup");
    EXPECT_EQ(default_line, "(currently PDF file on FILE:)");
    DEVMODE dm = read_devmode(pd.hDevMode);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmDriverExtra, 4u);
    // This printer's driver keeps 4 bytes of its own behind the public structure, so the block is
    // sizeof(DEVMODE) + 4 bytes long, in agreement with dmDriverExtra.
    EXPECT_EQ(GlobalSize(pd.hDevMode), sizeof(DEVMODE) + 4);
    // The width of 3300 exceeds the height of 2550, which shows that the DC was created with the
    // landscape settings from Setup and not with the printer's defaults.
    EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 3300);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), 2550);
    release(pd);
}

TEST_F(PrintDialog, CancelInSetupKeepsThePrintersSettings) {
    PRINTDLG pd = service_request();
    BOOL ok = run(pd, [](HWND print) {
        test_driver::click_center(GetDlgItem(print, ID_PRINT_SETUP));
        test_driver::when_idle([print] {
            // Landscape is chosen first so that Escape has a change to discard. The job is then
            // accepted with OK in the Print dialog, and its DEVMODE must still say portrait.
            test_driver::key('L', test_driver::MOD_ALT);
            test_driver::key(VK_ESCAPE);
            test_driver::when_idle([print] { test_driver::click_center(GetDlgItem(print, IDOK)); });
        });
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(read_devmode(pd.hDevMode).dmOrientation, DMORIENT_PORTRAIT);
    release(pd);
}

TEST_F(PrintDialog, PrintSetupAloneChoosesASpecificPrinterAndPaper) {
    printers::install_test_printer({});
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_PRINTSETUP;
    bool default_checked = false, specific_after_click = false;
    BOOL ok = run(pd, [&](HWND setup) {
        default_checked = IsDlgButtonChecked(setup, ID_SETUP_DEFAULT) != 0;
        // Picking a printer from the list is expected to check Specific Printer by itself, so the
        // next turn looks at the button without having clicked it. The paper is chosen after the
        // printer, from the list as it stands for that printer.
        in_turn({[=] { click_list_item(setup, ID_SETUP_PRINTERS, "PDF file on FILE:"); },
                 [&, setup] { specific_after_click = IsDlgButtonChecked(setup, ID_SETUP_SPECIFIC) != 0; },
                 [=] { click_list_item(setup, ID_SETUP_PAPER, "A4"); },
                 [=] { test_driver::click_center(GetDlgItem(setup, IDOK)); }});
    });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(default_checked) << "the test printer is the default";
    EXPECT_TRUE(specific_after_click);
    DevNames names = read_devnames(pd.hDevNames);
    EXPECT_EQ(names.device, "PDF file");
    EXPECT_EQ(names.is_default, 0u);
    DEVMODE dm = read_devmode(pd.hDevMode);
    EXPECT_STREQ(dm.dmDeviceName, "PDF file");
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(pd.hDC, 0);
    EXPECT_EQ(pd.Flags, static_cast<DWORD>(PD_PRINTSETUP)) << "a setup call leaves the flags alone";

    // The blocks go back in: the next dialog starts on that printer.
    ok = run(pd, [](HWND setup) {
        EXPECT_TRUE(IsDlgButtonChecked(setup, ID_SETUP_SPECIFIC));
        EXPECT_EQ(SendDlgItemMessage(setup, ID_SETUP_PAPER, CB_GETCURSEL, 0, 0), 1) << "A4";
        test_driver::key(VK_RETURN);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(read_devnames(pd.hDevNames).device, "PDF file");
    release(pd);
}

// Default Printer and Specific Printer are one group, however the user
// moves between them: exactly one is checked after every step, and the
// printer handed back is the one the checked button names.
TEST_F(PrintDialog, DefaultAndSpecificPrinterAreOneGroup) {
    printers::install_test_printer({});
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        bool specific;  // checked afterwards (the other one not)
    };
    // Builds an action that ignores the window it is given and sends one key. The inner lambda
    // copies vk and mods, since it outlives this call.
    auto key = [](WORD vk, int mods = 0) { return [=](HWND) { test_driver::key(vk, mods); }; };
    // The order matters, because the steps share one dialog and build on each other. The arrow up
    // needs the focus that the arrow down left on Specific. The PDF file picked in the second step
    // must still be the specific printer at the end, though Default is chosen several times in
    // between.
    const Step steps[] = {
        {"Alt+P", key('P', test_driver::MOD_ALT), true},
        {"PDF file from the list", [](HWND setup) { click_list_item(setup, ID_SETUP_PRINTERS, "PDF file on FILE:"); },
         true},
        {"Alt+D", key('D', test_driver::MOD_ALT), false},
        {"the arrow down from Default", [](HWND setup) {
             SetFocus(GetDlgItem(setup, ID_SETUP_DEFAULT));
             test_driver::key(VK_DOWN);
         },
         true},
        {"the arrow up from Specific", key(VK_UP), false},
        {"a click on Specific", [](HWND setup) { test_driver::click_center(GetDlgItem(setup, ID_SETUP_SPECIFIC)); },
         true},
        {"a click on Default", [](HWND setup) { test_driver::click_center(GetDlgItem(setup, ID_SETUP_DEFAULT)); },
         false},
    };
    // The steps end on Default. The first pass accepts that and expects the test printer, and the
    // second adds Alt+P before Enter and expects the PDF file, which shows that the list kept its
    // choice while Default was checked.
    for (bool end_on_default : {true, false}) {
        SCOPED_TRACE(end_on_default ? "OK on Default" : "OK on Specific");
        PRINTDLG pd{};
        pd.lStructSize = sizeof pd;
        pd.Flags = PD_PRINTSETUP;
        std::vector<std::string> seen;
        BOOL ok = run(pd, [&](HWND setup) {
            std::vector<std::function<void()>> turns;
            auto look = [&seen, setup](const char* what, bool specific) {
                bool d = IsDlgButtonChecked(setup, ID_SETUP_DEFAULT) != 0;
                bool s = IsDlgButtonChecked(setup, ID_SETUP_SPECIFIC) != 0;
                // d == s catches both buttons checked as well as neither, and s != specific
                // catches the wrong one checked. Mismatches are collected as text and reported
                // after the dialog has closed, so one run shows every step that went wrong.
                if (d == s || s != specific)
                    seen.push_back(std::string("after ") + what + ": default " + (d ? "checked" : "clear") +
                                   ", specific " + (s ? "checked" : "clear"));
            };
            for (const Step& step : steps) {
                // Acting and looking are separate turns, because an input is processed only after
                // the turn that gave it. `look` and the step's values are copied into the
                // closures, as `look` is a local of a lambda that returns before they run.
                turns.push_back([setup, act = step.act] { act(setup); });
                turns.push_back([look, what = step.what, specific = step.specific] { look(what, specific); });
            }
            if (!end_on_default) turns.push_back([] { test_driver::key('P', test_driver::MOD_ALT); });
            turns.push_back([] { test_driver::key(VK_RETURN); });
            in_turn(turns);
        });
        ASSERT_TRUE(ok);
        for (const std::string& s : seen) ADD_FAILURE() << s;
        DevNames names = read_devnames(pd.hDevNames);
        if (end_on_default) {
            EXPECT_EQ(names.device, "Test Printer");
            EXPECT_EQ(names.is_default, 1u);
        } else {
            EXPECT_EQ(names.device, "PDF file") << "the printer picked while Specific was checked";
            EXPECT_EQ(names.is_default, 0u);
        }
        release(pd);
    }
}

// Grey text pixels on a drop-down list's face (left of its button), as a
// disabled one draws its text.
int grey_pixels(HWND combo) {
    RECT r{};
    GetClientRect(combo, &r);
    // The drop-down button is as wide as a vertical scroll bar. It is left out together with one
    // more pixel, so that grey in its drawing does not count as grey text.
    int face_right = r.right - GetSystemMetrics(SM_CXVSCROLL) - 1;
    int grey = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < face_right; ++x) grey += test_driver::pixel(combo, x, y) == GetSysColor(COLOR_GRAYTEXT);
    return grey;
}

// Setup opened from the Print dialog leaves the Print dialog as it was:
// its controls drawn in their own state while it waits behind Setup, and
// the focus back on the control that had it. When the dialog ends, its
// owner has painted over where it was before PrintDlg returns.
TEST_F(PrintDialog, SetupLeavesThePrintDialogAsItWasAndTheOwnerRepaints) {
    printers::install_test_printer({});
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = "print_owner";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND owner = CreateWindow("print_owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500, 400, 0, 0, 1,
                              nullptr);
    ASSERT_NE(owner, 0);
    // Lets the owner finish its first painting. An update region found at the end can then be put
    // down to the dialogs that covered it.
    test_driver::drain();
    PRINTDLG pd = service_request();
    pd.hwndOwner = owner;
    // The starting value of -1 differs from the expected 0, so a turn that was not reached shows
    // up as a failure.
    int grey_behind_setup = -1, grey_after = -1;
    int16_t focus_after = 0;
    BOOL ok = run(pd, [&](HWND print) {
        HWND quality = GetDlgItem(print, ID_PRINT_QUALITY);
        // Alt+Q puts the focus on Print Quality, and Alt+S opens Setup from there by its mnemonic.
        // The focus is then expected back on Print Quality, whereas a mouse click on the Setup
        // button leaves it on that button.
        in_turn({[] { test_driver::key('Q', test_driver::MOD_ALT); },
                 [] { test_driver::key('S', test_driver::MOD_ALT); },
                 [&, quality] {
                     grey_behind_setup = grey_pixels(quality);
                     test_driver::key(VK_ESCAPE);
                 },
                 [&, print, quality] {
                     grey_after = grey_pixels(quality);
                     focus_after = static_cast<int16_t>(GetDlgCtrlID(GetFocus()));
                     test_driver::key(VK_ESCAPE);
                 }});
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(grey_behind_setup, 0) << "Print Quality drawn enabled while Setup is up";
    EXPECT_EQ(grey_after, 0) << "and after Setup closes";
    EXPECT_EQ(focus_after, ID_PRINT_QUALITY) << "the focus back on the control that had it";
    RECT still_invalid{};
    // GetUpdateRect returns nonzero while some part of the window still waits to be painted. The
    // check has to come before any further message handling, which could paint the owner late and
    // hide the difference.
    EXPECT_FALSE(GetUpdateRect(owner, &still_invalid, FALSE)) << "the owner painted before PrintDlg returned";
    DestroyWindow(owner);
}

// An incoming DEVMODE sets up the dialog; a block too small for the
// driver's bytes is replaced (and freed), one large enough is reused.
TEST_F(PrintDialog, AnIncomingDevmodeIsReadThenReusedOrReplaced) {
    // The driver needs sizeof(DEVMODE) + 4 bytes. With a structure of 68 bytes that is 72, so the
    // first block is too small and must be replaced, while the block of 200 bytes must come back
    // under the same handle.
    for (DWORD size : {DWORD{sizeof(DEVMODE)}, DWORD{200}}) {
        SCOPED_TRACE("incoming block of " + std::to_string(size) + " bytes");
        int blocks = global_memory::count();
        PRINTDLG pd = service_request();
        pd.Flags &= ~PD_RETURNDC;
        pd.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        DEVMODE in{};
        std::strcpy(in.dmDeviceName, "PDF file");
        in.dmSize = sizeof in;
        in.dmDriverExtra = 4;  // announced, but not in a 68-byte block
        in.dmFields = DM_ORIENTATION;
        in.dmOrientation = DMORIENT_LANDSCAPE;
        // Only the public structure is copied, which fits both sizes. In the larger block the
        // driver's bytes behind it stay zero from GMEM_ZEROINIT.
        std::memcpy(GlobalLock(pd.hDevMode), &in, sizeof in);
        GlobalUnlock(pd.hDevMode);
        HGLOBAL incoming = pd.hDevMode;

        bool landscape_shown = false;
        BOOL ok = run(pd, [&](HWND print) {
            test_driver::click_center(GetDlgItem(print, ID_PRINT_SETUP));
            test_driver::when_idle([&, print] {
                landscape_shown = IsDlgButtonChecked(test_driver::active_window(), ID_SETUP_LANDSCAPE) != 0;
                test_driver::key(VK_RETURN);
                test_driver::when_idle([print] { test_driver::click_center(GetDlgItem(print, IDOK)); });
            });
        });
        ASSERT_TRUE(ok);
        EXPECT_TRUE(landscape_shown);
        EXPECT_EQ(read_devmode(pd.hDevMode).dmOrientation, DMORIENT_LANDSCAPE);
        if (size < sizeof(DEVMODE) + 4) {
            EXPECT_NE(pd.hDevMode, incoming);
            EXPECT_EQ(GlobalSize(incoming), 0u) << "the old block is freed";
        } else {
            EXPECT_EQ(pd.hDevMode, incoming);
        }
        release(pd);
        // The count was taken before the incoming block was allocated. Releasing the one that came
        // back must therefore restore it in both cases, which also shows that a replaced block was
        // not left behind.
        EXPECT_EQ(global_memory::count(), blocks);
    }
}

TEST_F(PrintDialog, TheReturnedDcPrintsOnTheChosenPrinter) {
    printers::install_test_printer({});
    PRINTDLG pd = service_request();
    ASSERT_TRUE(run(pd, [](HWND) { test_driver::key(VK_RETURN); }));
    HDC hdc = pd.hDC;
    EXPECT_GT(start_doc(hdc), 0);
    EXPECT_TRUE(TextOut(hdc, 24, 48, "Hello", 5));
    EXPECT_GT(escape(hdc, NEWFRAME), 0);
    EXPECT_GT(escape(hdc, ENDDOC), 0);
    // This has to be an ASSERT, as the next line reads element 0 and an empty list would have
    // none.
    ASSERT_EQ(printers::test_printer_text().size(), 1u);
    EXPECT_EQ(printers::test_printer_text()[0].text, "Hello");
    EXPECT_EQ(escapes_seen(), (std::vector<int>{STARTDOC, NEWFRAME, ENDDOC}));
    // The DC belongs to the caller, and the second DeleteDC shows that the handle is dead after
    // the first. Setting pd.hDC to 0 then keeps release from deleting it once more.
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_FALSE(DeleteDC(hdc));
    pd.hDC = 0;
    release(pd);
}

TEST_F(PrintDialog, RequestsPrintDlgCannotServeFailWithTheirCode) {
    // These calls go to PrintDlg directly and not through run, because each is expected to fail
    // before a dialog opens, so there is nothing to answer. Each failure is told from the others
    // by its extended error, read straight after the call.
    PRINTDLG pd = service_request();
    pd.lStructSize = 40;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    EXPECT_FALSE(PrintDlg(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));

    pd = service_request();
    pd.hDevMode = 0x7777;  // no such block
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_MEMLOCKFAILURE));

    pd = service_request();
    pd.hDevMode = GlobalAlloc(GHND, sizeof(DEVMODE));
    pd.Flags = PD_RETURNDEFAULT;
    EXPECT_FALSE(PrintDlg(&pd)) << "PD_RETURNDEFAULT takes no blocks";
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_RETDEFFAILURE));
    // After this failure the block still belongs to the caller, so the test frees it itself.
    GlobalFree(pd.hDevMode);

    // PD_RETURNDEFAULT answers without a dialog.
    printers::install_test_printer({});
    pd = service_request();
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(read_devnames(pd.hDevNames).device, "Test Printer");
    EXPECT_NE(pd.hDC, 0);
    release(pd);
}

}  // namespace

namespace {

// Pixels of the window colour in the orientation picture: a sheet on its
// side covers a different part of it than an upright one.
int picture_pixels(HWND setup) {
    // GetWindowRect answers in screen coordinates and the pixels are read in the client
    // coordinates of `setup`, hence the two conversions. What is counted is pixels of
    // COLOR_WINDOWFRAME. The number has no meaning by itself and is compared between the upright
    // and the sideways picture.
    HWND place = GetDlgItem(setup, ID_SETUP_ORIENTATION_PICTURE);
    RECT r{};
    GetWindowRect(place, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(setup, &a);
    ScreenToClient(setup, &b);
    int frame = 0;
    for (int y = a.y; y < b.y; ++y)
        for (int x = a.x; x < b.x; ++x) frame += test_driver::pixel(setup, x, y) == GetSysColor(COLOR_WINDOWFRAME);
    return frame;
}

TEST_F(PrintDialog, PrintSetupDrivenByKeyboardWithItsDropDownListsAndOptions) {
    printers::install_test_printer({});
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_PRINTSETUP;
    int printers_listed = 0, sources = 0, portrait_picture = 0, landscape_picture = 0;
    std::string picked_printer, options_printer;
    bool still_open_after_enter = false;
    BOOL ok = run(pd, [&](HWND setup) {
        printers_listed = static_cast<int>(SendDlgItemMessage(setup, ID_SETUP_PRINTERS, CB_GETCOUNT, 0, 0));
        sources = static_cast<int>(SendDlgItemMessage(setup, ID_SETUP_SOURCE, CB_GETCOUNT, 0, 0));
        portrait_picture = picture_pixels(setup);
        // Each key has its own turn because its effect decides where the next one goes: Enter goes
        // to the list while that is dropped and to the dialog otherwise. At the end the first
        // Enter accepts Options and the second accepts Setup, so removing a turn would shift every
        // later key to the wrong window.
        in_turn({[] { test_driver::key('P', test_driver::MOD_ALT); },  // Specific Printer
                 [] { test_driver::key(VK_TAB); },                  // on to its list
                 [] { test_driver::key(VK_DOWN, test_driver::MOD_ALT); },
                 [] { test_driver::key(VK_DOWN); },
                 [] { test_driver::key(VK_RETURN); },  // closes the list, not the dialog
                 [&, setup] {
                     still_open_after_enter = IsWindow(setup) && test_driver::active_window() == setup;
                     picked_printer = item_text(setup, ID_SETUP_PRINTERS);
                     test_driver::key('L', test_driver::MOD_ALT);
                 },
                 [&, setup] {
                     landscape_picture = picture_pixels(setup);
                     EXPECT_EQ(GetDlgCtrlID(GetFocus()), ID_SETUP_LANDSCAPE) << "the mnemonic's button takes the focus";
                     test_driver::key('Z', test_driver::MOD_ALT);  // the Size label hands on to its list
                 },
                 [] { test_driver::key(VK_F4); }, [] { test_driver::key(VK_DOWN); }, [] { test_driver::key(VK_RETURN); },
                 [] { test_driver::key('O', test_driver::MOD_ALT); },  // Options...
                 [&] {
                     // Alt+O was sent in the turn before, so the active window is now Options and
                     // not Setup. Its handle is looked up here because it did not exist when the
                     // steps were put together.
                     HWND options = test_driver::active_window();
                     options_printer = item_text(options, ID_OPTIONS_PRINTER);
                     retype(options, ID_OPTIONS_COPIES, "3");
                 },
                 [] { test_driver::key(VK_RETURN); }, [] { test_driver::key(VK_RETURN); }});
    });
    ASSERT_TRUE(ok);
    EXPECT_GE(printers_listed, 2) << "the test printer and the PDF file";
    EXPECT_EQ(sources, 1);
    EXPECT_TRUE(still_open_after_enter) << "Enter in the dropped list is the list's";
    EXPECT_EQ(picked_printer, "PDF file on FILE:");
    EXPECT_NE(portrait_picture, landscape_picture) << "the picture turns with the orientation";
    EXPECT_EQ(options_printer, "Printer: PDF file on FILE:");
    DevNames names = read_devnames(pd.hDevNames);
    EXPECT_EQ(names.device, "PDF file");
    DEVMODE dm = read_devmode(pd.hDevMode);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm.dmCopies, 3) << "the copies chosen in Options";
    release(pd);
}

TEST_F(PrintDialog, OptionsRefusesACountOfCopiesItCannotTakeAndCancelKeepsNothing) {
    printers::install_test_printer({});
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_PRINTSETUP;
    bool refused_stays = false;
    int beeps = 0;
    BOOL ok = run(pd, [&](HWND setup) {
        in_turn({[setup] { test_driver::click_center(GetDlgItem(setup, ID_SETUP_OPTIONS)); },
                 [&] {
                     beeps = test_driver::beep_count();
                     retype(test_driver::active_window(), ID_OPTIONS_COPIES, "0");
                 },
                 [] { test_driver::key(VK_RETURN); },
                 [&] {
                     // rfind with position 0 tests whether the text starts with "Printer:".
                     // Finding that line in the active window shows that Options is still open
                     // after Enter was refused.
                     refused_stays = item_text(test_driver::active_window(), ID_OPTIONS_PRINTER).rfind("Printer:", 0) == 0;
                     // Turns the count saved before the "0" was typed into the number of beeps
                     // since then. It is taken before the 7 goes in, so it covers the refusal
                     // alone.
                     beeps = test_driver::beep_count() - beeps;
                     retype(test_driver::active_window(), ID_OPTIONS_COPIES, "7");
                 },
                 [] { test_driver::key(VK_ESCAPE); },  // Options cancelled
                 [setup] { test_driver::click_center(GetDlgItem(setup, IDOK)); }});
    });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(refused_stays);
    EXPECT_EQ(beeps, 1);
    // The 7 was an acceptable count, but Options was cancelled with it still in the edit. Getting
    // 1 back shows that neither the refused 0 nor the abandoned 7 reached the DEVMODE.
    EXPECT_EQ(read_devmode(pd.hDevMode).dmCopies, 1);
    release(pd);
}

TEST_F(PrintDialog, ThePrintDialogListsThePrintQuality) {
    printers::install_test_printer({});
    PRINTDLG pd = service_request();
    std::string quality;
    int qualities = 0;
    BOOL ok = run(pd, [&](HWND print) {
        qualities = static_cast<int>(SendDlgItemMessage(print, ID_PRINT_QUALITY, CB_GETCOUNT, 0, 0));
        // The text of the drop-down list is that of its selected item, so this also shows that the
        // single quality on offer is already selected when the dialog opens.
        quality = item_text(print, ID_PRINT_QUALITY);
        test_driver::key(VK_RETURN);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(qualities, 1);
    EXPECT_EQ(quality, "300 dpi");
    release(pd);
}

}  // namespace
