// The histogram: the update region in white, then one blue bar per possible
// sum across the whole client area, scaled so the largest count reaches the
// top. Widths and heights stay in single precision, as the bars' edges
// depend on those rounded values.
#include "app/dice.h"
#include "app/main_window.h"

namespace {

const COLORREF BACKGROUND_COLOUR = RGB(255, 255, 255);
const COLORREF BAR_COLOUR = RGB(0, 0, 255);

// An edge evaluated in double precision, truncated toward zero.
int16_t edge(double value)
{
    return static_cast<int16_t>(static_cast<int32_t>(value));
}

void paint_background(BRUSHPEN_CLASS& painter)
{
    painter.create(BACKGROUND_COLOUR);
    painter.select();
    RECT update = painter.paint_rect();
    Rectangle(painter.get_hdc(), update.left, update.top, update.right, update.bottom);
    painter.select();
    painter.delete_object();
}

void paint_bars(HWND hwnd, BRUSHPEN_CLASS& painter)
{
    RECT client;
    GetClientRect(hwnd, &client);

    int16_t n = bin_count();
    // Results that no test produces (an odd file) show as an empty window
    // rather than a division by zero or a read past the counters.
    if (n < 1 || n > SUM_COUNT_SLOTS) return;
    uint16_t m = 0;
    for (int i = 0; i < n; ++i)
        if (g_sum_counts[i] > m) m = g_sum_counts[i];
    if (m == 0) return;

    float w = static_cast<float>(static_cast<int16_t>(client.right - client.left)) / static_cast<float>(n);
    float u = static_cast<float>(static_cast<int16_t>(client.bottom - client.top)) / static_cast<float>(m);

    painter.create(BAR_COLOUR);
    painter.select();
    int g = w < 2.0f ? 0 : (w < 4.0f ? 1 : 2);

    const double left = client.left;
    const double top = client.top;
    const double width = w;
    const double unit = u;
    for (int i = 0; i < n; ++i) {
        double right_by_width = (i + 1) * width - g;
        double right_by_gap = i * width + g + 1;
        int16_t x1 = edge(left + i * width + g);
        int16_t x2 = edge(left + (right_by_width > right_by_gap ? right_by_width : right_by_gap));
        int16_t y1 = edge(top + (m - g_sum_counts[i]) * unit);
        int16_t y2 = edge(top + m * unit);
        Rectangle(painter.get_hdc(), x1, y1, x2, y2);
    }
    painter.select();
    painter.delete_object();
}

}  // namespace

void paint_histogram(HWND hwnd, BRUSHPEN_CLASS& painter)
{
    if (IsIconic(hwnd)) return;
    painter.begin_paint(hwnd);
    paint_background(painter);
    if (g_results_state != RESULTS_NONE) paint_bars(hwnd, painter);
    painter.end_paint();
}
