// The task's table of open files, and finishing the replacements on close.
#include "platform/kernel/dos_handles.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dos {
namespace {

int16_t after(int16_t handle) { return handle == INT16_MAX ? DosHandles::k_first : static_cast<int16_t>(handle + 1); }

}  // namespace

DosHandles& DosHandles::instance() {
    static DosHandles table;
    return table;
}

int16_t DosHandles::add(int fd, Replacement replacement) {
    if (m_files.size() >= k_limit) return 0;
    while (m_files.count(m_next)) m_next = after(m_next);
    int16_t handle = m_next;
    m_next = after(m_next);
    m_files.emplace(handle, OpenFile{fd, std::move(replacement), false, 0});
    return handle;
}

int DosHandles::fd(int16_t handle) const {
    auto it = m_files.find(handle);
    return it == m_files.end() ? -1 : it->second.fd;
}

void DosHandles::mark_failed(int16_t handle) {
    auto it = m_files.find(handle);
    if (it != m_files.end()) it->second.failed = true;
}

off_t DosHandles::new_end(int16_t handle) const {
    auto it = m_files.find(handle);
    return it != m_files.end() && it->second.replacement.in_place ? it->second.end : -1;
}

void DosHandles::note_end(int16_t handle, off_t position, bool cut) {
    auto it = m_files.find(handle);
    if (it == m_files.end()) return;
    it->second.end = cut ? position : std::max(it->second.end, position);
}

bool DosHandles::close(int16_t handle) {
    auto it = m_files.find(handle);
    if (it == m_files.end()) return false;
    OpenFile file = std::move(it->second);
    m_files.erase(it);
    bool ok = true;
    if (file.replacement.active()) {
        // A file written in place that failed is not cut: what was not
        // written over yet is still the old file's.
        ok = !file.failed && complete_replacement(file.fd, file.replacement, file.end);
        if (!ok) abandon_replacement(file.replacement);
    }
    if (::close(file.fd) != 0 && errno != EINTR) ok = false;
    return ok;
}

// Files left open (a test that stops half way, the program ending) were
// never finished: their old files stay, or what is left of them in place.
void DosHandles::close_all() {
    for (auto& [handle, file] : m_files) {
        abandon_replacement(file.replacement);
        ::close(file.fd);
    }
    m_files.clear();
    m_next = k_first;
}

int open_file_count() { return static_cast<int>(DosHandles::instance().size()); }
void close_all_files() { DosHandles::instance().close_all(); }

}  // namespace dos
