// The task's table of open files.
#include "platform/kernel/dos_handles.h"

#include <unistd.h>

namespace dos {
namespace {
int16_t after(int16_t handle) { return handle == INT16_MAX ? DosHandles::k_first : static_cast<int16_t>(handle + 1); }
}  // namespace

DosHandles& DosHandles::instance() {
    static DosHandles table;
    return table;
}

int16_t DosHandles::add(int fd) {
    if (m_fds.size() >= k_limit) return 0;
    while (m_fds.count(m_next)) m_next = after(m_next);
    int16_t handle = m_next;
    m_next = after(m_next);
    m_fds.emplace(handle, fd);
    return handle;
}

int DosHandles::fd(int16_t handle) const {
    auto it = m_fds.find(handle);
    return it == m_fds.end() ? -1 : it->second;
}

bool DosHandles::close(int16_t handle) {
    auto it = m_fds.find(handle);
    if (it == m_fds.end()) return false;
    ::close(it->second);
    m_fds.erase(it);
    return true;
}

void DosHandles::close_all() {
    for (auto& [handle, fd] : m_fds) ::close(fd);
    m_fds.clear();
    m_next = k_first;
}

int open_file_count() { return static_cast<int>(DosHandles::instance().size()); }
void close_all_files() { DosHandles::instance().close_all(); }

}  // namespace dos
