// The Print To File dialog: the typed name resolved against the current
// directory (a Linux path, "~/" for the home folder), a folder refused, an
// existing file replaced only after "Replace existing ...?", and the file
// created before the dialog ends, so that every refusal is the dialog's
// own message and the user can correct the name.
#include "platform/printers/print_to_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepages/ansi.h"
#include "platform/kernel/resources.h"
#include "platform/printers/file_names.h"
#include "platform/printers/pdf_device.h"
#include "platform/printers/print_to_file_ids.h"
#include "platform/user/dialogs/dialog_manager.h"

namespace printers {
namespace {

const char caption[] = "Print To File";

struct Request {
    std::string suggested;  // ANSI, for the edit
    OutputFile* out = nullptr;
};

std::map<HWND, Request*>& dialogs() {
    static std::map<HWND, Request*> table;
    return table;
}

std::string ansi(const std::string& utf8) { return codepages::utf8_to_ansi(utf8); }

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The Linux path the user means by the edit's text.
std::string resolve(const std::string& typed) {
    std::string path = codepages::ansi_to_utf8(trimmed(typed));
    if (path == "~" || path.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (home && *home) path = std::string(home) + path.substr(1);
    }
    std::string directory = output_directory();
    if (!path.empty() && path[0] != '/' && directory != ".") path = directory + "/" + path;
    return path;
}

std::string directory_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

FILE* open_stream(int fd) {
    FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file && fd >= 0) ::close(fd);
    return file;
}

// The existing file `target` (a symbolic link's file, not the link) is
// replaced: the output goes to a hidden file beside it, with its mode.
bool open_replacement(const std::string& target, OutputFile& out) {
    char* real = ::realpath(target.c_str(), nullptr);
    std::string file = real ? real : target;
    std::free(real);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        // A device or a pipe takes the pages as they are written.
        out.target = out.written = file;
        out.file = open_stream(::open(file.c_str(), O_WRONLY | O_CLOEXEC));
        return out.file != nullptr;
    }
    std::string name = file.substr(file.find_last_of('/') + 1);
    std::string hidden = directory_of(file) + "/." + name + ".XXXXXX";
    int fd = ::mkostemp(hidden.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::fchmod(fd, st.st_mode & 07777);
    out.file = open_stream(fd);
    if (!out.file) {
        ::unlink(hidden.c_str());
        return false;
    }
    out.target = file;
    out.written = hidden;
    return true;
}

void select_name(HWND dialog) {
    HWND edit = GetDlgItem(dialog, ID_PRINT_TO_FILE_NAME);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
}

void say(HWND dialog, const std::string& text) {
    MessageBox(dialog, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
    select_name(dialog);
}

// OK: true when the file is open and the dialog may end.
bool accept(HWND dialog, OutputFile& out) {
    char text[PATH_MAX] = {};
    GetDlgItemText(dialog, ID_PRINT_TO_FILE_NAME, text, sizeof text);
    std::string target = resolve(text);
    if (target.empty()) {
        MessageBeep(0);
        select_name(dialog);
        return false;
    }
    for (;;) {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            say(dialog, ansi(target) + " is a folder. Type the name of a file.");
            return false;
        }
        if (!target.empty() && target.back() == '/') {
            say(dialog, "There is no folder " + ansi(target) + ".");
            return false;
        }
        if (exists(target)) {
            std::string question = "Replace existing " + ansi(target) + "?";
            if (MessageBox(dialog, question.c_str(), caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                select_name(dialog);
                return false;
            }
            if (open_replacement(target, out)) return true;
            break;
        }
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            out.file = open_stream(fd);
            if (!out.file) {
                ::unlink(target.c_str());
                break;
            }
            out.target = out.written = target;
            return true;
        }
        // Made by someone else a moment ago: ask as for any existing file.
        if (errno != EEXIST) break;
    }
    say(dialog, "Cannot create file " + ansi(target) + ": " + std::strerror(errno) + ".");
    return false;
}

BOOL print_to_file_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* request = reinterpret_cast<Request*>(lparam);
        dialogs()[dialog] = request;
        SendDlgItemMessage(dialog, ID_PRINT_TO_FILE_NAME, EM_LIMITTEXT, PATH_MAX - 1, 0);
        SetDlgItemText(dialog, ID_PRINT_TO_FILE_NAME, request->suggested.c_str());
        select_name(dialog);
        return FALSE;  // the focus is set
    }
    auto it = dialogs().find(dialog);
    if (it == dialogs().end()) return FALSE;
    if (message == WM_DESTROY) {
        dialogs().erase(it);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (wparam) {
    case IDOK:
        if (accept(dialog, *it->second->out)) EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

std::string suggested_output_file(const std::string& directory, const std::string& document) {
    std::string stem = safe_document_name(document);
    // Without a current directory to name, the name alone.
    std::string base;
    if (!directory.empty() && directory != ".") base = directory.back() == '/' ? directory : directory + "/";
    std::string path = base + stem + ".pdf";
    for (int n = 2; exists(path) && n < 10000; ++n) path = base + stem + " (" + std::to_string(n) + ").pdf";
    return path;
}

OutputAnswer ask_output_file(const std::string& document, OutputFile& out) {
    const resources::Entry* entry =
        resources::find(resources::Type::dialog, MAKEINTRESOURCE(PRINTTOFILEDLGORD));
    if (!entry) return OutputAnswer::failed;
    Request request;
    std::string path = suggested_output_file(output_directory(), document);
    // The edit shows ANSI: a folder it cannot show is left out, and the
    // name is then taken in the current directory.
    request.suggested = ansi(path);
    if (codepages::ansi_to_utf8(request.suggested) != path) request.suggested = ansi(path.substr(path.find_last_of('/') + 1));
    request.out = &out;
    int result = user::run_modal_dialog(*static_cast<const resources::Dialog*>(entry->data), 0, GetActiveWindow(),
                                        print_to_file_proc, reinterpret_cast<LPARAM>(&request));
    for (auto it = dialogs().begin(); it != dialogs().end();)
        it = it->second == &request ? dialogs().erase(it) : std::next(it);
    if (result == 1 && out.file) return OutputAnswer::chosen;
    if (out.file) {
        std::fclose(out.file);
        ::unlink(out.written.c_str());
        out = OutputFile{};
    }
    return result == 0 ? OutputAnswer::cancelled : OutputAnswer::failed;
}

bool commit_output_file(const OutputFile& out) {
    if (out.written == out.target) return true;
    if (::rename(out.written.c_str(), out.target.c_str()) == 0) return true;
    int error = errno;
    ::unlink(out.written.c_str());
    errno = error;
    return false;
}

}  // namespace printers
