// The compiled resources of the program and of the dialog library, as the
// window manager finds them: the menu and accelerator of the main window,
// the dialog templates control by control, the icon and the bitmap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/resources.h"
#include "platform/win16.h"

namespace {

using resources::Type;

// Looks up compiled resources by type and name and compares them field by field with values
// written out here by hand. Each lookup yields an entry whose data pointer is cast to the record
// that fits its type: menu items, accelerators, a dialog, or raw bytes for the icon and the
// bitmap. The raw bytes are read through le16, le32 and pixel4. Pointers, counts and sizes are
// asserted before anything is indexed by them. No window is created and no state changes between
// tests, so they can run in any order.
constexpr uint32_t CHILD = WS_CHILD | WS_VISIBLE;

TEST(ProgramResources, MenuIsFlatWithPopupsFollowedByTheirItems) {
    struct Expected {
        uint16_t flags;
        uint16_t id;
        const char* text;
    };
    // The nesting lives in the flags alone: MF_POPUP opens a level and MF_END marks the last item
    // of one. Here &File opens a level that E&xit closes, so &Run test... is back on the bar.
    // &Help carries both flags because it is the last item of the bar and also opens a popup,
    // whose only item, &About, ends it.
    const Expected expected[] = {
        {MF_POPUP, 0, "&File"},
        {0, 101, "&Open..."},
        {0, 102, "&Save"},
        {0, 103, "Save &as..."},
        {MF_SEPARATOR, 0, ""},
        {MF_END, 104, "E&xit\tCtrl+X"},
        {0, 105, "&Run test..."},
        {MF_POPUP | MF_HELP | MF_END, 0, "&Help"},
        {MF_END, 106, "&About"},
    };
    const resources::Entry* menu = resources::find(Type::menu, "VORLE");
    ASSERT_NE(menu, nullptr);
    // Must hold before the loop, which indexes the found items by the length of the expected
    // table.
    ASSERT_EQ(menu->count, std::size(expected));
    const auto* items = static_cast<const resources::MenuItem*>(menu->data);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(items[i].flags, expected[i].flags);
        EXPECT_EQ(items[i].id, expected[i].id);
        EXPECT_STREQ(items[i].text, expected[i].text);
    }
}

// Ctrl with a letter types the letter's place in the alphabet, so X, the 24th, arrives as
// character 24. The command is 104, the id of the E&xit menu item, so the key and the menu lead to
// the same place.
TEST(ProgramResources, CtrlXIsTheControlCharacterForExit) {
    const resources::Entry* table = resources::find(Type::accelerators, "vorle");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 1u);
    const auto* a = static_cast<const resources::Accelerator*>(table->data);
    EXPECT_EQ(a[0].flags, 0);  // ASCII, not FVIRTKEY
    EXPECT_EQ(a[0].key, 24);
    EXPECT_EQ(a[0].command, 104);
}

// One expected control. Items are matched by their position in the template and not by id, since
// -1 is shared by several controls of one dialog. Positions and sizes are in dialog units,
// relative to the dialog.
struct Item {
    const char* class_name;
    const char* text;
    int16_t id;
    uint32_t style;
    int16_t x, y, cx, cy;
};

// One expected dialog: its header fields, then its controls in template order.
struct Template {
    const char* name;
    uint32_t style;
    int16_t x, y, cx, cy;
    const char* caption;
    const char* font;  // null: the system font
    int16_t point_size;
    std::vector<Item> items;
};

// DS_SETFONT tells that the template holds a font name and size. PRINTDB spells out its style
// without this bit, and its row accordingly expects a null font and size 0.
constexpr uint32_t DIALOG_STYLE = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// WS_GROUP on a label ends the group before it. In RUNTESTDB the &Times: label closes the group
// that holds the four radio buttons, so the arrow keys stay among them.
constexpr uint32_t LABEL = CHILD | SS_LEFT | WS_GROUP;
// ES_OEMCONVERT passes typed text through the OEM character set and back, which keeps file names
// to characters that set can hold.
constexpr uint32_t NAME_EDIT = CHILD | ES_AUTOHSCROLL | ES_OEMCONVERT | WS_BORDER | WS_TABSTOP;
// Without SS_NOPREFIX an ampersand in a directory name would vanish and underline the next
// character.
constexpr uint32_t DIRECTORY_TEXT = CHILD | SS_LEFT | SS_NOPREFIX;
// LBS_NOTIFY makes the list report selection changes and double clicks to the dialog.
constexpr uint32_t LIST = CHILD | LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// OK starts a group and CANCEL_BUTTON does not, so where Cancel follows OK the arrow keys move
// between the two.
constexpr uint32_t OK_BUTTON = CHILD | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP;
constexpr uint32_t CANCEL_BUTTON = CHILD | BS_PUSHBUTTON | WS_TABSTOP;

// The order of the controls is part of what is checked, because it sets the tab order and the
// target of each mnemonic. A static cannot take the focus, so Alt+S on "&Sides of die:" goes to
// the next control, list box 201. Moving a row away from its label would break that.
const Template k_templates[] = {
    {"RUNTESTDB", DIALOG_STYLE, 32, 32, 190, 90, "Run Test", "MS Sans Serif", 8,
     {
         {"static", "&Sides of die:", -1, LABEL, 6, 6, 45, 8},
         {"listbox", "", 201, LIST, 6, 18, 50, 68},
         {"button", "&Number of dice", -1, CHILD | BS_GROUPBOX | WS_GROUP, 64, 6, 59, 76},
         {"button", "One", 202, CHILD | BS_AUTORADIOBUTTON | WS_TABSTOP, 70, 22, 32, 12},
         {"button", "Two", 203, CHILD | BS_AUTORADIOBUTTON, 70, 34, 30, 12},
         {"button", "Three", 204, CHILD | BS_AUTORADIOBUTTON, 70, 46, 30, 12},
         {"button", "Four", 205, CHILD | BS_AUTORADIOBUTTON, 70, 58, 29, 12},
         {"static", "&Times:", -1, LABEL, 128, 6, 23, 8},
         {"edit", "", 206, CHILD | ES_LEFT | WS_BORDER | WS_TABSTOP, 152, 6, 32, 12},
         {"button", "OK", IDOK, OK_BUTTON, 134, 48, 50, 14},
         {"button", "Cancel", IDCANCEL, CANCEL_BUTTON, 134, 68, 50, 14},
     }},
    {"HELPABOUTDB", DIALOG_STYLE, 32, 32, 118, 142, "Help About", "MS Sans Serif", 8,
     {
         {"button", "OK", IDOK, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP, 36, 122, 50, 14},
         {"static", "", 207, LABEL, 6, 6, 104, 73},
         {"static", "Pellcore, Pelldlg, Vorle", -1, LABEL, 8, 86, 120, 8},
     }},
    {"FILEOPENDB", DIALOG_STYLE, 50, 30, 192, 130, "File Open", "MS Sans Serif", 8,
     {
         {"static", "File&name:", -1, LABEL, 6, 7, 35, 12},
         {"edit", "", 50, NAME_EDIT, 41, 5, 89, 12},
         {"static", "Directory:", -1, LABEL, 6, 19, 35, 12},
         {"static", "", 51, DIRECTORY_TEXT, 41, 19, 76, 12},
         {"static", "&Files:", -1, LABEL, 6, 32, 32, 10},
         {"listbox", "", 52, LIST, 6, 44, 60, 80},
         {"static", "&Directories:", -1, LABEL, 72, 32, 54, 10},
         {"listbox", "", 53, LIST, 72, 44, 60, 80},
         {"button", "OK", IDOK, OK_BUTTON, 136, 4, 50, 14},
         {"button", "Cancel", IDCANCEL, CANCEL_BUTTON, 136, 21, 50, 14},
     }},
    {"DESCRIPTIONOPENDB", DIALOG_STYLE, 50, 30, 280, 130, "File Open", "MS Sans Serif", 8,
     {
         {"static", "File&name:", -1, LABEL, 6, 7, 35, 12},
         {"edit", "", 50, NAME_EDIT, 41, 5, 89, 12},
         {"static", "Directory:", -1, LABEL, 6, 19, 35, 12},
         {"static", "", 51, DIRECTORY_TEXT, 41, 19, 76, 12},
         {"static", "&Files:", -1, LABEL, 6, 32, 32, 10},
         {"listbox", "", 52, LIST | LBS_HASSTRINGS | LBS_USETABSTOPS, 6, 44, 196, 80},
         {"static", "&Directories:", -1, LABEL, 208, 32, 54, 10},
         {"listbox", "", 53, LIST, 208, 44, 64, 80},
         {"button", "OK", IDOK, OK_BUTTON, 166, 4, 50, 14},
         {"button", "Cancel", IDCANCEL, CANCEL_BUTTON, 222, 4, 50, 14},
     }},
    {"FILESAVEASDB", DIALOG_STYLE, 50, 30, 190, 110, "File Save as", "Helv", 8,
     {
         {"static", "File&name:", -1, LABEL, 5, 7, 35, 10},
         {"edit", "", 50, NAME_EDIT, 40, 5, 90, 12},
         {"static", "Directory:", -1, LABEL | SS_NOPREFIX, 5, 22, 35, 12},
         {"static", "", 51, DIRECTORY_TEXT, 40, 22, 90, 12},
         {"static", "&Directories:", -1, LABEL, 5, 35, 42, 12},
         {"listbox", "", 53, LIST, 5, 48, 70, 60},
         {"button", "OK", IDOK, OK_BUTTON, 135, 4, 50, 14},
         {"button", "Cancel", IDCANCEL, CANCEL_BUTTON, 135, 21, 50, 14},
     }},
    {"DESCRIPTIONSAVEASDB", DIALOG_STYLE, 50, 30, 197, 124, "File Save as", "Helv", 8,
     {
         {"static", "File&name:", -1, LABEL, 5, 7, 35, 10},
         {"edit", "", 50, NAME_EDIT, 46, 5, 142, 12},
         {"static", "D&escription:", -1, LABEL, 5, 22, 40, 10},
         {"edit", "", 54, NAME_EDIT, 46, 20, 142, 12},
         {"static", "Directory:", -1, LABEL | SS_NOPREFIX, 5, 36, 35, 12},
         {"static", "", 51, DIRECTORY_TEXT, 40, 36, 90, 12},
         {"static", "&Directories:", -1, LABEL, 5, 49, 42, 12},
         {"listbox", "", 53, LIST, 5, 62, 70, 60},
         {"button", "OK", IDOK, OK_BUTTON, 138, 86, 50, 14},
         {"button", "Cancel", IDCANCEL, CANCEL_BUTTON, 138, 105, 50, 14},
     }},
    {"PRINTDB", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 32, 32, 182, 40, "Printing", nullptr, 0,
     {
         {"static", "Text", -1, CHILD | SS_BLACKFRAME | WS_GROUP, 4, 4, 174, 16},
         {"button", "&Abort", IDCANCEL, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP, 76, 24, 32, 12},
         {"static", "", 55, LABEL, 10, 8, 164, 8},
     }},
};

// A wrong field adds a failure and the comparison goes on, but a missing template or a wrong
// control count returns from the whole test, leaving the later rows of k_templates unchecked.
TEST(ProgramResources, DialogTemplatesMatchTheirTables) {
    for (const Template& t : k_templates) {
        SCOPED_TRACE(t.name);
        const resources::Entry* entry = resources::find(Type::dialog, t.name);
        ASSERT_NE(entry, nullptr);
        const auto* d = static_cast<const resources::Dialog*>(entry->data);
        EXPECT_EQ(d->style, t.style);
        EXPECT_EQ(d->x, t.x);
        EXPECT_EQ(d->y, t.y);
        EXPECT_EQ(d->cx, t.cx);
        EXPECT_EQ(d->cy, t.cy);
        EXPECT_STREQ(d->caption, t.caption);
        // The absence of a font is a null name; an empty string would not pass.
        if (t.font == nullptr) {
            EXPECT_EQ(d->font_name, nullptr);
        } else {
            EXPECT_STREQ(d->font_name, t.font);
        }
        EXPECT_EQ(d->point_size, t.point_size);
        // None of these dialogs names a window class of its own.
        EXPECT_EQ(d->class_name, nullptr);
        ASSERT_EQ(d->item_count, t.items.size());
        for (size_t i = 0; i < t.items.size(); ++i) {
            const Item& want = t.items[i];
            const resources::DialogItem& got = d->items[i];
            // The index is given beside the id because an id of -1 does not tell which control
            // failed.
            SCOPED_TRACE(::testing::Message() << "control " << i << " (id " << want.id << ")");
            EXPECT_STREQ(got.class_name, want.class_name);
            EXPECT_STREQ(got.text, want.text);
            EXPECT_EQ(got.id, want.id);
            // The message repeats both styles in hexadecimal, where single style bits can be
            // picked out.
            EXPECT_EQ(got.style, want.style) << std::hex << got.style << " instead of " << want.style;
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.cx, want.cx);
            EXPECT_EQ(got.cy, want.cy);
        }
    }
}

// A name has to match in full and within its type. RUNTESTD is one letter short and RUNTESTDBX one
// too long, so both fail. VORLE names a menu, an accelerator table and an icon, yet is not found
// as a dialog or a bitmap. Empty, null and integer names find nothing.
TEST(ProgramResources, NamesAreFoundWithoutRegardToCase) {
    struct Lookup {
        Type type;
        const char* name;
        bool found;
    };
    const Lookup lookups[] = {
        {Type::menu, "vorle", true},          {Type::menu, "VoRlE", true},
        {Type::accelerators, "Vorle", true},  {Type::icon, "vorle", true},
        {Type::bitmap, "zuduvevo", true},     {Type::dialog, "RunTestDB", true},
        {Type::dialog, "helpaboutdb", true},  {Type::dialog, "FileOpenDB", true},
        {Type::dialog, "FileSaveasDB", true}, {Type::dialog, "DescriptionOpenDB", true},
        {Type::dialog, "DescriptionSaveasDB", true}, {Type::dialog, "printdb", true},
        {Type::dialog, "vorle", false},       {Type::menu, "RUNTESTDB", false},
        {Type::bitmap, "VORLE", false},       {Type::dialog, "RUNTESTD", false},
        {Type::dialog, "RUNTESTDBX", false},  {Type::dialog, "", false},
        {Type::dialog, nullptr, false},       {Type::icon, MAKEINTRESOURCE(1), false},
    };
    for (const Lookup& l : lookups) {
        // Null and MAKEINTRESOURCE values are small numbers in a pointer's place, so they must be
        // told apart before the name is read as text. They show as "#0" and "#1".
        SCOPED_TRACE(IS_INTRESOURCE(l.name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(l.name)) : l.name);
        const resources::Entry* e = resources::find(l.type, l.name);
        EXPECT_EQ(e != nullptr, l.found);
        // Catches a hit on an entry of another type that happens to bear the same name.
        if (e != nullptr) {
            EXPECT_EQ(e->type, l.type);
        }
    }
}

// Built byte by byte, so neither alignment nor the host's byte order matters: 28 00 00 00 gives
// 40. The top byte is widened to unsigned first, because 0x80 or more shifted by 24 would overflow
// an int.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The palette index of pixel (x, y), counted from the top, in 4-bit bottom-up rows.
int pixel4(const uint8_t* bits, int width, int height, int x, int y) {
    // Rows are padded to whole 32-bit words. A width of 150 needs 600 bits, which become 19 words
    // or 76 bytes; a width of 32 gives 16 bytes.
    int stride = (width * 4 + 31) / 32 * 4;
    // The last stored row is the top one. Pixel (16, 2) of a 32 by 32 image lies in byte 29 * 16 +
    // 8 = 472.
    uint8_t byte = bits[(height - 1 - y) * stride + x / 2];
    // The left pixel of each pair is in the high half of the byte.
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// The 32-pixel image first, as Windows shows it; then the 16 and 48 pixel
// ones that the desktop shows in title bars and switchers.
TEST(ProgramResources, IconIs32By32Of16ColoursWithAMaskThen16And48) {
    const resources::Entry* e = resources::find(Type::icon, "VORLE");
    ASSERT_NE(e, nullptr);
    const auto* icon = static_cast<const resources::Binary*>(e->data);
    const uint8_t* b = icon->bytes;
    // Size of one image: 40 bytes of header, 64 of palette (16 entries of 4), the 4-bit colour
    // rows and the 1-bit mask rows, both padded to 4 bytes. For 32 this is 104 + 512 + 128 = 744,
    // for 16 it is 296, and for 48 it is 1640.
    auto image_bytes = [](uint32_t size) { return 40 + 64 + size * ((size / 2 + 3) / 4 * 4) + size * ((size + 31) / 32 * 4); };
    // The exact total, 54 + 744 + 296 + 1640 = 2734, keeps the offsets used below inside the data.
    ASSERT_EQ(icon->size, 6u + 3 * 16 + image_bytes(32) + image_bytes(16) + image_bytes(48));
    EXPECT_EQ(le16(b + 2), 1);  // an icon
    ASSERT_EQ(le16(b + 4), 3);  // three images
    // The images follow the directory without gaps, at 54, 798 and 1094.
    uint32_t offset = 6 + 3 * 16;
    for (int n = 0; n < 3; ++n) {
        const uint8_t* entry = b + 6 + 16 * n;
        const uint8_t size = n == 0 ? 32 : n == 1 ? 16 : 48;
        EXPECT_EQ(entry[0], size);
        EXPECT_EQ(entry[1], size);
        EXPECT_EQ(entry[2], 16);
        EXPECT_EQ(le32(entry + 8), image_bytes(size));
        EXPECT_EQ(le32(entry + 12), offset);
        const uint8_t* dib = b + offset;
        EXPECT_EQ(le32(dib + 4), size);
        EXPECT_EQ(le32(dib + 8), 2u * size);  // image and mask
        EXPECT_EQ(le16(dib + 14), 4);
        offset += image_bytes(size);
    }
    const uint8_t* dib = b + 6 + 3 * 16;
    const uint8_t* xor_bits = dib + 40 + 64;
    // The mask comes after 32 colour rows of 16 bytes each.
    const uint8_t* and_bits = xor_bits + 32 * 16;
    // A set mask bit lets the screen through. Mask rows take 4 bytes, run bottom-up and hold the
    // leftmost pixel in the top bit, so (2, 2) is bit 0x20 of byte 29 * 4 = 116.
    auto transparent = [&](int x, int y) { return (and_bits[(31 - y) * 4 + x / 8] & (0x80 >> (x % 8))) != 0; };
    // The corners around the rounded die show the screen; its face and pips do not.
    EXPECT_TRUE(transparent(0, 0));
    EXPECT_TRUE(transparent(31, 31));
    EXPECT_TRUE(transparent(2, 2));
    EXPECT_FALSE(transparent(16, 16));
    EXPECT_FALSE(transparent(16, 3));
    EXPECT_EQ(pixel4(xor_bits, 32, 32, 16, 16), 0);   // the middle pip is black
    EXPECT_EQ(pixel4(xor_bits, 32, 32, 16, 9), 15);   // the face is white between the pips
    EXPECT_EQ(pixel4(xor_bits, 32, 32, 9, 9), 0);     // a corner pip
    EXPECT_EQ(pixel4(xor_bits, 32, 32, 16, 2), 0);    // the outline
}

TEST(ProgramResources, BitmapIs150By148With16ColoursUncompressedBottomUp) {
    const resources::Entry* e = resources::find(Type::bitmap, "ZUDUVEVO");
    ASSERT_NE(e, nullptr);
    const auto* bmp = static_cast<const resources::Binary*>(e->data);
    const uint8_t* b = bmp->bytes;
    // The two headers and the palette, 118 bytes, must be there before their fields are read.
    ASSERT_GE(bmp->size, 14u + 40 + 64);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b + 2), bmp->size);
    const uint8_t* info = b + 14;
    EXPECT_EQ(le32(info), 40u);
    EXPECT_EQ(le32(info + 4), 150u);
    EXPECT_EQ(le32(info + 8), 148u);  // positive: bottom-up
    EXPECT_EQ(le16(info + 14), 4);
    EXPECT_EQ(le32(info + 16), 0u);   // BI_RGB
    ASSERT_EQ(le32(b + 10), 14u + 40 + 64);
    // 148 rows of 76 bytes after the 118 give 11366. This also bounds the pixel loop below.
    ASSERT_EQ(bmp->size, 14u + 40 + 64 + 76 * 148);
    // Black, white and the two greys that smooth the edges, nothing else.
    const uint8_t* bits = b + le32(b + 10);
    int black = 0, white = 0;
    for (int y = 0; y < 148; ++y)
        for (int x = 0; x < 150; ++x) {
            int v = pixel4(bits, 150, 148, x, y);
            EXPECT_TRUE(v == 0 || v == 7 || v == 8 || v == 15) << x << "," << y;
            black += v == 0;
            white += v == 15;
        }
    // More than a fifth of the picture, 4440 pixels, must be black and as much white. A picture of
    // one flat colour would pass the index check above but fail here.
    EXPECT_GT(black, 150 * 148 / 5);
    EXPECT_GT(white, 150 * 148 / 5);
    // Entries are stored blue, green, red and a zero byte, so le32 reads them as 0x00RRGGBB.
    // White, index 15, sits at byte 60.
    const uint8_t* palette = info + 40;
    EXPECT_EQ(le32(palette + 0 * 4), 0x000000u);
    EXPECT_EQ(le32(palette + 15 * 4), 0xFFFFFFu);
}

}  // namespace
