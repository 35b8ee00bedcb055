// ATK's side of the program: the utility class that names the root and
// lets atk-bridge listen to our objects' signals, GLib's main context served
// from the wait for input, and the tree's events turned into ATK signals.
#include "platform/accessibility/atk_bridge.h"


#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/accessibility/accessible_events.h"
#include "platform/accessibility/atk_library.h"
#include "platform/accessibility/atk_objects.h"
#include "platform/accessibility/window_facts.h"
#include "platform/display/wait_source.h"

namespace accessibility {

namespace {

using atk::lib;
using atk::object_for;

// ---- the utility class: root, toolkit, global event listeners

struct Listener {
    // Removing an emission hook takes both the signal and the hook number, so the two are kept
    // together under the id given to the caller.
    guint signal;
    gulong hook;
};

std::map<guint, Listener>& listeners()
{
    static std::map<guint, Listener> all;
    return all;
}

// "Toolkit:Type:signal" (or "window:signal", the signals of AtkWindow) to
// an emission hook on that signal, as GTK's utility does.
guint add_global_listener(GSignalEmissionHook listener, const gchar* event_type)
{
    // At most three pieces: "Atk:AtkObject:state-change" yields the type AtkObject and the signal
    // state-change, while "window:activate" yields AtkWindow and activate. With too few pieces
    // type_name stays null and the result is 0.
    gchar** parts = lib().g_strsplit(event_type, ":", 3);
    const gchar* type_name = nullptr;
    const gchar* signal_name = nullptr;
    if (parts[0] && parts[1]) {
        if (std::strcmp(parts[0], "window") == 0) {
            type_name = "AtkWindow";
            signal_name = parts[1];
        } else if (parts[2]) {
            type_name = parts[1];
            signal_name = parts[2];
        }
    }
    guint id = 0;
    GType type = type_name ? lib().g_type_from_name(type_name) : 0;
    if (type) {
        // A type's signals exist only once its class, or an interface's default table, has been
        // initialized, so the lookup below would find nothing without this. The reference is kept,
        // which keeps the signal's owner loaded for the hook.
        if (lib().g_type_fundamental(type) == G_TYPE_INTERFACE) lib().g_type_default_interface_ref(type);
        else lib().g_type_class_ref(type);
        guint signal = lib().g_signal_lookup(signal_name, type);
        if (signal) {
            // Ids count up from 1 and are not reused, which leaves 0 free to mean that no listener
            // was added.
            static guint next = 1;
            id = next++;
            // The hook gets its own copy of the event name as its data, since the caller's string
            // need not outlive this call. GLib frees the copy through g_free when the hook goes. A
            // detail of 0 hooks the signal whatever its detail.
            gulong hook = lib().g_signal_add_emission_hook(signal, 0, listener, lib().g_strdup(event_type), lib().g_free);
            listeners()[id] = Listener{signal, hook};
        }
    }
    // Freed only here because type_name and signal_name may point into these pieces.
    lib().g_strfreev(parts);
    return id;
}

void remove_global_listener(guint id)
{
    // An id that was never given out, 0 included, or one already removed is ignored.
    auto found = listeners().find(id);
    if (found == listeners().end()) return;
    lib().g_signal_remove_emission_hook(found->second.signal, found->second.hook);
    listeners().erase(found);
}

AtkObject* util_root() { return atk::root_object(); }
const gchar* util_toolkit_name() { return "Pellix"; }
const gchar* util_toolkit_version() { return "1.0"; }

void install_utility()
{
    // The functions are written straight into AtkUtil's own class structure, with no subclass of
    // it. Taking a reference creates the class if need be, and not releasing it keeps the pointers
    // in place.
    auto* util = static_cast<AtkUtilClass*>(lib().g_type_class_ref(lib().atk_util_get_type()));
    util->get_root = util_root;
    util->get_toolkit_name = util_toolkit_name;
    util->get_toolkit_version = util_toolkit_version;
    util->add_global_event_listener = add_global_listener;
    util->remove_global_event_listener = remove_global_listener;
}

// ---- GLib's main context in the wait for input

class GlibSource : public display::WaitSource {
public:
    // First half of one turn of GLib's loop: prepare and query here, then the caller's poll, then
    // check and dispatch in dispatch(). m_priority and m_fds carry the state across the wait, so
    // the two calls must come in pairs.
    int prepare(std::vector<pollfd>& fds) override
    {
        GMainContext* context = lib().g_main_context_default();
        // A context must be owned by the thread that runs its steps. Ownership is asked for again
        // on each turn until it is granted, then held.
        if (!m_owner) m_owner = lib().g_main_context_acquire(context);
        lib().g_main_context_prepare(context, &m_priority);
        // In milliseconds. -1 lets the wait last until a descriptor is ready; 0 means a source is
        // ready now.
        gint timeout = -1;
        // Query returns how many slots it needs, even when that is more than it was given. With 11
        // needed the array grows from 8 to 11 and the query runs again; with 3 needed it shrinks
        // to 3 and the loop ends.
        m_fds.resize(8);
        for (;;) {
            gint needed = lib().g_main_context_query(context, m_priority, &timeout, m_fds.data(),
                                               static_cast<gint>(m_fds.size()));
            if (needed <= static_cast<gint>(m_fds.size())) {
                m_fds.resize(static_cast<size_t>(needed));
                break;
            }
            m_fds.resize(static_cast<size_t>(needed));
        }
        // Appended in the order of m_fds, since dispatch() matches results to descriptors by
        // position.
        for (const GPollFD& fd : m_fds) fds.push_back(pollfd{fd.fd, static_cast<short>(fd.events), 0});
        return timeout;
    }

    void dispatch(const std::vector<pollfd>& fds) override
    {
        // Entry i of fds must be the answer for entry i of m_fds. The second bound covers a
        // shorter list; entries beyond it keep the revents the query left.
        for (size_t i = 0; i < m_fds.size() && i < fds.size(); ++i)
            m_fds[i].revents = static_cast<gushort>(fds[i].revents);
        GMainContext* context = lib().g_main_context_default();
        // Check must see the priority and descriptors that prepare() obtained. Dispatch then runs
        // the callbacks of the ready sources, which may call back into the accessible objects.
        if (lib().g_main_context_check(context, m_priority, m_fds.data(), static_cast<gint>(m_fds.size())))
            lib().g_main_context_dispatch(context);
    }

private:
    bool m_owner = false;
    gint m_priority = 0;
    std::vector<GPollFD> m_fds;
};

// ---- the tree's events as ATK signals

AtkStateType atk_state(uint32_t state)
{
    // Compared for equality, not tested as bits: an event carries one state, and a mix of two
    // would come out as invalid. Focus and activation have events of their own and are not
    // translated here.
    if (state == enabled) return ATK_STATE_ENABLED;
    if (state == showing) return ATK_STATE_SHOWING;
    if (state == checked) return ATK_STATE_CHECKED;
    if (state == is_default) return ATK_STATE_DEFAULT;
    if (state == modal) return ATK_STATE_MODAL;
    if (state == selected) return ATK_STATE_SELECTED;
    return ATK_STATE_INVALID;
}

class Signals : public EventSink {
public:
    void event(const Event& e) override
    {
        switch (e.kind) {
        case Event::Kind::created: {
            AtkObject* object = object_for(e.node);
            // The index is the window's place among the application's children at this moment, or
            // -1 when it is not listed there.
            lib().g_signal_emit_by_name(atk::root_object(), "children-changed::add", index_of(e.node), object);
            lib().g_signal_emit_by_name(object, "create");
            break;
        }
        case Event::Kind::destroyed: {
            // Child windows are not announced as leaving the root; only their objects are dropped.
            if (is_child(e.node.hwnd)) {
                atk::forget_window(e.node.hwnd);
                break;
            }
            AtkObject* object = object_for(e.node);
            lib().g_signal_emit_by_name(object, "destroy");
            lib().g_signal_emit_by_name(atk::root_object(), "children-changed::remove", -1, object);
            if (m_focus && atk::node_of(m_focus).hwnd == e.node.hwnd) m_focus = nullptr;
            if (m_active == object) m_active = nullptr;
            // Last, because it gives up the table's reference to the object that the signals above
            // still use.
            atk::forget_window(e.node.hwnd);
            break;
        }
        case Event::Kind::activated: {
            AtkObject* object = object_for(e.node);
            // The former window is reported inactive before the new one becomes active, so a
            // listener does not see two active at once. Activating the same window again skips
            // this half but still announces it.
            if (m_active && m_active != object) {
                lib().atk_object_notify_state_change(m_active, ATK_STATE_ACTIVE, FALSE);
                lib().g_signal_emit_by_name(m_active, "deactivate");
            }
            m_active = object;
            lib().atk_object_notify_state_change(object, ATK_STATE_ACTIVE, TRUE);
            lib().g_signal_emit_by_name(object, "activate");
            break;
        }
        case Event::Kind::focus: {
            AtkObject* object = object_for(e.node);
            if (m_focus && m_focus != object) lib().atk_object_notify_state_change(m_focus, ATK_STATE_FOCUSED, FALSE);
            m_focus = object;
            lib().atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
            lib().atk_focus_tracker_notify(object);
            // A list with the focus speaks its chosen item, as lists of
            // other toolkits do.
            if (AtkObject* item = selected_item(e.node)) lib().g_signal_emit_by_name(object, "active-descendant-changed", item);
            break;
        }
        case Event::Kind::state_changed: {
            AtkStateType state = atk_state(e.state);
            // Left before object_for, so a state with no ATK counterpart does not create an
            // object.
            if (state == ATK_STATE_INVALID) break;
            AtkObject* object = object_for(e.node);
            lib().atk_object_notify_state_change(object, state, e.on ? TRUE : FALSE);
            // ATK has two states for what the tree calls enabled. object_states sets both from the
            // one bit, and the change must be told for both to agree with it.
            if (state == ATK_STATE_ENABLED) lib().atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, e.on ? TRUE : FALSE);
            break;
        }
        case Event::Kind::name_changed: lib().g_object_notify(G_OBJECT(object_for(e.node)), "accessible-name"); break;
        case Event::Kind::description_changed:
            lib().g_object_notify(G_OBJECT(object_for(e.node)), "accessible-description");
            break;
        case Event::Kind::text_changed: text_changed(e); break;
        case Event::Kind::caret_moved: {
            auto text = text_of(e.node);
            if (text) lib().g_signal_emit_by_name(object_for(e.node), "text-caret-moved", text->caret);
            break;
        }
        case Event::Kind::selection_changed: {
            AtkObject* object = object_for(e.node);
            // A negative value means there was no earlier choice. Otherwise the old item's id is
            // the list's own with another kind and index: moving from item 2 to item 4 clears
            // SELECTED on 2, sets it on 4, and then the list itself signals.
            if (e.old_selection >= 0) {
                NodeId before = e.node;
                before.kind = NodeId::Kind::list_item;
                before.index = e.old_selection;
                lib().atk_object_notify_state_change(object_for(before), ATK_STATE_SELECTED, FALSE);
            }
            AtkObject* item = selected_item(e.node);
            if (item) lib().atk_object_notify_state_change(item, ATK_STATE_SELECTED, TRUE);
            lib().g_signal_emit_by_name(object, "selection-changed");
            if (item) lib().g_signal_emit_by_name(object, "active-descendant-changed", item);
            break;
        }
        }
    }

private:
    static gint index_of(const NodeId& id)
    {
        std::vector<NodeId> siblings = children_of(application());
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == id) return static_cast<gint>(i);
        return -1;
    }

    static AtkObject* selected_item(const NodeId& list)
    {
        std::vector<NodeId> chosen = selected_items(list);
        // Only the first chosen item counts, even if several are selected.
        return chosen.empty() ? nullptr : object_for(chosen.front());
    }

    // What changed between the old text and the new: the part between
    // their common beginning and end, removed, then inserted.
    static void text_changed(const Event& e)
    {
        // The event carries the old text only; the new one is read from the tree. From "hello" to
        // "help" the common beginning is 3 long and the common end 0, so "lo" is removed and "p"
        // inserted, both at 3.
        auto now = text_of(e.node);
        if (!now) return;
        AtkObject* object = object_for(e.node);
        const std::string& before = e.old_text;
        const std::string& after = now->text;
        size_t head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
        size_t tail = 0;
        // The end may not reach into the beginning already matched. From "aa" to "aaa" the head is
        // 2, which leaves no room for a tail, and one "a" is inserted at 2.
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        // Back to the start of a character, for UTF-8 offsets.
        while (head > 0 && (static_cast<unsigned char>(after[head]) & 0xC0) == 0x80) --head;
        // ATK counts characters, while head counts bytes: a beginning of "éa" is 3 bytes but gives
        // position 2.
        gint position = static_cast<gint>(lib().g_utf8_strlen(after.c_str(), static_cast<gssize>(head)));
        std::string removed = before.substr(head, before.size() - head - tail);
        std::string inserted = after.substr(head, after.size() - head - tail);
        // The removal goes first, so that the insertion's position is valid in the text a listener
        // then holds. An empty side sends nothing: plain typing gives only an insertion.
        if (!removed.empty())
            lib().g_signal_emit_by_name(object, "text-remove", position,
                                  static_cast<gint>(lib().g_utf8_strlen(removed.c_str(), -1)), removed.c_str());
        if (!inserted.empty())
            lib().g_signal_emit_by_name(object, "text-insert", position,
                                  static_cast<gint>(lib().g_utf8_strlen(inserted.c_str(), -1)), inserted.c_str());
    }

    AtkObject* m_focus = nullptr;
    AtkObject* m_active = nullptr;
};

GlibSource& glib_source()
{
    static GlibSource source;
    return source;
}

Signals& signals()
{
    static Signals sink;
    return sink;
}

bool g_started = false;

bool have_bus()
{
    const char* off = std::getenv("NO_AT_BRIDGE");
    // Unset or "0" leaves the bridge on; any other value turns it off, even an empty one.
    if (off && std::strcmp(off, "0") != 0) return false;
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* accessibility = std::getenv("AT_SPI_BUS_ADDRESS");
    return (session && *session) || (accessibility && *accessibility);
}

}  // namespace

bool start_bridge()
{
    if (g_started) return true;
    if (!have_bus()) return false;
    if (!atk::library()) return false;  // the loader said why
    // Must precede the adaptor's start, which registers its listeners and finds the root through
    // these functions.
    install_utility();
    atk::root_object();
    // On failure the wait source and the event sink are not yet set and g_started is still false,
    // so a later call tries again.
    if (lib().atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;
    display::set_wait_source(&glib_source());
    follow(&signals());
    g_started = true;
    return true;
}

void stop_bridge()
{
    if (!g_started) return;
    // Events and the wait are detached first, so that neither emits signals nor dispatches GLib
    // while the adaptor is taken down. The objects are released after it.
    follow(nullptr);
    display::set_wait_source(nullptr);
    lib().atk_bridge_adaptor_cleanup();
    atk::forget_all();
    g_started = false;
}

}  // namespace accessibility
