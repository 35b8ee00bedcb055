// A CUPS scheduler of the test's own: cupsd in the foreground with its
// configuration, spool, state and logs in one directory, listening on a
// unix socket there and on no network address, in a session of its own so
// that only the test stops and continues it.
#pragma once

#include <sys/types.h>

#include <string>

class CupsScheduler {
public:
    explicit CupsScheduler(std::string root);
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    // Writes the configuration, starts cupsd and waits until its socket
    // answers; false with the reason when it cannot.
    bool start(std::string& why);
    // Ends the cupsd this object started, and only that one.
    void stop();
    // Stops the scheduler where it is (SIGSTOP), as a hung spooler: its
    // socket still takes connections and answers nothing. resume() lets
    // it go on (SIGCONT); stop() resumes it first.
    bool pause();
    void resume();
    // The kernel's word that the scheduler is stopped, so a test that
    // relies on the stop sees when something else let it go on.
    bool paused() const;
    // Connections made to the scheduler that it has not taken yet: while
    // it is stopped, the clients that wait for it.
    int waiting_connections() const;
    // Ends a stopped scheduler as a restart or a crash does while clients
    // wait for it: they see their connection closed, and nobody listens
    // until start() brings it back on the same directory, queues and socket.
    bool end_while_paused();

    // Adds an enabled queue whose file device writes `output`: a PDF
    // printer when the scheduler takes a driver file, else a raw queue.
    bool add_queue(const std::string& name, const std::string& output, std::string& why);
    // Runs lpadmin on this scheduler with `arguments` ("-d queue", "-x
    // queue"); false with lpadmin's words in `why`.
    bool lpadmin(const std::string& arguments, std::string& why) const;
    // The queue passes PDF on to its file (a raw queue writes nothing).
    bool pdf_queue() const { return m_pdf_queue; }

    // lpstat's answer for this scheduler.
    std::string lpstat(const std::string& arguments) const;
    const std::string& socket_path() const { return m_socket; }
    // The end of the scheduler's error log, for failure messages.
    std::string log_tail() const;

private:
    bool write_configuration(std::string& why) const;
    bool socket_answers() const;

    std::string m_root;
    std::string m_socket;
    pid_t m_pid = -1;
    bool m_pdf_queue = false;
    bool m_paused = false;
};

// The program's full path from PATH or the system directories (where
// cupsd and lpadmin live), or empty.
std::string find_program(const char* name);
// Runs a shell command; its exit status, and stdout and stderr in `output`.
int run_status(const std::string& command, std::string& output);
