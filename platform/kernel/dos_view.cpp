// Drives, current directories, and DOS paths parsed and resolved.
#include "platform/kernel/dos_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/codepages/oem.h"
#include "platform/kernel/dos_directory.h"
#include "platform/kernel/dos_long_paths.h"
#include "platform/kernel/dos_names.h"

namespace dos {
namespace {

std::string working_directory() {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string join(const std::string& dir, const std::string& name) {
    return dir.back() == '/' ? dir + name : dir + '/' + name;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

char upper_letter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// A component that is an 8.3 name just as typed: nothing to cut, ASCII.
bool is_plain_short_name(std::string_view piece) {
    if (!piece.empty() && piece.back() == '.') piece.remove_suffix(1);
    return is_short_name(piece);
}

// What a component may hold to be taken as a Linux name typed as it is:
// no blank (the dialogs end a name there), no control character, no wildcard.
bool may_be_linux_name(std::string_view piece) {
    for (char c : piece) {
        auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F || c == '*' || c == '?' || c == ':') return false;
    }
    return true;
}

}  // namespace

DosView& DosView::instance() {
    static DosView view;
    return view;
}

bool DosView::is_drive(char letter) const {
    letter = upper_letter(letter);
    return letter >= 'A' && letter <= 'Z' && drives().find(letter) != std::string::npos;
}

std::string DosView::linux_root(char drive) const { return "/"; }

// A working directory that is gone (removed under the process) reads as
// the root, where the program can still look around.
DosError DosView::current_directory(char drive, DosPath& out) const {
    out = DosPath();
    out.drive = upper_letter(drive);
    if (!is_drive(out.drive)) return DosError::invalid_drive;
    std::string cwd = working_directory();
    if (cwd.empty() || cwd[0] != '/') return DosError::none;
    std::string parent = linux_root(out.drive);
    for (size_t start = 1; start < cwd.size();) {
        size_t end = cwd.find('/', start);
        if (end == std::string::npos) end = cwd.size();
        if (end > start) {
            std::string name = cwd.substr(start, end - start);
            out.components.push_back({DosDirectory::short_name_in(parent, name), name});
            parent = join(parent, name);
        }
        start = end + 1;
    }
    return DosError::none;
}

DosError DosView::parse(std::string_view oem, Last last, DosPath& out, Text text) const {
    const bool file = last == Last::file;
    char drive = current_drive();
    if (oem.size() >= 2 && oem[1] == ':') {
        drive = upper_letter(oem[0]);
        if (!is_drive(drive)) return DosError::invalid_drive;
        oem.remove_prefix(2);
    }
    if (oem.empty() || !is_separator(oem[0])) {
        if (DosError e = current_directory(drive, out); e != DosError::none) return e;
    } else {
        out = DosPath();
        out.drive = drive;
        oem.remove_prefix(1);
    }
    if (oem.empty()) return file ? DosError::file_not_found : DosError::none;

    for (size_t start = 0;;) {
        size_t end = start;
        while (end < oem.size() && !is_separator(oem[end])) ++end;
        std::string_view piece = oem.substr(start, end - start);
        bool is_last = end >= oem.size();
        DosError bad = is_last && file ? DosError::file_not_found : DosError::path_not_found;
        if (piece.empty()) {
            // Only a trailing separator after a directory may leave it empty.
            if (!is_last || file) return bad;
        } else if (piece == ".") {
            if (is_last && file) return bad;
        } else if (piece == "..") {
            if (out.components.empty() || (is_last && file)) return bad;
            out.components.pop_back();
        } else {
            // The view's own text is 8.3 names throughout; a user's text is
            // first the Linux name it spells, so that of twins that differ
            // in case the one typed is the one taken.
            const bool short_name = is_plain_short_name(piece);
            bool ambiguous = false;
            DosComponent found;
            if ((!short_name || text == Text::typed) && typed_entry(out, piece, !short_name, ambiguous, found)) {
                out.components.push_back(std::move(found));
            } else if (ambiguous) {
                return bad;
            } else {
                // An 8.3 name, or a name not there: the name as DOS cuts it
                // (or refuses it).
                std::string name;
                if (!normalize_component(piece, false, name)) return bad;
                out.components.push_back({name, {}});
            }
        }
        if (is_last) break;
        start = end + 1;
    }
    return DosError::none;
}

// A component may be the real name of an entry of the directory parsed so
// far: one that is no 8.3 name as typed (too long, more dots, characters
// DOS has not, accented letters) also without regard to case.
bool DosView::typed_entry(const DosPath& dir, std::string_view piece, bool ignoring_case, bool& ambiguous,
                          DosComponent& found) const {
    ambiguous = false;
    if (!may_be_linux_name(piece)) return false;
    std::string linux_dir;
    if (resolve_directory(dir, linux_dir) != DosError::none) return false;
    std::string name = codepages::oem_to_utf8(piece);
    DirectoryCache& cache = DirectoryCache::instance();
    if (!ignoring_case) {
        // Most 8.3 names typed are no entry's exact name, and a lower-case
        // one that is has that 8.3 name in a directory read afresh: a
        // directory not read yet need not be read for either.
        struct stat st;
        if (lstat_any(join(linux_dir, name), st) != 0) return false;
        if (!cache.knows(linux_dir) && is_short_name(name) && name == lower_ascii(name)) {
            found = {upper_ascii(name), name};
            return true;
        }
    }
    DosDirectory* listing = cache.get(linux_dir);
    if (!listing) return false;
    const DosEntry* e = ignoring_case ? listing->find_typed(name, &ambiguous) : listing->find_linux(name);
    if (!e) return false;
    found = {e->dos_name, e->name};
    return true;
}

DosError DosView::resolve_directory(const DosPath& dir, std::string& linux_path) const {
    if (!is_drive(dir.drive)) return DosError::invalid_drive;
    std::string path = linux_root(dir.drive);
    for (const DosComponent& c : dir.components) {
        std::string name = c.linux_name;
        if (name.empty() && !DosDirectory::lookup(path, c.dos, name)) return DosError::path_not_found;
        path = join(path, name);
    }
    struct stat st;
    if (stat_any(path, st) != 0 || !S_ISDIR(st.st_mode)) return DosError::path_not_found;
    linux_path = path;
    return DosError::none;
}

DosError DosView::change_directory(const DosPath& dir) {
    std::string linux_path;
    if (DosError e = resolve_directory(dir, linux_path); e != DosError::none) return e;
    if (change_directory_any(linux_path) != 0) return error_from_errno(errno, DosError::path_not_found);
    return DosError::none;
}

}  // namespace dos
