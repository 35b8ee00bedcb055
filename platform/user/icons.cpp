// Icons and cursors. Icons from resources are decoded into pictures that the
// desktop shows for the window and DrawIcon paints; the system icons are
// drawn here. Cursors are names only: the desktop keeps its own arrow.
#include <memory>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/journal.h"
#include "platform/kernel/resources.h"
#include "platform/user/icons.h"

namespace user {
namespace {

struct Icon {
    gdi::Surface picture;  // the 32-pixel image, Windows' own size
    gdi::Surface mask;
    struct Size {
        gdi::Surface picture, mask;
    };
    std::vector<Size> other_sizes;  // for the desktop, which shows 16 and 48 too
    bool system = false;
};

platform::HandleTable<Icon>& icons() {
    static platform::HandleTable<Icon> t(0x5000);
    return t;
}

// Windows 3.1's application icon: a white window with a navy title bar.
std::unique_ptr<Icon> application_icon() {
    auto icon = std::make_unique<Icon>();
    icon->picture = gdi::Surface(32, 32, 0x00FFFFFF);
    icon->mask = gdi::Surface(32, 32, 0);
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) {
            bool edge = x == 2 || x == 29 || y == 2 || y == 29;
            icon->picture.set_pixel(x, y, edge ? 0 : (y < 8 ? 0x000080 : 0xFFFFFF));
        }
    icon->system = true;
    return icon;
}

HICON g_application = 0;

}  // namespace

const gdi::Surface* icon_surface(HICON icon) {
    Icon* i = icons().get(icon);
    return i ? &i->picture : nullptr;
}

const gdi::Surface* icon_mask_surface(HICON icon) {
    Icon* i = icons().get(icon);
    return i ? &i->mask : nullptr;
}

std::vector<display::IconImage> icon_other_sizes(HICON icon) {
    std::vector<display::IconImage> images;
    if (Icon* i = icons().get(icon))
        for (const Icon::Size& s : i->other_sizes) images.push_back(display::IconImage{&s.picture, &s.mask});
    return images;
}

void reset_icons() {
    icons().clear();
    g_application = 0;
}

}  // namespace user

using namespace user;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    JOURNAL("LoadIcon", instance, IS_INTRESOURCE(name) ? static_cast<long>(reinterpret_cast<uintptr_t>(name)) : 0);
    if (!instance) {
        // The system's stock icons; the others are drawn by the message box.
        if (!icons().get(g_application)) g_application = icons().add(application_icon());
        return g_application;
    }
    const resources::Entry* e = resources::find(resources::Type::icon, name);
    if (!e) return 0;
    auto* bin = static_cast<const resources::Binary*>(e->data);
    // The 32-pixel image is the icon (the first when it has none of that
    // size); the others go to the desktop.
    const int count = gdi::ico_image_count(bin->bytes, bin->size);
    std::vector<Icon::Size> images;
    int main_image = -1;
    for (int n = 0; n < count; ++n) {
        Icon::Size image;
        if (!gdi::decode_ico(bin->bytes, bin->size, image.picture, image.mask, n)) continue;
        if (main_image < 0 && image.picture.width() == 32) main_image = static_cast<int>(images.size());
        images.push_back(std::move(image));
    }
    if (images.empty()) return 0;
    if (main_image < 0) main_image = 0;
    auto icon = std::make_unique<Icon>();
    icon->picture = std::move(images[main_image].picture);
    icon->mask = std::move(images[main_image].mask);
    images.erase(images.begin() + main_image);
    icon->other_sizes = std::move(images);
    return icons().add(std::move(icon));
}

BOOL DestroyIcon(HICON icon) {
    Icon* i = icons().get(icon);
    if (!i || i->system) return FALSE;
    icons().remove(icon);
    return TRUE;
}

// Paints the icon's opaque pixels; the mask keeps the background where the
// icon is transparent.
BOOL DrawIcon(HDC hdc, int16_t x, int16_t y, HICON icon) {
    Icon* i = icons().get(icon);
    if (!i) return FALSE;
    for (int py = 0; py < i->picture.height(); ++py)
        for (int px = 0; px < i->picture.width(); ++px)
            if (i->mask.pixel(px, py) == 0)
                SetPixel(hdc, static_cast<int16_t>(x + px), static_cast<int16_t>(y + py),
                         gdi::colorref_from_pixel(i->picture.pixel(px, py)));
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    JOURNAL("LoadCursor", instance, IS_INTRESOURCE(name) ? static_cast<long>(reinterpret_cast<uintptr_t>(name)) : 0);
    if (instance || !IS_INTRESOURCE(name)) return 0;
    // Stock cursors are their own ids: 32512 (arrow) and up.
    return static_cast<HCURSOR>(reinterpret_cast<uintptr_t>(name));
}

HCURSOR SetCursor(HCURSOR cursor) { return cursor; }
