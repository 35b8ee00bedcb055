// The changes a screen reader is told of, found by watching the messages
// that the window procedures handle: focus, activation, windows made and
// destroyed, a state (checked, enabled, shown, default) that changed, an
// edit's text or caret, a list's selection, what a painted window shows
// (description_changed, on its client area's object, told as it repaints).
#pragma once

#include <string>

#include "platform/accessibility/accessible.h"

namespace accessibility {

struct Event {
    enum class Kind { created, destroyed, activated, focus, state_changed, name_changed, text_changed, caret_moved,
                      selection_changed, description_changed };
    Kind kind = Kind::created;
    NodeId node;
    uint32_t state = 0;  // state_changed: the one state (a State bit) that changed
    bool on = false;     // state_changed: whether it is now set
    std::string old_text;    // text_changed: the text before
    int old_selection = -1;  // selection_changed: the item selected before
};
const char* event_name(Event::Kind kind);

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void event(const Event& event) = 0;
};

// From now on every change is told to `sink`; nullptr stops it. Nothing
// is watched, and nothing costs, while no sink is set.
void follow(EventSink* sink);

}  // namespace accessibility
