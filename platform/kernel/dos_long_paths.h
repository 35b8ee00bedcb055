// Linux paths of any length for the *at calls. The kernel takes a path of
// PATH_MAX bytes or more only in pieces, so a directory that deep is
// reached piece by piece from the root: the view can still list it, step
// out of it and show why its files cannot be opened.
#pragma once

#include <sys/stat.h>

#include <string>

namespace dos {

// The directory a path's last component is in, and that component: the
// whole path against AT_FDCWD where the kernel takes it whole.
class PathAt {
public:
    explicit PathAt(const std::string& path);
    ~PathAt();
    PathAt(const PathAt&) = delete;
    PathAt& operator=(const PathAt&) = delete;

    // AT_FDCWD or a handle on the directory; -1 (the *at calls then fail)
    // when a directory on the way could not be opened.
    int dir() const { return m_dir; }
    const char* name() const { return m_name.c_str(); }

private:
    int m_dir;
    std::string m_name;
};

// stat (following links) and lstat of a path of any length: 0 or -1.
int stat_any(const std::string& path, struct stat& st);
int lstat_any(const std::string& path, struct stat& st);
// Opens a directory of any length for reading (O_CLOEXEC); -1 on failure.
int open_directory(const std::string& path);
// Makes a directory of any length the working directory: 0 or -1.
int change_directory_any(const std::string& path);

}  // namespace dos
