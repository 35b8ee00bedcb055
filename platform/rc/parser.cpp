// Top level of a script: one resource statement after another. Icons and
// bitmaps are read here, relative to the file that names them.
#include "platform/rc/parser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rc {
namespace {

// Load and memory options of 16-bit resources mean nothing here.
bool is_memory_option(const Token& t) {
    // Matched without regard to case; parse_script skips a run of these between the type and the
    // body.
    static const char* const options[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                          "PURE", "IMPURE", "SHARED", "NONSHARED"};
    for (const char* o : options)
        if (t.is_keyword(o)) return true;
    return false;
}

// Gives the name as the script stores it. Identifiers and strings keep their spelling, while a
// number becomes '#' and its decimal value, so 101 and 0x65 both give "#101" and so name the same
// resource.
std::string parse_name(Cursor& cursor) {
    Token t = cursor.next();
    switch (t.kind) {
        case TokenKind::identifier:
        case TokenKind::string:
            if (t.text.empty()) cursor.fail(t, "empty resource name");
            return t.text;
        case TokenKind::number:
            if (t.value < 0 || t.value > 65535) cursor.fail(t, "resource id " + t.text + " is out of range");
            return "#" + std::to_string(t.value);
        default: break;
    }
    // No return follows, so the function relies on fail not coming back.
    cursor.fail(t, "expected a resource name, found " + Cursor::describe(t));
}

// Used for comparing names only; the stored name keeps its spelling.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::vector<uint8_t> read_binary(Cursor& cursor, ResourceType type) {
    // Copied before expect_string consumes it, since its location supplies both the base directory
    // and the place for errors.
    Token file_token = cursor.peek();
    std::string name = cursor.expect_string("a file name");
    std::filesystem::path path(name);
    // A relative name starts at the directory of the file holding the token, not at the working
    // directory: "app.ico" in res/app.rc is res/app.ico. For a name that comes from a macro, the
    // file using the macro counts.
    if (path.is_relative()) path = std::filesystem::path(*file_token.where.file).parent_path() / path;
    std::ifstream in(path, std::ios::binary);
    if (!in) cursor.fail(file_token, "cannot open '" + path.string() + "'");
    // These iterators copy every byte, blanks included. The extra parentheses keep the line from
    // being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (type == ResourceType::icon) {
        // The size is tested first so that the indexing stays in bounds. The last test fails when
        // bytes 4 and 5 are both zero.
        bool ok = bytes.size() >= 22 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0 &&
                  (bytes[4] | bytes[5]) != 0;
        if (!ok) cursor.fail(file_token, "'" + path.string() + "' is not an icon file");
    } else {
        bool ok = bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M';
        if (!ok) cursor.fail(file_token, "'" + path.string() + "' is not a bitmap file");
    }
    return bytes;
}

const char* type_word(ResourceType type) {
    switch (type) {
        case ResourceType::menu: return "MENU";
        case ResourceType::accelerators: return "ACCELERATORS";
        case ResourceType::dialog: return "DIALOG";
        case ResourceType::icon: return "ICON";
        case ResourceType::bitmap: return "BITMAP";
    }
    // Reached only by a value outside the enumerators listed above.
    return "";
}

}  // namespace

Script parse_script(TokenSource& tokens) {
    Cursor cursor(tokens);
    Script script;
    while (cursor.peek().kind != TokenKind::end) {
        Resource resource;
        resource.where = cursor.peek().where;
        // Tested before parse_name, which would take the word for a resource name. A quoted
        // "STRINGTABLE" is a string token and still works as a name.
        if (cursor.peek().is_keyword("STRINGTABLE")) cursor.fail(cursor.peek(), "STRINGTABLE is not supported");
        resource.name = parse_name(cursor);
        Token type = cursor.next();
        if (type.is_keyword("MENU")) {
            resource.type = ResourceType::menu;
        } else if (type.is_keyword("ACCELERATORS")) {
            resource.type = ResourceType::accelerators;
        } else if (type.is_keyword("DIALOG")) {
            resource.type = ResourceType::dialog;
        } else if (type.is_keyword("ICON")) {
            resource.type = ResourceType::icon;
        } else if (type.is_keyword("BITMAP")) {
            resource.type = ResourceType::bitmap;
        } else if (type.kind == TokenKind::identifier) {
            cursor.fail(type, "unsupported resource type '" + type.text + "'");
        } else {
            cursor.fail(type, "expected a resource type after '" + resource.name + "', found " + Cursor::describe(type));
        }
        // Type and name together must be unique, ignoring case: Main MENU clashes with MAIN MENU
        // but not with Main ICON. This runs before the body is parsed, so a duplicate is reported
        // ahead of errors inside it.
        for (const Resource& other : script.resources)
            if (other.type == resource.type && upper(other.name) == upper(resource.name))
                cursor.fail(type, std::string(type_word(resource.type)) + " '" + resource.name +
                                      "' is already defined at " + other.where.describe());
        while (is_memory_option(cursor.peek())) cursor.next();
        // The type is settled here, as unknown ones have already failed. Only the member that
        // belongs to it is filled.
        switch (resource.type) {
            case ResourceType::menu: resource.menu = parse_menu(cursor); break;
            case ResourceType::accelerators: resource.accelerators = parse_accelerators(cursor); break;
            case ResourceType::dialog: resource.dialog = parse_dialog(cursor); break;
            case ResourceType::icon:
            case ResourceType::bitmap: resource.bytes = read_binary(cursor, resource.type); break;
        }
        script.resources.push_back(std::move(resource));
    }
    return script;
}

}  // namespace rc
