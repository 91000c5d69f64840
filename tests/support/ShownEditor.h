#pragma once

#include "editor/EditorOptions.h"
#include "editor/ScriptEditor.h"

#include <gtest/gtest.h>

namespace quillon {

// A shown script editor of 600 x 300 pixels; setOptions gives it options with a tab width of 4.
class ShownEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.resize(600, 300);
        editor.show();
    }

    void setOptions(quint32 options)
    {
        EditorOptions o = editor.options();
        o.options = options;
        o.tabWidth = 4;
        editor.applyOptions(o);
    }

    ScriptEditor editor;
};

} // namespace quillon
