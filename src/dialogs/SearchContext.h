#pragma once

#include "dialogs/EmptyHitMark.h"
#include "dialogs/RegexSearchEngine.h"
#include "dialogs/SearchEngine.h"

#include <QString>

namespace quillon {

// What the find and replace dialogs and the main window's Find Next share for the whole run:
// the one set of search flags, the editor's two engines, of which one is current (the dialogs
// switch it each time a search is confirmed; it stays until the next one), and where the last
// search in the editor ended on an empty match.
struct SearchContext
{
    SearchOptionSet options = 0;
    PlainSearchEngine plain;
    RegexSearchEngine regex;
    SearchEngine *engine = &plain;
    EmptyHitMark emptyHit;

    void setFlag(quint8 flag, bool on)
    {
        if (on)
            options |= flag;
        else
            options &= quint8(~flag);
    }

    // Makes the plain or the regular-expression engine current and sets it up with the flags
    // and the pattern. Returns the error of an expression the engine rejects, and then changes
    // nothing; empty otherwise.
    QString useEngine(bool regularExpression, const QString &pattern)
    {
        if (regularExpression) {
            regex.setOptions(options);
            regex.setPattern(pattern);
            const QString error = regex.patternError();
            if (!error.isEmpty())
                return error;
        }
        engine = regularExpression ? static_cast<SearchEngine *>(&regex) : &plain;
        engine->setOptions(options);
        engine->setPattern(pattern);
        return {};
    }
};

// Where the dialogs' searches run: the search-and-replace routine in the main editor with the
// context's current engine, and the search of all open documents into the results pane.
class SearchTarget
{
public:
    virtual ~SearchTarget() = default;
    virtual int searchReplace(const QString &search, const QString &replacement,
                              SearchOptionSet options)
        = 0;
    virtual void findInDocuments(bool grouped) = 0;
};

// The dialogs' messages.
inline QString blankSearchMessage()
{
    return QStringLiteral("The search string cannot be blank.");
}
inline QString notFoundMessage(const QString &search)
{
    return QStringLiteral("Search string '") + search + QStringLiteral("' not found.");
}

} // namespace quillon
