#pragma once

// Settings changed key by key along the settings store's own lists of keys (main/SettingsKeys.h),
// so that a key added to a list is changed, written, read and shown with the others, without a
// test naming it. Each change gives a value that differs from the one before and that the file,
// the dialogs and the window can all hold.
//     for (int i = 0;; ++i) {
//         WindowSettings s = fresh;
//         const SettingsChange change = changeSettings(s, i);
//         if (!change)
//             break;
//         ... expect s to come back, naming change.key on a failure ...
//     }
#include "base/KeyStrokes.h"
#include "base/SettingsValues.h"
#include "main/SettingsKeys.h"
#include "main/WindowState.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace quillon {

// The change a walk made: the key it went to, as "Section/Key", and the changed value as the
// file writes it; the key is empty when the walk offered fewer changes than the one asked for.
struct SettingsChange
{
    QString key;
    QString value;

    explicit operator bool() const { return !key.isEmpty(); }
};

// What a walk of the key lists reached: the section and key of each key in the order of the
// walk, and the change it made.
struct SettingsWalk
{
    int only = -1; // the change to make, by its number in the walk; -1: every change, -2: none
    bool apply = true; // false: the value the change would go to is only looked at
    int offered = 0;
    SettingsChange made;
    std::vector<std::pair<QString, QString>> keys;
};

// The walks' Io: one section's calls, one per kind of value, as the store's readers have them.
class SettingsChanger
{
public:
    class Section
    {
    public:
        Section(SettingsWalk &walk, const char *section)
            : m_walk(walk)
            , m_section(QLatin1String(section))
        { }

        void optionSet(const char *key, quint32 &value)
        {
            const quint32 all = (quint32(1) << editorOptionNames().size()) - 1;
            change(
                key, [&] { value ^= all; },
                [&] { return setToString(editorOptionNames(), value, true); });
        }
        void boolean(const char *key, bool &value)
        {
            change(
                key, [&] { value = !value; }, [&] { return boolToText(value); });
        }
        void shownSwitch(const char *key, bool &value) { boolean(key, value); }
        void integer(const char *key, qint32 &value)
        {
            change(
                key, [&] { value += 3; }, [&] { return integerToText(value); });
        }
        void size(const char *key, int &value, bool /*shown*/, bool /*measured*/ = true)
        {
            change(
                key, [&] { value -= 10; }, [&] { return integerToText(value); });
        }
        void color(const char *key, Color32 &value)
        {
            change(
                key, [&] { value = value == 0x00123456 ? 0x00654321 : 0x00123456; },
                [&] { return colorToText(value); });
        }
        void colorText(const char *key, Color32 &value) { color(key, value); }
        void font(const char *key, FontSetting &value)
        {
            const auto apply = [&] {
                value.name = value.name == QLatin1String("Changed Font")
                    ? QStringLiteral("Other Font")
                    : QStringLiteral("Changed Font");
                value.charset ^= 1;
                value.color = value.color == 0x00123456 ? 0x00654321 : 0x00123456;
                value.size += 3;
                value.style ^= FontStyle::Bold | FontStyle::Italic;
            };
            change(key, apply, [&] { return fontToString(value); });
        }
        void shortCut(const char *key, ShortCut &value)
        {
            const ShortCut altQ = ShortCutMod::Alt | 'Q';
            change(
                key, [&] { value = value == altQ ? ShortCut(ShortCutMod::Ctrl | 'Q') : altQ; },
                [&] { return shortCutToText(value); });
        }
        void caret(const char *key, CaretType &value, CaretType /*fallback*/)
        {
            const int types = int(CaretType::Block) + 1;
            change(
                key, [&] { value = CaretType((int(value) + 1) % types); },
                [&] { return caretTypeToText(value); });
        }
        void keyStrokes(const char *key, KeyStrokeList &value)
        {
            const auto apply = [&] {
                if (value.isEmpty())
                    value.append(defaultKeyStrokes().constFirst());
                else
                    value.removeLast();
            };
            change(key, apply, [&] { return keyStrokesToHex(value); });
        }
        // The bounds and the maximised state, each a change of its own: a maximised window
        // writes no bounds. The bounds move a little and get narrower and lower, as a window
        // of the built size fits them to its screen.
        void placement(const char *const (&boundsKeys)[4], const char *stateKey, QRect &bounds,
                       bool &maximised)
        {
            for (const char *key : boundsKeys)
                m_walk.keys.emplace_back(m_section, QLatin1String(key));
            m_walk.keys.emplace_back(m_section, QLatin1String(stateKey));
            make(
                QStringLiteral("Left,Top,Width,Height"),
                [&] {
                    bounds = QRect(bounds.left() + 7, bounds.top() + 9, bounds.width() / 2,
                                   bounds.height() - 30);
                },
                [&] {
                    return QStringLiteral("%1,%2,%3,%4")
                        .arg(bounds.left())
                        .arg(bounds.top())
                        .arg(bounds.width())
                        .arg(bounds.height());
                });
            make(
                QLatin1String(stateKey), [&] { maximised = !maximised; },
                [&] { return boolToText(maximised); });
        }

    private:
        using Apply = std::function<void()>;
        using Text = std::function<QString()>;

        void change(const char *key, const Apply &apply, const Text &text)
        {
            m_walk.keys.emplace_back(m_section, QLatin1String(key));
            make(QLatin1String(key), apply, text);
        }
        void make(const QString &key, const Apply &apply, const Text &text)
        {
            const int number = m_walk.offered++;
            if (m_walk.only != -1 && number != m_walk.only)
                return;
            if (m_walk.apply)
                apply();
            m_walk.made = {m_section + u'/' + key, text()};
        }

        SettingsWalk &m_walk;
        QString m_section;
    };

    explicit SettingsChanger(SettingsWalk &walk)
        : m_walk(walk)
    { }
    Section in(const char *section) const { return {m_walk, section}; }

private:
    SettingsWalk &m_walk;
};

// Walks every key of the settings file with the changer.
inline void walkSettings(SettingsWalk &walk, WindowSettings &s)
{
    const SettingsChanger changer(walk);
    settingsKeys::layoutKeys(changer, s.layout);
    settingsKeys::viewSwitchKeys(changer, s.view);
    settingsKeys::editorOptionKeys(changer, s.editor);
    settingsKeys::completionKeys(changer, s.completion);
}

// Makes the change numbered `only` of the walk over every key of the settings file (every
// change when only is -1).
inline SettingsChange changeSettings(WindowSettings &s, int only)
{
    SettingsWalk walk;
    walk.only = only;
    walkSettings(walk, s);
    return walk.made;
}

// The key and value of s that the change numbered `number` goes to, unchanged.
inline SettingsChange settingsValue(WindowSettings s, int number)
{
    SettingsWalk walk;
    walk.only = number;
    walk.apply = false;
    walkSettings(walk, s);
    return walk.made;
}

// The same over the editor options and the completion settings, the Options dialog's part.
inline SettingsChange changeEditorOptions(EditorOptions &editor, CompletionSettings &completion,
                                          int only)
{
    SettingsWalk walk;
    walk.only = only;
    const SettingsChanger changer(walk);
    settingsKeys::editorOptionKeys(changer, editor);
    settingsKeys::completionKeys(changer, completion);
    return walk.made;
}

// The sections the Options dialog's confirmation writes, in the order the walk first names them,
// each with its keys in the order of the walk (the order they stand in a new file).
inline std::vector<std::pair<QString, QStringList>> editorOptionSections()
{
    SettingsWalk walk;
    walk.only = -2;
    EditorOptions editor;
    CompletionSettings completion;
    const SettingsChanger changer(walk);
    settingsKeys::editorOptionKeys(changer, editor);
    settingsKeys::completionKeys(changer, completion);
    std::vector<std::pair<QString, QStringList>> sections;
    for (const auto &[section, key] : walk.keys) {
        auto at = std::find_if(sections.begin(), sections.end(),
                               [&](const auto &s) { return s.first == section; });
        if (at == sections.end())
            at = sections.insert(sections.end(), {section, {}});
        at->second.append(key);
    }
    return sections;
}

} // namespace quillon
