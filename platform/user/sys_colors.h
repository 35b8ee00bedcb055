// The system colours' brushes as class backgrounds. Windows lets a window
// class name its background as COLOR_xxx + 1 instead of a brush handle.
// GDI object handles start above 0x20, so a live brush never has a value
// from 1 to 21 and the two readings cannot collide: USER may pass every
// hbrBackground through brush_from_class_value.
#pragma once

#include "platform/win16/user.h"

namespace user {

// Values 1..21 give the brush of system colour value - 1 (a stock brush,
// never to be deleted); any other value comes back unchanged.
HBRUSH brush_from_class_value(HBRUSH value);

}  // namespace user
