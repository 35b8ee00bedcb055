// Compiled resources: the resource compiler turns each .rc script into C++
// tables of these records, which register themselves at start-up. USER
// and GDI look resources up here by type and name, without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace resources {

enum class Type : uint8_t { menu, accelerators, dialog, icon, bitmap };

// A menu is a flat list in resource order. A popup's items follow it
// directly; the last item of each level carries MF_END (0x0080).
struct MenuItem {
    uint16_t flags;  // MF_POPUP, MF_SEPARATOR, MF_HELP, MF_GRAYED, ..., MF_END
    uint16_t id;     // command id; 0 for popups and separators
    const char* text;
};

struct Accelerator {
    uint8_t flags;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    uint16_t key;   // a character code, or a virtual key with FVIRTKEY
    uint16_t command;
};

struct DialogItem {
    const char* class_name;  // "button", "edit", "static", "listbox", ... (lower case)
    const char* text;        // never null
    int16_t id;
    uint32_t style;          // complete, WS_CHILD included
    int16_t x, y, cx, cy;    // dialog units
};

struct Dialog {
    uint32_t style;
    int16_t x, y, cx, cy;    // dialog units
    const char* caption;     // never null
    const char* font_name;   // null without DS_SETFONT
    int16_t point_size;
    const char* class_name;  // null: the dialog class
    const DialogItem* items;
    uint16_t item_count;
};

// Icons and bitmaps keep the bytes of their .ico and .bmp files.
struct Binary {
    const uint8_t* bytes;
    size_t size;
};

struct Entry {
    Type type;
    const char* name;  // as written in the script; numeric ids as "#123"
    const void* data;  // MenuItem[], Accelerator[], Dialog, Binary
    size_t count;      // entries of a menu or accelerator table; else 1
};

void register_table(const Entry* entries, size_t count);

// `name` may be a MAKEINTRESOURCE value; returns null when there is none.
const Entry* find(Type type, const char* name);

// Every registered resource of `type`, in the order of registration.
std::vector<const Entry*> all_of(Type type);

struct Registrar {
    Registrar(const Entry* entries, size_t count) { register_table(entries, count); }
};

}  // namespace resources
