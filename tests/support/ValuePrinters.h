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

// Prints the fields one after another, separated by commas.
template<typename... Fields>
void printFields(std::ostream *os, const Fields &...fields)
{
    const char *separator = "";
    ((*os << std::exchange(separator, ", ") << ::testing::PrintToString(fields)), ...);
}

} // namespace value_printing

template<value_printing::PrintedByFields T>
void PrintTo(const T &value, std::ostream *os)
{
    using namespace value_printing;
    constexpr std::size_t count = fieldCount<T>();
    static_assert(count <= 24, "a value type of more than 24 fields needs a printer of its own");
    // A structured binding names a fixed number of fields, so each count has its own line.
    *os << '{';
    if constexpr (count == 1) {
        const auto &[f0] = value;
        printFields(os, f0);
    } else if constexpr (count == 2) {
        const auto &[f0, f1] = value;
        printFields(os, f0, f1);
    } else if constexpr (count == 3) {
        const auto &[f0, f1, f2] = value;
        printFields(os, f0, f1, f2);
    } else if constexpr (count == 4) {
        const auto &[f0, f1, f2, f3] = value;
        printFields(os, f0, f1, f2, f3);
    } else if constexpr (count == 5) {
        const auto &[f0, f1, f2, f3, f4] = value;
        printFields(os, f0, f1, f2, f3, f4);
    } else if constexpr (count == 6) {
        const auto &[f0, f1, f2, f3, f4, f5] = value;
        printFields(os, f0, f1, f2, f3, f4, f5);
    } else if constexpr (count == 7) {
        const auto &[f0, f1, f2, f3, f4, f5, f6] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6);
    } else if constexpr (count == 8) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7);
    } else if constexpr (count == 9) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8);
    } else if constexpr (count == 10) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9);
    } else if constexpr (count == 11) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10);
    } else if constexpr (count == 12) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11);
    } else if constexpr (count == 13) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12);
    } else if constexpr (count == 14) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13);
    } else if constexpr (count == 15) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14);
    } else if constexpr (count == 16) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15] = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15);
    } else if constexpr (count == 17) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16]
            = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16);
    } else if constexpr (count == 18) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17]
            = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                    f17);
    } else if constexpr (count == 19) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18]
            = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                    f17, f18);
    } else if constexpr (count == 20) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19]
            = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                    f17, f18, f19);
    } else if constexpr (count == 21) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19, f20]
            = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                    f17, f18, f19, f20);
    } else if constexpr (count == 22) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19, f20, f21]
            = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                    f17, f18, f19, f20, f21);
    } else if constexpr (count == 23) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19, f20, f21, f22]
            = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                    f17, f18, f19, f20, f21, f22);
    } else if constexpr (count == 24) {
        const auto &[f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17,
                     f18, f19, f20, f21, f22, f23]
            = value;
        printFields(os, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                    f17, f18, f19, f20, f21, f22, f23);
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
