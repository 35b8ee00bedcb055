// USER's icons (icons.cpp): the pictures behind icon handles, for the
// windows that show them and the desktop's window icons.
#pragma once

#include <vector>

#include "platform/display/backend.h"
#include "platform/gdi/surface.h"
#include "platform/win16/user.h"

namespace user {

// The picture of an icon handle, or null.
const gdi::Surface* icon_surface(HICON icon);
// Its mask: non-zero where the icon is transparent.
const gdi::Surface* icon_mask_surface(HICON icon);
// The icon drawn at its other sizes, if its file has them.
std::vector<display::IconImage> icon_other_sizes(HICON icon);

}  // namespace user
