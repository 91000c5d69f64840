#pragma once

#include <QStringView>
#include <QtGlobal>

#include <span>

// The editor's command numbers, as stored in key bindings: 0..500 move the caret or change the
// view (allowed in read-only editors), 501..1000 edit the text, 1001 and up are user commands.
// A number that is not in the table (read from a settings file) is kept and written back as is.
namespace quillon {

namespace EditorCommand {
constexpr quint16 None = 0;
constexpr quint16 Left = 1;
constexpr quint16 Right = 2;
constexpr quint16 Up = 3;
constexpr quint16 Down = 4;
constexpr quint16 WordLeft = 5;
constexpr quint16 WordRight = 6;
constexpr quint16 LineStart = 7;
constexpr quint16 LineEnd = 8;
constexpr quint16 PageUp = 9;
constexpr quint16 PageDown = 10;
constexpr quint16 PageLeft = 11;
constexpr quint16 PageRight = 12;
constexpr quint16 PageTop = 13;
constexpr quint16 PageBottom = 14;
constexpr quint16 EditorTop = 15;
constexpr quint16 EditorBottom = 16;
constexpr quint16 GotoXY = 17;
constexpr quint16 SelLeft = 101;
constexpr quint16 SelRight = 102;
constexpr quint16 SelUp = 103;
constexpr quint16 SelDown = 104;
constexpr quint16 SelWordLeft = 105;
constexpr quint16 SelWordRight = 106;
constexpr quint16 SelLineStart = 107;
constexpr quint16 SelLineEnd = 108;
constexpr quint16 SelPageUp = 109;
constexpr quint16 SelPageDown = 110;
constexpr quint16 SelPageLeft = 111;
constexpr quint16 SelPageRight = 112;
constexpr quint16 SelPageTop = 113;
constexpr quint16 SelPageBottom = 114;
constexpr quint16 SelEditorTop = 115;
constexpr quint16 SelEditorBottom = 116;
constexpr quint16 SelGotoXY = 117;
constexpr quint16 SelWord = 198;
constexpr quint16 SelectAll = 199;
constexpr quint16 DeleteLastChar = 501;
constexpr quint16 DeleteChar = 502;
constexpr quint16 DeleteWord = 503;
constexpr quint16 DeleteLastWord = 504;
constexpr quint16 DeleteBOL = 505;
constexpr quint16 DeleteEOL = 506;
constexpr quint16 DeleteLine = 507;
constexpr quint16 ClearAll = 508;
constexpr quint16 LineBreak = 509;
constexpr quint16 InsertLine = 510;
constexpr quint16 Char = 511;
constexpr quint16 ImeStr = 550;
constexpr quint16 Undo = 601;
constexpr quint16 Redo = 602;
constexpr quint16 Cut = 603;
constexpr quint16 Copy = 201;
constexpr quint16 Paste = 604;
constexpr quint16 ScrollUp = 211;
constexpr quint16 ScrollDown = 212;
constexpr quint16 ScrollLeft = 213;
constexpr quint16 ScrollRight = 214;
constexpr quint16 InsertMode = 221;
constexpr quint16 OverwriteMode = 222;
constexpr quint16 ToggleMode = 223;
constexpr quint16 BlockIndent = 610;
constexpr quint16 BlockUnindent = 611;
constexpr quint16 Tab = 612;
constexpr quint16 ShiftTab = 613;
constexpr quint16 MatchBracket = 250;
constexpr quint16 CommentBlock = 251;
constexpr quint16 NormalSelect = 231;
constexpr quint16 ColumnSelect = 232;
constexpr quint16 LineSelect = 233;
constexpr quint16 AutoCompletion = 650;
constexpr quint16 UserFirst = 1001;
constexpr quint16 ContextHelp = 490;
constexpr quint16 GotoMarker0 = 301;
constexpr quint16 GotoMarker1 = 302;
constexpr quint16 GotoMarker2 = 303;
constexpr quint16 GotoMarker3 = 304;
constexpr quint16 GotoMarker4 = 305;
constexpr quint16 GotoMarker5 = 306;
constexpr quint16 GotoMarker6 = 307;
constexpr quint16 GotoMarker7 = 308;
constexpr quint16 GotoMarker8 = 309;
constexpr quint16 GotoMarker9 = 310;
constexpr quint16 SetMarker0 = 351;
constexpr quint16 SetMarker1 = 352;
constexpr quint16 SetMarker2 = 353;
constexpr quint16 SetMarker3 = 354;
constexpr quint16 SetMarker4 = 355;
constexpr quint16 SetMarker5 = 356;
constexpr quint16 SetMarker6 = 357;
constexpr quint16 SetMarker7 = 358;
constexpr quint16 SetMarker8 = 359;
constexpr quint16 SetMarker9 = 360;
constexpr quint16 UpperCase = 620;
constexpr quint16 LowerCase = 621;
constexpr quint16 ToggleCase = 622;
constexpr quint16 TitleCase = 623;
constexpr quint16 UpperCaseBlock = 625;
constexpr quint16 LowerCaseBlock = 626;
constexpr quint16 ToggleCaseBlock = 627;
constexpr quint16 String = 630;
} // namespace EditorCommand

struct EditorCommandInfo
{
    quint16 number;
    const char *codeName; // such as "ecSelLeft"
    const char *displayName; // such as "Select Left"
};

// Every command in the editor's own order (the order of the command list shown to the user).
std::span<const EditorCommandInfo> editorCommands() noexcept;
// nullptr for a number or code name that is not a command; code names ignore ASCII case.
const EditorCommandInfo *findEditorCommand(quint16 number) noexcept;
const EditorCommandInfo *findEditorCommand(QStringView codeName) noexcept;

} // namespace quillon
