// CUPS queues through libcups, loaded when first needed: the destinations
// of the scheduler, and a PDF device whose finished file is submitted as a
// job (Create-Job, then the document). Both run on a thread of their own
// with a bounded wait (spooler_task.h); the job's wait calls the abort
// procedure, so the Printing dialog's Abort works while the queue is slow.
#include "platform/printers/cups_printers.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepages/ansi.h"
#include "platform/printers/pdf_device.h"
#include "platform/printers/spooler_task.h"

#ifdef PELLIX_HAVE_CUPS
#include "platform/printers/cups_library.h"
#endif

namespace printers {
namespace {

bool is_socket(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISSOCK(st.st_mode);
}

const char* program_name() {
    const char* name = program_invocation_short_name;
    return name && *name ? name : "vorle";
}

long bound_seconds() { return static_cast<long>(spooler_silence_bound.count() / 1000); }

#ifdef PELLIX_HAVE_CUPS

constexpr int connect_timeout_ms = 3000;
// libcups asks the connection's callback after each quarter second that
// passes without an answer.
constexpr double answer_poll_seconds = 0.25;
// A job the scheduler took while nobody waited any longer is cancelled,
// when the scheduler answers within this time.
constexpr auto late_cancel_bound = std::chrono::minutes(5);

// libcups's own prompt would read the terminal, which a program started
// from the desktop has not: no password is ever given.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

int until_abandoned(http_t*, void* task) { return static_cast<const SpoolerTask*>(task)->abandoned() ? 0 : 1; }

int until_deadline(http_t*, void* deadline) {
    return std::chrono::steady_clock::now() < *static_cast<const std::chrono::steady_clock::time_point*>(deadline);
}

// A connection of the calling thread's own, with a bounded connect and
// the callback that decides how long to wait for each answer.
http_t* connect(const CupsLibrary& cups, http_timeout_cb_t keep_waiting, void* data) {
    cups.set_password_callback(no_password, nullptr);
    http_t* http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                                connect_timeout_ms, nullptr);
    if (http) cups.set_timeout(http, answer_poll_seconds, keep_waiting, data);
    return http;
}

// Why a request failed, for the line on stderr. When the connection
// itself failed (the scheduler closed it: it was restarting, reloading or
// shutting down, or its socket was gone), libcups' own text is the errno of
// the moment, which is as often that of a file it had just looked for (its
// client.conf, an lpoptions) as of the socket: the program says what
// happened instead. An answer from the scheduler keeps the scheduler's words.
std::string spooler_error(const CupsLibrary& cups, http_t* http) {
    if (!http) return "the print spooler cannot be reached";
    http_status_t status = cups.get_status(http);
    if (status == HTTP_STATUS_ERROR || status == HTTP_STATUS_SERVICE_UNAVAILABLE)
        return "the print spooler broke off the connection";
    const char* said = cups.last_error();
    return said && *said ? said : "the print spooler refused the job";
}

std::string full_name(const cups_dest_t& d) {
    return d.instance ? std::string(d.name) + "/" + d.instance : std::string(d.name);
}

Paper paper_of_media(const char* media) {
    return media && (strcasestr(media, "a4") != nullptr) ? Paper::a4 : Paper::letter;
}

// Listing the destinations. The library's entry points are copied: the
// thread may outlive every object of the caller.
struct ListingTask : SpoolerTask {
    explicit ListingTask(const CupsLibrary& library) : cups(library) {}
    CupsLibrary cups;
    std::vector<CupsDestination> found;
};

void list_destinations(ListingTask& task) {
    const CupsLibrary& cups = task.cups;
    http_t* http = connect(cups, until_abandoned, &task);
    if (!http) return;
    cups_dest_t* dests = nullptr;
    int count = cups.get_dests(http, &dests);
    for (int i = 0; i < count; ++i) {
        CupsDestination d;
        d.name = full_name(dests[i]);
        d.is_default = dests[i].is_default != 0;
        d.paper = paper_of_media(cups.get_option("media", dests[i].num_options, dests[i].options));
        task.found.push_back(std::move(d));
    }
    cups.free_dests(count, dests);
    cups.close(http);
}

// Submitting one finished PDF.
struct JobTask : SpoolerTask {
    explicit JobTask(const CupsLibrary& library) : cups(library) {}
    ~JobTask() override {
        if (file >= 0) ::close(file);
    }
    CupsLibrary cups;
    std::string queue, instance, title;
    PageSetup setup;
    int file = -1;  // the PDF, already unlinked
    // What the scheduler said.
    int job = 0;
    std::string error;
};

// The job's options: the destination's own (lpoptions), then the page's.
int job_options(JobTask& task, http_t* http, cups_option_t** options) {
    const CupsLibrary& cups = task.cups;
    int num_options = 0;
    cups_dest_t* dests = nullptr;
    int count = cups.get_dests(http, &dests);
    task.progress();
    const char* instance = task.instance.empty() ? nullptr : task.instance.c_str();
    if (cups_dest_t* dest = cups.get_dest(task.queue.c_str(), instance, count, dests))
        for (int i = 0; i < dest->num_options; ++i)
            num_options = cups.add_option(dest->options[i].name, dest->options[i].value, num_options, options);
    cups.free_dests(count, dests);
    num_options = cups.add_option("media", paper_media_name(task.setup.paper), num_options, options);
    return cups.add_option("copies", std::to_string(task.setup.copies).c_str(), num_options, options);
}

// Sends the PDF as the job's document; empty when the scheduler took it,
// else why not.
std::string send_document(JobTask& task, http_t* http, int job) {
    const CupsLibrary& cups = task.cups;
    const char* queue = task.queue.c_str();
    if (cups.start_document(http, queue, job, task.title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return spooler_error(cups, http);
    bool written = true;
    char buffer[32768];
    ssize_t n = 0;
    while (written && (n = ::read(task.file, buffer, sizeof buffer)) > 0) {
        written = cups.write_request_data(http, buffer, static_cast<size_t>(n)) == HTTP_STATUS_CONTINUE;
        task.progress();
    }
    // The request is ended in every case, so the scheduler drops a part.
    ipp_status_t finished = cups.finish_document(http, queue);
    if (n < 0) return "the printed file cannot be read";
    if (!written || finished >= IPP_STATUS_REDIRECTION_OTHER_SITE) return spooler_error(cups, http);
    return "";
}

// A job that was made but is not wanted, or not whole, is cancelled, so
// that a scheduler that comes back late prints nothing the user was told
// had failed.
void cancel_job(const CupsLibrary& cups, const std::string& queue, int job) {
    auto deadline = std::chrono::steady_clock::now() + late_cancel_bound;
    if (http_t* http = connect(cups, until_deadline, &deadline)) {
        cups.cancel_job(http, queue.c_str(), job, 1);
        cups.close(http);
    }
}

void submit(JobTask& task) {
    const CupsLibrary& cups = task.cups;
    http_t* http = connect(cups, until_abandoned, &task);
    if (!http) {
        task.error = spooler_error(cups, nullptr);
        return;
    }
    task.progress();
    cups_option_t* options = nullptr;
    int num_options = job_options(task, http, &options);
    int job = task.abandoned() ? 0 : cups.create_job(http, task.queue.c_str(), task.title.c_str(), num_options, options);
    task.progress();
    task.error = job > 0 ? send_document(task, http, job) : spooler_error(cups, http);
    bool sent = job > 0 && task.error.empty();
    cups.free_options(num_options, options);
    cups.close(http);
    if (job > 0 && (!sent || task.abandoned())) cancel_job(cups, task.queue, job);
    else if (sent) task.job = job;
}

class CupsDevice : public PdfDevice {
public:
    CupsDevice(const CupsLibrary& cups, std::string destination, const PageSetup& setup)
        : PdfDevice(setup), m_cups(cups), m_destination(std::move(destination)) {}
    ~CupsDevice() override { abandon_job(); }

protected:
    FILE* open_output(const std::string&, std::string& path) override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pellix-print-XXXXXX.pdf";
        int fd = ::mkstemps(pattern.data(), 4);
        if (fd < 0) return nullptr;
        FILE* file = ::fdopen(fd, "wb");
        if (!file) {
            ::close(fd);
            ::unlink(pattern.c_str());
            return nullptr;
        }
        path = pattern;
        return file;
    }

    int deliver(const std::string& path, const std::string& document) override {
        auto task = std::make_shared<JobTask>(m_cups);
        task->queue = m_destination;
        if (size_t slash = task->queue.find('/'); slash != std::string::npos) {
            task->instance = task->queue.substr(slash + 1);
            task->queue.resize(slash);
        }
        std::string title = codepages::ansi_to_utf8(document);
        task->title = title.empty() ? "Untitled" : title;
        task->setup = setup();
        // The task reads the file through its own descriptor, so it can be
        // unlinked now, whenever the task ends.
        task->file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ::unlink(path.c_str());
        if (task->file < 0) return fail("the printed file cannot be read");

        switch (run_spooler_task(task, [task] { submit(*task); }, spooler_silence_bound,
                                 [this] { return job_still_wanted(); })) {
        case SpoolerWait::done: break;
        case SpoolerWait::stopped: return SP_APPABORT;
        case SpoolerWait::silent:
            return fail("the print spooler did not answer for " + std::to_string(bound_seconds()) + " seconds");
        }
        if (task->job <= 0) return fail(task->error);
        std::fprintf(stderr, "%s: sent to %s (job %d)\n", program_name(), m_destination.c_str(), task->job);
        return 1;
    }

private:
    int fail(const std::string& why) {
        std::fprintf(stderr, "%s: could not print to %s: %s\n", program_name(), m_destination.c_str(), why.c_str());
        return SP_ERROR;
    }

    const CupsLibrary& m_cups;
    std::string m_destination;
};

#endif

}  // namespace

bool cups_scheduler_reachable() {
#ifdef PELLIX_HAVE_CUPS
    const char* server = std::getenv("CUPS_SERVER");
    if (server && *server) return true;
    return is_socket("/run/cups/cups.sock") || is_socket("/var/run/cups/cups.sock");
#else
    (void)is_socket;
    return false;
#endif
}

std::vector<CupsDestination> cups_destinations(bool* silent) {
    if (silent) *silent = false;
#ifdef PELLIX_HAVE_CUPS
    if (!cups_scheduler_reachable()) return {};
    const CupsLibrary* cups = cups_library();
    if (!cups) return {};
    auto task = std::make_shared<ListingTask>(*cups);
    if (run_spooler_task(task, [task] { list_destinations(*task); }, spooler_silence_bound, nullptr) ==
        SpoolerWait::done)
        return std::move(task->found);
    std::fprintf(stderr, "%s: CUPS printers are not listed: the print spooler did not answer for %ld seconds\n",
                 program_name(), bound_seconds());
    if (silent) *silent = true;
    return {};
#else
    (void)program_name;
    (void)bound_seconds;
    return {};
#endif
}

std::unique_ptr<gdi::Device> make_cups_device(const std::string& destination, const PageSetup& setup) {
#ifdef PELLIX_HAVE_CUPS
    const CupsLibrary* cups = cups_library();
    if (!cups) return nullptr;
    return std::make_unique<CupsDevice>(*cups, destination, setup);
#else
    (void)destination;
    (void)setup;
    return nullptr;
#endif
}

}  // namespace printers
