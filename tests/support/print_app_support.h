// Printing as an application does, for the end-to-end print tests: an owner
// window, a three-page document through g_printdb with the Print dialog
// answered on the headless screen, and the PDF read back with poppler's tools.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_library/print_db.h"
#include "platform/win16.h"
#include "tests/support/print_to_file_support.h"

// What the application saw of its job.
struct PrintedJob {
    bool started = false;           // start_job's answer was nonzero
    std::string dialog_printer;     // the Print dialog's printer line as OK was pressed
    bool printer_offered = false;   // the Print dialog named the printer as it opened
    std::string dialog_problem;     // why the dialogs could not be answered, if so
    PrintToFileSeen print_to_file;  // the Print To File dialog of a printer on FILE:
    // The Printing dialog while the output ran.
    bool printing_visible = false;
    std::string printing_caption;
    std::string printing_text;
    bool printing_centred = false;
    bool owner_disabled = false;
    bool printing_up_at_end = false;  // the same dialog still up before end_job
    // The measures: from the job's DC, and as the service recorded them.
    int vertres = 0;
    int tm_height = 0;
    WORD page_height = 0;
    int16_t line_height = 0;
    int line_count = 0;
    // After end_job.
    bool printing_gone = false;
    bool owner_enabled = false;
    std::string said;  // stderr during end_job: printers name their output there
    double end_job_seconds = 0;  // how long end_job took
    // The message box end_job showed, when one was expected and answered.
    std::string box_caption;
    std::string box_text;
};

class PrintAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Prints the document "Three pages" on the printer named `printer`
    // ("PDF file on FILE:"), chosen in Print Setup when the Print dialog
    // does not already offer it. The document is as long as three pages of
    // this printer: a full first page, a full second page, half a third.
    // On FILE:, the Print To File dialog is answered with `file_name`
    // (or what it offers) and Enter, or with Esc when `cancel_file` (its
    // message box is then read into the job). With `answer_box`, a message
    // box that end_job shows is read and answered with Enter.
    PrintedJob print_three_pages(const std::string& printer, bool answer_box = false);
    // Print Setup alone (PRN_SETUP_ONLY), with `printer` ("queue on CUPS:")
    // picked in its list and Enter: true when the service took it, else
    // false with the reason in `problem` when the list had no such printer.
    bool choose_in_print_setup(const std::string& printer, std::string& problem);

    HWND owner = 0;
    std::string file_name;
    bool cancel_file = false;
    // Runs after the output, just before end_job.
    std::function<void()> before_end_job;
    std::string dir;  // the current directory while the test runs

private:
    std::string m_home;
};

// The text of line `n` of the document as pdftotext shows it, blanks
// collapsed: the number in column 0, then "Line n of count" in column 3.
std::string document_line(int n, int count);

// The pages the document must come out as on a page `page_height` high
// with lines `line_height` apart: page 1 holds page_height / line_height - 2
// lines, every later page "Continued..." and 4 lines fewer than a full page.
std::vector<std::vector<std::string>> expected_pages(int page_height, int line_height, int line_count);

bool have_tool(const char* name);
std::string run_command(const std::string& command);
std::string shell_quoted(const std::string& text);
// The page count that pdfinfo reports, or -1.
int pdf_page_count(const std::string& file);
// pdftotext -layout of the file, page by page (split at its form feeds),
// each page's non-blank lines with their blanks collapsed.
std::vector<std::vector<std::string>> pdf_text_pages(const std::string& file);
