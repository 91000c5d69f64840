#pragma once

#include "base/IniFile.h"
#include "base/SettingsValues.h"
#include "language/TokenKindTable.h"

#include <QObject>
#include <QString>

#include <array>

namespace quillon {

// Every font style bit an attribute keeps (FontStyle: bold, italic, underline, strikeout).
inline constexpr quint8 AllFontStyles
    = FontStyle::Bold | FontStyle::Italic | FontStyle::Underline | FontStyle::StrikeOut;

// How one class of script text is painted. Colours are $00BBGGRR values (system colours have the
// top bit set); Color::None means "no colour": the editor paints with its own colour.
struct HighlighterAttribute
{
    QString name; // storage name, also the name of its section in an attribute file
    QString friendlyName;
    Color32 foreground = Color::None;
    Color32 background = Color::None;
    quint8 style
        = 0; // FontStyle::Bold | FontStyle::Italic | FontStyle::Underline | FontStyle::StrikeOut
};

// The attributes of the script highlighter (one for each token kind with an attribute of its own
// in TokenKindTable): which colours and font style each token kind is painted with. One set is
// shared by every editor that shows script text; the highlighting dialog edits a copy of it and
// assigns the copy back. Listeners learn about every real change through attributeChanged();
// setting a value equal to the current one announces nothing.
//
// Used on the main thread only.
class HighlighterAttributes : public QObject
{
    Q_OBJECT

public:
    // The attributes, each named after the property the dialogs and painters know it by, at
    // its index in list order (see AttributeKinds in TokenKindTable.h): loading, saving and
    // assigning visit them in that order.
    enum Index : int {
        CallRetAttri = attributeIndexOfKind(TokenKind::CallRet),
        CommandsAttri = attributeIndexOfKind(TokenKind::Commands),
        CommentAttri = attributeIndexOfKind(TokenKind::Comment),
        CondJumpsAttri = attributeIndexOfKind(TokenKind::CondJumps),
        ContainersAttri = attributeIndexOfKind(TokenKind::Containers),
        DeclaredVarsAttri = attributeIndexOfKind(TokenKind::DeclaredVars),
        DirectivesAttri = attributeIndexOfKind(TokenKind::Directives),
        FlagsAttri = attributeIndexOfKind(TokenKind::Flags),
        HexStringAttri = attributeIndexOfKind(TokenKind::HexString),
        IdentifierAttri = attributeIndexOfKind(TokenKind::Identifier),
        InBracesAttri = attributeIndexOfKind(TokenKind::InBraces),
        LabelAttri = attributeIndexOfKind(TokenKind::Label),
        RegistersAttri = attributeIndexOfKind(TokenKind::Registers),
        KeyAttri = attributeIndexOfKind(TokenKind::Key),
        StringAttri = attributeIndexOfKind(TokenKind::String),
        UnCondJumpsAttri = attributeIndexOfKind(TokenKind::UnCondJumps),
    };
    static constexpr int AttrCount = TokenAttributeCount;

    // Every attribute with its values after construction.
    explicit HighlighterAttributes(QObject *parent = nullptr);

    const HighlighterAttribute &attribute(int index) const { return m_attributes.at(index); }

    void setForeground(int index, Color32 color);
    void setBackground(int index, Color32 color);
    void setStyle(int index, quint8 style); // bits above FontStyle::StrikeOut are dropped
    // All three at once, announced once when any of them changes.
    void setValues(int index, Color32 foreground, Color32 background, quint8 style);

    // The attribute a token of that kind is painted with: -1 for the end-of-line token (and any
    // number that is no kind), which the editor paints with its own colours. Blanks and
    // punctuation (TokenKind::Unknown) are painted like identifiers.
    static int indexOfKind(int kind) noexcept { return attributeIndexOfKind(kind); }
    // Null where indexOfKind gives -1.
    const HighlighterAttribute *tokenAttribute(int kind) const;
    // The attribute for an editor role: 0 comment, 1 identifier, 2 keyword, 3 string; null for
    // every other role, which the editor paints with its own colours.
    const HighlighterAttribute *defaultAttribute(qint32 role) const;

    static QString languageName(); // "VellScript"
    static QString friendlyLanguageName(); // "VellScript"
    static QString sampleSource();
    // The file filter of script files; starts as DefaultFilterText.
    static const QString DefaultFilterText;
    const QString &defaultFilter() const { return m_defaultFilter; }
    void setDefaultFilter(const QString &filter) { m_defaultFilter = filter; }

    // Reads the attribute sections of an attribute file (the highlighting settings or a scheme
    // file). Per attribute, its section's Background, Foreground and Style replace the current
    // values; a missing key or a value that is no number keeps the current one. True only when
    // every one of the attribute sections holds at least one key (of any name); a missing file
    // gives false and changes nothing. The file is read once (IniFile::read).
    bool loadFromFile(const QString &path);
    bool loadFrom(const IniDocument &file);
    // Writes Background, Foreground and Style of every attribute, in list order, as signed
    // decimal integers into its section; every other section and key of the file stays as it
    // is. The file is written once, in one piece: throws IniWriteError ("Unable to write to
    // <path>") when the system refuses it, and the file stays as it was. Returns true otherwise.
    bool saveToFile(const QString &path) const;
    void writeTo(IniDocument &file) const;

    // Takes the colours and styles of the source's attributes, each from the first source
    // attribute of the same storage name (compared with case), and its default filter. Only
    // attributes whose values change are announced.
    void assign(const HighlighterAttributes &source);

Q_SIGNALS:
    // A colour or the style of the attribute at that index changed.
    void attributeChanged(int index);

private:
    std::array<HighlighterAttribute, AttrCount> m_attributes;
    QString m_defaultFilter;
};

} // namespace quillon
