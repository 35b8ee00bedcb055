// TEXT_CLASS: attaching a borrowed DC and reading its text metrics once.
#include "window_classes/text_class.h"

// Cleared so that the measures read 0 before any DC was attached.
TEXT_CLASS::TEXT_CLASS() : text_metrics() {}

void TEXT_CLASS::attach_dc(HDC h)
{
    if (hdc) release_dc();
    // DC_CLASS::set_hdc also forgets a window taken with get_dc, so the
    // attached DC stays borrowed.
    DC_CLASS::set_hdc(h);
    if (h) GetTextMetrics(h, &text_metrics);
}

int16_t TEXT_CLASS::char_height() const
{
    return text_metrics.tmHeight;
}

int16_t TEXT_CLASS::ave_char_width() const
{
    return text_metrics.tmAveCharWidth;
}
