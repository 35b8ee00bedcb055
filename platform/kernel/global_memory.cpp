// Global memory: handles onto owned blocks. A block stays where it is, so
// GlobalLock hands out a stable pointer; the lock count is kept because
// Windows programs balance it.
#include <memory>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/journal.h"
#include "platform/win16/kernel.h"

namespace {
struct Block {
    std::vector<uint8_t> bytes;
    int locks = 0;
};
platform::HandleTable<Block>& blocks() {
    static platform::HandleTable<Block> table(0x8000);
    return table;
}
// Blocks larger than this are refused as Windows 3.1 refused them when
// memory ran out; tests lower it to see the failure path.
DWORD g_limit = 16u * 1024 * 1024;
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    JOURNAL("GlobalAlloc", flags, static_cast<long>(bytes));
    if (bytes > g_limit) return 0;
    auto block = std::make_unique<Block>();
    block->bytes.assign(bytes ? bytes : 1, 0);  // always zeroed: GMEM_ZEROINIT costs nothing here
    return blocks().add(std::move(block));
}

void* GlobalLock(HGLOBAL handle) {
    Block* b = blocks().get(handle);
    if (!b) return nullptr;
    ++b->locks;
    return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    Block* b = blocks().get(handle);
    if (!b || b->locks == 0) return FALSE;
    return --b->locks != 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    JOURNAL("GlobalFree", handle);
    return blocks().remove(handle) ? 0 : handle;
}

DWORD GlobalSize(HGLOBAL handle) {
    Block* b = blocks().get(handle);
    return b ? static_cast<DWORD>(b->bytes.size()) : 0;
}

namespace global_memory {
int count() { return static_cast<int>(blocks().size()); }
void reset() { blocks().clear(); }
void set_limit(DWORD bytes) { g_limit = bytes; }
}  // namespace global_memory
