// Events from the messages USER reports after each window procedure: the
// few that say what happened (WM_SETFOCUS, WM_ACTIVATE, WM_CREATE,
// WM_DESTROY) become their events; after any other message that can change
// what a control shows, its object is read again and compared with what
// was last told. The menu loop's messages move the focus through the menus
// (menu_walk.h).
#include <algorithm>
#include <map>
#include <memory>

#include "platform/accessibility/accessible_events.h"
#include "platform/accessibility/menu_walk.h"
#include "platform/accessibility/window_facts.h"
#include "platform/user/message_observer.h"

namespace accessibility {

const char* event_name(Event::Kind kind)
{
    switch (kind) {
    case Event::Kind::created: return "created";
    case Event::Kind::destroyed: return "destroyed";
    case Event::Kind::activated: return "activated";
    case Event::Kind::focus: return "focus";
    case Event::Kind::state_changed: return "state-changed";
    case Event::Kind::name_changed: return "name-changed";
    case Event::Kind::text_changed: return "text-changed";
    case Event::Kind::caret_moved: return "caret-moved";
    case Event::Kind::selection_changed: return "selection-changed";
    case Event::Kind::description_changed: return "description-changed";
    }
    return "unknown";
}

namespace {

// The states whose change is news; focus has an event of its own.
constexpr uint32_t told_states = enabled | showing | checked | is_default | modal;

struct Seen {
    uint32_t states = 0;
    std::string name;
    std::string text;
    int caret = 0;
    int selection = -1;
};

// Messages after which a control may show something else.
bool may_change(UINT message)
{
    if (message >= WM_KEYDOWN && message <= WM_SYSCHAR) return true;
    if (message >= WM_LBUTTONDOWN && message <= WM_RBUTTONDBLCLK) return true;  // not WM_MOUSEMOVE
    if (message >= WM_USER && message < WM_USER + 0x100) return true;         // the controls' own messages
    switch (message) {
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SHOWWINDOW:
    case WM_KILLFOCUS:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_COMMAND: return true;
    default: return false;
    }
}

class Tracker : public user::MessageObserver {
public:
    explicit Tracker(EventSink* sink) : m_sink(sink) {}

    void handled(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (m_busy) return;  // our own questions to the controls
        Busy busy(m_busy);
        if (message == WM_DESTROY) {
            // Its handle may come again for another window.
            m_seen.erase(hwnd);
            m_pictures.erase(hwnd);
        }
        if (follow_menu(hwnd, message, wparam, lparam)) return;
        switch (message) {
        case WM_CREATE:
            if (!is_child(hwnd) && !is_stand_in_popup(hwnd)) tell(Event::Kind::created, window_node(hwnd));
            return;
        case WM_DESTROY:
            if (m_active == hwnd) m_active = 0;
            if (!is_stand_in_popup(hwnd)) tell(Event::Kind::destroyed, window_node(hwnd));
            return;
        case WM_ACTIVATE:
            if (LOWORD(wparam) != WA_INACTIVE) tell_active(hwnd);
            return;
        case WM_SETFOCUS:
            // A window's activation sets the focus inside it before
            // WM_ACTIVATE returns: the window is told first, as it was first.
            if (GetActiveWindow() == top_level_of(hwnd)) tell_active(top_level_of(hwnd));
            look_again(hwnd);
            tell(Event::Kind::focus, window_node(hwnd));
            return;
        case WM_PAINT:
            if (painted_by_program(hwnd)) look_at_picture(hwnd);
            return;
        default: break;
        }
        if (!may_change(message)) return;
        look_again(hwnd);
        // A dialog's command may have changed its children (the default
        // button moved, a radio button checked by the dialog's code).
        if (message == WM_COMMAND)
            for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) look_again(child);
        (void)lparam;
    }

private:
    struct Busy {
        explicit Busy(bool& flag) : m_flag(flag) { m_flag = true; }
        ~Busy() { m_flag = false; }
        bool& m_flag;
    };

    // A message of the menu loop: what it changed of the walk is told as
    // a screen reader hears a menu, the popup's items showing or hidden,
    // the lit item selected and focused, and as the menu closes, the focus
    // back where it was.
    bool follow_menu(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
    {
        switch (message) {
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_MENUSELECT:
        case WM_CREATE:
        case WM_DESTROY: break;
        default: return false;  // every other message, at the cost of this test
        }
        MenuWalk before = menu_walk();
        if (!follow_menu_message(hwnd, message, wparam, lparam)) return false;
        const MenuWalk& after = menu_walk();
        if (before.open != after.open) {
            if (before.open) tell_items_showing(*before.open, false);
            if (after.open) tell_items_showing(*after.open, true);
        }
        std::vector<NodeId> was = selected_in(before), now = selected_in(after);
        for (const NodeId& item : was)
            if (std::find(now.begin(), now.end(), item) == now.end() && IsWindow(item.hwnd))
                tell(Event::Kind::state_changed, item, selected, false);
        for (const NodeId& item : now)
            if (std::find(was.begin(), was.end(), item) == was.end()) tell(Event::Kind::state_changed, item, selected, true);
        if (after.lit && after.lit != before.lit) tell(Event::Kind::focus, *after.lit);
        bool closed = message == WM_MENUSELECT && before.window == hwnd && !after.window;
        if (closed && before.lit)
            if (HWND focus = GetFocus()) tell(Event::Kind::focus, window_node(focus));
        return true;
    }

    void tell_items_showing(const NodeId& opener, bool on)
    {
        if (!IsWindow(opener.hwnd)) return;
        for (const NodeId& item : children_of(opener)) tell(Event::Kind::state_changed, item, showing, on);
    }

    void tell_active(HWND top)
    {
        if (m_active == top) return;
        m_active = top;
        tell(Event::Kind::activated, window_node(top));
    }

    // Remembers a window and all inside it without telling: what appears
    // with its dialog is news only as the dialog.
    void remember_quietly(HWND hwnd)
    {
        m_seen[hwnd] = seen_now(hwnd);
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            remember_quietly(child);
    }

    Seen seen_now(HWND hwnd)
    {
        Node node = describe_window(hwnd);
        Seen now;
        now.states = node.states;
        now.name = node.name;
        if (auto text = text_of(node.id)) {
            now.text = text->text;
            now.caret = text->caret;
        }
        std::string cls = window_class(hwnd);
        if (cls == "listbox") now.selection = static_cast<int>(SendMessage(hwnd, LB_GETCURSEL, 0, 0));
        if (cls == "combobox") now.selection = static_cast<int>(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
        return now;
    }

    void tell(Event::Kind kind, const NodeId& node, uint32_t state = 0, bool on = false)
    {
        Event event;
        event.kind = kind;
        event.node = node;
        event.state = state;
        event.on = on;
        m_sink->event(event);
    }

    // Reads the window's object again and tells what changed since the
    // last look; the first look only remembers.
    void look_again(HWND hwnd)
    {
        if (!IsWindow(hwnd)) return;
        // Nothing inside a window that is not on the screen is news.
        HWND top = top_level_of(hwnd);
        if (top != hwnd && !IsWindowVisible(top)) {
            m_seen[hwnd] = seen_now(hwnd);
            return;
        }
        Seen now = seen_now(hwnd);
        NodeId id = window_node(hwnd);
        auto found = m_seen.find(hwnd);
        if (found == m_seen.end()) {
            m_seen.emplace(hwnd, now);
            return;
        }
        Seen before = found->second;
        found->second = now;
        uint32_t changed = (before.states ^ now.states) & told_states;
        for (uint32_t bit = 1; bit && bit <= changed; bit <<= 1)
            if (changed & bit) tell(Event::Kind::state_changed, id, bit, (now.states & bit) != 0);
        if (top == hwnd && (changed & showing) && (now.states & showing))
            for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                remember_quietly(child);
        if (before.name != now.name) tell(Event::Kind::name_changed, id);
        if (before.text != now.text) {
            Event event;
            event.kind = Event::Kind::text_changed;
            event.node = id;
            event.old_text = before.text;
            m_sink->event(event);
        }
        if (before.caret != now.caret) tell(Event::Kind::caret_moved, id);
        if (before.selection != now.selection) {
            Event event;
            event.kind = Event::Kind::selection_changed;
            event.node = id;
            event.old_selection = before.selection;
            m_sink->event(event);
        }
    }

    // A painted window repaints when what it shows changed: its account of
    // itself is asked again then, and told if it says something new.
    void look_at_picture(HWND hwnd)
    {
        std::string now = client_description(hwnd);
        auto found = m_pictures.find(hwnd);
        if (found == m_pictures.end()) {
            m_pictures.emplace(hwnd, now);
            return;
        }
        if (found->second == now) return;
        found->second = now;
        NodeId id = window_node(hwnd);
        id.kind = NodeId::Kind::client_area;
        tell(Event::Kind::description_changed, id);
    }

    EventSink* m_sink;
    bool m_busy = false;
    std::map<HWND, std::string> m_pictures;
    HWND m_active = 0;
    std::map<HWND, Seen> m_seen;
};

std::unique_ptr<Tracker>& tracker()
{
    static std::unique_ptr<Tracker> instance;
    return instance;
}

}  // namespace

void follow(EventSink* sink)
{
    user::set_message_observer(nullptr);
    tracker().reset();
    forget_menu_walk();
    if (!sink) return;
    tracker() = std::make_unique<Tracker>(sink);
    user::set_message_observer(tracker().get());
}

}  // namespace accessibility
