// LoadBitmap: a BITMAP resource (the bytes of a .bmp file) decoded by GDI
// into a new colour bitmap object.
#include "platform/gdi/dib.h"
#include "platform/kernel/journal.h"
#include "platform/kernel/resources.h"

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    JOURNAL("LoadBitmap", instance, IS_INTRESOURCE(name) ? static_cast<long>(reinterpret_cast<uintptr_t>(name)) : 0L);
    if (!name) return 0;
    const resources::Entry* entry = resources::find(resources::Type::bitmap, name);
    if (!entry || !entry->data) return 0;
    const auto* binary = static_cast<const resources::Binary*>(entry->data);
    return gdi::bitmap_from_bmp(binary->bytes, binary->size);
}
