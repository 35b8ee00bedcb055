// Shared helpers of the statement parsers.
#include "platform/rc/cursor.h"

#include "platform/rc/constants.h"

namespace rc {

std::string Cursor::describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::end: return "the end of the file";
        case TokenKind::string: return "a string";
        default: return "'" + token.text + "'";
    }
}

void Cursor::fail(const Token& at, const std::string& message) { throw CompileError(at.where, message); }

int64_t Cursor::resolve_constant(const Token& name) {
    const Constant* c = find_constant(name.text);
    if (c == nullptr) throw CompileError(name.where, "unknown name '" + name.text + "'");
    return c->value;
}

bool Cursor::accept_punct(char c) {
    if (!peek().is_punct(c)) return false;
    next();
    return true;
}

void Cursor::expect_punct(char c, const char* context) {
    if (!accept_punct(c)) fail(peek(), std::string("expected '") + c + "' " + context + ", found " + describe(peek()));
}

std::string Cursor::expect_string(const char* what) {
    if (peek().kind != TokenKind::string) fail(peek(), std::string("expected ") + what + " in quotes, found " + describe(peek()));
    return next().text;
}

void Cursor::expect_block_open(const char* context) {
    if (peek().is_punct('{') || peek().is_keyword("BEGIN")) {
        next();
        return;
    }
    fail(peek(), std::string("expected BEGIN or '{' ") + context + ", found " + describe(peek()));
}

bool Cursor::at_block_close() {
    if (peek().is_punct('}') || peek().is_keyword("END")) {
        next();
        return true;
    }
    return false;
}

int64_t Cursor::expression(const char* what) {
    const Token& first = peek();
    if (first.kind == TokenKind::end || first.kind == TokenKind::string || first.is_punct(',') ||
        first.is_punct('}') || first.is_keyword("END"))
        fail(first, std::string("expected ") + what + ", found " + describe(first));
    return parse_expression(m_tokens, resolve_constant);
}

int16_t Cursor::int16_value(const char* what) {
    Token at = peek();
    int64_t v = expression(what);
    if (v < -32768 || v > 32767) fail(at, std::string(what) + " " + std::to_string(v) + " is out of range");
    return static_cast<int16_t>(v);
}

uint16_t Cursor::uint16_value(const char* what) {
    Token at = peek();
    int64_t v = expression(what);
    if (v < -32768 || v > 65535) fail(at, std::string(what) + " " + std::to_string(v) + " is out of range");
    return static_cast<uint16_t>(v);
}

int16_t Cursor::control_id(const char* what) { return static_cast<int16_t>(uint16_value(what)); }

uint32_t Cursor::style(uint32_t base) {
    const Token& first = peek();
    if (first.kind == TokenKind::end || first.kind == TokenKind::string || first.is_punct(','))
        fail(first, "expected a style, found " + describe(first));
    return parse_style(m_tokens, base, resolve_constant);
}

}  // namespace rc
