// The value rules of form variables.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "runtime_error.hpp"
#include "variant.hpp"

namespace {

// `empty` is a default-built Variant, the value a form variable holds before any store. The rows
// below treat it as 0 in arithmetic and as the empty string in comparisons.
const Variant empty;
// These builders make each row name the kind it expects. Integer 1 and long 1 are equal under ==,
// yet they are different kinds.
Variant integer(std::int16_t v) { return Variant::integer(v); }
Variant long_integer(std::int32_t v) { return Variant::long_integer(v); }
Variant single(float v) { return Variant::single(v); }
Variant string(const char* v) { return Variant::string(v); }

// Runs the action and returns the message of the RuntimeError it throws, or an empty string when
// it throws none. An exception of any other type passes on to the test framework.
std::string error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& e) {
        return e.what();
    }
    return "";
}

struct Arithmetic {
    const char* name;
    std::function<Variant()> compute;
    Variant expected;   // compared by kind and value
    const char* error;  // when the operation raises instead
};

// A 16-bit sum that leaves its range widens to long: 32767 + 1 gives long 32768. A long sum past
// 32 bits raises Overflow instead of widening again. Empty acts as 0 on either side. The remainder
// keeps the dividend's sign, so -1 mod 24 is -1, not 23.
const Arithmetic arithmetic[] = {
    {"empty + empty is integer 0", [] { return empty + empty; }, integer(0), ""},
    {"empty + 1 is integer 1", [] { return empty + integer(1); }, integer(1), ""},
    {"23 + 1", [] { return integer(23) + integer(1); }, integer(24), ""},
    {"integer sum widens past 16 bits", [] { return integer(32767) + integer(1); }, long_integer(32768), ""},
    {"long stays long", [] { return long_integer(1) + integer(1); }, long_integer(2), ""},
    {"long sum beyond 32 bits", [] { return long_integer(2147483647) + integer(1); }, empty, "Overflow"},
    {"difference", [] { return integer(5) - integer(7); }, integer(-2), ""},
    {"1 - empty", [] { return integer(1) - empty; }, integer(1), ""},
    {"product widens", [] { return integer(300) * integer(300); }, long_integer(90000), ""},
    {"empty * 24", [] { return empty * integer(24); }, integer(0), ""},
    {"25 mod 24", [] { return integer(25) % integer(24); }, integer(1), ""},
    {"46 mod 24", [] { return integer(46) % integer(24); }, integer(22), ""},
    {"empty mod 24", [] { return empty % integer(24); }, integer(0), ""},
    {"remainder takes the dividend's sign", [] { return integer(-1) % integer(24); }, integer(-1), ""},
    {"mod by empty", [] { return integer(24) % empty; }, empty, "Division by zero"},
    {"mod by 0", [] { return integer(3) % integer(0); }, empty, "Division by zero"},
    {"float in integer arithmetic", [] { return single(1.5f) + integer(1); }, empty, "Type mismatch"},
};

TEST(VariantArithmetic, FollowsTheValueRules) {
    for (const auto& row : arithmetic) {
        SCOPED_TRACE(row.name);
        // A non-empty error text means the row must raise; the computed value is thrown away.
        if (*row.error) {
            EXPECT_EQ(error_of([&] { row.compute(); }), row.error);
        } else {
            Variant result = row.compute();
            // same_as is used rather than ==, because == would let empty pass for integer 0 and
            // integer pass for long.
            EXPECT_TRUE(result.same_as(row.expected)) << result.describe() << " vs " << row.expected.describe();
        }
    }
}

struct Comparison {
    const char* name;
    Variant a, b;
    bool equal, less;
};

// Numbers of any kind compare by value, and True equals -1. Strings compare by their exact
// characters. Empty equals both 0 and "". A number sorts below any string, but a string never
// sorts below a number.
const Comparison comparisons[] = {
    {"empty and integer 0", empty, integer(0), true, false},
    {"empty and long 0", empty, long_integer(0), true, false},
    {"empty and empty", empty, empty, true, false},
    {"integer and long", integer(1), long_integer(1), true, false},
    {"float and integer of the same value", single(1.0f), integer(1), true, false},
    {"float below an integer", single(0.5f), integer(1), false, true},
    {"empty below a positive float", empty, single(0.1f), false, true},
    {"negative float below empty", single(-1.0f), empty, false, true},
    {"truth value True is -1", Variant::boolean(true), integer(-1), true, false},
    {"same one-character strings", string("-"), string("-"), true, false},
    {"a minus sign is not a hyphen", string("\u2212"), string("-"), false, false},
    {"case counts", string("a"), string("A"), false, false},
    {"empty is the empty string", empty, string(""), true, false},
    {"empty below a string", empty, string("a"), false, true},
    {"a number below any string", integer(1), string(""), false, true},
    {"a string not below a number", string("x"), integer(1), false, false},
};

TEST(VariantComparison, ComparesAcrossKinds) {
    for (const auto& row : comparisons) {
        SCOPED_TRACE(row.name);
        // The != check must be the plain negation of ==; < is checked in the row's order only.
        EXPECT_EQ(row.a == row.b, row.equal);
        EXPECT_EQ(row.a != row.b, !row.equal);
        EXPECT_EQ(row.a < row.b, row.less);
    }
}

struct Rounding {
    double value;
    std::int32_t expected;
};

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. Values just off a
// half round the usual way: 1.4999999999999998 gives 1.
TEST(VariantConversion, RoundsHalvesToEven) {
    const Rounding rows[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {1.4999999999999998, 1},
        {1.45, 1},
        {0.50000000000000011, 1},
        {2147483647.4, 2147483647},
        {-2147483648.5, INT32_MIN},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(round_to_long(row.value), row.expected);
        // Only values under a million are checked through a Single, so the 32-bit edge rows, which
        // a float cannot hold exactly, are left out. For the rest, converting the Single must
        // round just as converting its float value does.
        if (std::abs(row.value) < 1e6) {
            EXPECT_EQ(single(static_cast<float>(row.value)).to_long(), round_to_long(static_cast<float>(row.value)));
        }
    }
}

// Overflow is judged after rounding. 2147483647.5 rounds to the even 2147483648, which lies
// outside 32 bits, and NaN raises as well. For 16 bits, -32768.5 rounds to -32768 and fits, while
// 32767.5 rounds to 32768 and raises.
TEST(VariantConversion, RaisesOverflowBeyondTheTarget) {
    EXPECT_EQ(error_of([] { round_to_long(2147483647.5); }), "Overflow");
    EXPECT_EQ(error_of([] { round_to_long(-2147483649.0); }), "Overflow");
    EXPECT_EQ(error_of([] { round_to_long(std::nan("")); }), "Overflow");
    EXPECT_EQ(error_of([] { long_integer(32768).to_integer(); }), "Overflow");
    EXPECT_EQ(error_of([] { single(32767.5f).to_integer(); }), "Overflow");
    EXPECT_EQ(single(-32768.5f).to_integer(), -32768);
    EXPECT_EQ(empty.to_integer(), 0);
    EXPECT_EQ(long_integer(-32768).to_integer(), -32768);
}

// Finite values, even the smallest denormal, pass through unchanged. Only the presence of a
// message is checked for infinities and NaN, not its wording.
TEST(VariantFloat, RaisesOnlyForNonFiniteResults) {
    const float big = std::numeric_limits<float>::max();
    EXPECT_EQ(checked_float(1.5), 1.5);
    EXPECT_EQ(checked_float(std::numeric_limits<double>::denorm_min()), std::numeric_limits<double>::denorm_min());
    EXPECT_NE(error_of([&] { checked_float(big + big); }), "");
    EXPECT_NE(error_of([] { checked_float(std::nan("")); }), "");
    EXPECT_NE(error_of([] { checked_float(-std::numeric_limits<double>::infinity()); }), "");
}

// chr takes a code point, not a byte. 233 and 8722 give the same string as the literal for that
// code point.
TEST(VariantChr, GivesTheOneCharacterString) {
    EXPECT_TRUE(chr(45).same_as(string("-")));
    EXPECT_TRUE(chr(27).same_as(string("\x1b")));
    EXPECT_TRUE(chr(233).same_as(string("\u00e9")));
    EXPECT_TRUE(chr(8722).same_as(string("\u2212")));
}

// Assigning to a after the copy leaves b at 1. A copy of empty stays empty and is not turned into
// integer 0.
TEST(VariantCopy, StaysIndependentAndKeepsEmpty) {
    Variant a = 1;
    Variant b = a;
    a = 2;
    EXPECT_TRUE(b.same_as(integer(1)));
    Variant c = empty;
    EXPECT_TRUE(c.is_empty());
    EXPECT_FALSE(c.same_as(integer(0)));
}

}  // namespace
