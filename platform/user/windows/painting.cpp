// Painting: update regions (a bounding rectangle per window), WM_PAINT and
// BeginPaint/EndPaint, window DCs, and the erase that happens when a window
// is shown or uncovered.
#include <algorithm>

#include "platform/gdi/display_dc.h"
#include "platform/kernel/journal.h"
#include "platform/user/sys_colors.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/room_hooks.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_surfaces.h"

namespace user {
namespace {

// Keeps one update rectangle per window and turns it into painting: invalidate grows it,
// next_window_to_paint looks for a visible window that has one, and BeginPaint takes it over and
// hands out a DC clipped to it. Windows draw into their top-level window's surface, so client
// rectangles are moved to surface coordinates before they clip a DC or are marked dirty. Dirty
// areas reach the screen when present_all runs, which UpdateWindow does at once. BeginPaint sets
// the painting flag and EndPaint clears it; in between the window is passed over for WM_PAINT, so
// the two calls must be paired.
RECT whole_client(const Window& w) {
    return RECT{0, 0, static_cast<int16_t>(client_width(w)), static_cast<int16_t>(client_height(w))};
}

// A DC on `w`'s client area clipped to `client_clip` (client coordinates)
// and to everything that hides it.
HDC client_dc(Window& w, const RECT* client_clip) {
    Window* top = top_level_of(w);
    if (!top || !top->surface) return 0;
    POINT origin = client_origin_in_surface(w);
    // A hidden window still gets a DC, but with an empty clip, so a caller can draw without
    // checking visibility and leaves no mark on the shared surface.
    RECT clip = is_really_visible(w) ? visible_client_in_surface(w) : RECT{0, 0, 0, 0};
    if (client_clip) {
        RECT c = *client_clip;
        OffsetRect(&c, origin.x, origin.y);
        IntersectRect(&clip, &clip, &c);
    }
    HDC hdc = gdi::create_display_dc(top->surface, origin, clip);
    return hdc;
}

void erase_now(Window& w) {
    HDC hdc = client_dc(w, nullptr);
    if (!hdc) return;
    send_message(w.hwnd, WM_ERASEBKGND, hdc, 0);
    if (Window* top = top_level_of(w)) mark_dirty(*top, visible_client_in_surface(w));
    gdi::delete_display_dc(hdc);
}

// Depth first, a parent before its children, since a parent's drawing can cover theirs. A window
// between BeginPaint and EndPaint is skipped itself, but its children are still searched. The
// update is not cleared here, so the same window is found again until BeginPaint or ValidateRect
// takes it.
Window* first_to_paint(Window& w) {
    if (!is_really_visible(w)) return nullptr;
    if (w.has_update && !w.painting) return &w;
    for (HWND c : w.children)
        if (Window* k = find_window(c))
            if (Window* p = first_to_paint(*k)) return p;
    return nullptr;
}

}  // namespace

void invalidate(Window& w, const RECT* client_rect, bool erase, bool children) {
    RECT r = whole_client(w);
    if (client_rect) IntersectRect(&r, &r, client_rect);
    if (r.right > r.left && r.bottom > r.top) {
        // The update is one bounding rectangle, so it may take in clean area: (0,0,10,10) joined
        // with (90,90,100,100) becomes (0,0,100,100).
        if (w.has_update) UnionRect(&w.update, &w.update, &r);
        else w.update = r;
        w.has_update = true;
        // A pending erase survives a later invalidation that asks for none; expose relies on this
        // when it passes false.
        w.erase_pending = w.erase_pending || erase;
    }
    if (!children || (w.style & WS_CLIPCHILDREN)) return;
    for (HWND c : w.children) {
        Window* k = find_window(c);
        if (!k || !(k->style & WS_VISIBLE)) continue;
        RECT cr = client_rect_in_parent(*k);
        RECT area = client_rect ? *client_rect : whole_client(w);
        RECT hit;
        // The test uses the child's whole rectangle, but the offset is to its client origin, so
        // the result can start below zero. A bordered child at (10,10,50,50), fully hit, gets
        // (-1,-1,39,39), which the recursive call cuts to its client area (0,0,38,38).
        if (!IntersectRect(&hit, &area, &k->rect)) continue;
        OffsetRect(&hit, -cr.left, -cr.top);
        invalidate(*k, &hit, erase, true);
    }
}

void expose(Window& w) {
    if (!is_really_visible(w)) return;
    if (is_top_level(w)) paint_non_client(w);
    // The parent is erased before the children are exposed below, because its DC is not clipped
    // around them and its background would otherwise wipe out theirs. The invalidate that follows
    // leaves children out, as the recursion queues them one by one.
    erase_now(w);
    invalidate(w, nullptr, false, false);
    for (HWND c : w.children)
        if (Window* k = find_window(c)) expose(*k);
}

Window* next_window_to_paint() {
    for (HWND h : top_levels())
        if (Window* w = find_window(h))
            if (Window* p = first_to_paint(*w)) return p;
    return nullptr;
}

void paint_non_client(Window& w) {
    if (is_top_level(w)) {
        if (w.menu && menu_hooks().draw_menu_bar) menu_hooks().draw_menu_bar(w);
        return;
    }
    send_message(w.hwnd, WM_NCPAINT, 0, 0);
}

// The border of a WS_BORDER child, drawn by DefWindowProc's WM_NCPAINT.
void draw_child_border(Window& w) {
    if (!(w.style & WS_BORDER)) return;
    Window* parent = find_window(w.parent);
    Window* top = top_level_of(w);
    if (!parent || !top || !top->surface || !is_really_visible(w)) return;
    // The DC has its origin at the parent's client area because w.rect is in those coordinates,
    // and it is clipped to the parent since the border lies outside the child's own client area.
    POINT po = client_origin_in_surface(*parent);
    RECT clip = visible_client_in_surface(*parent);
    HDC hdc = gdi::create_display_dc(top->surface, po, clip);
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    FrameRect(hdc, &w.rect, frame);
    RECT r = w.rect;
    OffsetRect(&r, po.x, po.y);
    mark_dirty(*top, r);
    gdi::delete_display_dc(hdc);
}

// A DC on a child's whole window rectangle (non-client included), for the
// controls that draw their own scroll bars.
HDC window_dc(Window& w) {
    Window* top = top_level_of(w);
    if (!top || !top->surface) return 0;
    if (is_top_level(w)) return client_dc(w, nullptr);
    Window* parent = find_window(w.parent);
    POINT po = client_origin_in_surface(*parent);
    RECT clip = visible_client_in_surface(*parent);
    RECT r = w.rect;
    OffsetRect(&r, po.x, po.y);
    IntersectRect(&clip, &clip, &r);
    if (!is_really_visible(w)) clip = RECT{0, 0, 0, 0};
    // Marked dirty when the DC is handed out, before anything is drawn; an empty clip is ignored
    // by mark_dirty.
    mark_dirty(*top, clip);
    return gdi::create_display_dc(top->surface, POINT{r.left, r.top}, clip);
}

}  // namespace user

using namespace user;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    JOURNAL("InvalidateRect", hwnd, rect ? 1 : 0, erase);
    Window* w = find_window(hwnd);
    if (w) invalidate(*w, rect, erase != 0, true);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = find_window(hwnd);
    if (!w || !w->has_update) return;
    if (!rect) {
        w->has_update = false;
        w->erase_pending = false;
        return;
    }
    RECT covered;
    // With a single rectangle, a part cannot be cut out: the update goes only if rect covers all
    // of it. Validating (0,0,100,50) of an update (0,0,100,100) leaves the whole update pending.
    IntersectRect(&covered, &w->update, rect);
    if (EqualRect(&covered, &w->update)) w->has_update = false;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->has_update ? w->update : RECT{0, 0, 0, 0};
    return w->has_update;
}

namespace {

void paint_now(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !is_really_visible(*w)) return;
    if (w->has_update && !w->painting) send_message(hwnd, WM_PAINT, 0, 0);
    // Children with pending updates are painted too, as Windows does for a
    // parent without WS_CLIPCHILDREN.
    w = find_window(hwnd);
    if (!w) return;
    // A copy, because the WM_PAINT handlers run by the recursion may create or destroy children
    // and change the list while it is walked.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) paint_now(c);
}

}  // namespace

// On Windows the paint goes straight to the screen; here it is presented
// at once, with what a window closed just before uncovered, since a
// program that calls UpdateWindow may not read another message for a
// while (a print job before its first page).
void UpdateWindow(HWND hwnd) {
    JOURNAL("UpdateWindow", hwnd);
    paint_now(hwnd);
    present_all();
    settle_screen();
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    JOURNAL("BeginPaint", hwnd);
    Window* w = find_window(hwnd);
    if (!w || !ps) return 0;
    *ps = PAINTSTRUCT{};
    if (!is_top_level(*w)) send_message(hwnd, WM_NCPAINT, 0, 0);
    // The WM_NCPAINT handler may have destroyed the window, so the pointer is fetched again.
    w = find_window(hwnd);
    if (!w) return 0;
    RECT update = w->has_update ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erase_pending;
    // The update is taken before WM_ERASEBKGND is sent and before the caller draws, so an
    // invalidation made during painting starts a new update and is painted in a later round.
    w->has_update = false;
    w->erase_pending = false;
    w->painting = true;
    if (paint_hooks().begin) paint_hooks().begin(hwnd);
    HDC hdc = client_dc(*w, &update);
    ps->hdc = hdc;
    ps->rcPaint = update;
    ps->fErase = TRUE;
    // fErase tells the caller whether the background is still its job: TRUE if an erase was
    // pending and the handler returned 0 or there was no DC, FALSE if it was erased or none was
    // pending.
    if (erase && hdc) ps->fErase = send_message(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    else if (!erase) ps->fErase = FALSE;
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    JOURNAL("EndPaint", hwnd);
    Window* w = find_window(hwnd);
    if (w) {
        w->painting = false;
        if (paint_hooks().end) paint_hooks().end(hwnd);
        if (Window* top = top_level_of(*w)) {
            // rcPaint is in client coordinates, the dirty area in the surface's. With a client
            // origin of (0,20), (5,5,15,15) is marked as (5,25,15,35).
            RECT r = ps ? ps->rcPaint : RECT{0, 0, 0, 0};
            POINT o = client_origin_in_surface(*w);
            OffsetRect(&r, o.x, o.y);
            mark_dirty(*top, r);
        }
    }
    // Outside the window check, so the DC is freed even if the window was destroyed while
    // painting.
    if (ps && ps->hdc) gdi::delete_display_dc(ps->hdc);
}

HDC GetDC(HWND hwnd) {
    JOURNAL("GetDC", hwnd);
    Window* w = find_window(hwnd);
    if (!w) return 0;
    HDC hdc = client_dc(*w, nullptr);
    // The whole visible client area is marked here, since where the caller will draw is not known
    // and ReleaseDC marks nothing.
    if (Window* top = top_level_of(*w)) mark_dirty(*top, visible_client_in_surface(*w));
    return hdc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    JOURNAL("ReleaseDC", hwnd, hdc);
    return gdi::delete_display_dc(hdc) ? 1 : 0;
}
