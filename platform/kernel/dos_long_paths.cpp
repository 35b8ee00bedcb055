// Long Linux paths taken apart into pieces the kernel accepts.
#include "platform/kernel/dos_long_paths.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

// Pieces of the directory part are opened one after the other with O_PATH,
// which needs only the right to pass through, as a whole path would.
PathAt::PathAt(const std::string& path) : m_dir(AT_FDCWD), m_name(path) {
    if (path.size() < PATH_MAX) return;
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash + 1 >= path.size()) {
        m_dir = -1;
        return;
    }
    m_name = path.substr(slash + 1);
    int at = AT_FDCWD;
    size_t start = 0;
    while (start < slash + 1) {
        // The longest piece that ends at a '/' and is shorter than PATH_MAX.
        size_t end = slash + 1;
        if (end - start >= PATH_MAX) {
            end = path.rfind('/', start + PATH_MAX - 1);
            if (end == std::string::npos || end <= start) end = start;
        }
        int next = end > start ? openat(at, path.substr(start, end - start).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
        int error = errno;
        if (at != AT_FDCWD) close(at);
        if (next < 0) {
            m_dir = -1;
            errno = end > start ? error : ENAMETOOLONG;
            return;
        }
        at = next;
        start = end;
        while (start < path.size() && path[start] == '/') ++start;
    }
    m_dir = at;
}

PathAt::~PathAt() {
    if (m_dir >= 0) close(m_dir);
}

int stat_any(const std::string& path, struct stat& st) {
    PathAt at(path);
    return fstatat(at.dir(), at.name(), &st, 0);
}

int lstat_any(const std::string& path, struct stat& st) {
    PathAt at(path);
    return fstatat(at.dir(), at.name(), &st, AT_SYMLINK_NOFOLLOW);
}

int open_directory(const std::string& path) {
    PathAt at(path);
    return openat(at.dir(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int change_directory_any(const std::string& path) {
    if (path.size() < PATH_MAX) return chdir(path.c_str());
    PathAt at(path);
    int fd = openat(at.dir(), at.name(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int result = fchdir(fd);
    close(fd);
    return result;
}

}  // namespace dos
