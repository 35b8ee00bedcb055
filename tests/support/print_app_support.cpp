// The end-to-end print tests' application side: the owner window, the
// Print dialog answered as a person would, the three-page document through
// the print service, and poppler's view of the PDF that comes out.
#include "tests/support/print_app_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "platform/commdlg/commdlg_ids.h"
#include "platform/test_driver.h"
#include "resources/pelldlg_ids.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/print_owner.h"

namespace {

const char OWNER_CLASS[] = "print_app_owner";
const char DOCUMENT_NAME[] = "Three pages";

std::string text_of(HWND hwnd)
{
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

std::string item_text(HWND dialog, int16_t id)
{
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

std::string list_items(HWND box)
{
    std::string all;
    LRESULT count = SendMessage(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        all += std::string(all.empty() ? "" : ", ") + "\"" + text + "\"";
    }
    return all;
}

// Back in the Print dialog after Print Setup: OK when it now names the
// printer, else Cancel, so that no job goes to another printer. `after_ok`
// queues what answers the windows that OK brings.
void confirm_print(HWND print, const std::string& wanted, PrintedJob& job, const std::function<void()>& after_ok)
{
    job.dialog_printer = item_text(print, ID_PRINT_PRINTER);
    bool ok = job.dialog_printer == wanted;
    // The focus is back on Setup..., which Enter would press again.
    test_driver::click_center(GetDlgItem(print, ok ? IDOK : IDCANCEL));
    if (ok && after_ok) after_ok();
}

// In Print Setup: a click on the printer in the list (which chooses
// "Specific printer"), then Enter; Esc when the list has no such printer.
void pick_printer_in_setup(const std::string& printer, std::string& problem)
{
    HWND setup = test_driver::active_window();
    HWND box = GetDlgItem(setup, ID_SETUP_PRINTERS);
    LRESULT index =
        SendMessage(box, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(printer.c_str()));
    if (index < 0) {
        problem = "Print Setup lists no \"" + printer + "\", only " + list_items(box);
        test_driver::key(VK_ESCAPE);
        return;
    }
    // The drop-down list opens by its button; a click on the printer
    // picks it (and "Specific printer").
    RECT face = {};
    GetClientRect(box, &face);
    test_driver::click(box, face.right - 4, face.bottom / 2);
    test_driver::drain();
    RECT drop = {};
    SendMessage(box, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    HWND list = WindowFromPoint(POINT{static_cast<int16_t>(drop.left + 2), static_cast<int16_t>(drop.top + 2)});
    RECT item = {};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    test_driver::click(list, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
    test_driver::key(VK_RETURN);
}

void pick_in_setup(HWND print, const std::string& printer, const std::string& wanted, PrintedJob& job,
                   const std::function<void()>& after_ok)
{
    pick_printer_in_setup(printer, job.dialog_problem);
    test_driver::when_idle([print, wanted, &job, after_ok] { confirm_print(print, wanted, job, after_ok); });
}

// Each step runs when the dialog in front next waits for input.
void answer_print_dialog(const std::string& printer, PrintedJob& job, std::function<void()> after_ok)
{
    test_driver::when_idle([printer, &job, after_ok] {
        HWND print = test_driver::active_window();
        std::string wanted = "Printer: " + printer;
        if (item_text(print, ID_PRINT_PRINTER) == wanted) {
            job.dialog_printer = wanted;
            job.printer_offered = true;
            test_driver::key(VK_RETURN);
            if (after_ok) after_ok();
            return;
        }
        test_driver::when_idle(
            [print, printer, wanted, &job, after_ok] { pick_in_setup(print, printer, wanted, job, after_ok); });
        test_driver::click_center(GetDlgItem(print, ID_PRINT_SETUP));
    });
}

// Reads the message box in front into the job and presses Enter.
void read_box(PrintedJob& job)
{
    HWND box = test_driver::active_window();
    job.box_caption = text_of(box);
    job.box_text = item_text(box, -1);
    test_driver::key(VK_RETURN);
}

bool centred_over(HWND window, HWND other)
{
    if (!IsWindow(window) || !IsWindow(other)) return false;
    RECT a = {}, b = {};
    GetWindowRect(window, &a);
    GetWindowRect(other, &b);
    int dx = (a.left + a.right) - (b.left + b.right);
    int dy = (a.top + a.bottom) - (b.top + b.bottom);
    // Halves are rounded down on both sides: a pixel either way.
    return std::abs(dx) <= 2 && std::abs(dy) <= 2;
}

std::string collapsed(const std::string& line)
{
    std::istringstream words(line);
    std::string word, out;
    while (words >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

}  // namespace

void PrintAppTest::SetUp()
{
    owner = start_print_service(OWNER_CLASS, DefWindowProc, RECT{60, 60, 480, 320});
    ASSERT_NE(owner, 0);

    m_home = std::filesystem::current_path();
    dir = make_temp_dir();
    ASSERT_FALSE(dir.empty());
    std::filesystem::current_path(dir);
}

void PrintAppTest::TearDown()
{
    if (!m_home.empty()) std::filesystem::current_path(m_home);
    remove_tree(dir);
    g_printdb = PRINTDB_CLASS();
    test_driver::reset();
}

PrintedJob PrintAppTest::print_three_pages(const std::string& printer, bool answer_box)
{
    PrintedJob job;
    // A printer on FILE: asks for the output file as the job starts; its
    // Cancel ends the job with the abort's box.
    std::function<void()> after_ok;
    const std::string on_file = " on FILE:";
    if (printer.size() > on_file.size() && printer.compare(printer.size() - on_file.size(), on_file.size(), on_file) == 0)
        after_ok = [this, &job] {
            answer_print_to_file(job.print_to_file, file_name, cancel_file);
            if (cancel_file) test_driver::when_idle([&job] { read_box(job); });
        };
    answer_print_dialog(printer, job, after_ok);
    job.started = g_printdb.start_job(owner, DOCUMENT_NAME, PRN_CENTER_DIALOG) != 0;
    if (!job.started) return job;

    HWND printing = g_printdb.get_dialog();
    job.printing_visible = printing && IsWindowVisible(printing);
    job.printing_caption = text_of(printing);
    job.printing_text = item_text(printing, ID_PRINTING_TEXT);
    job.printing_centred = centred_over(printing, owner);
    job.owner_disabled = !IsWindowEnabled(owner);

    HDC hdc = g_printdb.get_hdc();
    TEXTMETRIC tm = {};
    GetTextMetrics(hdc, &tm);
    job.vertres = GetDeviceCaps(hdc, VERTRES);
    job.tm_height = tm.tmHeight;
    job.page_height = g_printdb.page_height;
    job.line_height = g_printdb.line_height;

    int lines = job.line_height > 0 ? job.page_height / job.line_height : 0;
    job.line_count = (lines - 2) + (lines - 4) + (lines - 4) / 2;
    g_printdb.begin_output();
    // A device that asks for pass after pass must not hang the test.
    for (int pass = 0; pass < 100; ++pass) {
        for (int n = 1; n <= job.line_count; ++n) {
            char number[8], text[32];
            wsprintf(number, sizeof number, "%d", n);
            wsprintf(text, sizeof text, "Line %d of %d", n, job.line_count);
            g_printdb.print_line(0, 1, number);
            g_printdb.print_line(3, 0, text);
        }
        if (!g_printdb.end_output()) break;
    }
    job.printing_up_at_end = g_printdb.get_dialog() == printing && IsWindowVisible(printing);

    if (answer_box) test_driver::when_idle([&job] { read_box(job); });
    if (before_end_job) before_end_job();
    testing::internal::CaptureStderr();
    auto ending = std::chrono::steady_clock::now();
    try {
        g_printdb.end_job(owner);
    } catch (const test_driver::Stuck&) {
        HWND box = test_driver::active_window();
        ADD_FAILURE() << "end_job waits for an answer: \"" << text_of(box) << "\" says \"" << item_text(box, -1)
                      << "\"";
    }
    job.end_job_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - ending).count();
    job.said = testing::internal::GetCapturedStderr();
    job.printing_gone = !IsWindow(printing) && g_printdb.get_dialog() == 0;
    job.owner_enabled = IsWindowEnabled(owner) != 0;
    return job;
}

bool PrintAppTest::choose_in_print_setup(const std::string& printer, std::string& problem)
{
    test_driver::when_idle([printer, &problem] { pick_printer_in_setup(printer, problem); });
    return g_printdb.start_job(owner, DOCUMENT_NAME, PRN_SETUP_ONLY) != 0 && problem.empty();
}

std::string document_line(int n, int count)
{
    return std::to_string(n) + " Line " + std::to_string(n) + " of " + std::to_string(count);
}

std::vector<std::vector<std::string>> expected_pages(int page_height, int line_height, int line_count)
{
    std::vector<std::vector<std::string>> pages;
    if (line_height <= 0) return pages;
    int full = page_height / line_height;
    for (int n = 1; n <= line_count;) {
        bool first = pages.empty();
        pages.emplace_back();
        if (!first) pages.back().push_back("Continued...");
        int room = first ? full - 2 : full - 4;
        if (room <= 0) break;
        for (int k = 0; k < room && n <= line_count; ++k, ++n) pages.back().push_back(document_line(n, line_count));
    }
    return pages;
}

bool have_tool(const char* name)
{
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string run_command(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

std::string shell_quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int pdf_page_count(const std::string& file)
{
    std::istringstream info(run_command("pdfinfo " + shell_quoted(file) + " 2>/dev/null"));
    std::string line;
    while (std::getline(info, line))
        if (line.rfind("Pages:", 0) == 0) return std::atoi(line.c_str() + 6);
    return -1;
}

std::vector<std::vector<std::string>> pdf_text_pages(const std::string& file)
{
    std::string text = run_command("pdftotext -layout " + shell_quoted(file) + " - 2>/dev/null");
    std::vector<std::vector<std::string>> pages;
    std::istringstream in(text);
    std::string page;
    while (std::getline(in, page, '\f')) {
        std::vector<std::string> lines;
        std::istringstream page_lines(page);
        std::string line;
        while (std::getline(page_lines, line))
            if (std::string tidy = collapsed(line); !tidy.empty()) lines.push_back(tidy);
        pages.push_back(lines);
    }
    // Every page ends with a form feed; nothing follows the last.
    if (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}
