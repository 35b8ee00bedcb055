// ATK, atk-bridge and the GLib under them, loaded when the bridge starts
// rather than when the program does: without an accessibility bus the
// program maps none of them. The bridge's code calls them through this
// table (lib().g_object_new(...)).
#pragma once

// The GObject cast macros become plain casts: their checks would call into
// the libraries by name.
#define G_DISABLE_CAST_CHECKS
#include <atk-bridge.h>
#include <atk/atk.h>
// A macro that would hide the table's member of the same name.
#undef g_object_ref

namespace accessibility::atk {

#define PELLIX_ATK_CALLS(F)                                                                                         \
    F(g_free) F(g_strdup) F(g_strsplit) F(g_strfreev) F(g_ascii_tolower) F(g_utf8_strlen) F(g_utf8_substring)       \
    F(g_utf8_get_char) F(g_unichar_isspace) F(g_object_new) F(g_object_ref) F(g_object_unref) F(g_object_notify)    \
    F(g_type_register_static) F(g_type_add_interface_static) F(g_type_class_ref) F(g_type_class_peek_parent)        \
    F(g_type_default_interface_ref) F(g_type_from_name) F(g_type_fundamental) F(g_signal_lookup)                   \
    F(g_signal_add_emission_hook) F(g_signal_remove_emission_hook) F(g_signal_emit_by_name)                         \
    F(g_main_context_default) F(g_main_context_acquire) F(g_main_context_prepare) F(g_main_context_query)           \
    F(g_main_context_check) F(g_main_context_dispatch) F(atk_object_get_type) F(atk_util_get_type)                  \
    F(atk_component_get_type) F(atk_action_get_type) F(atk_text_get_type) F(atk_editable_text_get_type)             \
    F(atk_selection_get_type) F(atk_window_get_type) F(atk_object_initialize) F(atk_object_notify_state_change)     \
    F(atk_state_set_new) F(atk_state_set_add_state) F(atk_relation_set_new) F(atk_relation_new)                     \
    F(atk_relation_set_add) F(atk_bridge_adaptor_init) F(atk_bridge_adaptor_cleanup)

struct Library {
#define PELLIX_ATK_FIELD(name) decltype(&::name) name = nullptr;
    PELLIX_ATK_CALLS(PELLIX_ATK_FIELD)
#undef PELLIX_ATK_FIELD
    // Deprecated in ATK's header, yet still how atk-bridge learns of the
    // focus for AT-SPI's focus: event, which screen readers listen to.
    void (*atk_focus_tracker_notify)(AtkObject*) = nullptr;
};

// The libraries, loaded on the first call and kept; null when one of them
// or one of its functions is missing.
const Library* library();
// For the bridge's code, which runs only after library() succeeded.
inline const Library& lib() { return *library(); }

}  // namespace accessibility::atk
