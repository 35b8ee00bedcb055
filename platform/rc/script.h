// What a compiled script holds: the resources in script order, in the shape
// of the records of platform/kernel/resources.h, ready to be written out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rc/diagnostics.h"

namespace rc {

enum class ResourceType { menu, accelerators, dialog, icon, bitmap };

// Bit values of the records; they are the Windows ones.
constexpr uint16_t k_mf_grayed = 0x0001, k_mf_disabled = 0x0002, k_mf_checked = 0x0008, k_mf_popup = 0x0010,
                   k_mf_menubarbreak = 0x0020, k_mf_menubreak = 0x0040, k_mf_end = 0x0080,
                   k_mf_separator = 0x0800, k_mf_help = 0x4000;
constexpr uint8_t k_fvirtkey = 0x01, k_fnoinvert = 0x02, k_fshift = 0x04, k_fcontrol = 0x08, k_falt = 0x10;
constexpr uint32_t k_ws_popup = 0x80000000, k_ws_child = 0x40000000, k_ws_visible = 0x10000000,
                   k_ws_caption = 0x00C00000, k_ws_border = 0x00800000, k_ws_sysmenu = 0x00080000,
                   k_ds_setfont = 0x40;

struct MenuItemDef {
    uint16_t flags = 0;
    uint16_t id = 0;
    std::string text;
};

struct AcceleratorDef {
    uint8_t flags = 0;
    uint16_t key = 0;
    uint16_t command = 0;
};

struct DialogItemDef {
    std::string class_name;
    std::string text;
    int16_t id = 0;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogDef {
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    bool has_font = false;
    std::string font_name;
    int16_t point_size = 0;
    bool has_class = false;
    std::string class_name;
    std::vector<DialogItemDef> items;
};

struct Resource {
    ResourceType type = ResourceType::menu;
    std::string name;  // as written; numeric names as "#123"
    Location where;
    std::vector<MenuItemDef> menu;
    std::vector<AcceleratorDef> accelerators;
    DialogDef dialog;
    std::vector<uint8_t> bytes;  // icons and bitmaps: the file
};

struct Script {
    std::vector<Resource> resources;
};

}  // namespace rc
