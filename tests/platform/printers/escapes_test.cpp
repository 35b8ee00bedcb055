// The print job's escapes on the recording test printer: the sequence and
// results of whole-page and banding jobs, band rectangles in both
// orientations, the abort procedure and the spool hook, failures made on
// purpose, and what GetDeviceCaps and GetTextMetrics say.
#include <string>
#include <vector>

#include "platform/test_driver.h"
#include "tests/support/printing_fixture.h"

namespace {

using printers::TestPrinterOptions;
using printers::TextRecord;

// The abort procedure is a plain function with no context argument, so what it logs has to go
// through file-level state. The spool hook writes to the same list, which is how their relative
// order can be checked.
std::vector<std::string> g_log;
// What the abort procedure answers. TRUE lets the job go on and FALSE cancels it.
int g_abort_answer = TRUE;

BOOL logging_abort_proc(HDC, int16_t) {
    g_log.push_back("abort");
    return static_cast<BOOL>(g_abort_answer);
}

class Escapes : public PrintingTest {
protected:
    // The log and the answer outlive a test, so both are reset here. Without that, a test that
    // stops on a failed ASSERT while the answer is FALSE would cancel the jobs of the tests after
    // it.
    void SetUp() override {
        PrintingTest::SetUp();
        g_log.clear();
        g_abort_answer = TRUE;
    }
};

TEST_F(Escapes, WholePageJobRecordsEveryEscapeAndTextWithItsPage) {
    HDC hdc = open_test_printer({});
    ASSERT_NE(hdc, 0);
    EXPECT_GT(set_abort_proc(hdc, logging_abort_proc), 0);
    EXPECT_GT(start_doc(hdc), 0);
    EXPECT_TRUE(TextOut(hdc, 10, 20, "one", 3));
    EXPECT_GT(escape(hdc, NEWFRAME), 0);
    EXPECT_TRUE(TextOut(hdc, 30, 40, "two", 3));
    EXPECT_GT(escape(hdc, NEWFRAME), 0);
    EXPECT_GT(escape(hdc, ENDDOC), 0);

    // Escapes are listed in the order they returned. TextOut leaves no entry here; its calls are
    // kept in the separate text record checked below.
    EXPECT_EQ(escapes_seen(), (std::vector<int>{SETABORTPROC, STARTDOC, NEWFRAME, NEWFRAME, ENDDOC}));
    for (int r : results_seen()) EXPECT_GT(r, 0);
    const auto& text = printers::test_printer_text();
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0].page, 1);
    // Band 0 marks text printed outside banding. On a banding job the bands count from 1.
    EXPECT_EQ(text[0].band, 0);
    EXPECT_EQ(text[0].x, 10);
    EXPECT_EQ(text[0].y, 20);
    EXPECT_EQ(text[0].text, "one");
    EXPECT_EQ(text[1].page, 2);
    EXPECT_EQ(text[1].text, "two");
    EXPECT_EQ(g_log, (std::vector<std::string>{"abort", "abort"})) << "once per page that spools";
    EXPECT_TRUE(DeleteDC(hdc));
}

// One printer setup and the rectangles NEXTBAND must hand out for it, in order.
struct BandCase {
    const char* what;
    bool banding;
    bool landscape_option;
    int16_t devmode_orientation;  // 0: no DEVMODE
    std::vector<RECT> bands;      // of one page, before the empty band
};

TEST_F(Escapes, NextBandHandsOutThePageInStripsThenAnEmptyBand) {
    // The page is 2400 by 3168 dots and is cut into three bands: 3168 / 3 = 1056 dots high in
    // portrait, 2400 / 3 = 800 dots wide in landscape. Right and bottom edges are exclusive, so
    // each band starts at the number where the one before it ended.
    const BandCase cases[] = {
        {"portrait bands run top to bottom", true, false, 0,
         {{0, 0, 2400, 1056}, {0, 1056, 2400, 2112}, {0, 2112, 2400, 3168}}},
        {"landscape bands run left to right over the page's height", true, true, 0,
         {{0, 0, 800, 3168}, {800, 0, 1600, 3168}, {1600, 0, 2400, 3168}}},
        {"a landscape DEVMODE turns the bands", true, false, DMORIENT_LANDSCAPE,
         {{0, 0, 800, 3168}, {800, 0, 1600, 3168}, {1600, 0, 2400, 3168}}},
        {"a whole-page device gives the page as one band", false, false, 0, {{0, 0, 2400, 3168}}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestPrinterOptions options;
        options.banding = c.banding;
        options.landscape = c.landscape_option;
        DEVMODE mode{};
        mode.dmFields = DM_ORIENTATION;
        mode.dmOrientation = c.devmode_orientation;
        // The DEVMODE is passed only when the case names an orientation; otherwise the printer's
        // own option decides.
        HDC hdc = open_test_printer(options, c.devmode_orientation ? &mode : nullptr);
        ASSERT_NE(hdc, 0);
        ASSERT_GT(start_doc(hdc), 0);
        // The second page shows that the NEXTBAND after an empty band starts again at the first
        // strip.
        for (int page = 1; page <= 2; ++page) {
            for (const RECT& expected : c.bands) {
                RECT band{};
                EXPECT_GT(next_band(hdc, band), 0);
                EXPECT_EQ(band, expected) << "page " << page;
            }
            // The rectangle starts out non-empty, so finding it empty proves that NEXTBAND wrote
            // to it.
            RECT end{1, 1, 2, 2};
            EXPECT_GT(next_band(hdc, end), 0);
            EXPECT_TRUE(IsRectEmpty(&end)) << "page " << page << " ends with an empty band";
        }
        EXPECT_GT(escape(hdc, ENDDOC), 0);
        DeleteDC(hdc);
    }
}

TEST_F(Escapes, TextIsRecordedWithItsBandAndTheAbortProcRunsWhenThePageCompletes) {
    TestPrinterOptions options;
    options.banding = true;
    // Two bands make each one 3168 / 2 = 1584 dots high, so y = 100 lies in the first band and y =
    // 1700 in the second.
    options.bands_per_page = 2;
    HDC hdc = open_test_printer(options);
    set_abort_proc(hdc, logging_abort_proc);
    start_doc(hdc);
    RECT band{};
    next_band(hdc, band);
    TextOut(hdc, 0, 100, "a", 1);
    next_band(hdc, band);
    TextOut(hdc, 0, 1700, "b", 1);
    EXPECT_TRUE(g_log.empty()) << "no page has completed yet";
    // The third NEXTBAND finds no strip left: it completes page 1, calls the abort procedure and
    // returns the empty band. The fourth call opens page 2 at band 1, where "c" is recorded.
    next_band(hdc, band);
    EXPECT_TRUE(IsRectEmpty(&band));
    EXPECT_EQ(g_log.size(), 1u);
    next_band(hdc, band);
    TextOut(hdc, 0, 100, "c", 1);

    const auto& text = printers::test_printer_text();
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(std::make_pair(text[0].page, text[0].band), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(text[1].page, text[1].band), std::make_pair(1, 2));
    EXPECT_EQ(std::make_pair(text[2].page, text[2].band), std::make_pair(2, 1));
    DeleteDC(hdc);
}

TEST_F(Escapes, OnSpoolRunsInsideNewFrameBeforeTheAbortProc) {
    TestPrinterOptions options;
    // 99 is no count this job can reach, so a hook that never runs fails the check below.
    size_t escapes_at_spool = 99;
    options.on_spool = [&] {
        g_log.push_back("spool");
        escapes_at_spool = printers::test_printer_escapes().size();
    };
    HDC hdc = open_test_printer(options);
    set_abort_proc(hdc, logging_abort_proc);
    start_doc(hdc);
    escape(hdc, NEWFRAME);
    EXPECT_EQ(g_log, (std::vector<std::string>{"spool", "abort"}));
    // The two are SETABORTPROC and STARTDOC, which had already returned when the hook ran.
    EXPECT_EQ(escapes_at_spool, 2u) << "NEWFRAME is not recorded until it returns";
    DeleteDC(hdc);
}

// A 0 from the abort procedure cancels the job: that escape and every
// later one fail with SP_APPABORT until ENDDOC or ABORTDOC closes the job.
TEST_F(Escapes, AbortProcReturningZeroCancelsTheJob) {
    // Both ways of closing free the DC for a new job, but their results differ: ENDDOC still
    // reports the cancel, while ABORTDOC succeeds.
    for (int closing : {ENDDOC, ABORTDOC}) {
        SCOPED_TRACE(closing == ENDDOC ? "closed with ENDDOC" : "closed with ABORTDOC");
        TestPrinterOptions options;
        options.banding = true;
        // With one band a page, the first NEXTBAND hands out the whole page and the second
        // completes it. The abort procedure is therefore first asked on the second call, and its 0
        // becomes that call's result.
        options.bands_per_page = 1;
        HDC hdc = open_test_printer(options);
        g_abort_answer = FALSE;
        set_abort_proc(hdc, logging_abort_proc);
        ASSERT_GT(start_doc(hdc), 0);
        RECT band{};
        EXPECT_GT(next_band(hdc, band), 0);
        EXPECT_EQ(next_band(hdc, band), SP_APPABORT) << "the NEXTBAND that completes the page";
        EXPECT_EQ(escape(hdc, NEWFRAME), SP_APPABORT);
        // Filled again to show that a failing NEXTBAND also empties the rectangle, so a program
        // that loops until the band is empty still stops.
        band = RECT{1, 1, 2, 2};
        EXPECT_EQ(next_band(hdc, band), SP_APPABORT);
        EXPECT_TRUE(IsRectEmpty(&band));
        EXPECT_EQ(set_abort_proc(hdc, logging_abort_proc), SP_APPABORT);
        EXPECT_EQ(start_doc(hdc), SP_APPABORT);
        if (closing == ENDDOC)
            EXPECT_EQ(escape(hdc, ENDDOC), SP_APPABORT) << "the job was not printed";
        else
            EXPECT_GT(escape(hdc, ABORTDOC), 0);
        // The answer must be TRUE again before the next job, or a procedure still installed would
        // cancel it at NEWFRAME.
        g_abort_answer = TRUE;
        EXPECT_GT(start_doc(hdc), 0) << "a closed job lets the next one start";
        EXPECT_GT(escape(hdc, NEWFRAME), 0);
        EXPECT_GT(escape(hdc, ENDDOC), 0);
        DeleteDC(hdc);
    }
}

// The escape that is to fail, which of its calls fails (counted from 1), and the result that call
// returns.
struct FailureCase {
    int escape;
    int call;
    int result;
};

TEST_F(Escapes, TheConfiguredCallOfAnEscapeFailsWithTheConfiguredResult) {
    const FailureCase cases[] = {
        {NEWFRAME, 2, SP_OUTOFDISK}, {NEWFRAME, 1, 0}, {STARTDOC, 1, SP_ERROR},
        {NEXTBAND, 3, SP_OUTOFMEMORY}, {ENDDOC, 1, SP_USERABORT}, {SETABORTPROC, 1, SP_ERROR},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE("escape " + std::to_string(c.escape) + ", call " + std::to_string(c.call));
        TestPrinterOptions options;
        options.banding = c.escape == NEXTBAND;
        options.escape_to_fail = c.escape;
        options.fail_on_call = c.call;
        options.fail_result = c.result;
        HDC hdc = open_test_printer(options);
        // Results are ignored from here to ENDDOC because one of these calls is meant to fail. The
        // checks read the printer's own record afterwards.
        set_abort_proc(hdc, logging_abort_proc);
        start_doc(hdc);
        RECT band{};
        // Three rounds reach the highest call number in the table, the third NEXTBAND, which is
        // still within the first page's three bands.
        for (int i = 0; i < 3; ++i) {
            if (c.escape == NEXTBAND) next_band(hdc, band);
            else escape(hdc, NEWFRAME);
        }
        escape(hdc, ENDDOC);
        int seen = 0;
        // For NEWFRAME failing on call 2, the records must read success, SP_OUTOFDISK, success: a
        // configured failure hits that one call and does not end the job.
        for (const printers::EscapeRecord& e : printers::test_printer_escapes()) {
            if (e.escape != c.escape) continue;
            ++seen;
            if (seen == c.call) {
                EXPECT_EQ(e.result, c.result);
            } else if (c.escape != STARTDOC && c.escape != ENDDOC) {
                EXPECT_GT(e.result, 0) << "call " << seen;
            }
        }
        // Without this, a record holding no such call would pass the loop unchecked.
        EXPECT_GE(seen, c.call);
        DeleteDC(hdc);
    }
}

TEST_F(Escapes, EscapesOutOfOrderOrOnOtherDcsFail) {
    HDC hdc = open_test_printer({});
    EXPECT_EQ(escape(hdc, NEWFRAME), SP_ERROR) << "no job yet";
    EXPECT_EQ(escape(hdc, ENDDOC), SP_ERROR);
    RECT band{};
    EXPECT_EQ(next_band(hdc, band), SP_ERROR);
    ASSERT_GT(start_doc(hdc), 0);
    EXPECT_EQ(start_doc(hdc), SP_ERROR) << "one job at a time";
    // A job is open by now, so the error comes from the missing rectangle and not from the order
    // of the calls.
    EXPECT_EQ(Escape(hdc, NEXTBAND, 0, nullptr, nullptr), SP_ERROR) << "NEXTBAND needs its rectangle";
    EXPECT_EQ(escape(hdc, 4321), 0) << "unknown escapes are not supported";
    // QUERYESCSUPPORT takes the escape's number as a 16-bit value, hence the byte count of 2.
    int16_t asked = NEXTBAND;
    EXPECT_EQ(Escape(hdc, QUERYESCSUPPORT, 2, &asked, nullptr), 1);
    asked = 99;
    EXPECT_EQ(Escape(hdc, QUERYESCSUPPORT, 2, &asked, nullptr), 0);

    // A DC that is no printer answers 0, as for an unsupported escape, whereas a printer DC used
    // out of order answers SP_ERROR.
    HDC memory = CreateCompatibleDC(0);
    EXPECT_EQ(start_doc(memory), 0) << "a memory DC is no printer";
    DeleteDC(memory);
    HWND window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr);
    HDC display = GetDC(window);
    EXPECT_EQ(start_doc(display), 0) << "nor is the display";
    ReleaseDC(window, display);
    DestroyWindow(window);

    // The job started above is still open, and deleting the DC succeeds all the same. Afterwards
    // the handle is dead for escapes and for a second DeleteDC.
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_EQ(start_doc(hdc), 0) << "a deleted DC";
    EXPECT_FALSE(DeleteDC(hdc));
}

TEST_F(Escapes, CreateDcFindsOnlyInstalledPrinters) {
    EXPECT_EQ(CreateDC("TESTPRN", "Test Printer", "TEST:", nullptr), 0) << "not installed";
    EXPECT_EQ(CreateDC("PDF", "No such printer", "FILE:", nullptr), 0);
    EXPECT_EQ(CreateDC(nullptr, nullptr, nullptr, nullptr), 0);
    // The count is compared with its value before the call, so DCs that already exist do not
    // matter.
    int before = test_driver::counts().dcs;
    HDC pdf = CreateDC("pdf.drv", "pdf FILE", nullptr, nullptr);
    EXPECT_NE(pdf, 0) << "names match without regard to case, drivers with or without .DRV";
    EXPECT_EQ(test_driver::counts().dcs, before + 1);
    EXPECT_TRUE(DeleteDC(pdf));
    EXPECT_EQ(test_driver::counts().dcs, before);
}

struct CapsCase {
    const char* what;
    bool test_printer;
    bool banding;
    int16_t paper;        // DEVMODE for the PDF printer; 0 for none
    int16_t orientation;
    int horzres, vertres, bits, rastercaps;
};

TEST_F(Escapes, DeviceCapsDescribeEachPrinter) {
    // Sizes are paper times 300 dpi: Letter is 8.5 x 300 = 2550 by 11 x 300 = 3300, and A4 is 210
    // / 25.4 x 300 = 2480 by 297 / 25.4 x 300 = 3508, rounded. Landscape swaps the two. RC_BANDING
    // appears only when the printer bands.
    const CapsCase cases[] = {
        {"test printer, whole pages", true, false, 0, 0, 2400, 3168, 1, RC_BITBLT | RC_STRETCHBLT},
        {"test printer, banding", true, true, 0, 0, 2400, 3168, 1, RC_BITBLT | RC_STRETCHBLT | RC_BANDING},
        {"PDF, Letter", false, false, 0, 0, 2550, 3300, 24, RC_BITBLT | RC_STRETCHBLT},
        {"PDF, A4", false, false, DMPAPER_A4, DMORIENT_PORTRAIT, 2480, 3508, 24, RC_BITBLT | RC_STRETCHBLT},
        {"PDF, A4 landscape", false, false, DMPAPER_A4, DMORIENT_LANDSCAPE, 3508, 2480, 24,
         RC_BITBLT | RC_STRETCHBLT},
        {"PDF, Letter landscape", false, false, DMPAPER_LETTER, DMORIENT_LANDSCAPE, 3300, 2550, 24,
         RC_BITBLT | RC_STRETCHBLT},
    };
    for (const CapsCase& c : cases) {
        SCOPED_TRACE(c.what);
        HDC hdc;
        if (c.test_printer) {
            TestPrinterOptions options;
            options.banding = c.banding;
            hdc = open_test_printer(options);
        } else {
            DEVMODE mode{};
            mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
            mode.dmPaperSize = c.paper;
            mode.dmOrientation = c.orientation;
            // A paper of 0 drops the whole DEVMODE, orientation included, so the Letter landscape
            // case has to name its paper.
            hdc = CreateDC("PDF", "PDF file", "FILE:", c.paper ? &mode : nullptr);
        }
        ASSERT_NE(hdc, 0);
        EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), c.horzres);
        EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), c.vertres);
        EXPECT_EQ(GetDeviceCaps(hdc, BITSPIXEL), c.bits);
        EXPECT_EQ(GetDeviceCaps(hdc, RASTERCAPS), c.rastercaps);
        EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
        EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 300);
        DeleteDC(hdc);
        // Keeps one case's test printer and its options from reaching the next.
        printers::remove_test_printer();
    }
}

TEST_F(Escapes, TextMetricsOfThePrinterFonts) {
    HDC test = open_test_printer({});
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(test, &tm));
    EXPECT_EQ(tm.tmHeight, 48);
    EXPECT_EQ(tm.tmAveCharWidth, 24);
    // GetTextExtent packs the width into the low word and the height into the high word; 4
    // characters x 24 dots = 96.
    EXPECT_EQ(LOWORD(GetTextExtent(test, "abcd", 4)), 96) << "every character 24 dots wide";
    DeleteDC(test);

    HDC pdf = CreateDC("PDF", "PDF file", "FILE:", nullptr);
    // The same structure is used again, so the test stops if the call fails; otherwise the test
    // printer's numbers would be checked as the PDF printer's.
    ASSERT_TRUE(GetTextMetrics(pdf, &tm));
    // The device font is 10 points at 300 dpi: about 42 dots an em.
    EXPECT_GE(tm.tmHeight, 42);
    // An em is 10 / 72 x 300 = 41.7 dots, so the line height may reach about 1.4 em.
    EXPECT_LE(tm.tmHeight, 60);
    // The average character may be roughly half an em wide, about 21 dots, or somewhat more.
    EXPECT_GE(tm.tmAveCharWidth, 20);
    EXPECT_LE(tm.tmAveCharWidth, 30);
    EXPECT_EQ(tm.tmDigitizedAspectY, 300);
    DeleteDC(pdf);
}

}  // namespace
