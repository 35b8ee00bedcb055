// wsprintf: the Windows formatter for %s %c %d %i %u %x %X and the l size
// prefix, with '-' and '0' flags, widths and precisions. Unlike Windows it
// takes its destination's capacity and never writes past it.
#include <cstdarg>
#include <cstring>

#include "platform/win16/kernel.h"

namespace {

// One pass over the format copies plain characters and expands each % specification from the
// argument list. Output, padding included, goes through put, which drops characters once only the
// terminator's place is left, so the code that formats need not check the destination's bounds.
// That place exists because wsprintf turns away a capacity of 0 first; it writes the terminator
// itself at the end.
struct Output {
    char* dest;
    size_t capacity;
    size_t length = 0;
    void put(char c) {
        if (length + 1 < capacity) dest[length++] = c;
    }
};

// Text longer than width is not cut. Fill after the text is spaces whatever pad says, since
// trailing zeros would change a number.
void put_padded(Output& out, const char* text, size_t len, int width, bool left, char pad) {
    int fill = width > static_cast<int>(len) ? width - static_cast<int>(len) : 0;
    if (!left)
        for (int i = 0; i < fill; ++i) out.put(pad);
    for (size_t i = 0; i < len; ++i) out.put(text[i]);
    if (left)
        for (int i = 0; i < fill; ++i) out.put(' ');
}

}  // namespace

int wsprintf(LPSTR dest, size_t capacity, LPCSTR format, ...) {
    if (!dest || capacity == 0) return 0;
    Output out{dest, capacity};
    va_list args;
    va_start(args, format);
    for (const char* f = format ? format : ""; *f; ++f) {
        if (*f != '%') {
            out.put(*f);
            continue;
        }
        ++f;
        bool left = false, zero = false;
        // Only a 0 ahead of the width is a flag: %05d has width 5, while in %10d the loop stops at
        // the 1 and the width is 10.
        for (;; ++f) {
            if (*f == '-') left = true;
            else if (*f == '0') zero = true;
            else break;
        }
        int width = 0;
        while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
        // -1 means no precision was given; a lone '.' means 0, so %.s prints nothing.
        int precision = -1;
        if (*f == '.') {
            precision = 0;
            ++f;
            while (*f >= '0' && *f <= '9') precision = precision * 10 + (*f++ - '0');
        }
        bool is_long = false;
        if (*f == 'l') {
            is_long = true;
            ++f;
        }
        char buffer[40];
        switch (*f) {
            case 's': {
                const char* s = va_arg(args, const char*);
                if (!s) s = "(null)";
                size_t len = std::strlen(s);
                if (precision >= 0 && static_cast<size_t>(precision) < len) len = precision;
                put_padded(out, s, len, width, left, ' ');
                break;
            }
            case 'c': {
                char c = static_cast<char>(va_arg(args, int));
                put_padded(out, &c, 1, width, left, ' ');
                break;
            }
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X': {
                // Without 'l' the argument is a 16-bit int, as on Windows.
                long value = is_long ? va_arg(args, long) : va_arg(args, int);
                bool is_signed = *f == 'd' || *f == 'i';
                unsigned long magnitude;
                bool negative = false;
                if (is_signed) {
                    long v = is_long ? static_cast<int32_t>(value) : static_cast<int16_t>(value);
                    negative = v < 0;
                    // Adding 1 before negating keeps the most negative long from overflowing:
                    // -32768 becomes 32767, then 32768.
                    magnitude = negative ? static_cast<unsigned long>(-(v + 1)) + 1 : v;
                } else {
                    magnitude = is_long ? static_cast<uint32_t>(value) : static_cast<uint16_t>(value);
                }
                unsigned base = (*f == 'x' || *f == 'X') ? 16 : 10;
                const char* digits = *f == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
                char tmp[24];
                int n = 0;
                // Digits come out lowest first and are copied back in reverse; the do loop gives 0
                // its one digit.
                do {
                    tmp[n++] = digits[magnitude % base];
                    magnitude /= base;
                } while (magnitude);
                while (precision > n) tmp[n++] = '0';
                int len = 0;
                if (negative && !(zero && !left)) buffer[len++] = '-';
                while (n) buffer[len++] = tmp[--n];
                // The sign goes ahead of the zeros and takes one column: %05d of -42 puts '-',
                // then pads 42 to width 4, giving -0042.
                if (negative && zero && !left) {
                    out.put('-');
                    width = width > 0 ? width - 1 : 0;
                }
                put_padded(out, buffer, len, width, left, zero && !left ? '0' : ' ');
                break;
            }
            case '%':
                out.put('%');
                break;
            case '\0':
                // Steps back so that the loop's ++f lands on the terminator again instead of
                // passing it.
                --f;
                break;
            default:
                out.put(*f);
                break;
        }
    }
    va_end(args);
    dest[out.length] = '\0';
    // Counts the characters stored, not those wanted: abcdef with capacity 4 stores abc and
    // returns 3.
    return static_cast<int>(out.length);
}
