// Constant expressions of scripts and headers: numbers, names and the C
// operators, and the style lists of dialogs where NOT clears bits.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/rc/lexer.h"

namespace rc {

class TokenSource {
public:
    virtual ~TokenSource() = default;
    virtual const Token& peek() = 0;
    virtual Token next() = 0;
};

// Gives the value of a name met in an expression, or throws.
using NameResolver = std::function<int64_t(const Token& name)>;

// A full C constant expression (|| && | ^ & == != < > <= >= << >> + - * / %,
// unary - ~ ! +, parentheses); stops before the first token that cannot go on it.
int64_t parse_expression(TokenSource& tokens, const NameResolver& resolve);

// `A | B | NOT C ...`, applied left to right to `base`: plain terms are ORed in,
// NOT terms are cleared, as the classic resource compiler does for control styles.
uint32_t parse_style(TokenSource& tokens, uint32_t base, const NameResolver& resolve);

}  // namespace rc
