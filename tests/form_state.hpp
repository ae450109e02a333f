// Writing and reading form variables in tests: an optional int, nullopt for empty.
#pragma once

#include <optional>
#include <string>

#include "variant.hpp"

using Value = std::optional<int>;
inline constexpr Value E = std::nullopt;

// The 16-bit integer a handler would store, or empty.
inline Variant variant_of(Value v) { return v ? Variant::integer(static_cast<std::int16_t>(*v)) : Variant(); }

// True when the variable holds exactly that: empty, or a 16-bit integer of that value.
inline bool holds(const Variant& actual, Value expected) { return actual.same_as(variant_of(expected)); }

inline std::string show(Value v) { return v ? std::to_string(*v) : "empty"; }
