// The tokenizer of resource scripts: C-style comments, decimal and hex
// numbers with optional L/U suffixes, and string literals that take both the
// resource compiler's doubled quote ("") and the C escapes.
#include "platform/rc/lexer.h"

#include <cctype>

namespace rc {

// Turns one file's text into tokens on demand, using a single position, a line counter and a
// one-token lookahead slot. Each scan first skips blanks and comments, then chooses a scanner by
// the first character: quote, apostrophe, digit, letter or underscore, and otherwise punctuation.
// The skipper notes when it crosses a newline, and scan moves that flag into the token and clears
// it, so only the first token of a line carries it. Malformed input ends in a CompileError with a
// location. Keywords match without regard to case, but only as whole words.
bool Token::is_keyword(const char* word) const {
    if (kind != TokenKind::identifier) return false;
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        // The word may not run past the token: MENU tested against "MENUITEM" stops here at i = 4.
        if (i >= text.size()) return false;
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // casts.
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(word[i])))
            return false;
    }
    // Rejects a token longer than the word, such as MENUITEM tested against "MENU", where i is 4
    // and the size is 8.
    return i == text.size();
}

Lexer::Lexer(std::shared_ptr<const std::string> file_name, std::string text)
    : m_file(std::move(file_name)), m_text(std::move(text)) {}

// The reference is to the lookahead slot, so it is good only until next() moves the token out.
const Token& Lexer::peek() {
    if (!m_has_peeked) {
        m_peeked = scan();
        m_has_peeked = true;
    }
    return m_peeked;
}

Token Lexer::next() {
    if (m_has_peeked) {
        // Cleared along with the move, so the emptied slot is not read again and the next peek()
        // scans afresh.
        m_has_peeked = false;
        return std::move(m_peeked);
    }
    return scan();
}

void Lexer::skip_space_and_comments() {
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
            // Newlines inside a block comment count lines but leave this flag as it was, so a '#'
            // behind a comment that began after other tokens starts no directive.
            m_at_line_start = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\x1a') {
            ++m_pos;  // 0x1A: the end-of-file mark old editors left behind
        } else if (c == '\\' && m_pos + 1 < m_text.size() &&
                   (m_text[m_pos + 1] == '\n' || (m_text[m_pos + 1] == '\r' && m_pos + 2 < m_text.size() &&
                                                  m_text[m_pos + 2] == '\n'))) {
            // A continued line stays one logical line for directives.
            m_pos += m_text[m_pos + 1] == '\n' ? 2 : 3;
            ++m_line;
        } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
            while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
        } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
            // Taken before the comment is skipped, so an unclosed one is reported where it opens.
            Location start = here();
            m_pos += 2;
            while (true) {
                if (m_pos + 1 >= m_text.size()) throw CompileError(start, "unterminated comment");
                if (m_text[m_pos] == '*' && m_text[m_pos + 1] == '/') {
                    m_pos += 2;
                    break;
                }
                if (m_text[m_pos] == '\n') ++m_line;
                ++m_pos;
            }
        } else {
            return;
        }
    }
}

Token Lexer::scan() {
    skip_space_and_comments();
    Token token;
    // Location, line flag and offset are read after the skip, so they describe the token and not
    // the blanks before it.
    token.where = here();
    token.line_start = m_at_line_start;
    token.offset = m_pos;
    m_at_line_start = false;
    if (m_pos >= m_text.size()) {
        token.kind = TokenKind::end;
        return token;
    }
    unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
    if (c == '"' || c == '\'' || std::isdigit(c)) {
        Token literal = c == '"' ? scan_string() : c == '\'' ? scan_char_literal() : scan_number();
        // The literal scanners build a token of their own without the line flag and the offset, so
        // both are copied over.
        literal.line_start = token.line_start;
        literal.offset = token.offset;
        return literal;
    }
    if (std::isalpha(c) || c == '_') {
        size_t start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
            ++m_pos;
        token.kind = TokenKind::identifier;
        token.text = m_text.substr(start, m_pos - start);
        return token;
    }
    token.kind = TokenKind::punct;
    static const char* const pairs[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
    // Pairs are tried first, or "<=" would come out as '<' and '='. On the last character of the
    // text compare sees just one character and no pair matches.
    for (const char* pair : pairs) {
        if (m_text.compare(m_pos, 2, pair) == 0) {
            token.text = pair;
            m_pos += 2;
            return token;
        }
    }
    token.text = std::string(1, static_cast<char>(c));
    ++m_pos;
    return token;
}

Token Lexer::scan_number() {
    Token token;
    token.where = here();
    token.kind = TokenKind::number;
    size_t start = m_pos;
    uint64_t value = 0;
    bool overflow = false;
    if (m_text[m_pos] == '0' && m_pos + 1 < m_text.size() && (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X')) {
        m_pos += 2;
        size_t digits = m_pos;
        while (m_pos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            char d = m_text[m_pos++];
            int v = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(d) - 'a' + 10;
            value = value * 16 + v;
            // The value is at most 0xFFFFFFFF before the first excess, so the excess shows up long
            // before 64 bits could wrap. The flag then stays set, whatever later digits do to the
            // value.
            if (value > 0xFFFFFFFFull) overflow = true;
        }
        if (m_pos == digits) throw CompileError(token.where, "hex number without digits");
    } else {
        // A leading zero does not mean octal: 010 is ten.
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            value = value * 10 + (m_text[m_pos++] - '0');
            if (value > 0xFFFFFFFFull) overflow = true;
        }
    }
    while (m_pos < m_text.size() && (m_text[m_pos] == 'l' || m_text[m_pos] == 'L' || m_text[m_pos] == 'u' ||
                                     m_text[m_pos] == 'U'))
        ++m_pos;
    // Tested after the suffixes, so 10L passes while 12ab and 10Lx fail. The message runs up to
    // and including the first wrong character.
    if (m_pos < m_text.size() &&
        (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
        throw CompileError(token.where, "malformed number '" + m_text.substr(start, m_pos + 1 - start) + "'");
    token.text = m_text.substr(start, m_pos - start);
    // Thrown only now so that the message can show the whole number with its suffix.
    if (overflow) throw CompileError(token.where, "number " + token.text + " does not fit in 32 bits");
    token.value = static_cast<int64_t>(value);
    return token;
}

Token Lexer::scan_char_literal() {
    // Headers may define ids as character constants ('A'); they are numbers.
    Token token;
    token.where = here();
    token.kind = TokenKind::number;
    size_t start = m_pos++;
    if (m_pos < m_text.size() && m_text[m_pos] == '\\' && m_pos + 1 < m_text.size()) {
        char e = m_text[m_pos + 1];
        // An escaped character outside this list stands for itself: '\\' is 92 and '\'' is 39.
        token.value = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? 0 : static_cast<unsigned char>(e);
        m_pos += 2;
    } else if (m_pos < m_text.size() && m_text[m_pos] != '\n') {
        token.value = static_cast<unsigned char>(m_text[m_pos++]);
    }
    // Just one character is taken, so 'AB' fails here as well, with B found in place of the
    // closing quote.
    if (m_pos >= m_text.size() || m_text[m_pos] != '\'') throw CompileError(token.where, "unterminated character constant");
    ++m_pos;
    token.text = m_text.substr(start, m_pos - start);
    return token;
}

Token Lexer::scan_string() {
    Token token;
    token.where = here();
    token.kind = TokenKind::string;
    ++m_pos;  // opening quote
    while (true) {
        if (m_pos >= m_text.size() || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
            throw CompileError(token.where, "unterminated string");
        char c = m_text[m_pos++];
        if (c == '"') {
            // The next character decides: "a""b" is one string, a"b, while a blank between the two
            // quotes makes two strings.
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                token.text += '"';  // "" inside a string is one quote
                ++m_pos;
                continue;
            }
            return token;
        }
        if (c != '\\') {
            token.text += c;
            continue;
        }
        if (m_pos >= m_text.size()) throw CompileError(token.where, "unterminated string");
        char e = m_text[m_pos++];
        switch (e) {
            case 't': token.text += '\t'; break;
            case 'n': token.text += '\n'; break;
            case 'r': token.text += '\r'; break;
            case 'a': token.text += '\a'; break;
            case 'b': token.text += '\b'; break;
            case '\\': token.text += '\\'; break;
            case '"': token.text += '"'; break;
            case '\'': token.text += '\''; break;
            case 'x': {
                int v = 0, digits = 0;
                // Takes at most two digits, so \x41B is the byte 65 (4 * 16 + 1) followed by the
                // letter B.
                while (digits < 2 && m_pos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos]))) {
                    char d = m_text[m_pos++];
                    v = v * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(d) - 'a' + 10);
                    ++digits;
                }
                if (digits == 0) throw CompileError(here(), "\\x without hex digits in string");
                token.text += static_cast<char>(v);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    int v = e - '0', digits = 1;
                    // Up to three octal digits count: \101 is 1 * 64 + 0 * 8 + 1 = 65. A plain \0
                    // puts a zero byte into the text.
                    while (digits < 3 && m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7') {
                        v = v * 8 + (m_text[m_pos++] - '0');
                        ++digits;
                    }
                    // Three digits can reach 511, so only the low byte is kept: \501 is 321, which
                    // gives 65.
                    token.text += static_cast<char>(v & 0xFF);
                } else if (e == '\n' || e == '\r') {
                    throw CompileError(token.where, "unterminated string");
                } else {
                    throw CompileError(here(), std::string("unknown escape \\") + e + " in string");
                }
        }
    }
}

}  // namespace rc
