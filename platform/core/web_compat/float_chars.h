// Floating-point std::to_chars and std::from_chars for a standard library that lacks them
// (only the browser build includes this, through its <charconv>). Built on the C library's
// correctly rounded printf and strtod.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace float_chars_detail {

// The fewest significant digits that read back as `value`, written as "%.*e" gives them.
template <class T>
inline std::string shortestScientific(T value) {
    // Nine significant digits are enough to tell any two floats apart, and 17 any two doubles, so
    // the search below can end there without a check.
    constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
    char buf[48];
    for (int digits = 1;; ++digits) {
        // The precision counts the digits after the point, hence one less than the significant
        // digits wanted.
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (digits == kMaxDigits) break;
        // Reads back in the value's own type: a float needs only the digits that single it out
        // among floats, which are fewer than its exact double value would need.
        const T back = sizeof(T) == 4 ? static_cast<T>(std::strtof(buf, nullptr))
                                      : static_cast<T>(std::strtod(buf, nullptr));
        if (back == value) break;
    }
    return buf;
}

// Takes the digits and exponent from the shortest scientific text, builds the fixed form from them
// and keeps the shorter of the two. NaN, infinity and zero are handled first because they have no
// digits to rearrange.
template <class T>
inline to_chars_result shortest(char* first, char* last, T value) {
    std::string out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        // Minus zero compares equal to zero, so its sign has to be asked for separately.
        out = std::signbit(value) ? "-0" : "0";
    } else {
        const std::string sci = shortestScientific(value);
        const bool negative = sci[0] == '-';
        const std::size_t e = sci.find('e');
        std::string digits;
        for (std::size_t i = negative ? 1 : 0; i < e; ++i)
            if (sci[i] != '.') digits += sci[i];
        const int exponent = std::atoi(sci.c_str() + e + 1);
        const int n = static_cast<int>(digits.size());
        std::string fixed;
        if (exponent >= 0) {
            // True when no digit falls after the point: 1200 has digits "12" and exponent 3, and 2
            // <= 4.
            if (n <= exponent + 1) {
                // A whole number: of the texts of this length that read back, the native
                // library takes the one nearest the value, which is its exact digits.
                char whole[64];
                // Huge doubles are cut off at 63 characters, but a scientific form has at most 23,
                // so the cut text is never chosen.
                std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
                fixed = whole;
            } else {
                // 12.5 has digits "125" and exponent 1, so two digits go before the point.
                fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                        digits.substr(static_cast<std::size_t>(exponent + 1));
            }
        } else {
            // 0.00125 has digits "125" and exponent -3, so two zeros follow the point.
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        const std::string scientific = sci.substr(negative ? 1 : 0);
        // A tie goes to the fixed form: 0.001 beats 1e-03 at five characters each, while 100000
        // loses to the shorter 1e+05.
        out = (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
    }
    // Checked before copying, so a buffer that is too small is left untouched. No terminating zero
    // is written on success either.
    if (static_cast<std::size_t>(last - first) < out.size()) return {last, errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), errc()};
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Setting bit 0x20 turns an upper-case letter into lower case, so `word` must be given in
// lower-case letters.
inline bool startsWithNoCase(const char* p, const char* end, const char* word) {
    for (; *word; ++p, ++word) {
        if (p == end || (*p | 0x20) != *word) return false;
    }
    return true;
}

// How much of [first, last) from_chars reads as a number: a sign '-', then inf, infinity,
// nan, nan(chars), or decimal digits with a point and an exponent.
inline const char* numberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // The longer word goes first; otherwise "infinity" would match "inf" and end after three
    // letters.
    if (startsWithNoCase(p, last, "infinity")) return p + 8;
    if (startsWithNoCase(p, last, "inf")) return p + 3;
    if (startsWithNoCase(p, last, "nan")) {
        const char* q = p + 3;
        if (q != last && *q == '(') {
            const char* r = q + 1;
            while (r != last &&
                   (isDigit(*r) || std::isalpha(static_cast<unsigned char>(*r)) || *r == '_'))
                ++r;
            // Without the closing bracket only "nan" itself counts, and the bracket is left
            // unread.
            if (r != last && *r == ')') return r + 1;
        }
        return q;
    }
    const char* digitsStart = p;
    while (p != last && isDigit(*p)) ++p;
    bool any = p != digitsStart;
    if (p != last && *p == '.') {
        const char* frac = ++p;
        while (p != last && isDigit(*p)) ++p;
        any = any || p != frac;
    }
    // Digits on either side of the point are enough, so "5." and ".5" are numbers, but "-", "."
    // and "+5" are not; returning `first` reports that.
    if (!any) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* expStart = q;
        while (q != last && isDigit(*q)) ++q;
        // An exponent counts only if it has digits: "2e+" ends after the 2.
        if (q != expStart) p = q;
    }
    return p;
}

template <class T>
inline from_chars_result parse(const char* first, const char* last, T& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, errc::invalid_argument};
    // The C functions need a terminated string, which the range need not be. Copying just the
    // accepted part also keeps them from reading forms numberEnd() refuses, such as the
    // hexadecimal "0x10", of which only "0" is taken.
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const T parsed = sizeof(T) == 4 ? static_cast<T>(std::strtof(text.c_str(), &stop))
                                    : static_cast<T>(std::strtod(text.c_str(), &stop));
    // ERANGE may also be set for tiny results that can still be represented, so only overflow to
    // infinity or underflow to zero fails. `value` then keeps its old content.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {end, errc::result_out_of_range};
    value = parsed;
    return {end, errc()};
}

}  // namespace float_chars_detail

// A separate float overload keeps T as float: 0.1f gives "0.1", where widening it to double would
// give "0.10000000149011612".
inline to_chars_result to_chars(char* first, char* last, float value) {
    return float_chars_detail::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return float_chars_detail::shortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return float_chars_detail::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return float_chars_detail::parse(first, last, value);
}

}  // namespace std
