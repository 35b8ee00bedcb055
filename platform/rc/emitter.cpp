// Tables are named after their place in the script (menu_0, dialog_3), so
// the output depends only on the script, never on memory or time.
#include "platform/rc/emitter.h"

#include <cstdio>
#include <sstream>

namespace rc {
namespace {

// A C++ string literal of 8-bit text: everything outside printable ASCII,
// and the characters that would end or escape the literal, as octal escapes.
std::string literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

std::string hex(uint32_t value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, value);
    return buf;
}

const char* type_name(ResourceType type) {
    switch (type) {
        case ResourceType::menu: return "menu";
        case ResourceType::accelerators: return "accelerators";
        case ResourceType::dialog: return "dialog";
        case ResourceType::icon: return "icon";
        case ResourceType::bitmap: return "bitmap";
    }
    return "";
}

std::string comment_safe(const std::string& name) {
    std::string out;
    for (unsigned char c : name) out += (c >= 0x20 && c < 0x7F && c != '*' && c != '/') ? static_cast<char>(c) : '_';
    return out;
}

void emit_menu(std::ostream& out, const std::string& symbol, const Resource& r) {
    out << "const resources::MenuItem " << symbol << "[] = {\n";
    for (const MenuItemDef& item : r.menu)
        out << "    {" << hex(item.flags, 4) << ", " << item.id << ", " << literal(item.text) << "},\n";
    out << "};\n\n";
}

void emit_accelerators(std::ostream& out, const std::string& symbol, const Resource& r) {
    out << "const resources::Accelerator " << symbol << "[] = {\n";
    for (const AcceleratorDef& a : r.accelerators)
        out << "    {" << hex(a.flags, 2) << ", " << a.key << ", " << a.command << "},\n";
    out << "};\n\n";
}

void emit_dialog(std::ostream& out, const std::string& symbol, const Resource& r) {
    const DialogDef& d = r.dialog;
    std::string items = "nullptr";
    if (!d.items.empty()) {
        items = symbol + "_items";
        out << "const resources::DialogItem " << items << "[] = {\n";
        for (const DialogItemDef& i : d.items)
            out << "    {" << literal(i.class_name) << ", " << literal(i.text) << ", " << i.id << ", "
                << hex(i.style, 8) << "u, " << i.x << ", " << i.y << ", " << i.cx << ", " << i.cy << "},\n";
        out << "};\n";
    }
    out << "const resources::Dialog " << symbol << " = {\n    " << hex(d.style, 8) << "u, " << d.x << ", " << d.y
        << ", " << d.cx << ", " << d.cy << ", " << literal(d.caption) << ",\n    "
        << (d.has_font ? literal(d.font_name) : std::string("nullptr")) << ", " << d.point_size << ", "
        << (d.has_class ? literal(d.class_name) : std::string("nullptr")) << ", " << items << ", "
        << d.items.size() << "};\n\n";
}

void emit_binary(std::ostream& out, const std::string& symbol, const Resource& r) {
    out << "const uint8_t " << symbol << "_bytes[] = {";
    for (size_t i = 0; i < r.bytes.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << hex(r.bytes[i], 2) << ",";
    }
    out << "\n};\n";
    out << "const resources::Binary " << symbol << " = {" << symbol << "_bytes, sizeof " << symbol << "_bytes};\n\n";
}

}  // namespace

std::string emit_cpp(const Script& script, const std::string& script_name) {
    std::ostringstream out;
    out << "// Compiled by pellix_rc from " << comment_safe(script_name) << "; do not edit.\n"
        << "#include <cstdint>\n\n#include \"platform/kernel/resources.h\"\n\nnamespace {\n\n";
    std::vector<std::string> symbols;
    for (size_t n = 0; n < script.resources.size(); ++n) {
        const Resource& r = script.resources[n];
        std::string symbol = std::string(type_name(r.type)) + "_" + std::to_string(n);
        symbols.push_back(symbol);
        out << "// " << comment_safe(r.name) << "\n";
        switch (r.type) {
            case ResourceType::menu: emit_menu(out, symbol, r); break;
            case ResourceType::accelerators: emit_accelerators(out, symbol, r); break;
            case ResourceType::dialog: emit_dialog(out, symbol, r); break;
            case ResourceType::icon:
            case ResourceType::bitmap: emit_binary(out, symbol, r); break;
        }
    }
    if (script.resources.empty()) {
        out << "}  // namespace\n";
        return out.str();
    }
    out << "const resources::Entry entries[] = {\n";
    for (size_t n = 0; n < script.resources.size(); ++n) {
        const Resource& r = script.resources[n];
        bool is_table = r.type == ResourceType::menu || r.type == ResourceType::accelerators;
        size_t count = r.type == ResourceType::menu ? r.menu.size()
                       : r.type == ResourceType::accelerators ? r.accelerators.size() : 1;
        out << "    {resources::Type::" << type_name(r.type) << ", " << literal(r.name) << ", "
            << (is_table ? "" : "&") << symbols[n] << ", " << count << "},\n";
    }
    out << "};\n\n}  // namespace\n\n"
        << "static resources::Registrar registrar(entries, sizeof entries / sizeof entries[0]);\n";
    return out.str();
}

}  // namespace rc
