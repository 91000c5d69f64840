#pragma once

#include "base/KeyStrokes.h"
#include "base/SettingsValues.h"

namespace quillon {

// The gutter: line numbers and bookmark glyphs on the left of the text.
struct GutterOptions
{
    bool visible = true;
    bool autoSize = true; // the width follows the width of the line numbers
    bool showLineNumbers = true;
    bool zeroStart = false; // numbering starts at 0
    bool leadingZeros = false; // numbers are padded with zeros
    bool useFontStyle = true; // the gutter draws with its own font (else the editor's)
    FontSetting font {QStringLiteral("Courier New"), 1, Color::WindowText, 8, 0};
    Color32 color = Color::BtnFace;

    friend bool operator==(const GutterOptions &, const GutterOptions &) = default;
};

struct BookmarkOptions
{
    bool enableKeys = true; // the bookmark key bindings run
    bool glyphsVisible = true; // bookmark glyphs are drawn in the gutter

    friend bool operator==(const BookmarkOptions &, const BookmarkOptions &) = default;
};

// Colours of selected text.
struct SelectedColors
{
    Color32 foreground = Color::System | 14; // highlight text
    Color32 background = Color::System | 13; // highlight

    friend bool operator==(const SelectedColors &, const SelectedColors &) = default;
};

// Everything the settings keep about one editor control, whether or not the editor can show it.
// Copied between an editor, the settings file and the options dialog; an editor hands back exactly
// what it was given.
//
// A default-constructed value is a fresh option container (options $064C0833, tab width 8, an
// 8 point font). An editor starts instead with builtInEditorOptions(), the settings a script
// editor has before any settings are read.
struct EditorOptions
{
    bool hideSelection = false; // the selection is not drawn while the editor has no focus
    bool wantTabs = true; // Tab goes to the editor instead of moving the focus
    qint32 maxUndo = 1024;
    qint32 extraLineSpacing = 0; // pixels added to each line's height
    qint32 tabWidth = 8;
    qint32 maxScrollWidth = 1024; // columns
    qint32 rightEdge = 80; // column of the right margin line
    SelectedColors selectedColor;
    Color32 rightEdgeColor = 0xC0C0C0;
    FontSetting font {QStringLiteral("Courier New"), 1, Color::WindowText, 8, 0};
    BookmarkOptions bookmarkOptions;
    CaretType overwriteCaret = CaretType::Block;
    CaretType insertCaret = CaretType::VerticalLine;
    KeyStrokeList keyStrokes = defaultKeyStrokes();
    quint32 options = EditorOption::AltSetsColumnMode | EditorOption::AutoIndent
        | EditorOption::DragDropEditing | EditorOption::DropFiles | EditorOption::KeepCaretX
        | EditorOption::ScrollPastEol | EditorOption::ShowScrollHint | EditorOption::SmartTabs
        | EditorOption::TabsToSpaces
        | EditorOption::TrimTrailingSpaces; // bit n = editor option of ordinal n
    GutterOptions gutter;
    Color32 color = Color::Window; // background

    bool has(EditorOption option) const noexcept { return (options & option) != 0; }

    friend bool operator==(const EditorOptions &, const EditorOptions &) = default;
};

// The settings of a script editor before any settings file is read: options $022C41B2, a
// 10 point Courier New font, tab width 2, the rest as in a fresh container.
EditorOptions builtInEditorOptions();

} // namespace quillon
