#pragma once

#include <QStringView>
#include <QtGlobal>

#include <span>

// The editor's command numbers, as stored in key bindings: 0..500 move the caret or change the
// view (allowed in read-only editors), 501..1000 edit the text, 1001 and up are user commands.
// A number that is not in the table (read from a settings file) is kept and written back as is.
namespace quillon {

constexpr quint16 ecNone = 0;
constexpr quint16 ecLeft = 1;
constexpr quint16 ecRight = 2;
constexpr quint16 ecUp = 3;
constexpr quint16 ecDown = 4;
constexpr quint16 ecWordLeft = 5;
constexpr quint16 ecWordRight = 6;
constexpr quint16 ecLineStart = 7;
constexpr quint16 ecLineEnd = 8;
constexpr quint16 ecPageUp = 9;
constexpr quint16 ecPageDown = 10;
constexpr quint16 ecPageLeft = 11;
constexpr quint16 ecPageRight = 12;
constexpr quint16 ecPageTop = 13;
constexpr quint16 ecPageBottom = 14;
constexpr quint16 ecEditorTop = 15;
constexpr quint16 ecEditorBottom = 16;
constexpr quint16 ecGotoXY = 17;
constexpr quint16 ecSelLeft = 101;
constexpr quint16 ecSelRight = 102;
constexpr quint16 ecSelUp = 103;
constexpr quint16 ecSelDown = 104;
constexpr quint16 ecSelWordLeft = 105;
constexpr quint16 ecSelWordRight = 106;
constexpr quint16 ecSelLineStart = 107;
constexpr quint16 ecSelLineEnd = 108;
constexpr quint16 ecSelPageUp = 109;
constexpr quint16 ecSelPageDown = 110;
constexpr quint16 ecSelPageLeft = 111;
constexpr quint16 ecSelPageRight = 112;
constexpr quint16 ecSelPageTop = 113;
constexpr quint16 ecSelPageBottom = 114;
constexpr quint16 ecSelEditorTop = 115;
constexpr quint16 ecSelEditorBottom = 116;
constexpr quint16 ecSelGotoXY = 117;
constexpr quint16 ecSelWord = 198;
constexpr quint16 ecSelectAll = 199;
constexpr quint16 ecDeleteLastChar = 501;
constexpr quint16 ecDeleteChar = 502;
constexpr quint16 ecDeleteWord = 503;
constexpr quint16 ecDeleteLastWord = 504;
constexpr quint16 ecDeleteBOL = 505;
constexpr quint16 ecDeleteEOL = 506;
constexpr quint16 ecDeleteLine = 507;
constexpr quint16 ecClearAll = 508;
constexpr quint16 ecLineBreak = 509;
constexpr quint16 ecInsertLine = 510;
constexpr quint16 ecChar = 511;
constexpr quint16 ecImeStr = 550;
constexpr quint16 ecUndo = 601;
constexpr quint16 ecRedo = 602;
constexpr quint16 ecCut = 603;
constexpr quint16 ecCopy = 201;
constexpr quint16 ecPaste = 604;
constexpr quint16 ecScrollUp = 211;
constexpr quint16 ecScrollDown = 212;
constexpr quint16 ecScrollLeft = 213;
constexpr quint16 ecScrollRight = 214;
constexpr quint16 ecInsertMode = 221;
constexpr quint16 ecOverwriteMode = 222;
constexpr quint16 ecToggleMode = 223;
constexpr quint16 ecBlockIndent = 610;
constexpr quint16 ecBlockUnindent = 611;
constexpr quint16 ecTab = 612;
constexpr quint16 ecShiftTab = 613;
constexpr quint16 ecMatchBracket = 250;
constexpr quint16 ecCommentBlock = 251;
constexpr quint16 ecNormalSelect = 231;
constexpr quint16 ecColumnSelect = 232;
constexpr quint16 ecLineSelect = 233;
constexpr quint16 ecAutoCompletion = 650;
constexpr quint16 ecUserFirst = 1001;
constexpr quint16 ecContextHelp = 490;
constexpr quint16 ecGotoMarker0 = 301;
constexpr quint16 ecGotoMarker1 = 302;
constexpr quint16 ecGotoMarker2 = 303;
constexpr quint16 ecGotoMarker3 = 304;
constexpr quint16 ecGotoMarker4 = 305;
constexpr quint16 ecGotoMarker5 = 306;
constexpr quint16 ecGotoMarker6 = 307;
constexpr quint16 ecGotoMarker7 = 308;
constexpr quint16 ecGotoMarker8 = 309;
constexpr quint16 ecGotoMarker9 = 310;
constexpr quint16 ecSetMarker0 = 351;
constexpr quint16 ecSetMarker1 = 352;
constexpr quint16 ecSetMarker2 = 353;
constexpr quint16 ecSetMarker3 = 354;
constexpr quint16 ecSetMarker4 = 355;
constexpr quint16 ecSetMarker5 = 356;
constexpr quint16 ecSetMarker6 = 357;
constexpr quint16 ecSetMarker7 = 358;
constexpr quint16 ecSetMarker8 = 359;
constexpr quint16 ecSetMarker9 = 360;
constexpr quint16 ecUpperCase = 620;
constexpr quint16 ecLowerCase = 621;
constexpr quint16 ecToggleCase = 622;
constexpr quint16 ecTitleCase = 623;
constexpr quint16 ecUpperCaseBlock = 625;
constexpr quint16 ecLowerCaseBlock = 626;
constexpr quint16 ecToggleCaseBlock = 627;
constexpr quint16 ecString = 630;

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
