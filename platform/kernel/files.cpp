// KERNEL's file calls over the DOS view: OpenFile with its styles and its
// OFSTRUCT, and _lread, _lwrite, _lclose on the task's file handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/codepages/oem.h"
#include "platform/codepages/oem_ansi.h"
#include "platform/kernel/dos_directory.h"
#include "platform/kernel/dos_handles.h"
#include "platform/kernel/dos_names.h"
#include "platform/kernel/dos_view.h"
#include "platform/kernel/journal.h"
#include "platform/win16/kernel.h"

using dos::DosError;

namespace {

HFILE fail(OFSTRUCT* of, DosError error) {
    of->nErrCode = static_cast<WORD>(error);
    return HFILE_ERROR;
}

// Where a parsed file name lives on Linux, and what is there now.
struct Target {
    std::string path;
    bool exists = false;  // there is an entry of that name
    bool stated = false;  // and it leads somewhere (not a dangling link)
    struct stat st {};
};

DosError locate(const dos::DosPath& name, Target& t) {
    std::string dir;
    if (DosError e = dos::DosView::instance().resolve_directory(name.parent(), dir); e != DosError::none) return e;
    const dos::DosComponent& last = name.components.back();
    std::string linux_name = last.linux_name;
    t.exists = !linux_name.empty() || dos::DosDirectory::lookup(dir, last.dos, linux_name);
    // Names the program creates are lower case on disk, as DOS names are
    // on Linux.
    if (!t.exists) linux_name = dos::lower_ascii(codepages::oem_to_utf8(last.dos));
    t.path = dir.back() == '/' ? dir + linux_name : dir + '/' + linux_name;
    t.stated = t.exists && stat(t.path.c_str(), &t.st) == 0;
    return DosError::none;
}

// Writing needs a file that is not read-only and that this user may write
// (root may write any file that has a write bit).
bool may_write(const Target& t) {
    return !dos::is_read_only(t.st) && faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Only regular files are files: a directory, a device or a pipe of that
// name is refused, and never opened in a way that could block.
DosError finish_open(int fd, int& out) {
    if (fd < 0) return dos::error_from_errno(errno, DosError::access_denied);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return DosError::access_denied;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out = fd;
    return DosError::none;
}

DosError open_existing(const Target& t, UINT access, int& fd) {
    if (!t.stated) return DosError::file_not_found;
    if (!S_ISREG(t.st.st_mode)) return DosError::access_denied;
    if (access != OF_READ && !may_write(t)) return DosError::access_denied;
    int flags = access == OF_READ ? O_RDONLY : access == OF_WRITE ? O_WRONLY : O_RDWR;
    return finish_open(open(t.path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY), fd);
}

// A new file is made only where no entry is, so that a link dangling out
// of the directory is not followed. An existing file is not touched: the
// new one is written beside it (beside the file a link leads to) and takes
// its place when the handle is closed, or, where that cannot be, the file
// is written in place. Either way it is the file itself that must be
// writable, as the Save as dialog checks with OF_WRITE.
DosError create(const Target& t, int& fd, dos::Replacement& replacement) {
    if (!t.exists) {
        int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        return finish_open(open(t.path.c_str(), flags, 0666), fd);
    }
    if (!t.stated || !S_ISREG(t.st.st_mode) || !may_write(t)) return DosError::access_denied;
    char* real = realpath(t.path.c_str(), nullptr);
    if (!real) return dos::error_from_errno(errno, DosError::access_denied);
    std::string target = real;
    std::free(real);
    int made = dos::open_replacement(target, replacement);
    if (made < 0) return dos::error_from_errno(errno, DosError::access_denied);
    fd = made;
    return DosError::none;
}

}  // namespace

// OF_REOPEN takes the name from szPathName, anything else from `name`
// (ANSI, converted to OEM as Windows does). szPathName receives the full
// upper-case OEM name, or stays empty when that does not fit in its 128
// bytes; it is never cut. OF_PARSE stops after that and returns 0. The
// share modes, OF_PROMPT, OF_CANCEL and OF_VERIFY ask for nothing here.
HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style) {
    JOURNAL("OpenFile", style);
    if (!of) return HFILE_ERROR;
    const bool reopen = (style & OF_REOPEN) != 0;
    if (!std::memchr(of->szPathName, 0, sizeof of->szPathName)) of->szPathName[0] = 0;
    std::string oem;
    if (reopen) {
        oem = of->szPathName;
    } else {
        if (name) {
            std::string buffer(std::strlen(name) + 1, '\0');
            codepages::ansi_to_oem(name, &buffer[0], buffer.size());
            oem = buffer.c_str();
        }
    }
    // The full name this OFSTRUCT holds from the last call, passed again
    // (or with the dot of an empty extension), is in the view's own form:
    // 8.3 names that mean the entries they were given for, even where
    // another entry has such a name on Linux. Anything else is the user's.
    const std::string held = of->szPathName;
    const bool given_back = reopen || (!held.empty() && (oem == held || oem == held + '.'));
    if (!reopen) of->szPathName[0] = 0;
    of->cBytes = sizeof(OFSTRUCT);
    of->fFixedDisk = 1;
    of->nErrCode = 0;
    std::memset(of->reserved, 0, sizeof of->reserved);

    dos::DosPath path;
    const auto text = given_back ? dos::DosView::Text::dos_names : dos::DosView::Text::typed;
    if (DosError e = dos::DosView::instance().parse(oem, dos::DosView::Last::file, path, text); e != DosError::none)
        return fail(of, e);
    std::string full = path.text();
    if (full.size() >= sizeof of->szPathName) return fail(of, DosError::path_not_found);
    std::memcpy(of->szPathName, full.c_str(), full.size() + 1);
    if (style & OF_PARSE) return 0;

    Target target;
    if (DosError e = locate(path, target); e != DosError::none) return fail(of, e);

    if (style & OF_DELETE) {
        if (!target.exists) return fail(of, DosError::file_not_found);
        if (target.stated && S_ISDIR(target.st.st_mode)) return fail(of, DosError::access_denied);
        if (unlink(target.path.c_str()) != 0) return fail(of, dos::error_from_errno(errno));
        return 1;
    }

    UINT access = style & 0x0003;
    if (access == 0x0003) return fail(of, DosError::invalid_access);
    int fd = -1;
    dos::Replacement replacement;
    DosError e = (style & OF_CREATE) ? create(target, fd, replacement) : open_existing(target, access, fd);
    if (e != DosError::none) return fail(of, e);

    dos::DosHandles& handles = dos::DosHandles::instance();
    if (handles.size() >= dos::DosHandles::k_limit) {
        dos::abandon_replacement(replacement);
        close(fd);
        return fail(of, DosError::too_many_open_files);
    }
    HFILE handle = handles.add(fd, replacement);
    // OF_EXIST opens and closes again; the handle it had is the result. With
    // OF_CREATE the close is what empties an existing file, so it must land.
    if ((style & OF_EXIST) && !handles.close(handle)) return fail(of, DosError::access_denied);
    return handle;
}

// Reads until `count` bytes or the end of the file: a short count is the
// end of the file. A file being written in place ends where its new content
// does, whatever of the old one lies beyond.
UINT _lread(HFILE file, void* buffer, UINT count) {
    JOURNAL("_lread", file, count);
    const dos::DosHandles& handles = dos::DosHandles::instance();
    int fd = handles.fd(file);
    if (fd < 0 || (!buffer && count)) return static_cast<UINT>(HFILE_ERROR);
    if (off_t end = handles.new_end(file); end >= 0) {
        off_t at = lseek(fd, 0, SEEK_CUR);
        if (at < 0) return static_cast<UINT>(HFILE_ERROR);
        count = static_cast<UINT>(std::min<off_t>(count, std::max<off_t>(end - at, 0)));
    }
    auto* bytes = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = read(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? done : static_cast<UINT>(HFILE_ERROR);
        if (n == 0) break;
        done = static_cast<UINT>(done + n);
    }
    return done;
}

// A count of 0 cuts the file at the current position, as DOS's write does
// (a file written in place is cut when it is closed). A disk that fills up,
// or a file size limit, gives the count that was written. A write that
// fails or falls short spoils the file: closing it keeps the one it was to
// replace, and reports the failure.
UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    JOURNAL("_lwrite", file, count);
    dos::DosHandles& handles = dos::DosHandles::instance();
    int fd = handles.fd(file);
    if (fd < 0) return static_cast<UINT>(HFILE_ERROR);
    if (!buffer && count) {
        handles.mark_failed(file);
        return static_cast<UINT>(HFILE_ERROR);
    }
    const bool in_place = handles.new_end(file) >= 0;
    if (count == 0) {
        off_t at = lseek(fd, 0, SEEK_CUR);
        if (at >= 0 && (in_place || ftruncate(fd, at) == 0)) {
            handles.note_end(file, at, true);
            return 0;
        }
        handles.mark_failed(file);
        return static_cast<UINT>(HFILE_ERROR);
    }
    const auto* bytes = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            handles.mark_failed(file);
            break;
        }
        done = static_cast<UINT>(done + n);
    }
    if (in_place && done) {
        off_t at = lseek(fd, 0, SEEK_CUR);
        if (at >= 0) handles.note_end(file, at, false);
        else handles.mark_failed(file);
    }
    return done ? done : static_cast<UINT>(HFILE_ERROR);
}

// HFILE_ERROR also when a new file could not take the old one's place, or a
// file written in place could not be cut to its length or flushed.
HFILE _lclose(HFILE file) {
    JOURNAL("_lclose", file);
    return dos::DosHandles::instance().close(file) ? 0 : HFILE_ERROR;
}
