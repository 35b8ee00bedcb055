// A table of objects addressed by 16-bit handles. Handles are never 0; a
// freed slot is reused only after every other free value has been handed
// out, so a stale handle keeps failing for as long as possible. Lookups of
// an unknown handle return nullptr: callers answer with Windows' failure value.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

template <typename T>
class HandleTable {
public:
    explicit HandleTable(uint16_t first = 1) : m_first(first ? first : 1), m_next(m_first) {}

    // Returns 0 when every value from `first` to 0xFFFF is in use.
    uint16_t add(std::unique_ptr<T> object) {
        if (m_objects.size() >= 0x10000u - m_first) return 0;
        while (m_next == 0 || m_objects.count(m_next)) advance();
        uint16_t handle = m_next;
        advance();
        m_objects.emplace(handle, std::move(object));
        return handle;
    }

    T* get(uint16_t handle) const {
        auto it = m_objects.find(handle);
        return it == m_objects.end() ? nullptr : it->second.get();
    }

    bool remove(uint16_t handle) { return m_objects.erase(handle) != 0; }
    size_t size() const { return m_objects.size(); }
    void clear() { m_objects.clear(); m_next = m_first; }

    template <typename F>
    void for_each(F&& f) const {
        for (auto& [handle, object] : m_objects) f(handle, *object);
    }

private:
    void advance() { m_next = static_cast<uint16_t>(m_next + 1); if (m_next == 0) m_next = m_first; }

    uint16_t m_first;
    uint16_t m_next;
    std::unordered_map<uint16_t, std::unique_ptr<T>> m_objects;
};

}  // namespace platform
