// Splits the text of one script or header into tokens: names, numbers,
// string literals and single punctuation characters. Comments vanish here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rc/diagnostics.h"

namespace rc {

enum class TokenKind { identifier, number, string, punct, end };

struct Token {
    TokenKind kind = TokenKind::end;
    std::string text;    // the name, the decoded string bytes, or the character
    int64_t value = 0;   // numbers only
    Location where;
    bool line_start = false;  // first token of its line (a '#' here starts a directive)
    size_t offset = 0;        // in its file: tells `NAME(` from `NAME (` in #define

    bool is_punct(const char* op) const { return kind == TokenKind::punct && text == op; }

    bool is_punct(char c) const { return kind == TokenKind::punct && text.size() == 1 && text[0] == c; }
    // Keywords of the script language are not case-sensitive.
    bool is_keyword(const char* word) const;
};

class Lexer {
public:
    Lexer(std::shared_ptr<const std::string> file_name, std::string text);

    const Token& peek();
    Token next();

private:
    Token scan();
    void skip_space_and_comments();
    Token scan_string();
    Token scan_number();
    Token scan_char_literal();
    Location here() const { return Location{m_file, m_line}; }

    std::shared_ptr<const std::string> m_file;
    std::string m_text;
    size_t m_pos = 0;
    int m_line = 1;
    bool m_at_line_start = true;
    bool m_has_peeked = false;
    Token m_peeked;
};

}  // namespace rc
