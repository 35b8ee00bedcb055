// The system colours of the Windows 3.1 default scheme and their brushes.
#include <array>

#include "platform/gdi/objects.h"
#include "platform/kernel/journal.h"
#include "platform/user/sys_colors.h"

namespace {

// Answers system colour and brush queries from one fixed table, indexed by COLOR_ number. Brushes
// are made on first request and kept in a static cache, so GetSysColorBrush and
// brush_from_class_value hand out the same handle for the same colour.
constexpr int colour_count = COLOR_BTNHIGHLIGHT + 1;

// Position is the index, so entries must stay in COLOR_ order; a missing one would leave a zero,
// black, at the end without a compile error.
constexpr std::array<COLORREF, colour_count> scheme = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND (the desktop)
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

HBRUSH sys_brush(int index) {
    static std::array<HBRUSH, colour_count> brushes{};
    if (index < 0 || index >= colour_count) return 0;
    // Zero in the cache means not made yet.
    if (!brushes[index]) brushes[index] = gdi::make_stock_brush(scheme[index]);
    return brushes[index];
}

}  // namespace

HBRUSH user::brush_from_class_value(HBRUSH value) {
    // The live brush check comes first; otherwise 6 means index 5, the window colour.
    if (value >= 1 && value <= colour_count && !gdi::find_object(value, gdi::ObjectKind::brush)) return sys_brush(value - 1);
    return value;
}

DWORD GetSysColor(int index) {
    JOURNAL("GetSysColor", index);
    // An index out of range gives 0, which looks the same as black.
    return index >= 0 && index < colour_count ? scheme[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    JOURNAL("GetSysColorBrush", index);
    return sys_brush(index);
}
