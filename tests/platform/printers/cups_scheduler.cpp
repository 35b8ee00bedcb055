// The test's own cupsd. Every directory it uses is under the test's
// root, it listens only on a unix socket there, browses nothing, and any
// client may do anything: no password is ever asked.
#include "tests/platform/printers/cups_scheduler.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A PostScript-level-3 colour printer that takes PDF and passes it to its
// device as it is: the scheduler's pdftopdf is the only filter.
const char PDF_PRINTER_PPD[] = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PELLIXPD.PPD"
*Manufacturer: "Pellix"
*Product: "(Pellix test printer)"
*ModelName: "Pellix test printer"
*ShortNickName: "Pellix test printer"
*NickName: "Pellix test printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "0 0 612 792"
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
)PPD";

bool write_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The name of our own group: cupsd wants a system group that exists.
std::string own_group()
{
    if (const struct group* g = ::getgrgid(::getgid())) return g->gr_name;
    return "root";
}

}  // namespace

std::string find_program(const char* name)
{
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    dirs += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::istringstream in(dirs);
    std::string dir;
    while (std::getline(in, dir, ':')) {
        if (dir.empty()) continue;
        std::string path = dir + "/" + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return "";
}

int run_status(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

CupsScheduler::CupsScheduler(std::string root) : m_root(std::move(root)), m_socket(m_root + "/cups.sock") {}

CupsScheduler::~CupsScheduler()
{
    stop();
}

bool CupsScheduler::write_configuration(std::string& why) const
{
    for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log"}) {
        // A restart finds them made.
        if (::mkdir((m_root + "/" + sub).c_str(), 0755) != 0 && errno != EEXIST) {
            why = std::string("cannot make ") + sub + ": " + std::strerror(errno);
            return false;
        }
    }
    std::string cupsd_conf =
        "LogLevel info\n"
        "Listen " + m_socket + "\n"
        "Browsing No\n"
        "BrowseLocalProtocols none\n"
        "DefaultAuthType None\n"
        "WebInterface No\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n";
    std::string files_conf =
        "FileDevice Yes\n"
        "SystemGroup " + own_group() + "\n"
        "ServerRoot " + m_root + "/conf\n"
        "RequestRoot " + m_root + "/spool\n"
        "CacheDir " + m_root + "/cache\n"
        "StateDir " + m_root + "/state\n"
        "TempDir " + m_root + "/tmp\n"
        "Printcap " + m_root + "/state/printcap\n"
        "ErrorLog " + m_root + "/log/error_log\n"
        "AccessLog " + m_root + "/log/access_log\n"
        "PageLog " + m_root + "/log/page_log\n";
    if (!write_file(m_root + "/conf/cupsd.conf", cupsd_conf) ||
        !write_file(m_root + "/conf/cups-files.conf", files_conf) ||
        !write_file(m_root + "/pdf_printer.ppd", PDF_PRINTER_PPD)) {
        why = "cannot write the scheduler's configuration";
        return false;
    }
    return true;
}

bool CupsScheduler::socket_answers() const
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_socket.c_str());
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

bool CupsScheduler::start(std::string& why)
{
    std::string cupsd = find_program("cupsd");
    if (cupsd.empty()) {
        why = "cupsd is not installed (Debian package cups-daemon)";
        return false;
    }
    if (m_socket.size() >= sizeof(sockaddr_un{}.sun_path)) {
        why = "the socket path is too long for a unix socket: " + m_socket;
        return false;
    }
    if (!write_configuration(why)) return false;
    // Run as root, cupsd runs its filters as its own unprivileged user,
    // who must be able to reach the spool inside our directory.
    if (::geteuid() == 0) ::chmod(m_root.c_str(), 0755);

    std::string conf = m_root + "/conf/cupsd.conf", files = m_root + "/conf/cups-files.conf";
    std::string out = m_root + "/log/cupsd.out";
    std::vector<char*> argv = {const_cast<char*>(cupsd.c_str()), const_cast<char*>("-f"), const_cast<char*>("-c"),
                               conf.data(), const_cast<char*>("-s"), files.data(), nullptr};
    pid_t pid = ::fork();
    if (pid == 0) {
        // A test that crashes or is killed takes its scheduler with it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A session of its own, out of the reach of the job control of
        // whatever runs the test: when the process group the test runs in
        // loses its last parent in the session (the shell that started the
        // run ends), the kernel sends every process in that group SIGHUP
        // and then SIGCONT if one of them is stopped. That would let a
        // paused scheduler go on, and make it reload, in the middle of a
        // test that holds it stopped.
        ::setsid();
        int null_in = ::open("/dev/null", O_RDONLY);
        int log = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (null_in >= 0) ::dup2(null_in, 0);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        ::execv(cupsd.c_str(), argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        why = std::string("cannot start cupsd: ") + std::strerror(errno);
        return false;
    }
    m_pid = pid;

    for (auto waited = 0ms; waited < 15s; waited += 50ms) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            std::ifstream said(out);
            std::string printed((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
            std::string how = WIFEXITED(status) ? "with code " + std::to_string(WEXITSTATUS(status))
                                                : "on signal " + std::to_string(WTERMSIG(status));
            why = "cupsd exited at once " + how + ": " + printed + log_tail();
            return false;
        }
        if (socket_answers()) return true;
        std::this_thread::sleep_for(50ms);
    }
    why = "cupsd did not open its socket within 15 seconds: " + log_tail();
    stop();
    return false;
}

bool CupsScheduler::pause()
{
    if (m_pid <= 0 || ::kill(m_pid, SIGSTOP) != 0) return false;
    // Stopped only once the kernel says so, not when the signal is sent.
    for (auto waited = 0ms; waited < 10s; waited += 10ms) {
        int status = 0;
        if (::waitpid(m_pid, &status, WUNTRACED | WNOHANG) == m_pid && WIFSTOPPED(status)) {
            m_paused = true;
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(m_pid, SIGCONT);
    return false;
}

bool CupsScheduler::paused() const
{
    if (m_pid <= 0) return false;
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the command name, which is in parentheses.
    size_t name_end = line.rfind(')');
    return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'T';
}

int CupsScheduler::waiting_connections() const
{
    // A connection the listener has not accepted yet is listed under the
    // listener's path in state 02 (connecting); one it took, in state 03.
    std::ifstream unix_sockets("/proc/net/unix");
    std::string line;
    std::getline(unix_sockets, line);
    int waiting = 0;
    while (std::getline(unix_sockets, line)) {
        std::istringstream fields(line);
        std::string number, references, protocol, flags, type, state, inode, path;
        if (fields >> number >> references >> protocol >> flags >> type >> state >> inode >> path &&
            path == m_socket && state == "02")
            ++waiting;
    }
    return waiting;
}

bool CupsScheduler::end_while_paused()
{
    if (m_pid <= 0 || !m_paused) return false;
    // SIGTERM waits while cupsd is stopped and is handled as soon as it
    // goes on: it shuts down, closing every connection, its socket with it.
    ::kill(m_pid, SIGTERM);
    stop();
    return true;
}

void CupsScheduler::resume()
{
    if (m_pid > 0 && m_paused) ::kill(m_pid, SIGCONT);
    m_paused = false;
}

void CupsScheduler::stop()
{
    if (m_pid <= 0) return;
    resume();
    ::kill(m_pid, SIGTERM);
    int status = 0;
    for (auto waited = 0ms; waited < 10s; waited += 50ms) {
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(50ms);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

bool CupsScheduler::add_queue(const std::string& name, const std::string& output, std::string& why)
{
    std::string lpadmin = find_program("lpadmin");
    if (lpadmin.empty()) {
        why = "lpadmin is not installed (Debian package cups-client)";
        return false;
    }
    std::string common = quoted(lpadmin) + " -h " + quoted(m_socket) + " -p " + quoted(name) + " -E -v " +
                         quoted("file://" + output);
    std::string said;
    if (run_status(common + " -P " + quoted(m_root + "/pdf_printer.ppd"), said) == 0) {
        m_pdf_queue = true;
        return true;
    }
    std::string raw_said;
    if (run_status(common + " -m raw", raw_said) == 0) {
        m_pdf_queue = false;
        return true;
    }
    why = "the scheduler takes neither the PDF printer (" + said + ") nor a raw queue (" + raw_said + ")";
    return false;
}

bool CupsScheduler::lpadmin(const std::string& arguments, std::string& why) const
{
    std::string lpadmin = find_program("lpadmin");
    if (lpadmin.empty()) {
        why = "lpadmin is not installed (Debian package cups-client)";
        return false;
    }
    return run_status(quoted(lpadmin) + " -h " + quoted(m_socket) + " " + arguments, why) == 0;
}

std::string CupsScheduler::lpstat(const std::string& arguments) const
{
    std::string said;
    std::string lpstat = find_program("lpstat");
    if (lpstat.empty()) return said;
    run_status(quoted(lpstat) + " -h " + quoted(m_socket) + " " + arguments, said);
    return said;
}

std::string CupsScheduler::log_tail() const
{
    std::ifstream log(m_root + "/log/error_log");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(log, line)) lines.push_back(line);
    std::string tail;
    for (size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i) tail += "\n" + lines[i];
    return tail;
}
