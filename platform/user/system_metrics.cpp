// GetSystemMetrics with the sizes of Windows 3.1 on a VGA screen, and
// MessageBeep, which rings the desktop's bell and is counted for tests.
#include "platform/display/backend.h"
#include "platform/kernel/journal.h"
#include "platform/win16/user.h"

namespace user {
namespace {
int g_beeps = 0;
}
int beep_count() { return g_beeps; }
void reset_beeps() { g_beeps = 0; }
}  // namespace user

int GetSystemMetrics(int index) {
    int sw = 1024, sh = 768;
    if (display::has_backend()) display::backend().screen_size(sw, sh);
    display::FrameMetrics f = display::has_backend() ? display::backend().frame_metrics() : display::FrameMetrics{};
    switch (index) {
        case SM_CXSCREEN: return sw;
        case SM_CYSCREEN: return sh;
        case SM_CXVSCROLL: return 17;
        case SM_CYHSCROLL: return 17;
        case SM_CYCAPTION: return f.caption;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
        case SM_CXFRAME:
        case SM_CYFRAME: return f.border;
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return 17;
        case SM_CXICON:
        case SM_CYICON: return 32;
        case SM_CYMENU: return 20;
        // The smallest a person can make a window: on VGA a frame wide
        // enough for the caption's boxes and a little of the title, and
        // as high as the caption and the frame.
        case SM_CXMIN:
        case SM_CXMINTRACK: return 100;
        case SM_CYMIN:
        case SM_CYMINTRACK: return f.caption + 2 * f.border;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
    }
    return 0;
}

void MessageBeep(UINT kind) {
    JOURNAL("MessageBeep", kind);
    ++user::g_beeps;
    if (display::has_backend()) display::backend().beep();
}
