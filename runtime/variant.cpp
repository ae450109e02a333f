// The arithmetic, comparison and conversion rules of form variables.
#include "variant.hpp"

#include <cmath>
#include <limits>

#include "runtime_error.hpp"

namespace {

// Empty counts here, so an empty operand enters integer arithmetic as 0. A Single, Boolean or
// String operand raises "Type mismatch".
bool is_integral(Variant::Kind kind) {
    return kind == Variant::Kind::Empty || kind == Variant::Kind::Integer || kind == Variant::Kind::Long;
}

// An integer result keeps 16 bits when both operands were 16-bit (or empty) and it fits.
Variant integer_result(std::int64_t value, bool wide) {
    // Integer 30000 + Integer 30000 gives 60000, which is past 16 bits, so the result is Long
    // 60000. Long 1 + Integer 1 gives Long 2, because one operand was wide.
    if (!wide && value >= INT16_MIN && value <= INT16_MAX) return Variant::integer(static_cast<std::int16_t>(value));
    if (value < INT32_MIN || value > INT32_MAX) throw RuntimeError("Overflow");
    return Variant::long_integer(static_cast<std::int32_t>(value));
}

// Operands go to 64 bits first, so a 32-bit product cannot overflow before the range check: Long
// 65536 * Long 65536 gives 4294967296, which then raises "Overflow".
template <typename Op>
Variant integer_arithmetic(const Variant& a, const Variant& b, Op op) {
    if (!is_integral(a.kind()) || !is_integral(b.kind())) throw RuntimeError("Type mismatch");
    bool wide = a.kind() == Variant::Kind::Long || b.kind() == Variant::Kind::Long;
    return integer_result(op(std::int64_t{a.to_long()}, std::int64_t{b.to_long()}), wide);
}

bool is_string(const Variant& v) { return v.kind() == Variant::Kind::String; }

}  // namespace

std::int32_t round_to_long(double value) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    double rounded = std::nearbyint(value);
    // The test is negated so that NaN, which fails every comparison, raises too. 2.5 gives 2 and
    // 3.5 gives 4, while 2147483647.5 rounds to the even 2147483648 and raises.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw RuntimeError("Overflow");
    return static_cast<std::int32_t>(rounded);
}

double checked_float(double result) {
    if (!std::isfinite(result)) throw RuntimeError("Floating-point overflow, division by zero or invalid operation");
    return result;
}

// The code is read as unsigned, so -1 becomes 0xFFFF and gives the bytes EF BF BF, while 233
// (0xE9) takes the two-byte case as C3 A9.
Variant chr(std::int16_t code) {
    auto c = static_cast<std::uint16_t>(code);
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return Variant::string(std::move(s));
}

std::int16_t Variant::to_integer() const {
    // The value goes through to_long, so a Single is rounded and True gives -1 before the 16-bit
    // check. Long 40000 raises "Overflow".
    std::int32_t value = to_long();
    if (value < INT16_MIN || value > INT16_MAX) throw RuntimeError("Overflow");
    return static_cast<std::int16_t>(value);
}

std::int32_t Variant::to_long() const {
    switch (kind()) {
    case Kind::Empty: return 0;
    case Kind::Integer: return std::get<std::int16_t>(value_);
    case Kind::Long: return std::get<std::int32_t>(value_);
    case Kind::Single: return round_to_long(std::get<float>(value_));
    case Kind::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case Kind::String: break;
    }
    // The form never converts a string to a number.
    throw RuntimeError("Type mismatch");
}

Variant operator+(const Variant& a, const Variant& b) {
    return integer_arithmetic(a, b, [](std::int64_t x, std::int64_t y) { return x + y; });
}

Variant operator-(const Variant& a, const Variant& b) {
    return integer_arithmetic(a, b, [](std::int64_t x, std::int64_t y) { return x - y; });
}

Variant operator*(const Variant& a, const Variant& b) {
    return integer_arithmetic(a, b, [](std::int64_t x, std::int64_t y) { return x * y; });
}

Variant operator%(const Variant& a, const Variant& b) {
    return integer_arithmetic(a, b, [](std::int64_t x, std::int64_t y) {
        // This is checked before the remainder is taken, so an empty divisor, which to_long makes
        // 0, raises too. C++'s truncating % keeps the dividend's sign: -7 % 2 is -1 and 7 % -2 is
        // 1.
        if (y == 0) throw RuntimeError("Division by zero");
        return x % y;
    });
}

// Only the comparisons use this. A Single keeps its fraction here instead of being rounded, so
// Single 2.4 < Integer 3 and Integer 2 == Single 2.0.
double Variant::as_number() const {
    switch (kind()) {
    case Kind::Single: return std::get<float>(value_);
    case Kind::Boolean: return std::get<bool>(value_) ? -1.0 : 0.0;
    default: return to_long();
    }
}

// Empty meets a string as "", and any number is less than any string.
bool operator==(const Variant& a, const Variant& b) {
    if (is_string(a) || is_string(b)) {
        // Only one side is a string here, since a string is never empty. Empty equals "" but not
        // "a", and a number never equals a string.
        if (a.is_empty() || b.is_empty()) return (is_string(a) ? a : b).string_value().empty();
        return is_string(a) && is_string(b) && a.string_value() == b.string_value();
    }
    return a.as_number() == b.as_number();
}

bool operator<(const Variant& a, const Variant& b) {
    if (is_string(a) || is_string(b)) {
        // One side is Empty, so the other is a string: Empty < "x" holds, Empty < "" does not, and
        // no string is less than Empty.
        if (a.is_empty()) return !b.string_value().empty();
        if (b.is_empty()) return false;
        if (is_string(a) != is_string(b)) return is_string(b);
        return a.string_value() < b.string_value();
    }
    return a.as_number() < b.as_number();
}

std::string Variant::describe() const {
    switch (kind()) {
    case Kind::Empty: return "Empty";
    case Kind::Integer: return "Integer " + std::to_string(std::get<std::int16_t>(value_));
    case Kind::Long: return "Long " + std::to_string(std::get<std::int32_t>(value_));
    case Kind::Single: return "Single " + std::to_string(std::get<float>(value_));
    case Kind::String: return "String \"" + std::get<std::string>(value_) + "\"";
    case Kind::Boolean: return std::get<bool>(value_) ? "Boolean True" : "Boolean False";
    }
    return "?";
}
