// One window's accessible object from its class, styles and messages.
#include "platform/accessibility/window_facts.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/accessibility/menu_walk.h"
#include "platform/codepages/ansi.h"
#include "platform/win16/user.h"

namespace accessibility {

namespace {

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// The low four bits hold one kind out of a list, not separate flags, so kinds are compared as
// whole numbers: testing for BS_PUSHBUTTON, which is 0, as a bit could not work.
int button_kind(HWND hwnd) { return static_cast<int>(style_of(hwnd) & 0x0F); }

bool is_push_button(int kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW; }
bool is_radio(int kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool is_check(int kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

// Static styles that draw a frame or a box rather than words.
bool is_graphic_static(HWND hwnd)
{
    // Kinds 3 (SS_ICON) to 9 (SS_WHITEFRAME) are icons, rectangles and frames. Left, centred and
    // right text are 0 to 2 and the other text kinds lie above 9, so both ends of the range
    // matter.
    DWORD kind = style_of(hwnd) & 0x0F;
    return kind >= SS_ICON && kind <= SS_WHITEFRAME;
}

// The names are in lower case because window_class folds them; a caller passing a raw class name
// would find no match.
bool wants_label(const std::string& cls) { return cls == "edit" || cls == "listbox" || cls == "combobox"; }

bool is_modal(HWND top)
{
    // A modal dialog disables its owner while it runs, so a disabled owner under an enabled window
    // is the sign. A window without an owner is not modal.
    HWND owner = GetWindow(top, GW_OWNER);
    return owner && !IsWindowEnabled(owner) && IsWindowEnabled(top);
}

// A message box: a dialog of one static, with words and drawn as they
// stand (no mnemonic), and push buttons; its words are what it says. The
// program's own dialogs have more statics (a label per field, an empty
// frame for a picture) or other controls.
HWND message_text(HWND dialog)
{
    // Stays 0 until the one static is met, and so also tells whether a second one turns up.
    HWND words = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::string cls = window_class(child);
        if (cls == "button" && is_push_button(button_kind(child))) continue;
        // One child that does not fit settles it: another class, a button that is no push button,
        // a second static, a picture or an empty static.
        if (cls != "static" || words || is_graphic_static(child) || window_text(child).empty()) return 0;
        if (!(style_of(child) & SS_NOPREFIX)) return 0;
        words = child;
    }
    return words;
}

std::string shortcut_for(const std::string& text)
{
    // "&Open" gives "Alt+O"; text without a mnemonic gives an empty string.
    char letter = mnemonic_of(text);
    return letter ? std::string("Alt+") + letter : std::string();
}

}  // namespace

std::string window_class(HWND hwnd)
{
    // Zero-filled, so a window whose class cannot be read gives an empty name, which matches none
    // of the classes compared here.
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    std::string out = name;
    // Windows ignores case in class names, so "Button" and "BUTTON" must compare alike. The cast
    // keeps bytes above 0x7F from reaching tolower as negative numbers.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string window_text(HWND hwnd)
{
    int length = GetWindowTextLength(hwnd);
    // One byte more than the length, for the terminating zero that GetWindowText writes.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    // Cuts at the first zero: the reported length may be larger than the text copied, and the
    // spare byte must not stay in the string.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string without_mnemonic(const std::string& text)
{
    // "Save &As" becomes "Save As" and "R&&D" becomes "R&D". A lone '&' is dropped, also at the
    // very end, where nothing follows it.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';  // "&&" shows one ampersand
            ++i;
        }
    }
    return out;
}

char mnemonic_of(const std::string& text)
{
    // Stops one short of the end, since a final '&' has no letter after it and text[i + 1] must
    // exist.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // Both halves of "&&" are stepped over, or the second would be taken for a mnemonic mark:
        // "R&&D &Plan" gives 'P', not 'D'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

bool is_child(HWND hwnd) { return (style_of(hwnd) & WS_CHILD) != 0; }

HWND container_of(HWND hwnd) { return is_child(hwnd) ? GetParent(hwnd) : 0; }

// Climbs while the window is a child and stops at the first that is not, so a dialog is its own
// top and its owner is not reached.
HWND top_level_of(HWND hwnd)
{
    while (is_child(hwnd) && GetParent(hwnd)) hwnd = GetParent(hwnd);
    return hwnd;
}

bool is_really_enabled(HWND hwnd)
{
    // A disabled parent keeps input from its children although their own flag still says enabled.
    // The climb ends at the top-level window, so an owner disabled by a modal dialog does not make
    // that dialog's controls count as disabled.
    for (HWND w = hwnd; w; w = container_of(w))
        if (!IsWindowEnabled(w)) return false;
    return true;
}

bool is_list(HWND hwnd) { return window_class(hwnd) == "listbox"; }
bool is_combo(HWND hwnd) { return window_class(hwnd) == "combobox"; }

int list_count(HWND hwnd)
{
    LRESULT count = SendMessage(hwnd, is_combo(hwnd) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    // Error answers are negative and become an empty list, so callers can loop up to the count
    // without a check.
    return count > 0 ? static_cast<int>(count) : 0;
}

std::string list_item_text(HWND hwnd, int index)
{
    bool combo = is_combo(hwnd);
    LRESULT length = SendMessage(hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // Covers an empty item and the negative answer to a bad index, before the length is used as a
    // size.
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    // Tab stops lay out columns; read aloud, a blank parts them. Blanks
    // that only align the numbers are not read.
    for (char& c : text)
        if (c == '\t') c = ' ';
    // For "\t12\tOak " the text is now " 12 Oak ": first is 1, the last non-blank is at 6, and 6 -
    // 1 + 1 = 6 characters give "12 Oak". Text of blanks alone has no first and returns empty.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool list_item_selected(HWND hwnd, int index)
{
    // With nothing selected the answer is -1, which equals no valid index.
    if (is_combo(hwnd)) return SendMessage(hwnd, CB_GETCURSEL, 0, 0) == index;
    // In a multiple-selection list LB_GETCURSEL tells the item with the focus rectangle, not what
    // is selected, so the item itself is asked. An error is negative and counts as not selected.
    if (style_of(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
        return SendMessage(hwnd, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
    return SendMessage(hwnd, LB_GETCURSEL, 0, 0) == index;
}

HWND label_of(HWND control)
{
    HWND parent = container_of(control);
    if (!parent) return 0;
    HWND label = 0;
    // Walks forward from the first child and keeps the latest text static. Pictures and empty
    // statics leave it standing: "Name:", an icon, then an edit still gives "Name:". With "Name:",
    // an edit, then a list box, the edit resets it and the list box has no label.
    for (HWND child = GetWindow(parent, GW_CHILD); child && child != control; child = GetWindow(child, GW_HWNDNEXT)) {
        std::string cls = window_class(child);
        if (cls == "static" && !is_graphic_static(child) && !window_text(child).empty()) label = child;
        else if (cls != "static") label = 0;  // a label names only what follows it directly
    }
    return label;
}

HWND labelled_control_of(HWND label)
{
    if (window_class(label) != "static" || is_graphic_static(label) || window_text(label).empty()) return 0;
    HWND parent = container_of(label);
    if (!parent) return 0;
    for (HWND next = GetWindow(label, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
        std::string cls = window_class(next);
        if (cls == "static") continue;
        // The first control after the label decides. Asking label_of back keeps the two directions
        // in agreement: of two text statics in a row before an edit, the nearer one is its label
        // and the farther one gets 0.
        return wants_label(cls) && label_of(next) == label ? next : 0;
    }
    return 0;
}

bool painted_by_program(HWND hwnd)
{
    // The child test comes last but matters: a top-level window holding controls is described
    // through them, not as one picture.
    return !is_child(hwnd) && window_class(hwnd) != "#32770" && !GetWindow(hwnd, GW_CHILD);
}

std::string client_description(HWND hwnd)
{
    if (window_class(hwnd) == "#32770") {
        HWND words = message_text(hwnd);
        return words ? window_text(words) : std::string();
    }
    char buffer[512] = {};
    // The window itself is asked for its words; one that does not know the message answers 0 by
    // default and has no description.
    LRESULT length = SendMessage(hwnd, description_message(), sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    if (length <= 0) return {};
    // Ends the string even if the window filled the whole buffer.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// Works on ANSI text throughout, since the mnemonic functions step byte by byte, and turns name
// and description into UTF-8 at the end. The class branches choose role, states and a first name;
// the label lookup after them may replace the name.
Node describe_window(HWND hwnd)
{
    Node node;
    node.id = window_node(hwnd);
    std::string cls = window_class(hwnd);
    DWORD style = style_of(hwnd);
    std::string text = window_text(hwnd);
    bool top = !is_child(hwnd);

    node.states |= style & WS_VISIBLE ? visible : 0;
    node.states |= IsWindowVisible(hwnd) ? showing : 0;
    bool usable = is_really_enabled(hwnd);
    node.states |= usable ? enabled : 0;
    // While a menu item is lit, the focus is the menu's: the window keeps
    // the keyboard focus only to have it back when the menu closes.
    if (GetFocus() == hwnd && !menu_walk().lit) node.states |= focused;

    std::string name = without_mnemonic(text);
    if (top) {
        // The low style bits mean different things for different classes (in an edit, the
        // DS_MODALFRAME bit is ES_AUTOHSCROLL), so this test belongs in the top-level branch.
        node.role = cls == "#32770" || (style & DS_MODALFRAME) ? Role::dialog : Role::frame;
        if (node.role == Role::dialog) node.description = client_description(hwnd);
        if (GetActiveWindow() == hwnd) node.states |= active;
        if (is_modal(hwnd)) node.states |= modal;
    } else if (cls == "button") {
        int kind = button_kind(hwnd);
        if (kind == BS_GROUPBOX) {
            node.role = Role::panel;
        } else if (is_radio(kind) || is_check(kind)) {
            node.role = is_radio(kind) ? Role::radio_button : Role::check_box;
            node.states |= checkable | focusable;
            if (SendMessage(hwnd, BM_GETCHECK, 0, 0)) node.states |= checked;
        } else {
            node.role = Role::push_button;
            node.states |= focusable;
            if (kind == BS_DEFPUSHBUTTON) node.states |= is_default;
        }
        node.shortcut = shortcut_for(text);
    } else if (cls == "static") {
        node.role = is_graphic_static(hwnd) ? Role::filler : Role::label;
        // With SS_NOPREFIX an ampersand is drawn as it stands, so the raw text is the name.
        if (style & SS_NOPREFIX) name = text;
        // Points from label to control; labelled_by below is set by the control's own node for the
        // opposite direction.
        if (HWND control = labelled_control_of(hwnd)) node.label_for = window_node(control);
    } else if (cls == "edit") {
        node.role = style & ES_PASSWORD ? Role::password_text : Role::text;
        node.states |= focusable | single_line | (style & ES_READONLY ? read_only : editable);
        // An edit's window text is its content, not its name; the name comes from the label below,
        // or stays empty.
        name.clear();
    } else if (cls == "listbox") {
        node.role = Role::list;
        node.states |= focusable;
        name.clear();
    } else if (cls == "combobox") {
        node.role = Role::combo_box;
        node.states |= focusable;
        name.clear();
    } else {
        node.role = Role::panel;
    }
    // Has to follow the class branches, which set focusable without looking at whether the control
    // is usable.
    if (!usable) node.states &= ~focusable;

    if (!top && wants_label(cls)) {
        // A combo box's edit is named as the combo box is.
        HWND named = is_combo(container_of(hwnd)) ? container_of(hwnd) : hwnd;
        // Also replaces the shortcut: the mnemonic that reaches such a control stands in its
        // label's text, "&Name:" giving "Alt+N".
        if (HWND label = label_of(named)) {
            std::string label_text = window_text(label);
            name = without_mnemonic(label_text);
            node.shortcut = shortcut_for(label_text);
            node.labelled_by = window_node(label);
        }
    }
    node.name = codepages::ansi_to_utf8(name);
    node.description = codepages::ansi_to_utf8(node.description);
    return node;
}

}  // namespace accessibility
