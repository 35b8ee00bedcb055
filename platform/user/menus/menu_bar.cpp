// The menu bar drawn above a top-level window's client area and its popups
// (frameless top-level windows of their own): where the items lie and how
// they look. What is lit is the menu loop's business (menu_tracking.cpp).
#include <algorithm>

#include "platform/gdi/display_dc.h"
#include "platform/user/menus/menus.h"
#include "platform/user/windows/room_hooks.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_surfaces.h"

namespace user {
namespace {

const int k_bar_pad = 8;       // blank on each side of a bar item's text
const int k_popup_pad = 16;    // left margin of popup items (room for a check)
const int k_separator = 8;
const int k_tab_gap = 16;      // between the widest item's text and the tab column
const int k_popup_right = 16;  // right of the widest text

std::string strip_prefix(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

int text_width(HDC hdc, const std::string& text) {
    std::string plain = strip_prefix(text);
    return LOWORD(GetTextExtent(hdc, plain.c_str(), static_cast<int16_t>(plain.size())));
}

int font_height(HDC hdc) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    return tm.tmHeight;
}

HDC surface_dc(Window& top) {
    RECT all{0, 0, static_cast<int16_t>(top.surface->width()), static_cast<int16_t>(top.surface->height())};
    HDC hdc = gdi::create_display_dc(top.surface, POINT{0, 0}, all);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    return hdc;
}

// Each row of the bar is this high; a line under the last row ends it.
int row_height() { return GetSystemMetrics(SM_CYMENU) - 1; }

// The bar items' rectangles in surface coordinates, for a bar `width` wide.
// As on Windows 3.1 the items wrap onto another row where the next one no
// longer fits; MF_HELP moves that item and the ones after it to the right
// end of their row.
std::vector<RECT> layout_items(const Menu& m, int width, HDC hdc) {
    std::vector<RECT> rects;
    int h = row_height();
    int x = 0, row = 0;
    size_t help = m.items.size();
    for (size_t i = 0; i < m.items.size(); ++i) {
        if ((m.items[i].flags & MF_HELP) && help == m.items.size()) help = i;
        int w = text_width(hdc, m.items[i].text) + 2 * k_bar_pad;
        if (x > 0 && x + w > width) {
            x = 0;
            ++row;
        }
        rects.push_back(RECT{static_cast<int16_t>(x), static_cast<int16_t>(row * h), static_cast<int16_t>(x + w),
                             static_cast<int16_t>((row + 1) * h)});
        x += w;
    }
    if (help < rects.size() && rects[help].top == rects.back().top) {
        int shift = width - rects.back().right;
        if (shift > 0)
            for (size_t i = help; i < rects.size(); ++i) OffsetRect(&rects[i], static_cast<int16_t>(shift), 0);
    }
    return rects;
}

std::vector<RECT> bar_layout(Window& top, HDC hdc) {
    Menu* m = find_menu(top.menu);
    if (!m || !top.surface) return {};
    return layout_items(*m, top.surface->width(), hdc);
}

// An item's text; what follows its tab starts at `tab_x` (a popup's tab
// column), or is drawn at the right end when there is none.
void draw_item_text(HDC hdc, const std::string& text, RECT r, bool grey, UINT align, int tab_x = 0) {
    std::string label = text, accel;
    size_t tab = text.find('\t');
    if (tab != std::string::npos) {
        label = text.substr(0, tab);
        accel = text.substr(tab + 1);
    }
    if (grey) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, label.c_str(), -1, &r, align | DT_SINGLELINE | DT_VCENTER);
    if (!accel.empty()) {
        RECT a = r;
        if (tab_x > 0) {
            a.left = static_cast<int16_t>(tab_x);
            DrawText(hdc, accel.c_str(), -1, &a, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        } else {
            a.right -= 8;
            DrawText(hdc, accel.c_str(), -1, &a, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        }
    }
}

void draw_bar(Window& top, int hot) {
    if (!top.surface || !top.menu) return;
    HDC hdc = surface_dc(top);
    int h = menu_bar_height(top);
    RECT bar{0, 0, static_cast<int16_t>(top.surface->width()), static_cast<int16_t>(h - 1)};
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_MENU));
    RECT line{0, static_cast<int16_t>(h - 1), bar.right, static_cast<int16_t>(h)};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
    SetBkMode(hdc, TRANSPARENT);
    std::vector<RECT> rects = bar_layout(top, hdc);
    Menu* m = find_menu(top.menu);
    for (size_t i = 0; i < rects.size(); ++i) {
        bool lit = static_cast<int>(i) == hot;
        if (lit) FillRect(hdc, &rects[i], GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        draw_item_text(hdc, m->items[i].text, rects[i], (m->items[i].flags & MF_GRAYED) && !lit, DT_CENTER);
    }
    gdi::delete_display_dc(hdc);
    mark_dirty(top, RECT{0, 0, bar.right, static_cast<int16_t>(h)});
}

// The height of a top-level window's bar, which the geometry asks for
// through menu_hooks().
int measured_bar_height(const Window& top) {
    if (!is_top_level(top) || !top.menu) return 0;
    Menu* m = find_menu(top.menu);
    if (!m || !top.surface || m->items.empty()) return GetSystemMetrics(SM_CYMENU);
    // Asked for at every step of the geometry: measured again only when
    // the width or the items change.
    static struct {
        int width = -1;
        std::string items;
        int height = 0;
    } last;
    std::string items;
    for (const MenuItem& i : m->items) items += i.text + '\n';
    int width = top.surface->width();
    if (width == last.width && items == last.items) return last.height;
    HDC hdc = CreateCompatibleDC(0);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    std::vector<RECT> rects = layout_items(*m, width, hdc);
    DeleteDC(hdc);
    last.width = width;
    last.items = items;
    last.height = (rects.empty() ? row_height() : rects.back().bottom) + 1;
    return last.height;
}

}  // namespace

int menu_bar_item_at(Window& top, int x, int y) {
    if (!top.surface || y >= menu_bar_height(top)) return -1;
    HDC hdc = surface_dc(top);
    std::vector<RECT> rects = bar_layout(top, hdc);
    gdi::delete_display_dc(hdc);
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) return static_cast<int>(i);
    return -1;
}

void draw_menu_bar(Window& top) { draw_bar(top, -1); }

void draw_menu_bar_lit(Window& top, int hot) { draw_bar(top, hot); }

std::vector<RECT> menu_bar_item_rects(Window& top) {
    if (!top.surface) return {};
    HDC hdc = surface_dc(top);
    std::vector<RECT> rects = bar_layout(top, hdc);
    gdi::delete_display_dc(hdc);
    return rects;
}

namespace {

// A popup's two columns, as Windows 3.1 set them: the items' texts, and
// the texts after their tab (the accelerators) starting together at one
// tab column, a gap right of the widest item's text.
struct PopupColumns {
    int tab_x = 0;  // from the item's left edge; 0 when no item has a tab
    int width = 0;  // of the widest item, margins included
};

PopupColumns popup_columns(HDC hdc, const Menu& m) {
    int label_w = 0, accel_w = 0;
    bool any_accel = false;
    for (const MenuItem& i : m.items) {
        if (i.flags & MF_SEPARATOR) continue;
        size_t tab = i.text.find('\t');
        label_w = std::max(label_w, text_width(hdc, i.text.substr(0, tab)));
        if (tab != std::string::npos) {
            any_accel = true;
            accel_w = std::max(accel_w, text_width(hdc, i.text.substr(tab + 1)));
        }
    }
    PopupColumns c;
    if (any_accel) c.tab_x = k_popup_pad + label_w + k_tab_gap;
    c.width = (any_accel ? c.tab_x + accel_w : k_popup_pad + label_w) + k_popup_right;
    return c;
}

}  // namespace

PopupLayout layout_popup(Window& top, const Menu& m) {
    PopupLayout out;
    HDC measure = surface_dc(top);
    int fh = font_height(measure);
    int height = 1;
    for (const MenuItem& i : m.items) {
        int ih = (i.flags & MF_SEPARATOR) ? k_separator : fh + 4;
        out.rects.push_back(RECT{1, static_cast<int16_t>(height), 0, static_cast<int16_t>(height + ih)});
        height += ih;
    }
    int width = popup_columns(measure, m).width;
    gdi::delete_display_dc(measure);
    out.width = width + 2;
    out.height = height + 1;
    for (RECT& r : out.rects) r.right = static_cast<int16_t>(out.width - 1);
    return out;
}

void draw_popup_menu(HWND popup, HMENU menu, const std::vector<RECT>& rects, int hot) {
    Window* w = find_window(popup);
    Menu* m = find_menu(menu);
    if (!w || !m || !w->surface) return;
    HDC hdc = surface_dc(*w);
    RECT all{0, 0, static_cast<int16_t>(w->surface->width()), static_cast<int16_t>(w->surface->height())};
    FillRect(hdc, &all, GetSysColorBrush(COLOR_MENU));
    FrameRect(hdc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    SetBkMode(hdc, TRANSPARENT);
    PopupColumns columns = popup_columns(hdc, *m);
    for (size_t i = 0; i < m->items.size() && i < rects.size(); ++i) {
        const MenuItem& item = m->items[i];
        RECT r = rects[i];
        if (item.flags & MF_SEPARATOR) {
            RECT line{static_cast<int16_t>(r.left), static_cast<int16_t>((r.top + r.bottom) / 2), r.right,
                      static_cast<int16_t>((r.top + r.bottom) / 2 + 1)};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
            continue;
        }
        bool lit = static_cast<int>(i) == hot;
        if (lit) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        RECT text = r;
        text.left += k_popup_pad;
        if (item.flags & MF_CHECKED) {
            RECT mark{static_cast<int16_t>(r.left + 4), static_cast<int16_t>((r.top + r.bottom) / 2 - 2),
                      static_cast<int16_t>(r.left + 9), static_cast<int16_t>((r.top + r.bottom) / 2 + 3)};
            FillRect(hdc, &mark, GetSysColorBrush(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        }
        draw_item_text(hdc, item.text, text, (item.flags & MF_GRAYED) != 0, DT_LEFT, r.left + columns.tab_x);
    }
    gdi::delete_display_dc(hdc);
    mark_dirty(*w, all);
}

namespace {
LRESULT popup_menu_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProc(hwnd, message, wparam, lparam);
}
}  // namespace

void register_popup_menu_class() { register_system_class("#32768", popup_menu_proc, 0, 0, 0); }

void install_menu_hooks() {
    menu_hooks().draw_menu_bar = draw_menu_bar;
    menu_hooks().destroy_menu = destroy_menu_tree;
    menu_hooks().bar_height = measured_bar_height;
    menu_hooks().click_bar = [](Window& top, int x, int y) {
        int item = menu_bar_item_at(top, x, y);
        if (item >= 0) track_menu(top, item, true, 0);
    };
    menu_hooks().cancel_loop = cancel_menu_loop;
}

}  // namespace user

void DrawMenuBar(HWND hwnd) {
    user::Window* w = user::find_window(hwnd);
    if (w && user::is_top_level(*w) && w->menu) user::draw_menu_bar(*w);
}
