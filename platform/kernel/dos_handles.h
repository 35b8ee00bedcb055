// The task's open files: HFILE numbers over Linux file descriptors. Numbers
// start at 5, where DOS starts after its standard handles, stay positive
// 16-bit values, and are handed out in turn so that a closed handle keeps
// failing for as long as possible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace dos {

class DosHandles {
public:
    static constexpr int16_t k_first = 5;
    static constexpr size_t k_limit = 255;  // what SetHandleCount allowed at most

    static DosHandles& instance();

    // The new handle, or 0 when the table is full.
    int16_t add(int fd);
    // The descriptor of a handle, or -1.
    int fd(int16_t handle) const;
    // Closes the descriptor; false for an unknown handle.
    bool close(int16_t handle);
    size_t size() const { return m_fds.size(); }
    void close_all();

private:
    std::map<int16_t, int> m_fds;
    int16_t m_next = k_first;
};

// Test access: how many files are open, and closing every one of them.
int open_file_count();
void close_all_files();

}  // namespace dos
