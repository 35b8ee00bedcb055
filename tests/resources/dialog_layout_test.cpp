// Every dialog template the program carries (its own, the dialog
// library's and the common dialogs'), compiled and laid out by the dialog
// manager: no two visible controls overlap, except a frame with what it
// frames, and no radio button is cut off from the one before it by another
// control that starts a group.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel/resources.h"
#include "platform/win16.h"
#include "tests/support/platform_fixture.h"

namespace {

using DialogLayout = PlatformTest;

bool is_radio(uint32_t style, const char* class_name) {
    uint32_t kind = style & 0x0F;
    return std::string(class_name) == "button" && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

// A group box or a static frame draws around other controls by design.
bool frames_others(uint32_t style, const std::string& class_name) {
    if (class_name == "button") return (style & 0x0F) == BS_GROUPBOX;
    if (class_name == "static") {
        uint32_t kind = style & 0x0F;
        return kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME;
    }
    return false;
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string describe(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
    return text;
}

BOOL plain_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

struct Placed {
    int16_t id;
    std::string class_name;
    uint32_t style;
    RECT rect;  // on the screen, as the dialog manager placed it
};

TEST_F(DialogLayout, NoTwoControlsOverlap) {
    std::vector<const resources::Entry*> dialogs = resources::all_of(resources::Type::dialog);
    ASSERT_GE(dialogs.size(), 10u);
    for (const resources::Entry* entry : dialogs) {
        SCOPED_TRACE(entry->name);
        HWND dialog = CreateDialog(0, entry->name, 0, plain_proc);
        ASSERT_NE(dialog, 0);
        std::vector<Placed> controls;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            uint32_t style = static_cast<uint32_t>(GetWindowLong(child, GWL_STYLE));
            if (!(style & WS_VISIBLE)) continue;
            char name[32] = {};
            GetClassName(child, name, sizeof name);
            Placed p{static_cast<int16_t>(GetDlgCtrlID(child)), name, style, {}};
            GetWindowRect(child, &p.rect);
            controls.push_back(p);
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Placed& a = controls[i];
                const Placed& b = controls[j];
                if (!overlap(a.rect, b.rect)) continue;
                if (frames_others(a.style, a.class_name) && inside(b.rect, a.rect)) continue;
                if (frames_others(b.style, b.class_name) && inside(a.rect, b.rect)) continue;
                ADD_FAILURE() << a.class_name << " " << a.id << " " << describe(a.rect) << " overlaps "
                              << b.class_name << " " << b.id << " " << describe(b.rect);
            }
        DestroyWindow(dialog);
    }
}

// The arrows move inside a group and an auto radio button clears the
// others of its group, so a static text between two radio buttons that
// keeps the WS_GROUP of its kind splits them: both can be checked at once.
TEST(DialogTemplates, NoRadioButtonIsCutOffFromTheOneBefore) {
    for (const resources::Entry* entry : resources::all_of(resources::Type::dialog)) {
        SCOPED_TRACE(entry->name);
        const auto* d = static_cast<const resources::Dialog*>(entry->data);
        int last_radio = -1;
        int group_start_since = -1;  // a non-radio control starting a group after the last radio
        for (int i = 0; i < d->item_count; ++i) {
            const resources::DialogItem& item = d->items[i];
            bool radio = is_radio(item.style, item.class_name);
            if (radio) {
                if (last_radio >= 0 && !(item.style & WS_GROUP) && group_start_since >= 0)
                    ADD_FAILURE() << "radio \"" << item.text << "\" is parted from \"" << d->items[last_radio].text
                                  << "\" by the group that \"" << d->items[group_start_since].text << "\" ("
                                  << d->items[group_start_since].class_name << ") starts";
                last_radio = i;
                group_start_since = -1;
            } else if ((item.style & WS_GROUP) && group_start_since < 0) {
                group_start_since = i;
            }
        }
    }
}

}  // namespace
