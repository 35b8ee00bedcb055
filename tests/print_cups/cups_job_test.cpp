// Printing three pages to a CUPS queue as an application does: a scheduler
// of the test's own with one queue whose device is a file, the queue chosen
// in Print Setup (CUPS_SERVER names the scheduler, so the dialogs list its
// queues), and the job followed into the queue's completed jobs and its file.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "tests/print_cups/cups_scheduler.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/print_app_support.h"

namespace {

using namespace std::chrono_literals;

const char QUEUE[] = "pellix_test";

// Sets an environment variable for the test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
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
int job_number(const std::string& said) {
    std::string mark = std::string("sent to ") + QUEUE + " (job ";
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

class CupsPrinting : public PrintAppTest {
protected:
    void SetUp() override {
        PrintAppTest::SetUp();
        if (HasFatalFailure()) return;
        if (find_program("lpadmin").empty() || find_program("lpstat").empty())
            GTEST_SKIP() << "lpadmin and lpstat are not installed (Debian package cups-client)";
        // A directory of its own: cupsd opens it to its filters' user.
        m_cups_root = make_temp_dir();
        ASSERT_FALSE(m_cups_root.empty());
        scheduler = std::make_unique<CupsScheduler>(m_cups_root);
        std::string why;
        if (!scheduler->start(why)) GTEST_SKIP() << "no CUPS scheduler of our own: " << why;
        output = m_cups_root + "/out.prn";
        if (!scheduler->add_queue(QUEUE, output, why)) GTEST_SKIP() << why;

        m_env.emplace_back(std::make_unique<ScopedEnv>("CUPS_SERVER", scheduler->socket_path()));
        // The client's settings come from the scheduler's directory, not the system's.
        m_env.emplace_back(std::make_unique<ScopedEnv>("CUPS_SERVERROOT", m_cups_root + "/conf"));
        // The job's PDF waits for the queue in the test's directory.
        m_env.emplace_back(std::make_unique<ScopedEnv>("TMPDIR", dir));
    }
    void TearDown() override {
        m_env.clear();
        scheduler.reset();
        remove_tree(m_cups_root);
        PrintAppTest::TearDown();
    }

    // lpstat's completed jobs of the queue once they list `job`, or as
    // they stand after 30 seconds.
    std::string completed_jobs_with(const std::string& job) {
        std::string listing;
        for (auto waited = 0ms; waited < 30s; waited += 100ms) {
            listing = scheduler->lpstat(std::string("-W completed -o ") + QUEUE);
            if (lists_job(listing, job)) break;
            std::this_thread::sleep_for(100ms);
        }
        return listing;
    }

    std::unique_ptr<CupsScheduler> scheduler;
    std::string output;  // the queue's file device

private:
    std::string m_cups_root;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

TEST_F(CupsPrinting, ThreePagesReachTheQueue) {
    PrintedJob job = print_three_pages(std::string(QUEUE) + " on CUPS:");
    ASSERT_TRUE(job.started) << job.dialog_problem << " " << job.dialog_printer;
    EXPECT_EQ(job.dialog_printer, std::string("Printer: ") + QUEUE + " on CUPS:");
    EXPECT_EQ(job.printing_text, "Now printing: Three pages");
    EXPECT_TRUE(job.printing_up_at_end);
    EXPECT_TRUE(job.printing_gone);
    EXPECT_TRUE(job.owner_enabled);

    int number = job_number(job.said);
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
    ASSERT_TRUE(std::filesystem::exists(output)) << scheduler->log_tail();
    EXPECT_EQ(run_command("head -c 5 " + shell_quoted(output)), "%PDF-");
    if (!have_tool("pdfinfo") || !have_tool("pdftotext")) return;
    EXPECT_EQ(pdf_page_count(output), 3);
    std::vector<std::vector<std::string>> expected = expected_pages(job.page_height, job.line_height, job.line_count);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(pdf_text_pages(output), expected);
}

}  // namespace
