// The print job as an application runs it: the Print and Print Setup
// dialogs with the device mode carried between them, the Printing dialog,
// the disabled owner, Abort while a page spools, failed escapes and their
// error boxes, and nothing left behind once a job has ended.
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/windows/window_tree.h"
#include "print_fixture.h"

namespace {

class PrintJob : public PrintServiceTest {
protected:
    void SetUp() override
    {
        PrintServiceTest::SetUp();
        printers::install_test_printer({});
    }

    static std::vector<int> escapes()
    {
        std::vector<int> out;
        for (const printers::EscapeRecord& record : printers::test_printer_escapes()) out.push_back(record.escape);
        return out;
    }
};

TEST_F(PrintJob, AJobWithoutErrorsEndsWithEnddocAndNoBox)
{
    journal::start();
    ASSERT_NE(start_accepted_job(), 0);
    EXPECT_GE(owner_paints, 1) << "the owner repaints before any output";
    EXPECT_FALSE(IsWindowEnabled(owner)) << "start_job disables the owner window itself";
    HWND printing = g_printdb.get_dialog();
    ASSERT_NE(printing, 0);
    EXPECT_TRUE(IsWindowVisible(printing));
    EXPECT_EQ(window_text(printing), "Printing");
    EXPECT_TRUE(g_printdb.job_ok());

    print_document(numbered_lines(3));
    g_printdb.end_job(owner);
    journal::stop();

    EXPECT_EQ(escapes(), (std::vector<int>{SETABORTPROC, STARTDOC, NEWFRAME, ENDDOC}));
    EXPECT_EQ(journal::count("MessageBox"), 0);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "end_job enables what start_job disabled";
    EXPECT_FALSE(IsWindow(printing));
    EXPECT_EQ(g_printdb.get_dialog(), 0);
    EXPECT_EQ(g_printdb.abort_proc, nullptr);
    EXPECT_EQ(g_printdb.dialog_proc, nullptr);
    EXPECT_EQ(g_printdb.get_hdc(), 0) << "the printer DC goes with the job";
    EXPECT_EQ(g_printdb.get_flags() & ~PRN_DEVMODE_SAVED, 0);
}

// No message is read between start_job and the first page, so the
// Printing dialog must be painted, and shown, by the time start_job returns.
TEST_F(PrintJob, ThePrintingDialogIsPaintedBeforeTheFirstLine)
{
    ASSERT_NE(start_accepted_job("Sums of two dice"), 0);
    HWND printing = g_printdb.get_dialog();
    ASSERT_NE(printing, 0);
    EXPECT_FALSE(GetUpdateRect(printing, nullptr, FALSE));
    for (HWND item : {GetDlgItem(printing, 55), GetDlgItem(printing, IDCANCEL)}) {
        ASSERT_NE(item, 0);
        EXPECT_FALSE(GetUpdateRect(item, nullptr, FALSE)) << "every control is painted";
        RECT r;
        GetClientRect(item, &r);
        int text_pixels = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) text_pixels += test_driver::pixel(item, x, y) == GetSysColor(COLOR_WINDOWTEXT);
        EXPECT_GT(text_pixels, 20) << "the control's text or frame is drawn";
    }
    EXPECT_FALSE(user::find_window(printing)->has_dirty) << "what was painted has gone to the screen";
    print_document(numbered_lines(1));
    g_printdb.end_job(owner);
}

TEST_F(PrintJob, TheDialogOpensOnPagesOneToFour)
{
    DWORD flags = 0;
    WORD range[4] = {};
    test_driver::when_idle([&] {
        flags = g_printdb.print_dlg.Flags;
        range[0] = g_printdb.print_dlg.nFromPage;
        range[1] = g_printdb.print_dlg.nToPage;
        range[2] = g_printdb.print_dlg.nMinPage;
        range[3] = g_printdb.print_dlg.nMaxPage;
        test_driver::key(VK_RETURN);
    });
    ASSERT_NE(g_printdb.start_job(owner, "Pages", 0), 0);
    EXPECT_EQ(flags, 0x00140106u);
    EXPECT_EQ(g_printdb.print_dlg.lStructSize, 52u);
    EXPECT_EQ(g_printdb.print_dlg.hwndOwner, owner);
    EXPECT_EQ((std::vector<WORD>(range, range + 4)), (std::vector<WORD>{1, 4, 1, 4}));
    for (WORD page = 1; page <= 4; ++page) EXPECT_TRUE(g_printdb.page_selected(page)) << page;
    EXPECT_FALSE(g_printdb.page_selected(5));
    g_printdb.end_job(owner);
}

TEST_F(PrintJob, ThePagesChosenInTheDialog)
{
    struct Case {
        const char* choice;
        void (*choose)();
        bool expected[6];  // pages 0 to 5
    };
    const Case cases[] = {
        {"All", [] { test_driver::key('A', test_driver::MOD_ALT); }, {true, true, true, true, true, true}},
        {"pages 2 to 3",
         [] {
             test_driver::key('F', test_driver::MOD_ALT);
             test_driver::key(VK_END);
             test_driver::key(VK_BACK);
             test_driver::type("2");
             test_driver::key('T', test_driver::MOD_ALT);
             test_driver::key(VK_END);
             test_driver::key(VK_BACK);
             test_driver::type("3");
         },
         {false, false, true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        test_driver::when_idle([&c] {
            c.choose();
            test_driver::key(VK_RETURN);
        });
        ASSERT_NE(g_printdb.start_job(owner, "Chosen pages", 0), 0);
        for (WORD page = 0; page < 6; ++page)
            EXPECT_EQ(g_printdb.page_selected(page), c.expected[page] ? 1 : 0) << "page " << page;
        g_printdb.end_job(owner);
    }
}

TEST_F(PrintJob, CancellingThePrintDialogStartsNothing)
{
    journal::start();
    test_driver::when_idle([] { test_driver::key(VK_ESCAPE); });
    EXPECT_EQ(g_printdb.start_job(owner, "Cancelled", 0), 0);
    journal::stop();
    EXPECT_EQ(journal::count("MessageBox"), 0);
    EXPECT_EQ(journal::count("Escape"), 0);
    EXPECT_EQ(owner_paints, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(g_printdb.get_dialog(), 0);
}

TEST_F(PrintJob, ALongNameIsShownWholeAndCutForStartdoc)
{
    const std::string name35 = "Quarterly dice statistics, part one";
    ASSERT_EQ(name35.size(), 35u);
    journal::start();
    ASSERT_NE(start_accepted_job(name35.c_str()), 0);
    journal::stop();
    EXPECT_EQ(item_text(g_printdb.get_dialog(), 55), "Now printing: " + name35);
    EXPECT_EQ(std::string(g_printdb.get_doc_name()), name35.substr(0, 31));
    std::vector<long> startdoc_lengths;
    for (const journal::Entry& entry : journal::entries())
        if (entry.name == "Escape" && entry.args.size() == 3 && entry.args[1] == STARTDOC)
            startdoc_lengths.push_back(entry.args[2]);
    EXPECT_EQ(startdoc_lengths, (std::vector<long>{31})) << "STARTDOC gets the name's first 31 characters";
    g_printdb.end_job(owner);

    // A name that does not fit doc_name at all is cut to its 39 characters.
    const std::string name50(50, 'x');
    std::string shown;
    test_driver::when_idle([] { test_driver::key(VK_RETURN); });
    ASSERT_NE(g_printdb.start_job(owner, name50.c_str(), 0), 0);
    shown = item_text(g_printdb.get_dialog(), 55);
    EXPECT_EQ(shown, "Now printing: " + std::string(39, 'x'));
    g_printdb.end_job(owner);
}

TEST_F(PrintJob, AbortWhileAPageSpools)
{
    // The Abort button, Esc and the system menu's Close, each given while
    // the first page spools.
    struct Way {
        const char* name;
        void (*act)(HWND printing);
    };
    const Way ways[] = {
        {"Abort button", [](HWND printing) { test_driver::click_center(GetDlgItem(printing, IDCANCEL)); }},
        {"Esc", [](HWND printing) { test_driver::key(VK_ESCAPE); }},
        {"close box", [](HWND printing) { test_driver::close_box(printing); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        printers::TestPrinterOptions options;
        options.on_spool = [&way] {
            HWND printing = g_printdb.get_dialog();
            ASSERT_NE(printing, 0);
            way.act(printing);
        };
        printers::install_test_printer(options);
        ASSERT_NE(start_accepted_job(), 0);

        print_document(numbered_lines(100));
        EXPECT_TRUE(g_printdb.abort_requested());
        EXPECT_FALSE(g_printdb.job_ok());
        EXPECT_EQ(g_printdb.get_error(), SP_APPABORT) << "the NEWFRAME in progress failed";
        EXPECT_EQ(records_of("L65").size(), 0u) << "nothing is drawn after Abort";
        EXPECT_NE(g_printdb.get_dialog(), 0) << "the dialog stays until end_job";

        SeenBox seen;
        answer_message_box(seen);
        g_printdb.end_job(owner);
        EXPECT_EQ(seen.text, "Printing aborted by user");
        EXPECT_EQ(escape_count(ENDDOC), 0) << "a failed job gets no further escape";
        EXPECT_EQ(g_printdb.get_error(), 0);
        EXPECT_FALSE(g_printdb.job_ok()) << "the abort holds until the next job";
        EXPECT_FALSE(g_printdb.page_selected(1));
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(PrintJob, AnAbortNoEscapeReportedBecomesAnAppAbort)
{
    ASSERT_NE(start_accepted_job(), 0);
    print_document(numbered_lines(3));
    // Abort after the last page: no escape is left to report it.
    SendMessage(g_printdb.get_dialog(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(g_printdb.abort_requested());
    EXPECT_EQ(g_printdb.get_error(), 0);

    SeenBox seen;
    answer_message_box(seen);
    g_printdb.end_job(owner);
    EXPECT_EQ(escape_count(ENDDOC), 1) << "no error was reported, so the document is closed";
    EXPECT_EQ(seen.caption, "Printing error");
    EXPECT_EQ(seen.text, "Printing aborted by user");
}

TEST_F(PrintJob, FailedEscapesEndTheJobWithTheirBox)
{
    struct Case {
        int escape;
        int call;
        int result;
        bool started;       // start_job's answer
        const char* box;    // null: no box
        int enddocs;
    };
    const Case cases[] = {
        {STARTDOC, 1, 0, false, "General error", 0},
        {STARTDOC, 1, SP_OUTOFDISK, false, "Out of disk space", 0},
        {SETABORTPROC, 1, -6, false, "General error", 0},
        {NEWFRAME, 2, SP_OUTOFMEMORY, true, "Out of memory", 0},
        // A later escape that succeeds clears the error of an earlier one.
        {NEWFRAME, 1, SP_ERROR, true, nullptr, 1},
        {ENDDOC, 1, SP_OUTOFDISK, true, "Out of disk space", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("escape " + std::to_string(c.escape) + " call " + std::to_string(c.call));
        printers::TestPrinterOptions options;
        options.escape_to_fail = c.escape;
        options.fail_on_call = c.call;
        options.fail_result = c.result;
        printers::install_test_printer(options);

        SeenBox seen;
        test_driver::when_idle([] { test_driver::key(VK_RETURN); });
        // No answer is queued where no box is expected: one would wait.
        if (c.box) answer_message_box(seen);
        WORD started = g_printdb.start_job(owner, "Failing", 0);
        EXPECT_EQ(started != 0, c.started);
        if (started) {
            print_document(numbered_lines(70));  // two NEWFRAMEs
            g_printdb.end_job(owner);
        }
        EXPECT_EQ(seen.seen, c.box != nullptr);
        if (c.box) {
            EXPECT_EQ(seen.text, c.box);
        }
        EXPECT_EQ(escape_count(ENDDOC), c.enddocs);
        EXPECT_EQ(g_printdb.get_error(), 0);
        EXPECT_EQ(g_printdb.get_dialog(), 0);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(PrintJob, SetupOnlyKeepsTheDeviceModeForTheNextDialog)
{
    journal::start();
    test_driver::when_idle([] { test_driver::key(VK_RETURN); });
    WORD answer = g_printdb.start_job(owner, "Setup", PRN_SETUP_ONLY | PRN_CENTER_DIALOG);
    journal::stop();
    EXPECT_NE(answer, 0);
    EXPECT_EQ(g_printdb.print_dlg.Flags & PD_PRINTSETUP, PD_PRINTSETUP);
    EXPECT_EQ(journal::count("Escape"), 0);
    EXPECT_EQ(journal::count("CreateDialog"), 0);
    EXPECT_EQ(owner_paints, 0);
    ASSERT_TRUE(g_printdb.get_flags() & PRN_DEVMODE_SAVED);
    EXPECT_TRUE(g_printdb.get_flags() & PRN_SETUP_ONLY) << "stays until the next start_job";

    // The user's settings as the next dialog must receive them.
    g_printdb.saved_devmode.dmFields |= DM_ORIENTATION;
    g_printdb.saved_devmode.dmOrientation = DMORIENT_LANDSCAPE;
    DEVMODE passed = {};
    test_driver::when_idle([&] {
        if (const void* block = GlobalLock(g_printdb.print_dlg.hDevMode)) {
            std::memcpy(&passed, block, sizeof passed);
            GlobalUnlock(g_printdb.print_dlg.hDevMode);
        }
        test_driver::key(VK_RETURN);
    });
    ASSERT_NE(g_printdb.start_job(owner, "After setup", 0), 0);
    EXPECT_EQ(passed.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(std::string(passed.dmDeviceName), std::string(g_printdb.saved_devmode.dmDeviceName));
    EXPECT_TRUE(g_printdb.get_flags() & PRN_LANDSCAPE) << "the dialog kept the orientation it was given";
    EXPECT_FALSE(g_printdb.get_flags() & PRN_SETUP_ONLY);

    // PRN_CENTER_DIALOG from the setup call still centres this job's dialog.
    RECT dialog_rect, owner_rect;
    GetWindowRect(g_printdb.get_dialog(), &dialog_rect);
    GetWindowRect(owner, &owner_rect);
    EXPECT_NEAR((dialog_rect.left + dialog_rect.right) / 2, (owner_rect.left + owner_rect.right) / 2, 1);
    EXPECT_NEAR((dialog_rect.top + dialog_rect.bottom) / 2, (owner_rect.top + owner_rect.bottom) / 2, 1);
    g_printdb.end_job(owner);
    EXPECT_EQ(g_printdb.get_flags(), PRN_DEVMODE_SAVED);
}

TEST_F(PrintJob, JobsLeaveNoHandlesBehind)
{
    test_driver::Counts before = test_driver::counts();
    for (int job = 0; job < 3; ++job) {
        ASSERT_NE(start_accepted_job(), 0);
        print_document(numbered_lines(80));
        g_printdb.end_job(owner);
        test_driver::drain();
        test_driver::Counts after = test_driver::counts();
        EXPECT_EQ(after.windows, before.windows) << "job " << job;
        EXPECT_EQ(after.dcs, before.dcs) << "job " << job;
        EXPECT_EQ(after.gdi_objects, before.gdi_objects) << "job " << job;
    }
}

}  // namespace
