// The parser's view of the token stream: expectations that fail with a
// file:line error, and numbers checked against the range of their field.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rc/expression.h"

namespace rc {

class Cursor {
public:
    explicit Cursor(TokenSource& tokens) : m_tokens(tokens) {}

    TokenSource& tokens() { return m_tokens; }
    const Token& peek() { return m_tokens.peek(); }
    Token next() { return m_tokens.next(); }

    bool accept_punct(char c);
    void expect_punct(char c, const char* context);
    void expect_comma(const char* context) { expect_punct(',', context); }
    std::string expect_string(const char* what);

    // BEGIN or '{' / END or '}'.
    void expect_block_open(const char* context);
    bool at_block_close();

    // A constant expression whose names are the built-in Windows ones.
    int64_t expression(const char* what);
    int16_t int16_value(const char* what);        // -32768..32767
    uint16_t uint16_value(const char* what);      // -32768..65535, kept as 16 bits
    int16_t control_id(const char* what);         // -32768..65535, kept as 16 bits, signed
    uint32_t style(uint32_t base);

    [[noreturn]] void fail(const Token& at, const std::string& message);
    static std::string describe(const Token& token);
    static int64_t resolve_constant(const Token& name);

private:
    TokenSource& m_tokens;
};

}  // namespace rc
