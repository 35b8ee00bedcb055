// The "PDF file" printer end to end: a job becomes a PDF in the current
// directory named after the document, with real text that pdftotext reads
// back, the page count and size that pdfinfo reports, and a second job of
// the same name beside the first instead of over it. Also the CUPS
// destinations when a scheduler can be reached.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "platform/printers/cups_printers.h"
#include "platform/printers/file_names.h"
#include "platform/printers/printer_list.h"
#include "tests/support/print_app_support.h"
#include "tests/support/print_to_file_support.h"
#include "tests/support/printing_fixture.h"

namespace {

namespace fs = std::filesystem;

class PdfPrinter : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        m_home = fs::current_path();
        dir = make_temp_dir();
        ASSERT_FALSE(dir.empty());
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(m_home);
        remove_tree(dir);
        PrintingTest::TearDown();
    }

    static HDC open_pdf(int16_t paper = 0, int16_t orientation = 0) {
        DEVMODE mode{};
        mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        mode.dmPaperSize = paper;
        mode.dmOrientation = orientation;
        return CreateDC("PDF", "PDF file", "FILE:", paper ? &mode : nullptr);
    }

    // A job on FILE: asks for its file when it starts: the name the Print
    // To File dialog offers is taken.
    static int start_doc(HDC hdc, const char* name) {
        answer_print_to_file(s_print_to_file);
        return PrintingTest::start_doc(hdc, name);
    }

    // Prints `pages` pages of three numbered lines each, the way a program
    // lays out text: one line height apart.
    static int print_pages(HDC hdc, const char* name, int pages) {
        TEXTMETRIC tm{};
        GetTextMetrics(hdc, &tm);
        if (start_doc(hdc, name) <= 0) return -100;
        for (int page = 1; page <= pages; ++page) {
            for (int line = 1; line <= 3; ++line) {
                std::string text = "Page " + std::to_string(page) + " line " + std::to_string(line);
                TextOut(hdc, 150, static_cast<int16_t>(150 + line * tm.tmHeight), text.c_str(),
                        static_cast<int16_t>(text.size()));
            }
            if (page == 1) Rectangle(hdc, 150, 600, 900, 800);  // a shape below the text
            int r = escape(hdc, NEWFRAME);
            if (r <= 0) return r;
        }
        return escape(hdc, ENDDOC);
    }

    std::string dir;
    static inline PrintToFileSeen s_print_to_file;

private:
    fs::path m_home;
};

TEST_F(PdfPrinter, ThreePagesOfTextBecomeAPdfNamedAfterTheDocument) {
    if (!have_tool("pdfinfo") || !have_tool("pdftotext")) GTEST_SKIP() << "poppler-utils are not installed";
    HDC hdc = open_pdf();
    ASSERT_NE(hdc, 0);
    testing::internal::CaptureStderr();
    EXPECT_GT(print_pages(hdc, "Dice report", 3), 0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(DeleteDC(hdc));

    std::string file = dir + "/Dice report.pdf";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(said.find("printed to " + file), std::string::npos) << said;
    std::string info = run_command("pdfinfo " + shell_quoted(file));
    EXPECT_EQ(pdf_page_count(file), 3) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Dice report"), std::string::npos) << "the title\n" << info;
    std::string text = run_command("pdftotext -layout " + shell_quoted(file) + " -");
    for (int page = 1; page <= 3; ++page)
        for (int line = 1; line <= 3; ++line) {
            std::string expected = "Page " + std::to_string(page) + " line " + std::to_string(line);
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        }
    // Pages come out in order: page 2's text is on the second page.
    std::string second = run_command("pdftotext -f 2 -l 2 " + shell_quoted(file) + " -");
    EXPECT_NE(second.find("Page 2 line 1"), std::string::npos) << second;
    EXPECT_EQ(second.find("Page 1 line 1"), std::string::npos) << second;
}

TEST_F(PdfPrinter, ASecondJobOfTheSameNameDoesNotOverwriteTheFirst) {
    if (!have_tool("pdfinfo")) GTEST_SKIP() << "poppler-utils are not installed";
    for (int pages : {1, 2, 3}) {
        HDC hdc = open_pdf();
        testing::internal::CaptureStderr();
        EXPECT_GT(print_pages(hdc, "Same name", pages), 0);
        testing::internal::GetCapturedStderr();
        DeleteDC(hdc);
    }
    const char* files[] = {"Same name.pdf", "Same name (2).pdf", "Same name (3).pdf"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pdf_page_count(dir + "/" + files[i]), i + 1) << files[i];
}

TEST_F(PdfPrinter, PaperAndOrientationComeFromTheDevmode) {
    if (!have_tool("pdfinfo")) GTEST_SKIP() << "poppler-utils are not installed";
    HDC hdc = open_pdf(DMPAPER_A4, DMORIENT_LANDSCAPE);
    testing::internal::CaptureStderr();
    EXPECT_GT(print_pages(hdc, "Wide", 1), 0);
    testing::internal::GetCapturedStderr();
    DeleteDC(hdc);
    std::string info = run_command("pdfinfo " + shell_quoted(dir + "/Wide.pdf"));
    EXPECT_NE(info.find("841.89 x 595.276 pts"), std::string::npos) << info;
}

// The first page rendered by pdftoppm at 30 dpi (10 device dots a
// pixel), as 0x00RRGGBB pixels; empty when it cannot be rendered.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Renderers round colours a little.
bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 3) return false;
    return true;
}

Picture render_first_page(const std::string& file) {
    std::string ppm = run_command("pdftoppm -r 30 -f 1 -l 1 " + shell_quoted(file));
    Picture p;
    std::istringstream in(ppm);
    std::string magic;
    int depth = 0;
    in >> magic >> p.width >> p.height >> depth;
    in.get();
    if (magic != "P6" || depth != 255) return {};
    for (int i = 0; i < p.width * p.height; ++i) {
        unsigned char rgb[3];
        if (!in.read(reinterpret_cast<char*>(rgb), 3)) return {};
        p.pixels.push_back((uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2]);
    }
    return p;
}

TEST_F(PdfPrinter, ShapesAndBitmapsArePaintedOnThePage) {
    if (!have_tool("pdftoppm")) GTEST_SKIP() << "poppler-utils are not installed";
    HDC hdc = open_pdf();
    start_doc(hdc, "Shapes");
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(hdc, blue);
    Rectangle(hdc, 1000, 1000, 1500, 1500);
    SelectObject(hdc, old);
    DeleteObject(blue);
    TextOut(hdc, 100, 100, "Shapes", 6);
    escape(hdc, NEWFRAME);
    testing::internal::CaptureStderr();
    escape(hdc, ENDDOC);
    testing::internal::GetCapturedStderr();
    DeleteDC(hdc);

    Picture page = render_first_page(dir + "/Shapes.pdf");
    ASSERT_EQ(page.width, 255);
    ASSERT_EQ(page.height, 330);
    EXPECT_TRUE(near(page.at(125, 125), 0x0000FF)) << std::hex << page.at(125, 125) << " inside the rectangle";
    EXPECT_TRUE(near(page.at(20, 300), 0xFFFFFF)) << std::hex << page.at(20, 300) << " is the paper";
    // The rectangle covers dots 1000 to 1500 and nothing more.
    EXPECT_TRUE(near(page.at(97, 125), 0xFFFFFF)) << std::hex << page.at(97, 125) << " left of it";
    EXPECT_TRUE(near(page.at(153, 125), 0xFFFFFF)) << std::hex << page.at(153, 125) << " right of it";
    EXPECT_TRUE(near(page.at(102, 102), 0x0000FF)) << std::hex << page.at(102, 102) << " its top-left corner";
}

// Nothing is left behind by a job that does not end with ENDDOC: not by
// a cancel from the abort procedure, ABORTDOC, or a DC deleted mid-job.
BOOL refuse(HDC, int16_t) { return FALSE; }

TEST_F(PdfPrinter, JobsThatDoNotFinishLeaveNoFile) {
    HDC cancelled = open_pdf();
    start_doc(cancelled, "Cancelled");
    set_abort_proc(cancelled, refuse);
    TextOut(cancelled, 0, 0, "x", 1);
    EXPECT_EQ(escape(cancelled, NEWFRAME), SP_APPABORT);
    EXPECT_EQ(escape(cancelled, ENDDOC), SP_APPABORT);
    DeleteDC(cancelled);

    HDC aborted = open_pdf();
    start_doc(aborted, "Aborted");
    TextOut(aborted, 0, 0, "x", 1);
    escape(aborted, NEWFRAME);
    EXPECT_GT(escape(aborted, ABORTDOC), 0);
    DeleteDC(aborted);

    HDC dropped = open_pdf();
    start_doc(dropped, "Dropped");
    TextOut(dropped, 0, 0, "x", 1);
    escape(dropped, NEWFRAME);
    DeleteDC(dropped);

    HDC empty = open_pdf();
    start_doc(empty, "Empty");
    EXPECT_GT(escape(empty, ENDDOC), 0) << "a job with no page prints nothing";
    DeleteDC(empty);

    EXPECT_TRUE(fs::is_empty(dir));
}

// A current directory that is gone takes no file, whatever the rights:
// the Print To File dialog says why and stays, and Cancel there ends the
// job before it starts.
TEST_F(PdfPrinter, AJobWhereNoFileCanBeMadeIsRefusedByTheDialog) {
    fs::create_directory(dir + "/gone");
    fs::current_path(dir + "/gone");
    fs::remove(dir + "/gone");
    HDC hdc = open_pdf();
    PrintToFileSeen seen;
    answer_print_to_file(seen);
    std::string box;
    test_driver::when_idle([&box] {
        char text[256] = {};
        GetDlgItemText(test_driver::active_window(), -1, text, sizeof text);
        box = text;
        test_driver::key(VK_RETURN);
    });
    test_driver::when_idle([] { test_driver::key(VK_ESCAPE); });
    EXPECT_EQ(PrintingTest::start_doc(hdc, "Nowhere"), SP_USERABORT);
    EXPECT_EQ(seen.suggested, "Nowhere.pdf");
    EXPECT_EQ(box.rfind("Cannot create file Nowhere.pdf: ", 0), 0u) << box;
    EXPECT_EQ(escape(hdc, NEWFRAME), SP_ERROR) << "no job was started";
    DeleteDC(hdc);
    fs::current_path(dir);
}

TEST(PdfFileNames, DocumentNamesAreMadeSafe) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Dice report", "Dice report"},
        {"a/b\\c:d*e?.txt", "a_b_c_d_e__txt"},
        {"..", "__"},
        {"  padded  ", "padded"},
        {"", "Untitled"},
        {"   ", "Untitled"},
        {"R\xE9sum\xE9 - 2_b", "R\xC3\xA9sum\xC3\xA9 - 2_b"},
        {"tab\there", "tab_here"},
    };
    for (const Case& c : cases) EXPECT_EQ(printers::safe_document_name(c.name), c.file) << c.name;
    EXPECT_EQ(printers::safe_document_name(std::string(200, 'x')).size(), 64u) << "long names are cut";
}

// The default printer first: the test printer when installed, else the
// scheduler's default destination when it has one, else "PDF file"; then
// "PDF file" and the other destinations in the scheduler's order. Without
// a scheduler the list is the fixed printers alone, found without waiting.
TEST_F(PrintingTest, PrintersListedAreTheDefaultThenPdfAndCupsDestinations) {
    std::vector<printers::CupsDestination> dests = printers::cups_destinations();
    if (!printers::cups_scheduler_reachable()) {
        EXPECT_TRUE(dests.empty());
    }
    auto expected = [&dests](bool test_printer) {
        std::vector<std::string> names;
        if (test_printer) names.push_back("Test Printer");
        for (const printers::CupsDestination& d : dests)
            if (d.is_default && names.empty()) names.push_back(d.name);
        names.push_back("PDF file");
        for (const printers::CupsDestination& d : dests)
            if (std::find(names.begin(), names.end(), d.name) == names.end()) names.push_back(d.name);
        return names;
    };
    auto listed = [] {
        std::vector<std::string> names;
        for (const printers::PrinterInfo& p : printers::installed_printers()) names.push_back(p.device);
        return names;
    };
    EXPECT_EQ(listed(), expected(false));
    printers::install_test_printer({});
    EXPECT_EQ(listed(), expected(true));
    for (const printers::PrinterInfo& p : printers::installed_printers())
        if (p.kind == printers::PrinterKind::cups) {
            EXPECT_EQ(p.driver, "CUPS") << p.device;
        }
}

}  // namespace
