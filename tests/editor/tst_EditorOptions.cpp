#include "editor/EditorOptions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quillon;

// Each setting in the form the settings file stores it (Booleans as 1 and 0, colours and fonts as
// integer text), in a fresh container and in a script editor before any settings are read. The
// two differ only in the option flags, the font size and the tab width. The settings the file
// does not keep are shown as plain values.
TEST(EditorOptions, FreshContainerAndBuiltInEditorSettings)
{
    struct Case
    {
        const char *setting;
        std::function<QString(const EditorOptions &)> text;
        QString fresh;
        QString builtIn;
    };
    const auto flag = [](bool EditorOptions::*member) {
        return [member](const EditorOptions &o) { return boolToText(o.*member); };
    };
    const auto number = [](qint32 EditorOptions::*member) {
        return [member](const EditorOptions &o) { return integerToText(o.*member); };
    };
    const auto gutterFlag = [](bool GutterOptions::*member) {
        return [member](const EditorOptions &o) { return boolToText(o.gutter.*member); };
    };
    const QString freshFlags = "[eoAltSetsColumnMode,eoAutoIndent,eoDragDropEditing,eoDropFiles,"
                               "eoKeepCaretX,eoScrollPastEol,eoShowScrollHint,eoSmartTabs,"
                               "eoTabsToSpaces,eoTrimTrailingSpaces]";
    const QString builtInFlags = "[eoAutoIndent,eoDragDropEditing,eoDropFiles,eoEnhanceEndKey,"
                                 "eoGroupUndo,eoRightMouseMovesCursor,eoScrollPastEol,"
                                 "eoShowScrollHint,eoSmartTabDelete,eoTabsToSpaces]";
    const Case cases[] = {
        {"Options/EditorOptions",
         [](const EditorOptions &o) { return setToString(editorOptionNames(), o.options, true); },
         freshFlags, builtInFlags},
        {"Options/Color", [](const EditorOptions &o) { return colorToIntegerText(o.color); },
         "-16777211", "-16777211"},
        {"Options/Font", [](const EditorOptions &o) { return fontToString(o.font); },
         "Courier New,1,-16777208,8,0", "Courier New,1,-16777208,10,0"},
        {"Options/ExtraLineSpacing", number(&EditorOptions::extraLineSpacing), "0", "0"},
        {"Options/RightEdge", number(&EditorOptions::rightEdge), "80", "80"},
        {"Options/RightEdgeColor",
         [](const EditorOptions &o) { return colorToIntegerText(o.rightEdgeColor); }, "12632256",
         "12632256"},
        {"Options/WantTabs", flag(&EditorOptions::wantTabs), "1", "1"},
        {"Options/InsertCaret",
         [](const EditorOptions &o) { return caretTypeToText(o.insertCaret); }, "ctVerticalLine",
         "ctVerticalLine"},
        {"Options/OverwriteCaret",
         [](const EditorOptions &o) { return caretTypeToText(o.overwriteCaret); }, "ctBlock",
         "ctBlock"},
        {"Options/TabWidth", number(&EditorOptions::tabWidth), "8", "2"},
        {"Bookmarks/Keys",
         [](const EditorOptions &o) { return boolToText(o.bookmarkOptions.enableKeys); }, "1", "1"},
        {"Bookmarks/Visible",
         [](const EditorOptions &o) { return boolToText(o.bookmarkOptions.glyphsVisible); }, "1",
         "1"},
        {"Gutter/Visible", gutterFlag(&GutterOptions::visible), "1", "1"},
        {"Gutter/Autosize", gutterFlag(&GutterOptions::autoSize), "1", "1"},
        {"Gutter/ShowLineNumbers", gutterFlag(&GutterOptions::showLineNumbers), "1", "1"},
        {"Gutter/ZeroStart", gutterFlag(&GutterOptions::zeroStart), "0", "0"},
        {"Gutter/LeadingZeros", gutterFlag(&GutterOptions::leadingZeros), "0", "0"},
        {"Gutter/UseFontStyle", gutterFlag(&GutterOptions::useFontStyle), "1", "1"},
        {"Gutter/Font", [](const EditorOptions &o) { return fontToString(o.gutter.font); },
         "Courier New,1,-16777208,8,0", "Courier New,1,-16777208,8,0"},
        {"Gutter/Color", [](const EditorOptions &o) { return colorToIntegerText(o.gutter.color); },
         "-16777201", "-16777201"},
        // Not in the settings file.
        {"HideSelection", flag(&EditorOptions::hideSelection), "0", "0"},
        {"MaxUndo", number(&EditorOptions::maxUndo), "1024", "1024"},
        {"MaxScrollWidth", number(&EditorOptions::maxScrollWidth), "1024", "1024"},
        {"SelectedColor",
         [](const EditorOptions &o) -> QString {
             return colorToText(o.selectedColor.foreground) + u" on "
                 + colorToText(o.selectedColor.background);
         },
         "clHighlightText on clHighlight", "clHighlightText on clHighlight"},
    };
    const EditorOptions fresh;
    const EditorOptions builtIn = builtInEditorOptions();
    for (const Case &c : cases) {
        EXPECT_EQ(c.text(fresh), c.fresh) << c.setting;
        EXPECT_EQ(c.text(builtIn), c.builtIn) << c.setting;
    }
    // Apart from those three the built-in settings are a fresh container's, down to the fields
    // the table leaves out.
    EditorOptions reset = builtIn;
    reset.options = fresh.options;
    reset.font.size = fresh.font.size;
    reset.tabWidth = fresh.tabWidth;
    EXPECT_TRUE(reset == fresh);
    // The option flags as a number: bit n is the option of ordinal n.
    EXPECT_EQ(fresh.options, 0x064C0833u);
    // Both hold the editor's 82 default key bindings.
    EXPECT_EQ(fresh.keyStrokes, defaultKeyStrokes());
    EXPECT_EQ(builtIn.keyStrokes, defaultKeyStrokes());
    EXPECT_EQ(builtIn.keyStrokes.size(), 82);
}

// A failing comparison of the settings values shows their fields, not a dump of their bytes.
TEST(EditorOptions, FailuresPrintTheValuesFieldByField)
{
    EXPECT_EQ(::testing::PrintToString(FontSetting {QStringLiteral("Courier New"), 1, 5, 10, 2}),
              R"({"Courier New", '\x1' (1), 5, 10, '\x2' (2)})");
    EXPECT_EQ(::testing::PrintToString(SelectedColors {7, 9}), "{7, 9}");
    EXPECT_EQ(::testing::PrintToString(CaretType::Block), "3");
}
