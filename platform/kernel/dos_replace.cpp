// The hidden file beside an old one: made, locked, given the old file's
// attributes, renamed into place; or, where that cannot be, the old file
// written in place. Hidden files of saves that were killed are removed by
// the next save of the same name.
#include "platform/kernel/dos_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/kernel/file_attributes.h"

namespace dos {
namespace {

void (*g_observer)(SaveStep) = nullptr;

void reached(SaveStep step) {
    if (g_observer) g_observer(step);
}

constexpr char k_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t k_marks = 6;

// ".name." and six letters; cut so that a long name still leaves room for
// the marks within NAME_MAX.
std::string hidden_prefix(const std::string& name) { return "." + name.substr(0, 200) + "."; }

bool is_hidden_file_of(const std::string& prefix, const char* entry) {
    size_t length = std::strlen(entry);
    if (length != prefix.size() + k_marks || std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) return false;
    return std::strspn(entry + prefix.size(), k_letters) == k_marks;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A hidden file whose saver has died holds no lock: it is removed, after
// making sure the name still leads to the file that was locked (a save that
// just finished has renamed its file away and only then lets go of it).
// Only regular files are opened to be looked at, never a device or a pipe.
void remove_if_dead(int dir, const char* name) {
    struct stat named, held;
    if (fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return;
    int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;  // another user's, or gone
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(held, named))
        unlinkat(dir, name, 0);
    close(fd);
}

void remove_dead_hidden_files(int dir, const std::string& prefix) {
    int listing = dup(dir);
    if (listing < 0) return;
    DIR* d = fdopendir(listing);
    if (!d) {
        close(listing);
        return;
    }
    while (dirent* e = readdir(d))
        if (is_hidden_file_of(prefix, e->d_name)) remove_if_dead(dir, e->d_name);
    closedir(d);
}

// A new hidden file, locked before anything is written to it. A cleaner of
// another save may have taken it for dead between its creation and the
// lock; then it has no name any more and another one is made.
int make_hidden_file(int dir, const std::string& prefix, std::string& name) {
    static unsigned counter = static_cast<unsigned>(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned n = counter = counter * 1103515245u + 12345u + static_cast<unsigned>(attempt);
        name = prefix;
        for (size_t i = 0; i < k_marks; ++i, n /= 62) name += k_letters[n % 62];
        int fd = openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // Where files cannot be locked, no cleaner can take it for dead either.
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The hidden file beside `target`, with everything the old file has; -1
// when it cannot be made so.
int open_beside(const std::string& target, Replacement& r) {
    size_t slash = target.rfind('/');
    if (slash == std::string::npos) {
        errno = EINVAL;
        return -1;
    }
    std::string dir_path = slash == 0 ? "/" : target.substr(0, slash);
    std::string name = target.substr(slash + 1);
    int dir = open(dir_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    struct stat old;
    int error = fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 ? errno : S_ISREG(old.st_mode) ? 0 : EINVAL;
    if (error) {
        close(dir);
        errno = error;
        return -1;
    }
    const std::string prefix = hidden_prefix(name);
    remove_dead_hidden_files(dir, prefix);
    std::string temporary;
    int fd = make_hidden_file(dir, prefix, temporary);
    if (fd < 0 || !carry_attributes(target, old, fd)) {
        error = errno;
        if (fd >= 0) {
            close(fd);
            unlinkat(dir, temporary.c_str(), 0);
        }
        close(dir);
        errno = error;
        return -1;
    }
    r.directory = dir;
    r.temporary = temporary;
    r.target = name;
    return fd;
}

// The old file itself, opened without cutting it: it is written over from
// its start and cut to the new length when it is closed.
int open_in_place(const std::string& target, Replacement& r) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(target.c_str(), O_RDWR | flags);
    if (fd < 0 && errno == EACCES) fd = open(target.c_str(), O_WRONLY | flags);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EACCES;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    r.in_place = true;
    return fd;
}

}  // namespace

int open_replacement(const std::string& target, Replacement& r) {
    r = Replacement{};
    int fd = open_beside(target, r);
    return fd >= 0 ? fd : open_in_place(target, r);
}

// The data on the disk, then the new name in its directory on the disk, so
// that a crash leaves the old file or the whole new one.
bool complete_replacement(int fd, Replacement& r, off_t length) {
    if (r.in_place) {
        if (ftruncate(fd, length) != 0) return false;
        reached(SaveStep::flushing);
        return fsync(fd) == 0;
    }
    reached(SaveStep::flushing);
    if (fsync(fd) != 0) return false;
    reached(SaveStep::renaming);
    if (renameat(r.directory, r.temporary.c_str(), r.directory, r.target.c_str()) != 0) return false;
    reached(SaveStep::renamed);
    fsync(r.directory);  // the rename is done; a directory that cannot be flushed changes nothing now
    close(r.directory);
    r.directory = -1;
    return true;
}

void abandon_replacement(Replacement& r) {
    if (!r.beside()) return;
    unlinkat(r.directory, r.temporary.c_str(), 0);
    close(r.directory);
    r.directory = -1;
}

void set_save_step_observer(void (*observer)(SaveStep)) { g_observer = observer; }

}  // namespace dos
