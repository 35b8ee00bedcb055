// Precedence climbing over the C binary operators; values are computed in
// 64 bits and cut to their destination by the caller.
#include "platform/rc/expression.h"

#include <string>

namespace rc {
namespace {

struct BinaryOperator {
    const char* text;
    int precedence;  // higher binds tighter
};

const BinaryOperator k_binary[] = {
    {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4}, {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7}, {">", 7},
    {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10},
};

const BinaryOperator* binary_operator(const Token& token) {
    if (token.kind != TokenKind::punct) return nullptr;
    for (const BinaryOperator& op : k_binary)
        if (token.text == op.text) return &op;
    return nullptr;
}

class Parser {
public:
    Parser(TokenSource& tokens, const NameResolver& resolve) : m_tokens(tokens), m_resolve(resolve) {}

    int64_t binary(int min_precedence) {
        int64_t left = unary();
        while (true) {
            const BinaryOperator* op = binary_operator(m_tokens.peek());
            if (op == nullptr || op->precedence < min_precedence) return left;
            Token op_token = m_tokens.next();
            int64_t right = binary(op->precedence + 1);
            left = apply(op_token, left, right);
        }
    }

    int64_t unary() {
        const Token& token = m_tokens.peek();
        if (token.kind != TokenKind::punct || token.text.size() != 1 || std::string("-+~!").find(token.text[0]) == std::string::npos)
            return primary();
        char op = m_tokens.next().text[0];
        int64_t value = unary();
        switch (op) {
            case '-': return -value;
            case '~': return ~value & 0xFFFFFFFFll;
            case '!': return value == 0 ? 1 : 0;
            default: return value;
        }
    }

private:
    int64_t primary() {
        Token token = m_tokens.next();
        switch (token.kind) {
            case TokenKind::number: return token.value;
            case TokenKind::identifier: return m_resolve(token);
            case TokenKind::punct:
                if (token.is_punct('(')) {
                    int64_t value = binary(1);
                    Token close = m_tokens.next();
                    if (!close.is_punct(')')) throw CompileError(close.where, "expected ')' in expression");
                    return value;
                }
                throw CompileError(token.where, "expected a number, found '" + token.text + "'");
            case TokenKind::string: throw CompileError(token.where, "expected a number, found a string");
            case TokenKind::end: break;
        }
        throw CompileError(token.where, "expected a number, found the end of the file");
    }

    static int64_t apply(const Token& op, int64_t a, int64_t b) {
        const std::string& o = op.text;
        if (o == "||") return (a != 0 || b != 0) ? 1 : 0;
        if (o == "&&") return (a != 0 && b != 0) ? 1 : 0;
        if (o == "|") return a | b;
        if (o == "^") return a ^ b;
        if (o == "&") return a & b;
        if (o == "==") return a == b;
        if (o == "!=") return a != b;
        if (o == "<") return a < b;
        if (o == ">") return a > b;
        if (o == "<=") return a <= b;
        if (o == ">=") return a >= b;
        if (o == "<<") return (b < 0 || b > 31) ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) << b);
        if (o == ">>") return (b < 0 || b > 31) ? 0 : a >> b;
        if (o == "+") return a + b;
        if (o == "-") return a - b;
        if (o == "*") return a * b;
        if (b == 0) throw CompileError(op.where, "division by zero");
        return o == "/" ? a / b : a % b;
    }

    TokenSource& m_tokens;
    const NameResolver& m_resolve;
};

}  // namespace

int64_t parse_expression(TokenSource& tokens, const NameResolver& resolve) {
    return Parser(tokens, resolve).binary(1);
}

uint32_t parse_style(TokenSource& tokens, uint32_t base, const NameResolver& resolve) {
    Parser parser(tokens, resolve);
    uint32_t style = base;
    while (true) {
        if (tokens.peek().is_keyword("NOT")) {
            tokens.next();
            style &= ~static_cast<uint32_t>(parser.unary());
        } else {
            // One term binds tighter than the '|' that separates the terms.
            style |= static_cast<uint32_t>(parser.binary(4));
        }
        if (!tokens.peek().is_punct('|')) return style;
        tokens.next();
    }
}

}  // namespace rc
