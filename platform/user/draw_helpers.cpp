// USER's drawing helpers: FillRect, FrameRect, InvertRect, DrawFocusRect
// and DrawText (alignment, word breaks, tabs, '&' prefixes, DT_CALCRECT).
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/text.h"
#include "platform/kernel/journal.h"
#include "platform/user/sys_colors.h"

using namespace gdi;

namespace {

int16_t clamp16(int v) { return static_cast<int16_t>(std::max(-32768, std::min(32767, v))); }

bool brush_pixel(HBRUSH brush, uint32_t& pixel) {
    const Object* o = find_object(user::brush_from_class_value(brush), ObjectKind::brush);
    if (!o || o->null_brush) return false;
    pixel = pixel_from_colorref(o->colour);
    return true;
}

// How DrawText reads its string: '&' marks the next character (unless
// DT_NOPREFIX) and "&&" is a plain '&'; with DT_EXPANDTABS a tab moves to
// the next multiple of `tab` pixels from the start of the line.
struct Layout {
    const FontFace* face = nullptr;
    bool prefix = true;
    int tab = 0;  // 0: tabs are ordinary characters
};

// Walks [begin, end) and reports each character to draw with its x
// position from the line start; returns the width of the line.
template <typename F>
int walk(const Layout& l, const char* begin, const char* end, F&& visit) {
    int x = 0;
    bool mark_next = false;
    for (const char* p = begin; p < end; ++p) {
        char c = *p;
        if (l.prefix && c == '&') {
            if (p + 1 < end && p[1] == '&') {
                ++p;
            } else {
                mark_next = true;
                continue;
            }
        }
        if (l.tab > 0 && c == '\t') {
            x = (x / l.tab + 1) * l.tab;
            mark_next = false;
            continue;
        }
        int w = l.face->advance(static_cast<uint8_t>(c));
        visit(c, x, w, mark_next);
        mark_next = false;
        x += w;
    }
    return x;
}

int line_width(const Layout& l, const char* begin, const char* end) {
    return walk(l, begin, end, [](char, int, int, bool) {});
}

struct Line {
    const char* begin;
    const char* end;
};

// Greedy word wrap: as many words as fit in `limit`; a word longer than
// the whole line stands alone on its line and is clipped, as on Windows.
void wrap(const Layout& l, const char* begin, const char* end, int limit, std::vector<Line>& lines) {
    const char* start = begin;
    do {
        const char* fit = nullptr;
        const char* p = start;
        while (true) {
            const char* q = p;
            while (q < end && *q == ' ') ++q;
            while (q < end && *q != ' ') ++q;
            if (q == p) break;
            if (fit && line_width(l, start, q) > limit) break;
            fit = q;
            p = q;
            if (q == end) break;
        }
        if (!fit) fit = end;
        const char* trimmed = fit;
        while (trimmed > start && trimmed[-1] == ' ') --trimmed;
        lines.push_back({start, trimmed});
        start = fit;
        while (start < end && *start == ' ') ++start;
    } while (start < end);
}

void draw_line(HDC hdc, const Layout& l, const Line& line, int x, int y) {
    std::string run;
    int run_x = 0, run_end = 0;
    struct Mark {
        int x, width;
    };
    std::vector<Mark> marks;
    auto flush = [&] {
        if (!run.empty()) text_out(hdc, x + run_x, y, run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    walk(l, line.begin, line.end, [&](char c, int at, int w, bool marked) {
        if (run.empty() || at != run_end) {  // a tab left a gap: start a new run
            flush();
            run_x = at;
        }
        run.push_back(c);
        run_end = at + w;
        if (marked) marks.push_back({at, w});
    });
    flush();
    for (const Mark& m : marks) prefix_underline(hdc, x + m.x, y, m.width);
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    JOURNAL("FillRect", hdc, brush);
    Canvas c = canvas_of(hdc);
    uint32_t pixel = 0;
    if (!c || !rect || !brush_pixel(brush, pixel)) return 0;
    c.fill(c.to_device(rect->left, rect->top, rect->right, rect->bottom), pixel);
    return 1;
}

// A one-pixel border just inside the rectangle, painted with the brush.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    JOURNAL("FrameRect", hdc, brush);
    Canvas c = canvas_of(hdc);
    uint32_t pixel = 0;
    if (!c || !rect || !brush_pixel(brush, pixel)) return 0;
    Box b = c.to_device(rect->left, rect->top, rect->right, rect->bottom);
    if (b.empty()) return 1;
    Box sides[] = {{b.left, b.top, b.right, b.top + 1},
                   {b.left, b.bottom - 1, b.right, b.bottom},
                   {b.left, b.top + 1, b.left + 1, b.bottom - 1},
                   {b.right - 1, b.top + 1, b.right, b.bottom - 1}};
    c.fill(sides, 4, pixel);
    return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
    JOURNAL("InvertRect", hdc);
    Canvas c = canvas_of(hdc);
    if (!c || !rect) return;
    c.invert(c.to_device(rect->left, rect->top, rect->right, rect->bottom));
}

// Every other pixel of the border, inverted, so that a second call with
// the same rectangle takes the focus rectangle away again.
void DrawFocusRect(HDC hdc, const RECT* rect) {
    JOURNAL("DrawFocusRect", hdc);
    Canvas c = canvas_of(hdc);
    if (!c || !rect) return;
    Box b = c.to_device(rect->left, rect->top, rect->right, rect->bottom);
    if (b.empty()) return;
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0 && c.clip.contains(x, y)) c.surface->row(y)[x] ^= 0x00FFFFFF;
    };
    for (int x = b.left; x < b.right; ++x) {
        dot(x, b.top);
        if (b.bottom - 1 > b.top) dot(x, b.bottom - 1);
    }
    for (int y = b.top + 1; y < b.bottom - 1; ++y) {
        dot(b.left, y);
        if (b.right - 1 > b.left) dot(b.right - 1, y);
    }
}

// Returns the height from the top of the rectangle to the bottom of the
// last line. With DT_TABSTOP the high byte of the format is the tab size
// in characters and the flags kept in that byte do not apply.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    JOURNAL("DrawText", hdc, count, format);
    const FontFace* face = face_of(hdc);
    if (!face || !text || !rect) return 0;
    if (count < 0) count = static_cast<int>(std::strlen(text));
    UINT flags = (format & DT_TABSTOP) ? (format & 0xFF) : format;
    Layout l;
    l.face = face;
    l.prefix = !(flags & DT_NOPREFIX);
    if (flags & DT_EXPANDTABS) {
        int chars = (format & DT_TABSTOP) ? ((format >> 8) & 0xFF) : 8;
        l.tab = std::max(1, chars * face->ave_char_width());
    }
    TEXTMETRIC tm{};
    text_metrics(hdc, tm);
    int line_height = tm.tmHeight + ((flags & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);

    if (count == 0) {
        if (flags & DT_CALCRECT) rect->right = rect->left, rect->bottom = rect->top;
        return 0;
    }
    const char* end = text + count;
    std::vector<Line> lines;
    if (flags & DT_SINGLELINE) {
        lines.push_back({text, end});
    } else {
        for (const char* p = text; p <= end;) {
            const char* q = p;
            while (q < end && *q != '\r' && *q != '\n') ++q;
            if (flags & DT_WORDBREAK)
                wrap(l, p, q, rect->right - rect->left, lines);
            else
                lines.push_back({p, q});
            if (q == end) break;
            p = q + ((*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1);
            if (p == end) break;
        }
    }

    int y = rect->top;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - line_height) / 2;
        else if (flags & DT_BOTTOM)
            y = rect->bottom - line_height;
    }
    int widest = 0;
    std::vector<int> widths;
    for (const Line& line : lines) {
        widths.push_back(line_width(l, line.begin, line.end));
        widest = std::max(widest, widths.back());
    }
    int text_bottom = y + static_cast<int>(lines.size()) * line_height;
    if (flags & DT_CALCRECT) {
        rect->right = clamp16(rect->left + widest);
        rect->bottom = clamp16(text_bottom);
        return text_bottom - rect->top;
    }
    RECT clip = *rect;
    std::optional<ClipScope> scope;
    if (!(flags & DT_NOCLIP)) scope.emplace(hdc, clip);
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = rect->left;
        if (flags & DT_CENTER)
            x = rect->left + (rect->right - rect->left - widths[i]) / 2;
        else if (flags & DT_RIGHT)
            x = rect->right - widths[i];
        draw_line(hdc, l, lines[i], x, y + static_cast<int>(i) * line_height);
    }
    return text_bottom - rect->top;
}
