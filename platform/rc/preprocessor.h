// The preprocessor of resource scripts: #include of id headers, object-like
// #define, conditional sections, #pragma once. Headers (.h, .c) contribute
// only their directives, as with the classic resource compiler.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/rc/expression.h"
#include "platform/rc/lexer.h"

namespace rc {

class Preprocessor : public TokenSource {
public:
    // Throws CompileError when the script cannot be read.
    explicit Preprocessor(const std::string& script_path);

    const Token& peek() override;
    Token next() override;

private:
    struct File {
        std::unique_ptr<Lexer> lexer;
        bool header = false;
        std::string canonical;
        size_t conditions_at_entry = 0;
    };
    struct Macro {
        std::vector<Token> body;
        bool function_like = false;
    };
    struct Condition {
        bool active = false;     // this branch is being read
        bool taken = false;      // some branch of this #if was already read
        bool parent_active = false;
        bool else_seen = false;
        Location where;
    };
    struct Pending {
        Token token;
        std::string end_of_macro;  // set on the marker that ends an expansion
    };

    Token produce();
    Token raw_next();
    bool active() const { return m_conditions.empty() || m_conditions.back().active; }
    void open_file(const std::string& path, const Location* included_from, bool header);
    void directive(const Token& hash);
    std::vector<Token> rest_of_line();
    void do_include(const Token& where, const std::vector<Token>& args);
    void do_define(const Token& where, const std::vector<Token>& args);
    bool evaluate_condition(const Token& where, const std::vector<Token>& args);
    bool expand(const Token& name);

    std::vector<File> m_files;
    std::map<std::string, Macro> m_macros;
    std::set<std::string> m_once;
    std::set<std::string> m_expanding;
    std::vector<Condition> m_conditions;
    std::vector<Pending> m_pending;  // next token last
    bool m_has_peeked = false;
    Token m_peeked;
};

}  // namespace rc
