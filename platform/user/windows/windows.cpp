// The window tree: creation and destruction, the z-order of top-level
// windows, and the calls that read and change a window's place and state
// (the geometry itself is in window_geometry.cpp, the pixels in
// window_surfaces.cpp).
#include <algorithm>

#include "platform/codepages/ansi.h"
#include "platform/gdi/display_dc.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/journal.h"
#include "platform/user/icons.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/room_hooks.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_state.h"
#include "platform/user/windows/window_surfaces.h"
#include "platform/win16/kernel.h"

namespace user {
namespace {

platform::HandleTable<Window>& table() {
    static platform::HandleTable<Window> t(0x0100);
    return t;
}

std::vector<HWND>& z_order() {  // top-level windows, topmost first
    static std::vector<HWND> z;
    return z;
}

int g_cascade = 0;

std::vector<void (*)(HWND)>& window_destroyed_hooks() {
    static std::vector<void (*)(HWND)> hooks;
    return hooks;
}

// Windows 3.1 places CW_USEDEFAULT windows in a cascade, each a caption
// lower than the last, three quarters of the screen in size.
void default_placement(int16_t& x, int16_t& y, int16_t& cx, int16_t& cy) {
    int sw = 1024, sh = 768;
    if (display::has_backend()) display::backend().screen_size(sw, sh);
    if (x == CW_USEDEFAULT) {
        int step = 24 * (g_cascade++ % 8);
        x = static_cast<int16_t>(step);
        y = static_cast<int16_t>(step);
    }
    if (cx == CW_USEDEFAULT) {
        cx = static_cast<int16_t>(sw * 3 / 4);
        cy = static_cast<int16_t>(sh * 3 / 4);
    }
}

}  // namespace

Window* find_window(HWND hwnd) { return hwnd ? table().get(hwnd) : nullptr; }
Window& known_window(HWND hwnd) { return *table().get(hwnd); }
bool is_top_level(const Window& w) { return !(w.style & WS_CHILD); }

MenuHooks& menu_hooks() {
    static MenuHooks hooks;
    return hooks;
}

PaintHooks& paint_hooks() {
    static PaintHooks hooks;
    return hooks;
}

InputHooks& input_hooks() {
    static InputHooks hooks;
    return hooks;
}

void add_window_destroyed_hook(void (*forget)(HWND hwnd)) { window_destroyed_hooks().push_back(forget); }
std::vector<HWND> top_levels() { return z_order(); }
int window_count() { return static_cast<int>(table().size()); }

void bring_to_top(HWND hwnd) {
    auto& z = z_order();
    auto it = std::find(z.begin(), z.end(), hwnd);
    if (it == z.end() || it == z.begin()) return;
    z.erase(it);
    z.insert(z.begin(), hwnd);
    Window* w = find_window(hwnd);
    if (w && w->native && display::has_backend()) display::backend().raise(w->native);
}

Window* top_level_of(Window& w) {
    Window* p = &w;
    while (p && !is_top_level(*p)) p = find_window(p->parent);
    return p;
}

namespace {

void create_native(Window& w) {
    if (!display::has_backend()) return;
    display::WindowSpec spec;
    spec.title = codepages::ansi_to_utf8(w.text);
    POINT o = client_origin_on_screen(w);
    spec.x = o.x;
    spec.y = o.y - menu_bar_height(w);
    surface_size(w, spec.width, spec.height);
    spec.resizable = (w.style & WS_THICKFRAME) != 0;
    spec.dialog = dialog_frame(w.style);
    spec.caption = (w.style & WS_CAPTION) == WS_CAPTION;
    spec.minimize_box = (w.style & WS_MINIMIZEBOX) != 0;
    spec.maximize_box = (w.style & WS_MAXIMIZEBOX) != 0;
    spec.system_menu = (w.style & WS_SYSMENU) != 0;
    FrameSides f = frame_sides(w);
    spec.min_width = std::max(1, w.min_track.x - f.left - f.right);
    spec.min_height = std::max(1, w.min_track.y - f.top - f.bottom);
    spec.popup = (w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION;
    Window* owner = find_window(w.owner);
    spec.owner = owner ? owner->native : 0;
    spec.icon = icon_surface(w.cls ? w.cls->record.hIcon : 0);
    spec.icon_mask = icon_mask_surface(w.cls ? w.cls->record.hIcon : 0);
    spec.icon_sizes = icon_other_sizes(w.cls ? w.cls->record.hIcon : 0);
    w.native = display::backend().create_window(spec);
}

}  // namespace

void reset_windows() {
    std::vector<HWND> handles;
    table().for_each([&](uint16_t h, Window&) { handles.push_back(h); });
    for (HWND h : handles) {
        Window* w = find_window(h);
        if (!w || !w->native || !display::has_backend()) continue;
        if (w->surface) w->surface->detach(false);
        display::backend().destroy_window(w->native);
    }
    table().clear();
    z_order().clear();
    g_cascade = 0;
}

}  // namespace user

using namespace user;

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int16_t x, int16_t y, int16_t cx,
                    int16_t cy, HWND parent, HMENU menu, HINSTANCE instance, void* create_param) {
    JOURNAL("CreateWindow", static_cast<long>(style), x, y, cx, cy, parent, menu, instance);
    auto cls = find_class(class_name);
    if (!cls) return 0;
    Window* parent_window = find_window(parent);
    if ((style & WS_CHILD) && !parent_window) return 0;

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->cls = cls;
    w->proc = cls->record.lpfnWndProc;
    w->style = style & ~WS_VISIBLE;
    w->ex_style = ex_style;
    w->instance = instance;
    w->text = title ? title : "";
    w->extra_bytes.assign(std::max<int>(0, cls->record.cbWndExtra), 0);
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = menu;
        if (x == CW_USEDEFAULT) x = y = 0;
        if (cx == CW_USEDEFAULT) cx = cy = 0;
        w->rect = RECT{x, y, static_cast<int16_t>(x + cx), static_cast<int16_t>(y + cy)};
    } else {
        // The owner of a top-level window is always a top-level window.
        Window* o = parent_window ? top_level_of(*parent_window) : nullptr;
        w->owner = o ? o->hwnd : 0;
        w->menu = menu;
        if (!w->menu && !(style & WS_CHILD) && !cls->menu_name.empty())
            w->menu = LoadMenu(cls->record.hInstance, cls->menu_name.c_str());
        default_placement(x, y, cx, cy);
        w->rect = RECT{x, y, static_cast<int16_t>(x + cx), static_cast<int16_t>(y + cy)};
        w->normal_rect = w->rect;
    }

    HWND hwnd = table().add(std::move(owned));
    if (!hwnd) return 0;
    w->hwnd = hwnd;
    if (style & WS_CHILD) {
        parent_window->children.push_back(hwnd);
    } else {
        z_order().insert(z_order().begin(), hwnd);
        // Windows asks first of all, before WM_NCCREATE.
        min_max_info(hwnd);
        if (!find_window(hwnd)) return 0;
        // The native window first, so that the surface can be its framebuffer.
        create_native(*w);
        resize_surface(*w);
    }

    // WM_CREATE gets a CREATESTRUCT on Windows; the platform passes the
    // creation parameter itself, which is what a program reads from it.
    send_message(hwnd, WM_NCCREATE, 0, 0);
    if (!find_window(hwnd)) return 0;
    LRESULT created = send_message(hwnd, WM_CREATE, 0, static_cast<LPARAM>(reinterpret_cast<intptr_t>(create_param)));
    if (!find_window(hwnd)) return 0;
    if (created == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    send_message(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client_width(*w), client_height(*w)));
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int16_t x, int16_t y, int16_t cx, int16_t cy,
                  HWND parent, HMENU menu, HINSTANCE instance, void* create_param) {
    return CreateWindowEx(0, class_name, title, style, x, y, cx, cy, parent, menu, instance, create_param);
}

namespace {

void destroy_tree(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || w->destroying) return;
    w->destroying = true;
    // Owned top-level windows go first, then the window itself is told,
    // then its children, as on Windows.
    for (HWND h : top_levels()) {
        Window* o = find_window(h);
        if (o && o->owner == hwnd) destroy_tree(h);
    }
    send_message(hwnd, WM_DESTROY, 0, 0);
    w = find_window(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) destroy_tree(k);
    w = find_window(hwnd);
    if (!w) return;
    send_message(hwnd, WM_NCDESTROY, 0, 0);
    w = find_window(hwnd);
    if (!w) return;
    for (auto forget : window_destroyed_hooks()) forget(hwnd);
    if (Window* p = find_window(w->parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    if (is_top_level(*w)) {
        auto& z = z_order();
        z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
        if (w->native && display::has_backend()) {
            // A DC still held draws into nothing once the framebuffer goes.
            if (w->surface) w->surface->detach(false);
            display::backend().destroy_window(w->native);
            note_native_window_gone();
        }
        if (w->menu && menu_hooks().destroy_menu) menu_hooks().destroy_menu(w->menu);
    }
    table().remove(hwnd);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
    JOURNAL("DestroyWindow", hwnd);
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    bool was_visible = is_really_visible(*w);
    bool child = !is_top_level(*w);
    HWND parent = w->parent;
    RECT r = w->rect;
    destroy_tree(hwnd);
    if (child && was_visible) {
        if (Window* p = find_window(parent)) {
            RECT pr = r;
            invalidate(*p, &pr, true, false);
        }
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return find_window(hwnd) != nullptr; }
BOOL IsWindowVisible(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && is_really_visible(*w) ? TRUE : FALSE;
}
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && !(w->style & WS_DISABLED);
}
BOOL IsIconic(HWND hwnd) {
    JOURNAL("IsIconic", hwnd);
    Window* w = find_window(hwnd);
    return w && w->minimized;
}
BOOL IsZoomed(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && w->maximized;
}
BOOL IsChild(HWND parent, HWND hwnd) {
    for (Window* w = find_window(hwnd); w && !is_top_level(*w); w = find_window(w->parent))
        if (w->parent == parent) return TRUE;
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    JOURNAL("GetParent", hwnd);
    Window* w = find_window(hwnd);
    if (!w) return 0;
    return is_top_level(*w) ? w->owner : w->parent;
}

HWND SetParent(HWND child, HWND parent) {
    Window* w = find_window(child);
    Window* p = find_window(parent);
    if (!w || !p || is_top_level(*w)) return 0;
    HWND old = w->parent;
    if (Window* o = find_window(old)) o->children.erase(std::remove(o->children.begin(), o->children.end(), child), o->children.end());
    w->parent = parent;
    p->children.push_back(child);
    return old;
}

HWND GetDlgItem(HWND dialog, int16_t id) {
    JOURNAL("GetDlgItem", dialog, id);
    Window* w = find_window(dialog);
    if (!w) return 0;
    for (HWND c : w->children) {
        Window* k = find_window(c);
        if (k && static_cast<int16_t>(k->id) == id) return c;
    }
    return 0;
}

int16_t GetDlgCtrlID(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w ? static_cast<int16_t>(w->id) : 0;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return is_top_level(*w) ? w->owner : 0;
    std::vector<HWND> siblings;
    if (is_top_level(*w)) siblings = top_levels();
    else if (Window* p = find_window(w->parent)) siblings = p->children;
    if (siblings.empty()) return 0;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST: return siblings.front();
        case GW_HWNDLAST: return siblings.back();
        case GW_HWNDNEXT: return (it != siblings.end() && it + 1 != siblings.end()) ? *(it + 1) : 0;
        case GW_HWNDPREV: return (it != siblings.end() && it != siblings.begin()) ? *(it - 1) : 0;
    }
    return 0;
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) return top_levels().empty() ? 0 : top_levels().front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetDesktopWindow() { return 0; }

HWND FindWindow(LPCSTR class_name, LPCSTR title) {
    for (HWND h : top_levels()) {
        Window* w = find_window(h);
        if (!w) continue;
        if (class_name && lstrcmpi(w->cls->name.c_str(), class_name) != 0) continue;
        if (title && w->text != title) continue;
        return h;
    }
    return 0;
}

void GetClientRect(HWND hwnd, RECT* rect) {
    JOURNAL("GetClientRect", hwnd);
    if (!rect) return;
    Window* w = find_window(hwnd);
    *rect = RECT{0, 0, 0, 0};
    if (w) {
        rect->right = static_cast<int16_t>(client_width(*w));
        rect->bottom = static_cast<int16_t>(client_height(*w));
    }
}

void GetWindowRect(HWND hwnd, RECT* rect) {
    JOURNAL("GetWindowRect", hwnd);
    if (!rect) return;
    Window* w = find_window(hwnd);
    *rect = RECT{0, 0, 0, 0};
    if (!w) return;
    if (is_top_level(*w)) {
        frame_metrics(*w);  // the desktop may have changed the frame since: the rect grows with it
        *rect = w->rect;
        return;
    }
    Window* p = find_window(w->parent);
    POINT o = p ? client_origin_on_screen(*p) : POINT{0, 0};
    *rect = w->rect;
    OffsetRect(rect, o.x, o.y);
}

void ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = find_window(hwnd);
    if (!w || !point) return;
    POINT o = client_origin_on_screen(*w);
    point->x += o.x;
    point->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = find_window(hwnd);
    if (!w || !point) return;
    POINT o = client_origin_on_screen(*w);
    point->x -= o.x;
    point->y -= o.y;
}

void MoveWindow(HWND hwnd, int16_t x, int16_t y, int16_t cx, int16_t cy, BOOL repaint) {
    JOURNAL("MoveWindow", hwnd, x, y, cx, cy, repaint);
    SetWindowPos(hwnd, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND after, int16_t x, int16_t y, int16_t cx, int16_t cy, UINT flags) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    RECT old = w->rect;
    RECT r = old;
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = static_cast<int16_t>(r.left + std::max<int16_t>(0, cx));
        r.bottom = static_cast<int16_t>(r.top + std::max<int16_t>(0, cy));
    }
    int old_w = client_width(*w), old_h = client_height(*w);
    w->rect = r;
    if (!w->minimized && !w->maximized) w->normal_rect = r;
    bool moved = r.left != old.left || r.top != old.top;
    bool sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
    if (is_top_level(*w)) {
        // The native window first, so that the surface takes the
        // framebuffer of the new size at once.
        if ((moved || sized) && w->native && !state_from_desktop()) {
            FrameSides f = frame_sides(*w);
            int width = 0, height = 0;
            surface_size(*w, width, height);
            display::backend().set_geometry(w->native, r.left + f.left, r.top + f.top, width, height);
        }
        if (sized) resize_surface(*w);
    }
    if (moved) send_message(hwnd, WM_MOVE, 0, MAKELONG(client_origin_on_screen(*w).x, client_origin_on_screen(*w).y));
    if (sized) {
        int nw = client_width(*w), nh = client_height(*w);
        send_message(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELONG(nw, nh));
        if (!find_window(hwnd)) return TRUE;
        UINT cs = w->cls->record.style;
        bool whole = ((cs & CS_HREDRAW) && nw != old_w) || ((cs & CS_VREDRAW) && nh != old_h);
        if (is_top_level(*w)) {
            // A top-level window's surface is made anew at its new size, so
            // all of it is repainted whatever the class style says.
            expose(*w);
        } else if (whole) {
            invalidate(*w, nullptr, true, true);
        } else {
            expose(*w);
        }
    }
    if (!is_top_level(*w) && (moved || sized) && is_really_visible(*w)) {
        if (Window* p = find_window(w->parent)) {
            invalidate(*p, &old, true, false);
            expose(*w);
        }
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    JOURNAL("SetWindowText", hwnd);
    if (find_window(hwnd)) send_message(hwnd, WM_SETTEXT, 0, static_cast<LPARAM>(reinterpret_cast<intptr_t>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int count) {
    if (!find_window(hwnd) || !buffer || count <= 0) return 0;
    return static_cast<int>(send_message(hwnd, WM_GETTEXT, static_cast<WPARAM>(count),
                                 static_cast<LPARAM>(reinterpret_cast<intptr_t>(buffer))));
}

int GetWindowTextLength(HWND hwnd) {
    if (!find_window(hwnd)) return 0;
    return static_cast<int>(send_message(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetClassName(HWND hwnd, LPSTR buffer, int count) {
    Window* w = find_window(hwnd);
    if (!w || !buffer || count <= 0) return 0;
    int n = std::min<int>(count - 1, static_cast<int>(w->cls->name.size()));
    std::copy(w->cls->name.begin(), w->cls->name.begin() + n, buffer);
    buffer[n] = 0;
    return n;
}

WORD GetWindowWord(HWND hwnd, int offset) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (offset) {
        case GWW_HINSTANCE: return w->instance;
        case GWW_HWNDPARENT: return is_top_level(*w) ? w->owner : w->parent;
        case GWW_ID: return w->id;
    }
    if (offset >= 0 && offset + 2 <= static_cast<int>(w->extra_bytes.size()))
        return static_cast<WORD>(w->extra_bytes[offset] | (w->extra_bytes[offset + 1] << 8));
    return 0;
}

WORD SetWindowWord(HWND hwnd, int offset, WORD value) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, offset);
    if (offset == GWW_ID) w->id = value;
    else if (offset >= 0 && offset + 2 <= static_cast<int>(w->extra_bytes.size())) {
        w->extra_bytes[offset] = static_cast<uint8_t>(value);
        w->extra_bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int offset) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    if (offset == GWL_STYLE) return static_cast<LONG>(w->style);
    if (offset == GWL_EXSTYLE) return static_cast<LONG>(w->ex_style);
    if (offset == DWL_MSGRESULT && w->state) return w->msg_result;
    if (offset >= 0 && offset + 4 <= static_cast<int>(w->extra_bytes.size())) {
        LONG v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | w->extra_bytes[offset + i];
        return v;
    }
    return 0;
}

LONG SetWindowLong(HWND hwnd, int offset, LONG value) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, offset);
    if (offset == GWL_STYLE) w->style = static_cast<DWORD>(value);
    else if (offset == GWL_EXSTYLE) w->ex_style = static_cast<DWORD>(value);
    else if (offset == DWL_MSGRESULT && w->state) w->msg_result = value;
    else if (offset >= 0 && offset + 4 <= static_cast<int>(w->extra_bytes.size()))
        for (int i = 0; i < 4; ++i) w->extra_bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return old;
}

HWND WindowFromPoint(POINT point) {
    for (HWND h : top_levels()) {
        Window* w = find_window(h);
        if (w && is_really_visible(*w) && PtInRect(&w->rect, point)) {
            POINT c = point;
            ScreenToClient(h, &c);
            return ChildWindowFromPoint(h, c);
        }
    }
    return 0;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    Window* p = find_window(parent);
    if (!p) return 0;
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        Window* c = find_window(*it);
        if (c && (c->style & WS_VISIBLE) && PtInRect(&c->rect, point)) return *it;
    }
    return parent;
}
