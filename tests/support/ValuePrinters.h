#pragma once

// Lets GoogleTest print the project's value types readably in failure messages: every aggregate
// of the program's namespace (a struct of public fields, as the settings values, options and
// positions are) prints as its fields in braces, each as GoogleTest prints it, instead of as a
// dump of its bytes, and a scoped enumeration as its number. A type with a printer of its own
// keeps it. Every test gets this header and
// QtPrinters.h through the build (quillon_add_test).
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <type_traits>
#include <utility>

namespace quillon {

namespace value_printing {

// Converts to any field type; only ever named in unevaluated contexts.
struct AnyField
{
    template<typename T>
    operator T() const;
};

template<typename T, std::size_t... I>
constexpr bool bracedFrom(std::index_sequence<I...>)
{
    return requires
    {
        T {(void(I), AnyField {})...};
    };
}

// The number of fields: the most initialisers the braces take (25 for 25 or more).
template<typename T, std::size_t N = 25>
constexpr std::size_t fieldCount()
{
    if constexpr (N == 0)
        return 0;
    else if constexpr (bracedFrom<T>(std::make_index_sequence<N> {}))
        return N;
    else
        return fieldCount<T, N - 1>();
}

template<typename T>
concept PrintedByFields
    = std::is_aggregate_v<T> && std::is_class_v<T> && !std::is_union_v<T> && fieldCount<T>() > 0;

template<typename T>
concept ScopedEnum = std::is_enum_v<T> && !std::is_convertible_v<T, std::underlying_type_t<T>>;

template<typename F>
void printField(const F &field, bool first, std::ostream *os)
{
    if (!first)
        *os << ", ";
    *os << ::testing::PrintToString(field);
}

} // namespace value_printing

template<value_printing::PrintedByFields T>
void PrintTo(const T &value, std::ostream *os)
{
    using namespace value_printing;
    constexpr std::size_t count = fieldCount<T>();
    static_assert(count <= 24, "a value type of more than 24 fields needs a printer of its own");
    *os << '{';
    if constexpr (count == 1) {
        const auto &[f0] = value;
        printField(f0, true, os);
    } else if constexpr (count == 2) {
        const auto &[f0, f1] = value;
        printField(f0, true, os);
        printField(f1, false, os);
    } else if constexpr (count == 3) {
        const auto &[f0, f1, f2] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
    } else if constexpr (count == 4) {
        const auto &[f0, f1, f2, f3] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
    } else if constexpr (count == 5) {
        const auto &[f0, f1, f2, f3, f4] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
    } else if constexpr (count == 6) {
        const auto &[f0, f1, f2, f3, f4, f5] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
    } else if constexpr (count == 7) {
        const auto &[f0, f1, f2, f3, f4, f5, f6] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
    } else if constexpr (count == 8) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
    } else if constexpr (count == 9) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
    } else if constexpr (count == 10) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
    } else if constexpr (count == 11) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
    } else if constexpr (count == 12) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
    } else if constexpr (count == 13) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
    } else if constexpr (count == 14) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
    } else if constexpr (count == 15) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
    } else if constexpr (count == 16) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15] = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
        printField(f15, false, os);
    } else if constexpr (count == 17) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16]
            = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
        printField(f15, false, os);
        printField(f16, false, os);
    } else if constexpr (count == 18) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17]
            = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
        printField(f15, false, os);
        printField(f16, false, os);
        printField(f17, false, os);
    } else if constexpr (count == 19) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18]
            = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
        printField(f15, false, os);
        printField(f16, false, os);
        printField(f17, false, os);
        printField(f18, false, os);
    } else if constexpr (count == 20) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19]
            = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
        printField(f15, false, os);
        printField(f16, false, os);
        printField(f17, false, os);
        printField(f18, false, os);
        printField(f19, false, os);
    } else if constexpr (count == 21) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19, f20]
            = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
        printField(f15, false, os);
        printField(f16, false, os);
        printField(f17, false, os);
        printField(f18, false, os);
        printField(f19, false, os);
        printField(f20, false, os);
    } else if constexpr (count == 22) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19, f20, f21]
            = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
        printField(f15, false, os);
        printField(f16, false, os);
        printField(f17, false, os);
        printField(f18, false, os);
        printField(f19, false, os);
        printField(f20, false, os);
        printField(f21, false, os);
    } else if constexpr (count == 23) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19, f20, f21, f22]
            = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
        printField(f15, false, os);
        printField(f16, false, os);
        printField(f17, false, os);
        printField(f18, false, os);
        printField(f19, false, os);
        printField(f20, false, os);
        printField(f21, false, os);
        printField(f22, false, os);
    } else if constexpr (count == 24) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19, f20, f21, f22, f23]
            = value;
        printField(f0, true, os);
        printField(f1, false, os);
        printField(f2, false, os);
        printField(f3, false, os);
        printField(f4, false, os);
        printField(f5, false, os);
        printField(f6, false, os);
        printField(f7, false, os);
        printField(f8, false, os);
        printField(f9, false, os);
        printField(f10, false, os);
        printField(f11, false, os);
        printField(f12, false, os);
        printField(f13, false, os);
        printField(f14, false, os);
        printField(f15, false, os);
        printField(f16, false, os);
        printField(f17, false, os);
        printField(f18, false, os);
        printField(f19, false, os);
        printField(f20, false, os);
        printField(f21, false, os);
        printField(f22, false, os);
        printField(f23, false, os);
    }
    *os << '}';
}

// A scoped enumeration of the program's namespace prints as its number.
template<value_printing::ScopedEnum T>
void PrintTo(const T &value, std::ostream *os)
{
    *os << +static_cast<std::underlying_type_t<T>>(value);
}

} // namespace quillon
