// DEVMODE and DEVNAMES blocks in and out of PrintDlg. Nothing in a block
// is trusted: sizes come from GlobalSize, strings are bounded by it.
#include "platform/commdlg/dialog_blocks.h"
#include "platform/win16/kernel.h"

#include <cstring>
#include <string>

namespace commdlg {
namespace {

// Locks a block for the span of a scope.
class Locked {
public:
    explicit Locked(HGLOBAL block) : m_block(block), m_bytes(block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr) {}
    ~Locked() {
        if (m_bytes) GlobalUnlock(m_block);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    uint8_t* bytes() const { return m_bytes; }
    DWORD size() const { return m_bytes ? GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    uint8_t* m_bytes;
};

std::string string_at(const Locked& block, DWORD offset) {
    if (offset >= block.size()) return {};
    const char* start = reinterpret_cast<const char*>(block.bytes() + offset);
    return std::string(start, strnlen(start, block.size() - offset));
}

int index_of(const PrinterChoice& choice, const std::string& device) {
    return printers::find_device_name(choice.printers, device);
}

// The block to write `bytes` into: the caller's when it is large enough,
// else a new one in its place.
DWORD make_room(HGLOBAL& block, DWORD bytes) {
    if (block && GlobalSize(block) >= bytes) return 0;
    if (block) GlobalFree(block);
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    return block ? 0 : CDERR_MEMALLOCFAILURE;
}

}  // namespace

DWORD read_blocks(const PRINTDLG& pd, PrinterChoice& choice) {
    int by_names = -1;
    if (pd.hDevNames) {
        Locked names(pd.hDevNames);
        if (!names.bytes()) return CDERR_MEMLOCKFAILURE;
        if (names.size() >= sizeof(DEVNAMES)) {
            DEVNAMES header;
            std::memcpy(&header, names.bytes(), sizeof header);
            by_names = index_of(choice, string_at(names, header.wDeviceOffset));
        }
    }
    if (by_names >= 0) choice.printer = static_cast<size_t>(by_names);
    choice.setup = choice.chosen().defaults;
    if (!pd.hDevMode) return 0;
    Locked mode(pd.hDevMode);
    if (!mode.bytes()) return CDERR_MEMLOCKFAILURE;
    if (mode.size() < sizeof(DEVMODE)) return 0;
    DEVMODE dm;
    std::memcpy(&dm, mode.bytes(), sizeof dm);
    std::string name(dm.dmDeviceName, strnlen(dm.dmDeviceName, sizeof dm.dmDeviceName));
    int by_mode = name.empty() ? static_cast<int>(choice.printer) : index_of(choice, name);
    if (by_names < 0 && by_mode >= 0) {
        choice.printer = static_cast<size_t>(by_mode);
        choice.setup = choice.chosen().defaults;
    }
    if (by_mode == static_cast<int>(choice.printer)) choice.setup = printers::setup_from_devmode(&dm, choice.setup);
    return 0;
}

DWORD write_devmode(HGLOBAL& block, const printers::PrinterInfo& printer, const printers::PageSetup& setup) {
    DWORD bytes = sizeof(DEVMODE) + printer.driver_extra;
    if (DWORD error = make_room(block, bytes)) return error;
    Locked mode(block);
    if (!mode.bytes()) return CDERR_MEMLOCKFAILURE;
    DEVMODE dm = printers::make_devmode(printer, setup);
    std::memcpy(mode.bytes(), &dm, sizeof dm);
    printers::fill_driver_extra(printer, mode.bytes() + sizeof dm);
    return 0;
}

DWORD write_devnames(HGLOBAL& block, const printers::PrinterInfo& printer, const char* port, bool is_default) {
    std::string strings = printer.driver + '\0' + printer.device + '\0' + port + '\0';
    DWORD bytes = static_cast<DWORD>(sizeof(DEVNAMES) + strings.size());
    if (bytes > 0xFFFF) return CDERR_MEMALLOCFAILURE;
    if (DWORD error = make_room(block, bytes)) return error;
    Locked names(block);
    if (!names.bytes()) return CDERR_MEMLOCKFAILURE;
    DEVNAMES header;
    header.wDriverOffset = sizeof(DEVNAMES);
    header.wDeviceOffset = static_cast<UINT>(header.wDriverOffset + printer.driver.size() + 1);
    header.wOutputOffset = static_cast<UINT>(header.wDeviceOffset + printer.device.size() + 1);
    header.wDefault = is_default ? DN_DEFAULTPRN : 0;
    std::memcpy(names.bytes(), &header, sizeof header);
    std::memcpy(names.bytes() + sizeof header, strings.data(), strings.size());
    return 0;
}

}  // namespace commdlg
