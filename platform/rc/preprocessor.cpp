// Directives are read where a '#' starts a line; everything else is handed
// on token by token, with object-like macros replaced by their bodies.
#include "platform/rc/preprocessor.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rc/constants.h"

namespace rc {
namespace {

// Produces the token stream of a script and its includes. Open files form a stack: raw_next reads
// from the top one and drops back to the includer when it ends. Above it, produce first drains the
// macro bodies waiting in m_pending, then carries out directives, drops the tokens of skipped
// sections and of header files, and expands names in the rest. The files share one condition
// stack, so each file remembers its depth on entry. An #if expression is expanded and evaluated
// apart from this stream, over a plain list of tokens.
constexpr size_t k_max_include_depth = 32;

// Lets parse_expression read a finished list of tokens. Past the last one it keeps returning an
// end token, located where the caller chose, so running off the list is harmless.
class VectorSource : public TokenSource {
public:
    explicit VectorSource(std::vector<Token> tokens, Location end_where) : m_tokens(std::move(tokens)) {
        m_end.where = end_where;
    }
    const Token& peek() override { return m_pos < m_tokens.size() ? m_tokens[m_pos] : m_end; }
    Token next() override { return m_pos < m_tokens.size() ? m_tokens[m_pos++] : m_end; }

private:
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    Token m_end;
};

// Ignores the case of the extension. A file it accepts contributes only its directives, since
// produce drops its other tokens.
bool is_header_name(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".h" || ext == ".hpp" || ext == ".c";
}

}  // namespace

// The script itself is opened as a non-header whatever its extension, so its statements are handed
// on.
Preprocessor::Preprocessor(const std::string& script_path) { open_file(script_path, nullptr, false); }

void Preprocessor::open_file(const std::string& path, const Location* included_from, bool header) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (included_from == nullptr) throw CompileError("cannot open '" + path + "'");
        throw CompileError(*included_from, "cannot open include file '" + path + "'");
    }
    // Passing an error code keeps weakly_canonical from throwing a filesystem error, which main
    // does not catch.
    std::error_code ignored;
    std::string canonical = std::filesystem::weakly_canonical(path, ignored).string();
    if (m_once.count(canonical) != 0) return;
    // Stops a file that includes itself: with 32 files open, the next one is refused. The pointer
    // is null only for the script, when the stack is still empty and this test is false.
    if (m_files.size() >= k_max_include_depth) throw CompileError(*included_from, "includes nested too deeply");
    std::ostringstream text;
    text << in.rdbuf();
    File file;
    file.lexer = std::make_unique<Lexer>(std::make_shared<const std::string>(path), text.str());
    file.header = header;
    file.canonical = canonical;
    // The floor for this file: its #else and #endif may not touch conditions opened by an
    // includer, and it must be back at this depth when it ends.
    file.conditions_at_entry = m_conditions.size();
    m_files.push_back(std::move(file));
}

const Token& Preprocessor::peek() {
    if (!m_has_peeked) {
        m_peeked = produce();
        m_has_peeked = true;
    }
    return m_peeked;
}

Token Preprocessor::next() {
    if (m_has_peeked) {
        m_has_peeked = false;
        return std::move(m_peeked);
    }
    return produce();
}

Token Preprocessor::raw_next() {
    while (true) {
        File& file = m_files.back();
        Token token = file.lexer->next();
        // The end of the script is handed out without popping its file, so m_files.back() stays
        // valid and further calls return the end again.
        if (token.kind != TokenKind::end || m_files.size() == 1) {
            if (token.kind == TokenKind::end && m_conditions.size() > file.conditions_at_entry)
                throw CompileError(m_conditions.back().where, "#if without #endif");
            return token;
        }
        // Checked before the pop, so an #if left open in an include is reported there and does not
        // swallow the includer's text.
        if (m_conditions.size() > file.conditions_at_entry)
            throw CompileError(m_conditions.back().where, "#if without #endif");
        m_files.pop_back();
    }
}

Token Preprocessor::produce() {
    while (true) {
        if (!m_pending.empty()) {
            Pending item = std::move(m_pending.back());
            m_pending.pop_back();
            // The marker below a macro's body has come up, so the body is used up and the name may
            // be expanded again.
            if (!item.end_of_macro.empty()) {
                m_expanding.erase(item.end_of_macro);
                continue;
            }
            // Body tokens are expanded in turn. The item was moved out of the stack first, because
            // expand pushes onto it.
            if (item.token.kind == TokenKind::identifier && expand(item.token)) continue;
            return item.token;
        }
        Token token = raw_next();
        if (token.kind == TokenKind::end) return token;
        // Comes before the test for skipped sections, or the #else and #endif that finish them
        // would go unseen.
        if (token.line_start && token.is_punct('#')) {
            directive(token);
            continue;
        }
        if (!active() || m_files.back().header) continue;
        if (token.kind == TokenKind::identifier && expand(token)) continue;
        return token;
    }
}

// Puts the macro's body on the pending stack and returns true, or returns false if the name is to
// stay as it is. With #define A A + 1, a use of A yields A + 1: the inner A is found in
// m_expanding and left alone. An empty body makes the name vanish.
bool Preprocessor::expand(const Token& name) {
    auto it = m_macros.find(name.text);
    if (it == m_macros.end() || it->second.function_like || m_expanding.count(name.text) != 0) return false;
    // Pushed first so that it is popped last, after the whole body.
    m_pending.push_back(Pending{Token{}, name.text});
    const std::vector<Token>& body = it->second.body;
    // Runs backwards because m_pending is read from its end.
    for (auto t = body.rbegin(); t != body.rend(); ++t) {
        Token copy = *t;
        copy.where = name.where;  // errors point at the use, not at the header
        copy.line_start = false;
        m_pending.push_back(Pending{std::move(copy), std::string()});
    }
    m_expanding.insert(name.text);
    return true;
}

// Reads straight from the lexer, so macros stay unexpanded. The first token of the next line is
// only peeked at and remains there; a line continued with a backslash is read to its real end.
std::vector<Token> Preprocessor::rest_of_line() {
    std::vector<Token> tokens;
    Lexer& lexer = *m_files.back().lexer;
    while (!lexer.peek().line_start && lexer.peek().kind != TokenKind::end) tokens.push_back(lexer.next());
    return tokens;
}

void Preprocessor::directive(const Token& hash) {
    // Read in full even for skipped or unknown directives, so that nothing of the line reaches the
    // output, and before #include puts another file on top.
    std::vector<Token> line = rest_of_line();
    if (line.empty()) return;  // a lone '#' is a null directive
    Token name = line.front();
    std::vector<Token> args(line.begin() + 1, line.end());
    const std::string& d = name.text;
    size_t floor = m_files.back().conditions_at_entry;

    if (d == "if" || d == "ifdef" || d == "ifndef") {
        Condition c;
        c.parent_active = active();
        c.where = hash.where;
        // Inside a skipped section the expression is not evaluated, so it cannot raise errors
        // there.
        c.active = c.parent_active && evaluate_condition(name, args);
        // Under a skipped parent the condition counts as taken from the start, which keeps its
        // #elif and #else branches off too.
        c.taken = c.active || !c.parent_active;
        m_conditions.push_back(c);
        return;
    }
    if (d == "elif" || d == "else" || d == "endif") {
        if (m_conditions.size() <= floor) throw CompileError(hash.where, "#" + d + " without #if");
        Condition& c = m_conditions.back();
        if (d == "endif") {
            m_conditions.pop_back();
            return;
        }
        if (c.else_seen) throw CompileError(hash.where, "#" + d + " after #else");
        if (d == "else") {
            c.else_seen = true;
            c.active = !c.taken;
        } else {
            // Evaluated only while no earlier branch was taken; after a true #if the expression is
            // not looked at.
            c.active = !c.taken && evaluate_condition(name, args);
        }
        c.taken = c.taken || c.active;
        return;
    }
    // The conditionals above run in skipped sections as well, to keep the nesting right; the
    // directives below take effect only in active ones.
    if (!active()) return;
    if (d == "include") {
        do_include(name, args);
    } else if (d == "define") {
        do_define(name, args);
    } else if (d == "undef") {
        if (!args.empty()) m_macros.erase(args.front().text);
    } else if (d == "pragma") {
        if (!args.empty() && args.front().text == "once") m_once.insert(m_files.back().canonical);
    } else if (d == "error") {
        std::string message;
        for (const Token& t : args) message += (message.empty() ? "" : " ") + t.text;
        throw CompileError(hash.where, "#error " + message);
    }
    // Other directives (#line, #pragma with other arguments, ...) change nothing here.
}

void Preprocessor::do_include(const Token& name, const std::vector<Token>& args) {
    if (!args.empty() && args.front().is_punct('<')) return;  // system headers: their names are built in
    if (args.empty() || args.front().kind != TokenKind::string)
        throw CompileError(name.where, "#include expects a \"file\" name");
    std::filesystem::path target(args.front().text);
    // Relative to the directory of the including file, so nested includes work from any working
    // directory.
    if (target.is_relative()) target = std::filesystem::path(*name.where.file).parent_path() / target;
    open_file(target.string(), &name.where, is_header_name(target.string()));
}

void Preprocessor::do_define(const Token& name, const std::vector<Token>& args) {
    if (args.empty() || args.front().kind != TokenKind::identifier)
        throw CompileError(name.where, "#define needs a name");
    const Token& macro_name = args.front();
    Macro macro;
    size_t body_start = 1;
    // The parenthesis must touch the name. With the name at offset 8 and four characters long, '('
    // at 12 makes it function-like, while '(' at 13 is the first token of the body.
    if (args.size() > 1 && args[1].is_punct('(') && args[1].offset == macro_name.offset + macro_name.text.size())
        macro.function_like = true;  // kept only so that #ifdef sees it; never expanded
    for (size_t i = body_start; i < args.size() && !macro.function_like; ++i) macro.body.push_back(args[i]);
    // A second #define of a name replaces the first.
    m_macros[macro_name.text] = std::move(macro);
}

bool Preprocessor::evaluate_condition(const Token& name, const std::vector<Token>& args) {
    if (name.text == "ifdef" || name.text == "ifndef") {
        if (args.empty() || args.front().kind != TokenKind::identifier)
            throw CompileError(name.where, "#" + name.text + " needs a name");
        bool defined = m_macros.count(args.front().text) != 0;
        return name.text == "ifdef" ? defined : !defined;
    }
    // Replace defined(X), then expand macros, then evaluate; unknown names are 0.
    std::vector<Token> tokens;
    for (size_t i = 0; i < args.size(); ++i) {
        // Resolved before expansion; with X defined as 1, defined(X) would otherwise turn into
        // defined(1).
        if (args[i].kind == TokenKind::identifier && args[i].text == "defined") {
            bool paren = i + 1 < args.size() && args[i + 1].is_punct('(');
            size_t at = i + (paren ? 2 : 1);
            if (at >= args.size() || args[at].kind != TokenKind::identifier)
                throw CompileError(args[i].where, "defined needs a name");
            Token value = args[i];
            value.kind = TokenKind::number;
            value.value = m_macros.count(args[at].text) != 0 ? 1 : 0;
            tokens.push_back(value);
            // Leaves i on the last token used. For defined ( X ) at 0, at is 2 and i becomes 3,
            // the closing parenthesis; the loop then moves on to 4.
            i = at + (paren ? 1 : 0);
            if (paren && (i >= args.size() || !args[i].is_punct(')')))
                throw CompileError(args[at].where, "expected ')' after defined");
            continue;
        }
        tokens.push_back(args[i]);
    }
    // Holds the names whose bodies are being expanded right now, which ends cycles such as A to B
    // to A. A name is taken out afterwards, so it can be used twice in one condition.
    std::set<std::string> expanding;
    std::function<void(const std::vector<Token>&, std::vector<Token>&)> expand_all =
        [&](const std::vector<Token>& in, std::vector<Token>& out) {
            for (const Token& t : in) {
                auto it = t.kind == TokenKind::identifier ? m_macros.find(t.text) : m_macros.end();
                if (it == m_macros.end() || it->second.function_like || expanding.count(t.text) != 0) {
                    out.push_back(t);
                    continue;
                }
                expanding.insert(t.text);
                expand_all(it->second.body, out);
                expanding.erase(t.text);
            }
        };
    std::vector<Token> expanded;
    expand_all(tokens, expanded);
    // Also reached when the condition consists only of macros with empty bodies.
    if (expanded.empty()) throw CompileError(name.where, "#" + name.text + " without a condition");
    VectorSource source(std::move(expanded), name.where);
    int64_t value = parse_expression(source, [](const Token& t) -> int64_t {
        const Constant* c = find_constant(t.text);
        return c != nullptr ? c->value : 0;
    });
    // The expression must use up the list: #if 1 2 fails at the 2.
    if (source.peek().kind != TokenKind::end)
        throw CompileError(source.peek().where, "unexpected '" + source.peek().text + "' in #" + name.text);
    return value != 0;
}

}  // namespace rc
