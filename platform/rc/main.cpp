// pellix_rc input.rc output.cpp: compiles a resource script into C++ tables.
// On an error it prints "file:line: message", writes nothing and exits 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/rc/emitter.h"
#include "platform/rc/parser.h"
#include "platform/rc/preprocessor.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pellix_rc input.rc output.cpp\n";
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    // A failed compilation must not leave an older output behind for the build to use.
    std::remove(output.c_str());
    std::string text;
    try {
        rc::Preprocessor tokens(input);
        rc::Script script = rc::parse_script(tokens);
        text = rc::emit_cpp(script, std::filesystem::path(input).filename().string());
    } catch (const rc::CompileError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::cerr << "pellix_rc: cannot write '" << temporary << "'\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << "pellix_rc: cannot write '" << output << "'\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
