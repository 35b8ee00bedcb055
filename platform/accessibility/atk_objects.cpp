// The GObject types behind the accessible objects and their ATK methods,
// each answered from the accessible tree (accessible.h) at the moment it is
// asked, so that nothing cached can go stale.
#include "platform/accessibility/atk_objects.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/accessibility/window_facts.h"
#include "platform/codepages/ansi.h"
#include "platform/win16/user.h"

namespace accessibility::atk {

namespace {

// The parent must stay the first member, because GObject treats a pointer to this as an AtkObject.
// GObject hands out zeroed memory and runs no C++ constructor or destructor on it, so the strings
// start null and whatever a member owns must be freed in object_finalize.
struct PellixObject {
    AtkObject parent;
    NodeId id;
    gchar* name;         // what get_name last returned, kept alive for ATK
    gchar* description;  // what get_description last returned
    gchar* keybinding;   // what get_keybinding last returned
};
struct PellixObjectClass {
    AtkObjectClass parent_class;
};

// An unchecked cast: it holds only for objects made from base_type() or a type derived from it.
PellixObject* pellix(gpointer object) { return reinterpret_cast<PellixObject*>(object); }

// Keeps a string alive in its slot until the next call or the object's end.
const gchar* keep(gchar*& slot, const std::string& text)
{
    // The first call finds a null slot, which g_free accepts. After that the pointer returned last
    // time from the same slot is dead, so a caller that needs the string longer must copy it.
    lib().g_free(slot);
    slot = lib().g_strdup(text.c_str());
    return slot;
}

// ---- the object itself

const gchar* object_name(AtkObject* object)
{
    return keep(pellix(object)->name, describe(pellix(object)->id).name);
}

const gchar* object_description(AtkObject* object)
{
    return keep(pellix(object)->description, describe(pellix(object)->id).description);
}

AtkRole object_role(AtkObject* object) { return atk_role(describe(pellix(object)->id).role); }

AtkObject* object_parent(AtkObject* object)
{
    auto parent = parent_of(pellix(object)->id);
    // Returned without a new reference, as ATK's get_parent expects. object_child differs:
    // ref_child hands the caller a reference to release.
    return parent ? object_for(*parent) : nullptr;
}

gint object_child_count(AtkObject* object) { return child_count(pellix(object)->id); }

AtkObject* object_child(AtkObject* object, gint index)
{
    auto child = child_at(pellix(object)->id, index);
    // The added reference belongs to the caller; without it, the caller's release would take away
    // the one the table holds.
    return child ? ATK_OBJECT(lib().g_object_ref(object_for(*child))) : nullptr;
}

gint object_index(AtkObject* object) { return index_in_parent(pellix(object)->id); }

AtkStateSet* object_states(AtkObject* object)
{
    AtkStateSet* set = lib().atk_state_set_new();
    NodeId id = pellix(object)->id;
    // Once its window is gone a node reports DEFUNCT and nothing else, and the tree is not asked
    // about it. The application node has no window to test and is exempt.
    if (id.kind != NodeId::Kind::application && !IsWindow(id.hwnd)) {
        lib().atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    uint32_t states = describe(id).states;
    // One bit may stand for several ATK states: a node that is enabled and focusable gets ENABLED,
    // SENSITIVE and FOCUSABLE. A bit without a row here is not reported.
    static const std::pair<uint32_t, AtkStateType> map[] = {
        {enabled, ATK_STATE_ENABLED},     {enabled, ATK_STATE_SENSITIVE},    {visible, ATK_STATE_VISIBLE},
        {showing, ATK_STATE_SHOWING},     {focusable, ATK_STATE_FOCUSABLE},  {focused, ATK_STATE_FOCUSED},
        {checkable, ATK_STATE_CHECKABLE}, {checked, ATK_STATE_CHECKED},      {selectable, ATK_STATE_SELECTABLE},
        {selected, ATK_STATE_SELECTED},   {modal, ATK_STATE_MODAL},          {is_default, ATK_STATE_DEFAULT},
        {editable, ATK_STATE_EDITABLE},   {read_only, ATK_STATE_READ_ONLY},  {active, ATK_STATE_ACTIVE},
        {single_line, ATK_STATE_SINGLE_LINE},
    };
    for (const auto& [bit, state] : map)
        if (states & bit) lib().atk_state_set_add_state(set, state);
    return set;
}

AtkRelationSet* object_relations(AtkObject* object)
{
    AtkRelationSet* set = lib().atk_relation_set_new();
    NodeId id = pellix(object)->id;
    Node node = describe(id);
    if (node.labelled_by) {
        AtkObject* targets[] = {object_for(*node.labelled_by)};
        AtkRelation* relation = lib().atk_relation_new(targets, 1, ATK_RELATION_LABELLED_BY);
        lib().atk_relation_set_add(set, relation);
        // The set has taken its own reference, so the one from creation is given up; otherwise
        // each query would leak a relation.
        lib().g_object_unref(relation);
    }
    if (node.label_for) {
        AtkObject* targets[] = {object_for(*node.label_for)};
        AtkRelation* relation = lib().atk_relation_new(targets, 1, ATK_RELATION_LABEL_FOR);
        lib().atk_relation_set_add(set, relation);
        lib().g_object_unref(relation);
    }
    std::vector<NodeId> group = group_of(id);
    // One relation names the whole group as its targets, unlike the label relations above with one
    // target each. An empty group adds no relation.
    if (!group.empty()) {
        std::vector<AtkObject*> targets;
        for (const NodeId& member : group) targets.push_back(object_for(member));
        AtkRelation* relation = lib().atk_relation_new(targets.data(), static_cast<gint>(targets.size()), ATK_RELATION_MEMBER_OF);
        lib().atk_relation_set_add(set, relation);
        lib().g_object_unref(relation);
    }
    return set;
}

// AtkObject's class: the types below all end in the same finalize, so it
// chains to AtkObject's own, never to a class of ours.
GObjectClass* g_atk_object_class = nullptr;

void object_finalize(GObject* object)
{
    lib().g_free(pellix(object)->name);
    lib().g_free(pellix(object)->description);
    lib().g_free(pellix(object)->keybinding);
    // Comes last: AtkObject's finalize goes on to release the instance itself, after which the
    // slots can no longer be read.
    g_atk_object_class->finalize(object);
}

void object_class_init(gpointer klass, gpointer)
{
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = object_name;
    atk->get_description = object_description;
    atk->get_role = object_role;
    atk->get_parent = object_parent;
    atk->get_n_children = object_child_count;
    atk->ref_child = object_child;
    atk->get_index_in_parent = object_index;
    atk->ref_state_set = object_states;
    atk->ref_relation_set = object_relations;
    // The derived types have no class_init and start from a copy of this class, so they inherit
    // the pointers set here. This function therefore runs for the base type alone, where the
    // parent is AtkObject's class.
    g_atk_object_class = G_OBJECT_CLASS(lib().g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->finalize = object_finalize;
}

// ---- AtkComponent: where it is on the screen

void component_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType)
{
    NodeId id = pellix(component)->id;
    // Kinds without a rectangle of their own, such as menus, keep the zeros and report an empty
    // area at 0,0.
    RECT r{};
    if (id.kind == NodeId::Kind::window || id.kind == NodeId::Kind::client_area) GetWindowRect(id.hwnd, &r);
    if (id.kind == NodeId::Kind::list_item) {
        SendMessage(id.hwnd, LB_GETITEMRECT, static_cast<WPARAM>(id.index), reinterpret_cast<LPARAM>(&r));
        POINT corner{r.left, r.top};
        ClientToScreen(id.hwnd, &corner);
        // The list gives the item's rectangle relative to its client area, so the corner is moved
        // to the screen and the size carried over. With the client area at 200,300, an item from
        // 0,16 to 100,32 becomes 200,316 to 300,332.
        r = RECT{corner.x, corner.y, static_cast<int16_t>(corner.x + r.right - r.left),
                 static_cast<int16_t>(corner.y + r.bottom - r.top)};
    }
    *x = r.left;
    *y = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

gboolean component_grab_focus(AtkComponent* component)
{
    NodeId id = pellix(component)->id;
    // Only a window can take the keyboard focus; list items and menu entries are refused, as is a
    // window that is not focusable now.
    if (id.kind != NodeId::Kind::window || !(describe(id).states & focusable)) return FALSE;
    SetFocus(id.hwnd);
    return TRUE;
}

void component_init(gpointer iface, gpointer)
{
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = component_extents;
    component->grab_focus = component_grab_focus;
}

// ---- AtkAction: press, toggle, activate

gint action_count(AtkAction* action) { return static_cast<gint>(actions_of(pellix(action)->id).size()); }

const gchar* action_name(AtkAction* action, gint index)
{
    // The caller gets a pointer it does not free, so the answer must be one of these lasting
    // literals and not a string from the temporary list below. A new action needs its name here
    // too, or it is reported as null.
    static const char* const names[] = {"press", "toggle", "activate"};
    std::vector<std::string> all = actions_of(pellix(action)->id);
    if (index < 0 || index >= static_cast<gint>(all.size())) return nullptr;
    for (const char* name : names)
        if (all[static_cast<size_t>(index)] == name) return name;
    return nullptr;
}

gboolean action_do(AtkAction* action, gint index) { return do_action(pellix(action)->id, index) ? TRUE : FALSE; }

// "Alt+T" or "Ctrl+X" as ATK writes keys: "<Alt>t", "<Control>x".
std::string atk_key(const std::string& key)
{
    // Each piece before a "+" becomes a bracketed modifier, and only "Ctrl" changes its name. The
    // last piece is lowered only when it is a single character: "Ctrl+Shift+X" gives
    // "<Control><Shift>x", while "Alt+F4" gives "<Alt>F4".
    std::string out;
    size_t start = 0;
    for (size_t plus = key.find('+'); plus != std::string::npos; plus = key.find('+', start)) {
        std::string modifier = key.substr(start, plus - start);
        out += "<" + std::string(modifier == "Ctrl" ? "Control" : modifier) + ">";
        start = plus + 1;
    }
    std::string last = key.substr(start);
    if (last.size() == 1) last[0] = static_cast<char>(lib().g_ascii_tolower(last[0]));
    return out + last;
}

// A menu item's letters from the bar down to it, as ATK writes the path
// of mnemonics: "<Alt>f:x". Empty when one on the way has none.
std::string menu_path(const NodeId& id)
{
    std::string path;
    // Climbs from the item towards the bar and puts each letter in front: "X" gives "x", then its
    // menu's "Alt+F" makes "<Alt>f:x". The climb ends at the first ancestor that is neither a menu
    // nor an item.
    for (std::optional<NodeId> at = id; at && (at->kind == NodeId::Kind::menu || at->kind == NodeId::Kind::menu_item);
         at = parent_of(*at)) {
        std::string letter = describe(*at).shortcut;
        if (letter.empty()) return std::string();
        path = atk_key(letter) + (path.empty() ? "" : ":" + path);
    }
    return path;
}

// ATK's "mnemonic;path;accelerator": a control's Alt+letter; a menu item's
// letter, the letters that reach it from the bar, and its accelerator.
const gchar* action_keybinding(AtkAction* action, gint index)
{
    // The keys belong to the node as a whole and are given for its first action only. A menu has
    // no action, yet index 0 still answers for it.
    if (index != 0) return nullptr;
    NodeId id = pellix(action)->id;
    Node node = describe(id);
    bool menu = id.kind == NodeId::Kind::menu || id.kind == NodeId::Kind::menu_item;
    if (node.shortcut.empty() && node.accelerator.empty()) return nullptr;
    std::string keys = node.shortcut.empty() ? std::string() : atk_key(node.shortcut);
    // A menu entry always has both semicolons, even around empty parts: "x;<Alt>f:x;<Control>q",
    // or ";;<Control>q" without a letter. Another control with only a letter gives just "<Alt>t".
    if (menu) keys += ";" + menu_path(id) + ";" + (node.accelerator.empty() ? "" : atk_key(node.accelerator));
    else if (!node.accelerator.empty()) keys += ";;" + atk_key(node.accelerator);
    return keep(pellix(action)->keybinding, keys);
}

void action_init(gpointer iface, gpointer)
{
    auto* action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = action_count;
    action->get_name = action_name;
    action->do_action = action_do;
    action->get_keybinding = action_keybinding;
}

// ---- AtkText and AtkEditableText: an edit's one line

std::string text_now(gpointer object)
{
    auto text = text_of(pellix(object)->id);
    // A node that has no text reads as an empty one, so the length is 0 and each range is empty.
    return text ? text->text : std::string();
}

gchar* text_range(AtkText* text, gint start, gint end)
{
    std::string all = text_now(text);
    glong length = lib().g_utf8_strlen(all.c_str(), -1);
    // Offsets are characters, and a negative end means the end of the text. In "hello", 3 to -1
    // gives "lo"; 4 to 2 pulls start back to 2 and gives an empty string. The result is newly
    // allocated and the caller frees it.
    if (end < 0 || end > length) end = static_cast<gint>(length);
    if (start < 0) start = 0;
    if (start > end) start = end;
    return lib().g_utf8_substring(all.c_str(), start, end);
}

gint text_length(AtkText* text) { return static_cast<gint>(lib().g_utf8_strlen(text_now(text).c_str(), -1)); }

gint text_caret(AtkText* text)
{
    auto state = text_of(pellix(text)->id);
    return state ? state->caret : 0;
}

gunichar text_character(AtkText* text, gint offset)
{
    // Going through text_range brings its clamping along: an offset at or past the end yields an
    // empty string, hence 0.
    gchar* one = text_range(text, offset, offset + 1);
    gunichar c = *one ? lib().g_utf8_get_char(one) : 0;
    lib().g_free(one);
    return c;
}

// The piece of the line around `offset`: a character, a word (letters and
// digits between blanks), or the whole line for larger granularities.
gchar* text_piece(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    gint length = text_length(text);
    // The offset is brought into 0 to length first, so the walks below start inside the text. The
    // length itself is allowed, being where the caret stands after the last character.
    if (offset < 0) offset = 0;
    if (offset > length) offset = length;
    *start = 0;
    *end = length;
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        *start = offset;
        *end = offset < length ? offset + 1 : offset;
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        // A word runs back to the blank before the offset and on to the next one. In "one two"
        // offset 5 gives 4 to 7, "two"; offset 3, the blank itself, gives the word before it, 0 to
        // 3. Each test reads the text anew.
        auto blank = [&](gint at) { return lib().g_unichar_isspace(text_character(text, at)); };
        *start = offset;
        while (*start > 0 && !blank(*start - 1)) --*start;
        *end = offset;
        while (*end < length && !blank(*end)) ++*end;
    }
    return text_range(text, *start, *end);
}

gchar* text_at_offset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    // The older boundary request is turned into a granularity so that text_piece answers both. The
    // start and the end of a word are treated alike, and everything other than a character or word
    // becomes the whole line.
    AtkTextGranularity granularity = boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR
                                     : (boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END)
                                         ? ATK_TEXT_GRANULARITY_WORD
                                         : ATK_TEXT_GRANULARITY_LINE;
    return text_piece(text, offset, granularity, start, end);
}

gint text_selection_count(AtkText* text)
{
    auto state = text_of(pellix(text)->id);
    // Equal ends are only a caret, not a selection. An edit has at most one range, so the count is
    // 0 or 1.
    return state && state->selection_start != state->selection_end ? 1 : 0;
}

gchar* text_selection(AtkText* text, gint index, gint* start, gint* end)
{
    auto state = text_of(pellix(text)->id);
    // The outputs are set on this path too, so the caller reads 0 and 0 with the null result.
    if (!state || index != 0 || state->selection_start == state->selection_end) {
        *start = *end = 0;
        return nullptr;
    }
    *start = state->selection_start;
    *end = state->selection_end;
    return text_range(text, *start, *end);
}

gboolean text_select(AtkText* text, gint index, gint start, gint end)
{
    if (index != 0) return FALSE;
    // Both ends travel in one long, the start in its low word and the end in its high word.
    SendMessage(pellix(text)->id.hwnd, EM_SETSEL, 0, MAKELONG(start, end));
    return TRUE;
}

// With a single range to offer, adding a selection sets that range anew.
gboolean text_add_selection(AtkText* text, gint start, gint end) { return text_select(text, 0, start, end); }

// A range with equal ends moves the caret and leaves nothing selected.
gboolean text_set_caret(AtkText* text, gint offset) { return text_select(text, 0, offset, offset); }

void text_init(gpointer iface, gpointer)
{
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = text_range;
    text->get_character_count = text_length;
    text->get_caret_offset = text_caret;
    text->get_character_at_offset = text_character;
    text->get_text_at_offset = text_at_offset;
    text->get_string_at_offset = text_piece;
    text->get_n_selections = text_selection_count;
    text->get_selection = text_selection;
    text->set_selection = text_select;
    text->add_selection = text_add_selection;
    text->set_caret_offset = text_set_caret;
}

void editable_set_contents(AtkEditableText* text, const gchar* contents)
{
    set_text(pellix(text)->id, contents ? contents : "");
}

// Inserting and deleting replace a range as typing over a selection does.
void editable_replace(AtkEditableText* text, gint start, gint end, const gchar* with)
{
    NodeId id = pellix(text)->id;
    // A node without text gets no messages at all.
    if (!text_of(id)) return;
    // The replacement acts on whatever is selected, so the range must be selected first. Equal
    // ends replace nothing and so insert; an empty string deletes.
    SendMessage(id.hwnd, EM_SETSEL, 0, MAKELONG(start, end));
    // ATK passes UTF-8 while the control takes ANSI. The converted string is held in a local
    // because the message carries only its address.
    std::string ansi = codepages::utf8_to_ansi(with ? with : "");
    SendMessage(id.hwnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
}

void editable_insert(AtkEditableText* text, const gchar* string, gint length, gint* position)
{
    // The length is in bytes, and a negative one means the string ends at its null. The position
    // afterwards moves on by characters: inserting a two-byte "é" at 3 leaves it at 4.
    std::string piece = length < 0 ? std::string(string) : std::string(string, static_cast<size_t>(length));
    editable_replace(text, *position, *position, piece.c_str());
    *position += static_cast<gint>(lib().g_utf8_strlen(piece.c_str(), -1));
}

void editable_delete(AtkEditableText* text, gint start, gint end) { editable_replace(text, start, end, ""); }

void editable_init(gpointer iface, gpointer)
{
    auto* editable = static_cast<AtkEditableTextIface*>(iface);
    editable->set_text_contents = editable_set_contents;
    editable->insert_text = editable_insert;
    editable->delete_text = editable_delete;
}

// ---- AtkSelection: a list's chosen item

// Indices are the list's children's, as ATK counts them (a combo box's
// edit comes before its items).
gboolean selection_add(AtkSelection* selection, gint index)
{
    auto item = child_at(pellix(selection)->id, index);
    // A child that is not a list item, such as a combo box's edit, is refused before any selection
    // is tried.
    return item && item->kind == NodeId::Kind::list_item && select_item(*item) ? TRUE : FALSE;
}

AtkObject* selection_ref(AtkSelection* selection, gint index)
{
    std::vector<NodeId> chosen = selected_items(pellix(selection)->id);
    // Here the index counts among the chosen items, not the children: with only the fifth item
    // chosen, index 0 returns it. The caller receives a reference of its own.
    if (index < 0 || index >= static_cast<gint>(chosen.size())) return nullptr;
    return ATK_OBJECT(lib().g_object_ref(object_for(chosen[static_cast<size_t>(index)])));
}

gint selection_count(AtkSelection* selection)
{
    return static_cast<gint>(selected_items(pellix(selection)->id).size());
}

gboolean selection_has(AtkSelection* selection, gint index)
{
    auto item = child_at(pellix(selection)->id, index);
    if (!item || item->kind != NodeId::Kind::list_item) return FALSE;
    // The child is turned into a node first and then looked for among the chosen, since the two
    // lists are numbered differently.
    for (const NodeId& chosen : selected_items(pellix(selection)->id))
        if (chosen == *item) return TRUE;
    return FALSE;
}

void selection_init(gpointer iface, gpointer)
{
    auto* selection = static_cast<AtkSelectionIface*>(iface);
    selection->add_selection = selection_add;
    selection->ref_selection = selection_ref;
    selection->get_selection_count = selection_count;
    selection->is_child_selected = selection_has;
}

// ---- the types

enum class Kind { plain, window, actionable, text, list };

GType base_type()
{
    // Registration must happen once, because GObject refuses a second type of the same name; the
    // static's initializer ensures that. The component interface is put on the base, so the
    // derived types have it too.
    static GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(PellixObjectClass);
        info.class_init = object_class_init;
        info.instance_size = sizeof(PellixObject);
        GType t = lib().g_type_register_static(lib().atk_object_get_type(), "PellixAccessible", &info, GTypeFlags(0));
        GInterfaceInfo component{component_init, nullptr, nullptr};
        lib().g_type_add_interface_static(t, lib().atk_component_get_type(), &component);
        return t;
    }();
    return type;
}

GType derived(const char* name, std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces)
{
    // Sizes equal the base's since nothing is added to instance or class, and class_init stays
    // null so the inherited methods remain. Only the interfaces tell these types apart.
    GTypeInfo info{};
    info.class_size = sizeof(PellixObjectClass);
    info.instance_size = sizeof(PellixObject);
    GType t = lib().g_type_register_static(base_type(), name, &info, GTypeFlags(0));
    for (const auto& [iface, init] : interfaces) {
        GInterfaceInfo with{init, nullptr, nullptr};
        lib().g_type_add_interface_static(t, iface, &with);
    }
    return t;
}

void window_init(gpointer, gpointer) {}  // AtkWindow has signals only

GType type_for(Kind kind)
{
    // The first call registers all four types, whichever kind it asks for; later calls only choose
    // among them.
    static const GType window = derived("PellixAccessibleWindow", {{lib().atk_window_get_type(), window_init}});
    static const GType actionable = derived("PellixAccessibleActionable", {{lib().atk_action_get_type(), action_init}});
    static const GType text = derived("PellixAccessibleText", {{lib().atk_text_get_type(), text_init}, {lib().atk_editable_text_get_type(), editable_init}});
    static const GType list = derived("PellixAccessibleList", {{lib().atk_selection_get_type(), selection_init}});
    switch (kind) {
    case Kind::window: return window;
    case Kind::actionable: return actionable;
    case Kind::text: return text;
    case Kind::list: return list;
    case Kind::plain: break;
    }
    return base_type();
}

Kind kind_for(const NodeId& id)
{
    // Asked before the role, so a top-level window gets AtkWindow's signals whatever its role is.
    // Signals emits "create", "activate" and the like on such objects, and they exist only on a
    // type with that interface.
    if (id.kind == NodeId::Kind::window && !is_child(id.hwnd)) return Kind::window;
    // The role is read once, when the object is made, and the type it leads to stays for the
    // object's life. A role missing from this list gets only the component interface.
    switch (describe(id).role) {
    case Role::push_button:
    case Role::check_box:
    case Role::radio_button:
    case Role::menu:  // no action of its own, but its keys are read there
    case Role::menu_item:
    case Role::list_item: return Kind::actionable;
    case Role::text:
    case Role::password_text: return Kind::text;
    case Role::list:
    case Role::combo_box: return Kind::list;
    default: return Kind::plain;
    }
}

struct Key {
    NodeId id;
    bool operator<(const Key& other) const
    {
        // Two ids that agree in these four fields share one object. A field that is to tell nodes
        // apart has to be part of this comparison.
        return std::tie(id.kind, id.hwnd, id.menu, id.index) <
               std::tie(other.id.kind, other.id.hwnd, other.id.menu, other.id.index);
    }
};

// Holds one reference to each object, given up in forget_window or forget_all. Pointers from
// object_for are borrowed from it.
std::map<Key, AtkObject*>& table()
{
    static std::map<Key, AtkObject*> objects;
    return objects;
}

}  // namespace

AtkRole atk_role(Role role)
{
    switch (role) {
    case Role::application: return ATK_ROLE_APPLICATION;
    case Role::frame: return ATK_ROLE_FRAME;
    case Role::dialog: return ATK_ROLE_DIALOG;
    case Role::menu_bar: return ATK_ROLE_MENU_BAR;
    case Role::menu: return ATK_ROLE_MENU;
    case Role::menu_item: return ATK_ROLE_MENU_ITEM;
    case Role::separator: return ATK_ROLE_SEPARATOR;
    case Role::push_button: return ATK_ROLE_PUSH_BUTTON;
    case Role::check_box: return ATK_ROLE_CHECK_BOX;
    case Role::radio_button: return ATK_ROLE_RADIO_BUTTON;
    case Role::panel: return ATK_ROLE_PANEL;
    case Role::label: return ATK_ROLE_LABEL;
    case Role::text: return ATK_ROLE_ENTRY;
    case Role::password_text: return ATK_ROLE_PASSWORD_TEXT;
    case Role::list: return ATK_ROLE_LIST;
    case Role::list_item: return ATK_ROLE_LIST_ITEM;
    case Role::combo_box: return ATK_ROLE_COMBO_BOX;
    case Role::image: return ATK_ROLE_IMAGE;
    case Role::filler: return ATK_ROLE_FILLER;
    }
    // Reached by a value that has no case above. The switch has no default, so a compiler can warn
    // when a new role is left out.
    return ATK_ROLE_UNKNOWN;
}

AtkObject* object_for(const NodeId& id)
{
    auto& objects = table();
    auto found = objects.find(Key{id});
    // The same node gives the same pointer until it is forgotten, so callers may compare objects
    // by address.
    if (found != objects.end()) return found->second;
    AtkObject* object = ATK_OBJECT(lib().g_object_new(type_for(kind_for(id)), nullptr));
    // Set before the object is initialized or handed out, because the ATK methods find their node
    // through it.
    pellix(object)->id = id;
    lib().atk_object_initialize(object, nullptr);
    // The table takes over the reference that g_object_new returned, so none is added.
    objects.emplace(Key{id}, object);
    return object;
}

AtkObject* root_object() { return object_for(application()); }

NodeId node_of(AtkObject* object) { return pellix(object)->id; }

void forget_window(HWND hwnd)
{
    auto& objects = table();
    for (auto it = objects.begin(); it != objects.end();) {
        // One window may have several entries, for itself, its client area and its list items, and
        // all of them go. The application is kept whatever handle its id holds.
        if (it->first.id.kind != NodeId::Kind::application && it->first.id.hwnd == hwnd) {
            // Told while the object is surely alive. A client may hold a reference of its own and
            // keep the object beyond this, and learns here that nothing stands behind it any more.
            lib().atk_object_notify_state_change(it->second, ATK_STATE_DEFUNCT, TRUE);
            lib().g_object_unref(it->second);
            // Erasing ends the current iterator, so the walk goes on from the one returned.
            it = objects.erase(it);
        } else {
            ++it;
        }
    }
}

void forget_all()
{
    // Unlike forget_window this sends no DEFUNCT. The table is emptied straight after, so that
    // object_for cannot return a released object and a later start builds new ones.
    for (auto& [key, object] : table()) lib().g_object_unref(object);
    table().clear();
}

}  // namespace accessibility::atk
