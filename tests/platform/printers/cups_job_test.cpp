// Printing three pages to a CUPS queue as an application does: a scheduler
// of the test's own whose queues write files, the queue chosen in Print
// Setup (CUPS_SERVER names the scheduler, so the dialogs list its queues),
// and the job followed into the queue's completed jobs and its file.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/commdlg/commdlg_ids.h"
#include "platform/printers/spooler_task.h"
#include "platform/test_driver.h"
#include "tests/platform/printers/cups_scheduler.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/print_app_support.h"

namespace {

using namespace std::chrono_literals;

// The queue that prints, one that refuses every job, and one that a test
// makes the scheduler's default for a while.
const char QUEUE[] = "pellix_test";
const char REFUSING_QUEUE[] = "pellix_refusing";
const char DEFAULT_QUEUE[] = "pellix_default";

// Two queues of 60 characters that a DEVMODE's 31 cannot tell apart.
std::string long_queue(char last) {
    std::string name = "pellix_queue_whose_name_is_longer_than_a_devmode_holds_";
    name.resize(59, '_');
    return name + last;
}

// Sets (or, given no value, unsets) an environment variable and puts it
// back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The job number in "sent to <queue> (job N)", or 0.
int job_number(const std::string& said, const std::string& queue) {
    std::string mark = "sent to " + queue + " (job ";
    size_t at = said.find(mark);
    return at == std::string::npos ? 0 : std::atoi(said.c_str() + at + mark.size());
}

bool lists_job(const std::string& listing, const std::string& job) {
    std::istringstream lines(listing);
    std::string first;
    for (std::string line; std::getline(lines, line);)
        if (std::istringstream(line) >> first && first == job) return true;
    return false;
}

// One scheduler for all the tests of the program: libcups reads
// CUPS_SERVER once per process, so the socket must not change between them.
class CupsPrinting : public PrintAppTest {
protected:
    static void SetUpTestSuite() {
        if (find_program("lpadmin").empty() || find_program("lpstat").empty()) {
            s_skip = "lpadmin and lpstat are not installed (Debian package cups-client)";
            return;
        }
        // A directory of its own: cupsd opens it to its filters' user.
        s_root = make_temp_dir();
        if (s_root.empty()) {
            s_skip = "no temporary directory for the scheduler";
            return;
        }
        s_scheduler = new CupsScheduler(s_root);
        s_env.emplace_back(std::make_unique<ScopedEnv>("CUPS_SERVER", s_scheduler->socket_path()));
        // Every client's settings (ours, lpadmin's, lpstat's, cupsd's own)
        // come from the scheduler's directory, not the system's.
        s_env.emplace_back(std::make_unique<ScopedEnv>("CUPS_SERVERROOT", s_root + "/conf"));
        // Nor does a default printer come from the user's own settings.
        s_env.emplace_back(std::make_unique<ScopedEnv>("HOME", s_root));
        for (const char* name : {"LPDEST", "PRINTER"})
            s_env.emplace_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        std::string why;
        if (!s_scheduler->start(why)) {
            s_skip = "no CUPS scheduler of our own: " + why;
            return;
        }
        for (const std::string& queue : {std::string(QUEUE), std::string(REFUSING_QUEUE), long_queue('a'),
                                         long_queue('b')})
            if (!s_scheduler->add_queue(queue, output_of(queue), why)) {
                s_skip = why;
                return;
            }
    }
    static void TearDownTestSuite() {
        s_env.clear();
        delete s_scheduler;
        s_scheduler = nullptr;
        remove_tree(s_root);
    }

    void SetUp() override {
        PrintAppTest::SetUp();
        if (HasFatalFailure()) return;
        if (!s_skip.empty()) GTEST_SKIP() << s_skip;
        scheduler = s_scheduler;
        // The job's PDF waits for the queue in the test's directory.
        m_tmpdir = std::make_unique<ScopedEnv>("TMPDIR", dir);
    }
    void TearDown() override {
        if (scheduler) scheduler->resume();
        m_tmpdir.reset();
        PrintAppTest::TearDown();
    }

    // The file a queue's device writes.
    static std::string output_of(const std::string& queue) { return s_root + "/" + queue + ".prn"; }

    // lpstat's completed jobs of the queue once they list `job`, or as
    // they stand after 30 seconds.
    std::string completed_jobs_with(const std::string& job, const std::string& queue = QUEUE) {
        std::string listing;
        for (auto waited = 0ms; waited < 30s; waited += 100ms) {
            listing = scheduler->lpstat("-W completed -o " + shell_quoted(queue));
            if (lists_job(listing, job)) break;
            std::this_thread::sleep_for(100ms);
        }
        return listing;
    }

    CupsScheduler* scheduler = nullptr;

private:
    static inline std::string s_skip;
    static inline std::string s_root;
    static inline CupsScheduler* s_scheduler = nullptr;
    static inline std::vector<std::unique_ptr<ScopedEnv>> s_env;
    std::unique_ptr<ScopedEnv> m_tmpdir;
};

TEST_F(CupsPrinting, ThreePagesReachTheQueue) {
    PrintedJob job = print_three_pages(std::string(QUEUE) + " on CUPS:");
    ASSERT_TRUE(job.started) << job.dialog_problem << " " << job.dialog_printer;
    EXPECT_EQ(job.dialog_printer, std::string("Printer: ") + QUEUE + " on CUPS:");
    EXPECT_EQ(job.printing_text, "Now printing: Three pages");
    EXPECT_TRUE(job.printing_up_at_end);
    EXPECT_TRUE(job.printing_gone);
    EXPECT_TRUE(job.owner_enabled);

    int number = job_number(job.said, QUEUE);
    ASSERT_GT(number, 0) << "the platform names the job the queue took:\n" << job.said;
    std::string name = std::string(QUEUE) + "-" + std::to_string(number);
    std::string listing = completed_jobs_with(name);
    EXPECT_TRUE(lists_job(listing, name)) << "lpstat -W completed -o:\n"
                                          << listing << "\nnot completed:\n"
                                          << scheduler->lpstat("-o") << scheduler->log_tail();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        ADD_FAILURE() << "left behind in the temporary directory: " << entry.path();

    // A raw queue completes its job without writing the file.
    if (!scheduler->pdf_queue()) return;
    std::string output = output_of(QUEUE);
    ASSERT_TRUE(std::filesystem::exists(output)) << scheduler->log_tail();
    EXPECT_EQ(run_command("head -c 5 " + shell_quoted(output)), "%PDF-");
    if (!have_tool("pdfinfo") || !have_tool("pdftotext")) return;
    EXPECT_EQ(pdf_page_count(output), 3);
    std::vector<std::vector<std::string>> expected = expected_pages(job.page_height, job.line_height, job.line_count);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(pdf_text_pages(output), expected);
}

// A queue that takes no jobs: the job is drawn and then refused at the
// end, the user is told, and neither the queue nor the disk keeps anything.
TEST_F(CupsPrinting, AQueueThatRefusesJobsEndsInTheErrorBox) {
    std::string cupsreject = find_program("cupsreject");
    if (cupsreject.empty()) GTEST_SKIP() << "cupsreject is not installed (Debian package cups-client)";
    std::string said;
    ASSERT_EQ(run_status(shell_quoted(cupsreject) + " -h " + shell_quoted(scheduler->socket_path()) + " " +
                             REFUSING_QUEUE,
                         said),
              0)
        << said;

    PrintedJob job = print_three_pages(std::string(REFUSING_QUEUE) + " on CUPS:", true);
    ASSERT_TRUE(job.started) << job.dialog_problem << " " << job.dialog_printer;
    EXPECT_EQ(job.box_caption, "Printing error");
    EXPECT_EQ(job.box_text, "General error");
    EXPECT_NE(job.said.find(std::string("could not print to ") + REFUSING_QUEUE), std::string::npos) << job.said;
    EXPECT_TRUE(job.printing_gone);
    EXPECT_TRUE(job.owner_enabled);
    EXPECT_EQ(g_printdb.get_error(), 0) << "the box clears the error";

    EXPECT_EQ(scheduler->lpstat(std::string("-W all -o ") + REFUSING_QUEUE), "");
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        ADD_FAILURE() << "left behind in the temporary directory: " << entry.path();
    EXPECT_FALSE(std::filesystem::exists(output_of(REFUSING_QUEUE)));
}

// What Print Setup showed before it was cancelled.
struct SetupSeen {
    std::string default_line;
    bool default_checked = false;
    std::vector<std::string> printers;
};

void read_setup_and_cancel(SetupSeen& seen) {
    HWND setup = test_driver::active_window();
    char text[256] = {};
    GetDlgItemText(setup, ID_SETUP_DEFAULT_NAME, text, sizeof text);
    seen.default_line = text;
    seen.default_checked = IsDlgButtonChecked(setup, ID_SETUP_DEFAULT) != 0;
    HWND box = GetDlgItem(setup, ID_SETUP_PRINTERS);
    for (LRESULT i = 0, n = SendMessage(box, CB_GETCOUNT, 0, 0); i < n; ++i) {
        char item[256] = {};
        SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        seen.printers.push_back(item);
    }
    test_driver::key(VK_ESCAPE);
}

// The scheduler's default destination is the default printer: Print Setup
// names it, the Print dialog starts on it and the job goes there. Without
// a default the PDF file printer is the default again.
TEST_F(CupsPrinting, TheSchedulersDefaultQueueIsTheDefaultPrinter) {
    std::string why;
    ASSERT_TRUE(scheduler->add_queue(DEFAULT_QUEUE, output_of(DEFAULT_QUEUE), why)) << why;
    ASSERT_TRUE(scheduler->lpadmin(std::string("-d ") + DEFAULT_QUEUE, why)) << why;
    ASSERT_NE(scheduler->lpstat("-d").find(DEFAULT_QUEUE), std::string::npos) << scheduler->lpstat("-d");

    SetupSeen with_default;
    test_driver::when_idle([&with_default] { read_setup_and_cancel(with_default); });
    EXPECT_EQ(g_printdb.start_job(owner, "Setup", PRN_SETUP_ONLY), 0);
    EXPECT_EQ(with_default.default_line, std::string("(currently ") + DEFAULT_QUEUE + " on CUPS:)");
    EXPECT_TRUE(with_default.default_checked);
    ASSERT_FALSE(with_default.printers.empty());
    EXPECT_EQ(with_default.printers.front(), std::string(DEFAULT_QUEUE) + " on CUPS:");
    EXPECT_NE(std::find(with_default.printers.begin(), with_default.printers.end(), "PDF file on FILE:"),
              with_default.printers.end());

    PrintedJob job = print_three_pages(std::string(DEFAULT_QUEUE) + " on CUPS:");
    ASSERT_TRUE(job.started) << job.dialog_problem;
    EXPECT_TRUE(job.printer_offered) << "the Print dialog opens on the default";
    int number = job_number(job.said, DEFAULT_QUEUE);
    ASSERT_GT(number, 0) << job.said;
    std::string name = std::string(DEFAULT_QUEUE) + "-" + std::to_string(number);
    EXPECT_TRUE(lists_job(completed_jobs_with(name, DEFAULT_QUEUE), name)) << scheduler->log_tail();

    // A scheduler without a default leaves the PDF file printer the default.
    ASSERT_TRUE(scheduler->lpadmin(std::string("-x ") + DEFAULT_QUEUE, why)) << why;
    SetupSeen without_default;
    test_driver::when_idle([&without_default] { read_setup_and_cancel(without_default); });
    g_printdb.start_job(owner, "Setup", PRN_SETUP_ONLY);
    EXPECT_EQ(without_default.default_line, "(currently PDF file on FILE:)");
    ASSERT_FALSE(without_default.printers.empty());
    EXPECT_EQ(without_default.printers.front(), "PDF file on FILE:");
}

// A queue whose name is longer than DEVMODE's 31 characters, chosen in
// Print Setup, is the printer of the next Print and takes its job, though
// another queue's name starts with the same 31 characters.
TEST_F(CupsPrinting, ALongQueueChosenInPrintSetupTakesTheNextJob) {
    const std::string chosen = long_queue('b');
    ASSERT_EQ(chosen.size(), 60u);
    std::string problem;
    ASSERT_TRUE(choose_in_print_setup(chosen + " on CUPS:", problem)) << problem;
    EXPECT_EQ(std::string(g_printdb.saved_devmode.dmDeviceName), chosen.substr(0, 31))
        << "the DEVMODE keeps its layout: the name is cut";

    PrintedJob job = print_three_pages(chosen + " on CUPS:");
    ASSERT_TRUE(job.started) << job.dialog_problem;
    EXPECT_TRUE(job.printer_offered) << "the Print dialog opens on the queue Print Setup chose";
    int number = job_number(job.said, chosen);
    ASSERT_GT(number, 0) << "the job went elsewhere:\n" << job.said;
    std::string name = chosen + "-" + std::to_string(number);
    EXPECT_TRUE(lists_job(completed_jobs_with(name, chosen), name)) << scheduler->log_tail();
    EXPECT_EQ(scheduler->lpstat("-W all -o " + shell_quoted(long_queue('a'))), "");
}

// A scheduler that stops answering while the printers are listed: Print
// Setup comes up within the bound, says why its CUPS printers are missing,
// and offers the PDF file printer.
TEST_F(CupsPrinting, AStoppedSchedulerLeavesPrintSetupThePdfPrinterAndAMessage) {
    ASSERT_TRUE(scheduler->pause());
    std::string box_caption, box_text;
    test_driver::when_idle([&] {
        HWND box = test_driver::active_window();
        char text[512] = {};
        GetWindowText(box, text, sizeof text);
        box_caption = text;
        GetDlgItemText(box, -1, text, sizeof text);
        box_text = text;
        test_driver::key(VK_RETURN);
    });
    SetupSeen seen;
    test_driver::when_idle([&seen] { read_setup_and_cancel(seen); });
    auto start = std::chrono::steady_clock::now();
    g_printdb.start_job(owner, "Setup", PRN_SETUP_ONLY);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(scheduler->paused()) << "something let the stopped scheduler go on";
    EXPECT_LT(seconds, 30) << "the dialogs waited for the stopped scheduler";
    EXPECT_EQ(box_caption, "Print Setup");
    EXPECT_NE(box_text.find("does not answer"), std::string::npos) << box_text;
    EXPECT_EQ(seen.default_line, "(currently PDF file on FILE:)");
    EXPECT_EQ(seen.printers, std::vector<std::string>{"PDF file on FILE:"});
}

// A scheduler that stops answering while a job is handed to it: end_job
// comes back within the bound with the print service's "General error".
TEST_F(CupsPrinting, AJobWhoseSchedulerStopsAnsweringEndsInGeneralError) {
    before_end_job = [this] { ASSERT_TRUE(scheduler->pause()); };
    PrintedJob job = print_three_pages(std::string(QUEUE) + " on CUPS:", true);
    ASSERT_TRUE(job.started) << job.dialog_problem;
    EXPECT_TRUE(scheduler->paused()) << "something let the stopped scheduler go on";
    EXPECT_LT(job.end_job_seconds, 30) << "end_job waited for the stopped scheduler";
    EXPECT_EQ(job.box_caption, "Printing error");
    EXPECT_EQ(job.box_text, "General error");
    EXPECT_NE(job.said.find("did not answer"), std::string::npos) << job.said;
    EXPECT_TRUE(job.printing_gone);
    EXPECT_TRUE(job.owner_enabled);
}

// While the job waits for a silent scheduler, the program's messages are
// dispatched: a click on the Printing dialog's Abort ends the job at once.
TEST_F(CupsPrinting, AbortWorksWhileTheSchedulerIsSilent) {
    before_end_job = [this] {
        ASSERT_TRUE(scheduler->pause());
        test_driver::click_center(GetDlgItem(g_printdb.get_dialog(), IDCANCEL));
    };
    PrintedJob job = print_three_pages(std::string(QUEUE) + " on CUPS:", true);
    ASSERT_TRUE(job.started) << job.dialog_problem;
    EXPECT_TRUE(scheduler->paused()) << "something let the stopped scheduler go on";
    EXPECT_EQ(job.box_text, "Printing aborted by user");
    EXPECT_EQ(job.said.find("sent to"), std::string::npos) << job.said;
}

// The abort procedure of a job runs all the time the scheduler is silent,
// never more than the bound apart, as a spooler calls it while it waits;
// ENDDOC then fails.
std::vector<std::chrono::steady_clock::time_point> g_abort_calls;

BOOL note_abort_call(HDC, int16_t) {
    g_abort_calls.push_back(std::chrono::steady_clock::now());
    return TRUE;
}

TEST_F(CupsPrinting, TheAbortProcedureRunsWhileTheSchedulerIsSilent) {
    HDC hdc = CreateDC("CUPS", QUEUE, "CUPS:", nullptr);
    ASSERT_NE(hdc, 0);
    g_abort_calls.clear();
    ASSERT_GT(Escape(hdc, SETABORTPROC, 0, reinterpret_cast<const void*>(&note_abort_call), nullptr), 0);
    ASSERT_GT(Escape(hdc, STARTDOC, 6, "Silent", nullptr), 0);
    TextOut(hdc, 100, 100, "Silent", 6);
    ASSERT_GT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    g_abort_calls.clear();
    ASSERT_TRUE(scheduler->pause());
    auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
    testing::internal::GetCapturedStderr();
    auto end = std::chrono::steady_clock::now();
    DeleteDC(hdc);
    ASSERT_GE(g_abort_calls.size(), 2u);
    auto longest = g_abort_calls.front() - start;
    for (size_t i = 1; i < g_abort_calls.size(); ++i)
        longest = std::max(longest, g_abort_calls[i] - g_abort_calls[i - 1]);
    longest = std::max(longest, end - g_abort_calls.back());
    EXPECT_LT(longest, printers::spooler_silence_bound)
        << "the program answered nothing for "
        << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
}

// A scheduler that ends while a job waits for it (restarted, or crashed)
// closes the job's connection: ENDDOC fails without waiting out the bound,
// and the program says the spooler broke off the connection, not the errno
// libcups was left with (a file it had looked for, or the socket that is
// gone: "No such file or directory").
CupsScheduler* g_ending = nullptr;
int g_waiting_before = 0;
bool g_ended = false;

BOOL end_the_scheduler_once_the_job_waits(HDC, int16_t) {
    // Pages call it too, before the scheduler is stopped.
    if (g_ending && !g_ended && g_ending->waiting_connections() > g_waiting_before)
        g_ended = g_ending->end_while_paused();
    return TRUE;
}

TEST_F(CupsPrinting, ASchedulerThatEndsDuringAJobIsSaidToHaveBrokenOffTheConnection) {
    HDC hdc = CreateDC("CUPS", QUEUE, "CUPS:", nullptr);
    ASSERT_NE(hdc, 0);
    ASSERT_GT(Escape(hdc, SETABORTPROC, 0, reinterpret_cast<const void*>(&end_the_scheduler_once_the_job_waits),
                     nullptr),
              0);
    ASSERT_GT(Escape(hdc, STARTDOC, 5, "Ended", nullptr), 0);
    TextOut(hdc, 100, 100, "Ended", 5);
    ASSERT_GT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    // Stopped first, so that the job's connection waits at the scheduler
    // when it ends.
    ASSERT_TRUE(scheduler->pause());
    g_ending = scheduler;
    g_waiting_before = scheduler->waiting_connections();
    g_ended = false;
    testing::internal::CaptureStderr();
    int ended = Escape(hdc, ENDDOC, 0, nullptr, nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    g_ending = nullptr;
    DeleteDC(hdc);
    std::string why;
    bool back = scheduler->start(why);

    EXPECT_TRUE(g_ended) << "the job never waited at the scheduler";
    EXPECT_EQ(ended, SP_ERROR);
    EXPECT_NE(said.find(std::string("could not print to ") + QUEUE +
                        ": the print spooler broke off the connection"),
              std::string::npos)
        << said;
    ASSERT_TRUE(back) << why;
    EXPECT_NE(scheduler->lpstat(std::string("-p ") + QUEUE).find(QUEUE), std::string::npos)
        << "the queues outlive the restart";
}

}  // namespace
