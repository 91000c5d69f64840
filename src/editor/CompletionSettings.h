#pragma once

#include "base/SettingsValues.h"

namespace quillon {

// The settings of the completion lists as the settings file keeps them: the command list uses
// all of them, the labels and variables list only its own shortcut.
struct CompletionSettings
{
    bool autoInvoke = true; // the command list opens by itself while typing
    bool limitToMatchedText = true;
    bool completeInLowercase = false; // command names are inserted in lower case
    qint32 numberOfLines = 6; // visible lines of the command list
    qint32 width = 200; // pixels
    FontSetting font {QStringLiteral("MS Sans Serif"), 1, Color::WindowText, 8, 0};
    Color32 color = Color::Window; // the command list's background
    ShortCut commandShortCut = ShortCutMod::Ctrl | 32; // Ctrl+Space
    ShortCut labelShortCut = ShortCutMod::Shift | ShortCutMod::Ctrl | 32; // Shift+Ctrl+Space

    friend bool operator==(const CompletionSettings &, const CompletionSettings &) = default;
};

} // namespace quillon
