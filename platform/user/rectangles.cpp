// USER's rectangle arithmetic. Rectangles are right/bottom exclusive.
#include <algorithm>

#include "platform/win16/user.h"

// Plain arithmetic on caller-owned rectangles, where a null pointer makes the setters do nothing
// and the tests and combinations give FALSE, except that IsRectEmpty counts null as empty.
void SetRect(RECT* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (r) *r = RECT{left, top, right, bottom};
}

void SetRectEmpty(RECT* r) {
    if (r) *r = RECT{0, 0, 0, 0};
}

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

void CopyRect(RECT* dest, const RECT* src) {
    if (dest && src) *dest = *src;
}

void OffsetRect(RECT* r, int16_t dx, int16_t dy) {
    if (!r) return;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

// Both sides move, so the width grows by twice dx; a negative dx shrinks it and may cross the
// edges: 0..10 with -6 becomes 6..4, which is empty.
void InflateRect(RECT* r, int16_t dx, int16_t dy) {
    if (!r) return;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
}

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Rectangles that only touch share nothing: 0..10 and 10..20 give left 10 and right 10, stored
    // as all zeros.
    if (r.right <= r.left || r.bottom <= r.top) r = RECT{0, 0, 0, 0};
    *dest = r;
    return !IsRectEmpty(&r);
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // An empty rectangle must not stretch the union; if both are empty, b is copied as it stands.
    if (IsRectEmpty(a)) *dest = *b;
    else if (IsRectEmpty(b)) *dest = *a;
    else
        *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                     std::max(a->bottom, b->bottom)};
    return !IsRectEmpty(dest);
}

BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
