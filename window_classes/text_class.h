// TEXT_CLASS: the metrics of the font selected into a DC, kept so that text
// layout can ask for the line height and average width without GDI calls.
#pragma once

#include "platform/win16.h"
#include "window_classes/dc_classes.h"

class TEXT_CLASS : public virtual DC_CLASS {
public:
    TEXT_CLASS();

    // Borrows `h` (never released by this object) and reads its metrics;
    // a DC held before is given back or forgotten first.
    void attach_dc(HDC h);
    int16_t char_height() const;
    int16_t ave_char_width() const;

    TEXTMETRIC text_metrics;
};
