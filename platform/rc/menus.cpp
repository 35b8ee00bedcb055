// MENU and ACCELERATORS statements. A menu is written out flat: each popup
// is followed by its own items, and the last item of every level carries
// MF_END, the layout of a Windows 3.1 menu template.
#include <cctype>

#include "platform/rc/parser.h"

namespace rc {
namespace {

// Parses the bodies of menus and accelerator tables into flat vectors. A menu is first read as a
// tree by recursive descent and then written out depth-first, because the last item of a level is
// known only when the whole level has been read. Accelerator entries are read one after another,
// and a character key is converted after its options, since they decide what the character means.
// Both kinds look up option words in tables that map a word to its flag. Bad input goes to
// cursor.fail with the token concerned.
struct Option {
    const char* word;
    uint16_t flag;
};

const Option k_menu_options[] = {
    {"GRAYED", k_mf_grayed}, {"INACTIVE", k_mf_disabled}, {"CHECKED", k_mf_checked},
    {"MENUBARBREAK", k_mf_menubarbreak}, {"MENUBREAK", k_mf_menubreak}, {"HELP", k_mf_help},
};

// Returns a pointer into the static table, or null for a token that is none of its words.
const Option* menu_option(const Token& t) {
    for (const Option& o : k_menu_options)
        if (t.is_keyword(o.word)) return &o;
    return nullptr;
}

// Options follow the id or the popup's text, separated by commas or blanks.
uint16_t parse_menu_options(Cursor& cursor) {
    uint16_t flags = 0;
    while (true) {
        if (cursor.peek().is_punct(',')) {
            cursor.next();
            // A comma must be followed by an option, so an unknown word fails here; without a
            // comma it merely ends the list.
            const Option* o = menu_option(cursor.peek());
            if (o == nullptr) cursor.fail(cursor.peek(), "unknown menu option " + Cursor::describe(cursor.peek()));
            cursor.next();
            flags |= o->flag;
        } else if (const Option* o = menu_option(cursor.peek())) {
            cursor.next();
            flags |= o->flag;
        } else {
            // The token that ended the list is still unread, and parse_level goes on from it.
            return flags;
        }
    }
}

struct Node {
    MenuItemDef item;
    std::vector<Node> children;
};

std::vector<Node> parse_level(Cursor& cursor) {
    std::vector<Node> level;
    // Kept for the error about an empty level, which is noticed only after the block has been
    // read.
    Token open = cursor.peek();
    cursor.expect_block_open("to start the menu items");
    while (!cursor.at_block_close()) {
        Token keyword = cursor.next();
        Node node;
        if (keyword.is_keyword("MENUITEM")) {
            if (cursor.peek().is_keyword("SEPARATOR")) {
                cursor.next();
                node.item.flags = k_mf_separator;
            } else {
                node.item.text = cursor.expect_string("the item text");
                cursor.expect_comma("after the item text");
                node.item.id = cursor.uint16_value("menu id");
                node.item.flags = parse_menu_options(cursor);
            }
        } else if (keyword.is_keyword("POPUP")) {
            node.item.text = cursor.expect_string("the popup text");
            // The popup bit is added here because no option word sets it. In the flat list this
            // bit and the end bit are what is left of the nesting.
            node.item.flags = static_cast<uint16_t>(k_mf_popup | parse_menu_options(cursor));
            node.children = parse_level(cursor);
        } else {
            cursor.fail(keyword, "expected MENUITEM, POPUP or END, found " + Cursor::describe(keyword));
        }
        level.push_back(std::move(node));
    }
    // flatten puts the end bit on the last item of a level, so an empty level would have nothing
    // to carry it.
    if (level.empty()) cursor.fail(open, "a menu or popup needs at least one item");
    return level;
}

void flatten(std::vector<Node>& level, std::vector<MenuItemDef>& out) {
    for (size_t i = 0; i < level.size(); ++i) {
        // Set before the item is copied, or the output would lack it. A popup File with Open and
        // Exit, followed by Help, gives File, Open, Exit + end, Help + end.
        if (i + 1 == level.size()) level[i].item.flags |= k_mf_end;
        out.push_back(level[i].item);
        flatten(level[i].children, out);
    }
}

}  // namespace

std::vector<MenuItemDef> parse_menu(Cursor& cursor) {
    std::vector<Node> top = parse_level(cursor);
    std::vector<MenuItemDef> items;
    flatten(top, items);
    return items;
}

namespace {

// ASCII has no bit of its own; parse_accelerators recognises it by the zero.
const Option k_accelerator_options[] = {
    {"VIRTKEY", k_fvirtkey}, {"NOINVERT", k_fnoinvert}, {"SHIFT", k_fshift},
    {"CONTROL", k_fcontrol}, {"ALT", k_falt}, {"ASCII", 0},
};

const Option* accelerator_option(const Token& t) {
    for (const Option& o : k_accelerator_options)
        if (t.is_keyword(o.word)) return &o;
    return nullptr;
}

}  // namespace

std::vector<AcceleratorDef> parse_accelerators(Cursor& cursor) {
    std::vector<AcceleratorDef> table;
    Token open = cursor.peek();
    cursor.expect_block_open("to start the accelerators");
    while (!cursor.at_block_close()) {
        AcceleratorDef entry;
        Token event = cursor.peek();
        std::string key_text;
        int64_t key_value = 0;
        if (event.kind == TokenKind::string) {
            key_text = cursor.next().text;
        } else {
            key_value = cursor.expression("an accelerator key");
            // Checked at full width, before the value is cut to 16 bits for the entry.
            if (key_value < 0 || key_value > 65535) cursor.fail(event, "accelerator key " + std::to_string(key_value) + " is out of range");
        }
        cursor.expect_comma("after the accelerator key");
        entry.command = cursor.uint16_value("command id");
        bool ascii = false;
        // Commas between options may be left out. The entry ends at the first token that is
        // neither a comma nor an option.
        while (cursor.peek().is_punct(',') || accelerator_option(cursor.peek()) != nullptr) {
            cursor.accept_punct(',');
            const Option* o = accelerator_option(cursor.peek());
            if (o == nullptr) cursor.fail(cursor.peek(), "unknown accelerator option " + Cursor::describe(cursor.peek()));
            cursor.next();
            if (o->flag == 0) ascii = true;
            entry.flags |= static_cast<uint8_t>(o->flag);
        }
        // The key is converted only from here on, because VIRTKEY may be the last word of the
        // entry.
        bool virtkey = (entry.flags & k_fvirtkey) != 0;
        if (ascii && virtkey) cursor.fail(event, "an accelerator cannot be both ASCII and VIRTKEY");
        if (event.kind != TokenKind::string) {
            entry.key = static_cast<uint16_t>(key_value);
        } else if (key_text.size() == 2 && key_text[0] == '^' && std::isalpha(static_cast<unsigned char>(key_text[1]))) {
            // "^X" is the control character of the letter (Ctrl+X is 24), never a virtual key.
            if (virtkey) cursor.fail(event, "\"" + key_text + "\" is a control character and cannot be VIRTKEY");
            // Both cases give the same code: "^c" is 67 - 65 + 1 = 3.
            entry.key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(key_text[1])) - 'A' + 1);
        } else if (key_text.size() == 1) {
            unsigned char c = static_cast<unsigned char>(key_text[0]);
            if (virtkey) {
                // A virtual key named by a character is the upper-case letter or the digit.
                if (!std::isalnum(c)) cursor.fail(event, "\"" + key_text + "\" is not a virtual key");
                // With VIRTKEY "a" is stored as 65; without it the case is kept and "a" is 97.
                c = static_cast<unsigned char>(std::toupper(c));
            }
            entry.key = c;
        } else {
            // Reached by an empty string, by longer text and by ^ with something other than a
            // letter, such as "^1".
            cursor.fail(event, "an accelerator key is one character or ^ and a letter, not \"" + key_text + "\"");
        }
        table.push_back(entry);
    }
    if (table.empty()) cursor.fail(open, "an accelerator table needs at least one entry");
    return table;
}

}  // namespace rc
