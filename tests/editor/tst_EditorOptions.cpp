#include "editor/EditorOptions.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quillon;

// A fresh container holds exactly the container defaults.
TEST(EditorOptions, FreshContainerDefaults)
{
    const EditorOptions o;
    EXPECT_EQ(o.options, 0x064C0833u);
    EXPECT_EQ(setToString(editorOptionNames(), o.options, true),
              "[eoAltSetsColumnMode,eoAutoIndent,eoDragDropEditing,eoDropFiles,eoKeepCaretX,"
              "eoScrollPastEol,eoShowScrollHint,eoSmartTabs,eoTabsToSpaces,eoTrimTrailingSpaces]");
    EXPECT_FALSE(o.hideSelection);
    EXPECT_TRUE(o.wantTabs);
    EXPECT_EQ(o.maxUndo, 1024);
    EXPECT_EQ(o.extraLineSpacing, 0);
    EXPECT_EQ(o.tabWidth, 8);
    EXPECT_EQ(o.maxScrollWidth, 1024);
    EXPECT_EQ(o.rightEdge, 80);
    EXPECT_EQ(colorToText(o.selectedColor.foreground), "clHighlightText");
    EXPECT_EQ(colorToText(o.selectedColor.background), "clHighlight");
    EXPECT_EQ(o.rightEdgeColor, 0xC0C0C0u);
    EXPECT_EQ(o.font.name, "Courier New");
    EXPECT_EQ(o.font.size, 8);
    EXPECT_EQ(o.overwriteCaret, CaretType::Block);
    EXPECT_EQ(o.insertCaret, CaretType::VerticalLine);
    EXPECT_EQ(o.keyStrokes, defaultKeyStrokes());
    EXPECT_EQ(colorToText(o.color), "clWindow");
    EXPECT_TRUE(o.bookmarkOptions.enableKeys);
    EXPECT_TRUE(o.bookmarkOptions.glyphsVisible);
}

// The script editor's own settings, as the settings file shows them when it has no editor keys.
TEST(EditorOptions, BuiltInEditorSettings)
{
    const EditorOptions o = builtInEditorOptions();
    EXPECT_EQ(o.options, 0x022C41B2u);
    EXPECT_EQ(setToString(editorOptionNames(), o.options, true),
              "[eoAutoIndent,eoDragDropEditing,eoDropFiles,eoEnhanceEndKey,eoGroupUndo,"
              "eoRightMouseMovesCursor,eoScrollPastEol,eoShowScrollHint,eoSmartTabDelete,"
              "eoTabsToSpaces]");
    EXPECT_EQ(colorToIntegerText(o.color), "-16777211");
    EXPECT_EQ(fontToString(o.font), "Courier New,1,-16777208,10,0");
    EXPECT_EQ(o.extraLineSpacing, 0);
    EXPECT_EQ(o.rightEdge, 80);
    EXPECT_EQ(colorToIntegerText(o.rightEdgeColor), "12632256");
    EXPECT_TRUE(o.wantTabs);
    EXPECT_EQ(o.insertCaret, CaretType::VerticalLine);
    EXPECT_EQ(o.overwriteCaret, CaretType::Block);
    EXPECT_EQ(o.tabWidth, 2);
    EXPECT_EQ(o.keyStrokes.size(), 82);
    EXPECT_TRUE(o.bookmarkOptions.enableKeys);
    EXPECT_TRUE(o.bookmarkOptions.glyphsVisible);

    const GutterOptions &g = o.gutter;
    EXPECT_TRUE(g.visible);
    EXPECT_TRUE(g.autoSize);
    EXPECT_TRUE(g.showLineNumbers);
    EXPECT_FALSE(g.zeroStart);
    EXPECT_FALSE(g.leadingZeros);
    EXPECT_TRUE(g.useFontStyle);
    EXPECT_EQ(fontToString(g.font), "Courier New,1,-16777208,8,0");
    EXPECT_EQ(colorToIntegerText(g.color), "-16777201");
}
