// Text drawing that USER's DrawText builds on: the same calls as TextOut
// and GetTextExtent without entries in the journal, the prefix underline,
// and a scope that clips a DC to a rectangle for a while.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"
#include "platform/win16/gdi.h"

namespace gdi {

// The face of the DC's current font; null for an unknown DC.
const FontFace* face_of(HDC hdc);
// TextOut without the journal: (x, y) is the top-left of the cell.
BOOL text_out(HDC hdc, int x, int y, const char* text, int count);
BOOL text_metrics(HDC hdc, TEXTMETRIC& metrics);
// The underline of a '&' prefix under `width` pixels starting at x, for a
// text cell whose top is y; drawn in the text colour.
void prefix_underline(HDC hdc, int x, int y, int width);

// Narrows the DC's clip to `rect` (logical coordinates) and puts the old
// clip back when it goes out of scope.
class ClipScope {
public:
    ClipScope(HDC hdc, const RECT& rect);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    HDC m_hdc;
    Box m_saved;
    bool m_active = false;
};

}  // namespace gdi
