#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One line's bytes as the editor may hold them, with the UTF-16 text the program must see and,
// for each unit, the byte offset where it starts (the second unit of a surrogate pair takes the
// character's end), then the bytes' length. Shared by the tests of the mapping itself and of
// everything that uses it.
struct Utf8Case
{
    const char *name;
    QByteArray bytes;
    QString text;
    std::vector<int> offsets;
};

inline const std::vector<Utf8Case> &utf8Cases()
{
    static const std::vector<Utf8Case> cases = {
        {"empty", "", u""_qs, {0}},
        {"ascii", "ab", u"ab"_qs, {0, 1, 2}},
        {"two, three and four bytes",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         u"\u00e9\u20ac\U0001F600"_qs,
         {0, 2, 5, 9, 9}},
        {"BMP edges",
         "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xEF\xB7\xB0",
         u"\uD7FF\uE000\uFFFD\uFDF0"_qs,
         {0, 3, 6, 9, 12}},
        {"last code point that is not a noncharacter",
         "\xF4\x8F\xBF\xBD",
         u"\U0010FFFD"_qs,
         {0, 4, 4}},
        {"lone continuation bytes",
         "a\x80\xBF"
         "b",
         u"a\uFFFD\uFFFDb"_qs,
         {0, 1, 2, 3, 4}},
        {"two-byte sequence cut by the end", "a\xC3", u"a\uFFFD"_qs, {0, 1, 2}},
        {"three-byte sequence cut short", "\xE2\x82x", u"\uFFFD\uFFFDx"_qs, {0, 1, 2, 3}},
        {"four-byte sequence cut by the end",
         "\xF0\x9F\x98",
         u"\uFFFD\uFFFD\uFFFD"_qs,
         {0, 1, 2, 3}},
        {"lead byte followed by a lead byte", "\xC3\xC3\xA9", u"\uFFFD\u00e9"_qs, {0, 1, 3}},
        {"overlong two bytes", "\xC0\xAF\xC1\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"_qs, {0, 1, 2, 3, 4}},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"_qs, {0, 1, 2, 3}},
        {"overlong four bytes",
         "\xF0\x80\x80\xAF",
         u"\uFFFD\uFFFD\uFFFD\uFFFD"_qs,
         {0, 1, 2, 3, 4}},
        {"surrogates encoded in UTF-8",
         "\xED\xA0\x80\xED\xBF\xBF",
         u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"_qs,
         {0, 1, 2, 3, 4, 5, 6}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"_qs, {0, 1, 2, 3, 4}},
        {"bytes from 0xF5 up", "\xF5\x80\xFE\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"_qs, {0, 1, 2, 3, 4}},
        {"noncharacters",
         "\xEF\xBF\xBE\xEF\xB7\x90"
         "a\xF0\x9F\xBF\xBF",
         u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDa\uFFFD\uFFFD\uFFFD\uFFFD"_qs,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"CR LF and lone CR and LF", "a\r\nb\rc\n", u"a\r\nb\rc\n"_qs, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"invalid bytes around a pair",
         "\x80\xF0\x9F\x98\x80\xBF",
         u"\uFFFD\U0001F600\uFFFD"_qs,
         {0, 1, 5, 5, 6}},
    };
    return cases;
}
