// The value held by a form variable: empty, a number, a string or a truth value.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

// A Variant starts empty, and empty counts as 0 in every sum, remainder and comparison,
// yet stays empty when only copied. Integer arithmetic keeps the narrowest kind that
// holds the result: two 16-bit integers give a 16-bit integer, widening to 32 bits when
// the result does not fit. Failures raise RuntimeError: "Division by zero" for a
// remainder by 0, "Overflow" for a result or conversion beyond 32 bits (or 16 for
// to_integer()), "Type mismatch" for arithmetic on a string, float or truth value,
// which the form never does.
class Variant {
public:
    enum class Kind { Empty, Integer, Long, Single, String, Boolean };

    constexpr Variant() = default;

    // A 16-bit integer constant, checked at compile time: `n = -2;`.
    consteval Variant(int constant) : value_(narrow_constant(constant)) {}

    static Variant integer(std::int16_t value) { return Variant(Value(value)); }
    static Variant long_integer(std::int32_t value) { return Variant(Value(value)); }
    static Variant single(float value) { return Variant(Value(value)); }
    static Variant string(std::string value) { return Variant(Value(std::move(value))); }
    static Variant boolean(bool value) { return Variant(Value(value)); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool is_empty() const { return kind() == Kind::Empty; }

    // Conversion to a 16-bit or 32-bit integer; a float rounds to nearest, halves to even.
    std::int16_t to_integer() const;
    std::int32_t to_long() const;

    friend Variant operator+(const Variant& a, const Variant& b);
    friend Variant operator-(const Variant& a, const Variant& b);
    friend Variant operator*(const Variant& a, const Variant& b);
    // The remainder takes the dividend's sign; a divisor of 0 (or empty) raises.
    friend Variant operator%(const Variant& a, const Variant& b);

    // Numbers compare by value across kinds, strings exactly; a number is less than
    // any string, and empty compares as 0 with a number and as "" with a string.
    friend bool operator==(const Variant& a, const Variant& b);
    friend bool operator<(const Variant& a, const Variant& b);
    friend bool operator<=(const Variant& a, const Variant& b) { return !(b < a); }

    // The exact kind and value, empty told apart from 0; for tests and diagnostics.
    bool same_as(const Variant& other) const { return value_ == other.value_; }
    std::string describe() const;

private:
    using Value = std::variant<std::monostate, std::int16_t, std::int32_t, float, std::string, bool>;

    explicit Variant(Value value) : value_(std::move(value)) {}

    double as_number() const;
    const std::string& string_value() const { return std::get<std::string>(value_); }

    static consteval std::int16_t narrow_constant(int constant) {
        if (constant < INT16_MIN || constant > INT16_MAX) throw "a form constant is a 16-bit integer";
        return static_cast<std::int16_t>(constant);
    }

    Value value_;
};

// Converts a float to a 32-bit integer, rounding to nearest with halves to even;
// raises "Overflow" beyond the 32-bit range and for NaN.
std::int32_t round_to_long(double value);

// Passes a float result on, or raises the float-arithmetic error when the operation that
// made it signalled an invalid operation, a division by zero or an overflow: from finite
// operands, those are exactly the operations whose result is not finite.
double checked_float(double result);

// The one-character string of a character code, as UTF-8.
Variant chr(std::int16_t code);
