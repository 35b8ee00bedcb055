// Printing three pages to the "PDF file" printer as an application does:
// the Print dialog answered with Enter, the Printing dialog up while the
// lines go out, and the PDF in the current directory read back page by page.
#include <filesystem>

#include "tests/support/print_app_support.h"

namespace {

TEST_F(PrintAppTest, ThreePagesToThePdfPrinter) {
    if (!have_tool("pdfinfo") || !have_tool("pdftotext")) GTEST_SKIP() << "poppler-utils are not installed";

    PrintedJob job = print_three_pages("PDF file on FILE:");
    ASSERT_TRUE(job.started) << job.dialog_problem << " " << job.dialog_printer;
    EXPECT_EQ(job.dialog_printer, "Printer: PDF file on FILE:");
    EXPECT_TRUE(job.print_to_file.seen) << "a printer on FILE: asks for the output file";
    EXPECT_EQ(job.print_to_file.suggested, dir + "/Three pages.pdf");

    EXPECT_TRUE(job.printing_visible);
    EXPECT_EQ(job.printing_caption, "Printing");
    EXPECT_EQ(job.printing_text, "Now printing: Three pages");
    EXPECT_TRUE(job.printing_centred) << "PRN_CENTER_DIALOG";
    EXPECT_TRUE(job.owner_disabled) << "the owner takes no input while the job runs";
    EXPECT_TRUE(job.printing_up_at_end);
    EXPECT_TRUE(job.printing_gone);
    EXPECT_TRUE(job.owner_enabled);

    // The layout comes from the page and the font of the printer's DC.
    EXPECT_EQ(job.page_height, job.vertres);
    EXPECT_EQ(job.line_height, job.tm_height);
    ASSERT_GT(job.line_height, 0);

    std::string file = dir + "/Three pages.pdf";
    ASSERT_TRUE(std::filesystem::exists(file)) << job.said;
    EXPECT_NE(job.said.find("printed to " + file), std::string::npos) << job.said;
    EXPECT_EQ(pdf_page_count(file), 3);

    std::vector<std::vector<std::string>> expected = expected_pages(job.page_height, job.line_height, job.line_count);
    ASSERT_EQ(expected.size(), 3u) << "the document is three pages long";
    std::vector<std::vector<std::string>> pages = pdf_text_pages(file);
    ASSERT_EQ(pages.size(), 3u);
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p], expected[p]) << "page " << p + 1 << " of a page " << job.page_height
                                          << " high with lines " << job.line_height << " apart";
    }
}

// The name typed in the Print To File dialog is where the pages go.
TEST_F(PrintAppTest, ThePagesGoToTheFileNamedInPrintToFile) {
    if (!have_tool("pdfinfo")) GTEST_SKIP() << "poppler-utils are not installed";
    std::filesystem::create_directory(dir + "/elsewhere");
    file_name = "elsewhere/named.pdf";
    PrintedJob job = print_three_pages("PDF file on FILE:");
    ASSERT_TRUE(job.started) << job.dialog_problem;
    std::string file = dir + "/elsewhere/named.pdf";
    EXPECT_EQ(pdf_page_count(file), 3);
    EXPECT_NE(job.said.find("printed to " + file), std::string::npos) << job.said;
    EXPECT_FALSE(std::filesystem::exists(dir + "/Three pages.pdf"));
}

// Cancel in Print To File ends the job as an abort does: the print
// service's box says so, the Printing dialog goes, and no file is made.
TEST_F(PrintAppTest, CancelInPrintToFileEndsTheJobAsAnAbortDoes) {
    cancel_file = true;
    PrintedJob job = print_three_pages("PDF file on FILE:");
    EXPECT_FALSE(job.started);
    EXPECT_TRUE(job.print_to_file.seen);
    EXPECT_EQ(job.box_caption, "Printing error");
    EXPECT_EQ(job.box_text, "Printing aborted by user");
    EXPECT_EQ(g_printdb.get_dialog(), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
