// The task's open files: HFILE numbers over Linux file descriptors. Numbers
// start at 5, where DOS starts after its standard handles, stay positive
// 16-bit values, and are handed out in turn so that a closed handle keeps
// failing for as long as possible.
//
// A file created over an existing one is written beside it under a hidden
// name; closing the handle puts it in the old one's place in one rename,
// and only when every write went through, so the old file is never lost.
// Where that cannot be, the old file is written in place and cut to its new
// length when the handle is closed (dos_replace.h).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/kernel/dos_replace.h"

namespace dos {

class DosHandles {
public:
    static constexpr int16_t k_first = 5;
    static constexpr size_t k_limit = 255;  // what SetHandleCount allowed at most

    static DosHandles& instance();

    // The new handle, or 0 when the table is full.
    int16_t add(int fd, Replacement replacement = {});
    // The descriptor of a handle, or -1.
    int fd(int16_t handle) const;
    // A write to the handle failed or fell short: closing it keeps the old
    // file, or reports that the file written in place is not whole.
    void mark_failed(int16_t handle);
    // Where the new content of a file written in place ends, or -1 for any
    // other handle. A write moves the end out to `position`; a cut puts it
    // there.
    off_t new_end(int16_t handle) const;
    void note_end(int16_t handle, off_t position, bool cut);
    // Closes the descriptor, and puts a replacement in place or removes it.
    // False for an unknown handle or a replacement that did not land.
    bool close(int16_t handle);
    size_t size() const { return m_files.size(); }
    // Closes every file, keeping every old file that was being replaced.
    void close_all();

private:
    struct OpenFile {
        int fd = -1;
        Replacement replacement;
        bool failed = false;
        off_t end = 0;
    };
    std::map<int16_t, OpenFile> m_files;
    int16_t m_next = k_first;
};

// Test access: how many files are open, and closing every one of them.
int open_file_count();
void close_all_files();

}  // namespace dos
