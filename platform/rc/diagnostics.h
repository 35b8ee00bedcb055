// Error reporting of the resource compiler: every error names the file and
// line it was found on, and stops the compilation.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace rc {

struct Location {
    std::shared_ptr<const std::string> file;
    int line = 0;

    std::string describe() const { return (file ? *file : std::string("<input>")) + ":" + std::to_string(line); }
};

class CompileError : public std::runtime_error {
public:
    CompileError(const Location& where, const std::string& message)
        : std::runtime_error(where.describe() + ": " + message) {}
    // For errors that belong to no line of a script.
    explicit CompileError(const std::string& message) : std::runtime_error("pellix_rc: " + message) {}
};

}  // namespace rc
