/*
 * Loads the stream from builtInCommandsStream into a CommandTree that has the command-record
 * handlers installed. It then checks each of the 147 top-level nodes against storedNames, which
 * gives their order, names and captions. It also checks the fixed node values and the format of
 * each description. Finally it walks the raw stream bytes to show that one state bit is stored but
 * not restored on loading.
 */
#include "commands/BuiltInCommands.h"
#include "commands/CommandRecord.h"
#include "commands/TreeStream.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// The shipped commands in their stored order (sorted by the program's name order).
const QStringList storedNames = {
    u"#INC"_s,
    u"#LOG"_s,
    u"$RESULT"_s,
    u"$VERSION"_s,
    u"ADD"_s,
    u"AI"_s,
    u"ALLOC"_s,
    u"AN"_s,
    u"AND"_s,
    u"AO"_s,
    u"ASK"_s,
    u"ASM"_s,
    u"ASMTXT"_s,
    u"ATOI"_s,
    u"BC"_s,
    u"BD"_s,
    u"BEGINSEARCH/ENDSEARCH"_s,
    u"BP"_s,
    u"BPCND"_s,
    u"BPD"_s,
    u"BPGOTO"_s,
    u"BPHWC"_s,
    u"BPHWCALL"_s,
    u"BPHWS"_s,
    u"BPL"_s,
    u"BPLCND"_s,
    u"BPMC"_s,
    u"BPRM"_s,
    u"BPWM"_s,
    u"BPX"_s,
    u"BUF"_s,
    u"CALL"_s,
    u"CMP"_s,
    u"CMT"_s,
    u"COB"_s,
    u"COE"_s,
    u"DBH"_s,
    u"DBS"_s,
    u"DEC"_s,
    u"DIV"_s,
    u"DM"_s,
    u"DMA"_s,
    u"DPE"_s,
    u"EOB"_s,
    u"EOE"_s,
    u"ERUN"_s,
    u"ESTI"_s,
    u"ESTO"_s,
    u"EVAL"_s,
    u"EXEC/ENDE"_s,
    u"FILL"_s,
    u"FIND"_s,
    u"FINDCALLS"_s,
    u"FINDCMD"_s,
    u"FINDCMDS"_s,
    u"FINDMEM"_s,
    u"FINDOP"_s,
    u"FREE"_s,
    u"GAPI"_s,
    u"GBPM"_s,
    u"GBPR"_s,
    u"GCI"_s,
    u"GCMT"_s,
    u"GMA"_s,
    u"GMEMI"_s,
    u"GMI"_s,
    u"GN"_s,
    u"GO"_s,
    u"GOPI"_s,
    u"GPA"_s,
    u"GPI"_s,
    u"GPP"_s,
    u"GREF"_s,
    u"GRO"_s,
    u"HANDLE"_s,
    u"HISTORY"_s,
    u"INC"_s,
    u"ITOA"_s,
    u"JA"_s,
    u"JAE"_s,
    u"JB"_s,
    u"JBE"_s,
    u"JE"_s,
    u"JG"_s,
    u"JGE"_s,
    u"JMP"_s,
    u"JNE"_s,
    u"JNZ"_s,
    u"JZ"_s,
    u"KEY"_s,
    u"LBL"_s,
    u"LC"_s,
    u"LCLR"_s,
    u"LEN"_s,
    u"LM"_s,
    u"LOG"_s,
    u"LOGBUF"_s,
    u"MEMCPY"_s,
    u"MOV"_s,
    u"MSG"_s,
    u"MSGYN"_s,
    u"MUL"_s,
    u"NEG"_s,
    u"NOT"_s,
    u"OPCODE"_s,
    u"OPENDUMP"_s,
    u"OPENTRACE"_s,
    u"OR"_s,
    u"PAUSE"_s,
    u"POP"_s,
    u"PREOP"_s,
    u"PUSH"_s,
    u"READSTR"_s,
    u"REF"_s,
    u"REFRESH"_s,
    u"REPL"_s,
    u"RESET"_s,
    u"RET"_s,
    u"REV"_s,
    u"ROL"_s,
    u"ROR"_s,
    u"RTR"_s,
    u"RTU"_s,
    u"RUN"_s,
    u"SCMP"_s,
    u"SCMPI"_s,
    u"SETOPTION"_s,
    u"SHL"_s,
    u"SHR"_s,
    u"STI"_s,
    u"STO"_s,
    u"STR"_s,
    u"SUB"_s,
    u"TC"_s,
    u"TEST"_s,
    u"TI"_s,
    u"TICK"_s,
    u"TICND"_s,
    u"TO"_s,
    u"TOCND"_s,
    u"UBP"_s,
    u"UNICODE"_s,
    u"VAR"_s,
    u"WRT"_s,
    u"WRTA"_s,
    u"XCHG"_s,
    u"XOR"_s,
};

} // namespace

TEST(BuiltInCommands, HoldsTheShippedCommandsWithTheirNodeValues)
{
    CommandTree tree;
    // Without the record handlers, node.data would not be filled from the stream.
    setCommandRecordHandlers(tree);
    QStringList captions; // the caption reaches the tree after the record
    // The callback collects captions in load order, so they can be compared with storedNames as a
    // whole list.
    tree.setOnNewText([&](CommandTree::Node &, const QString &text) { captions << text; });
    const QByteArray stream = builtInCommandsStream();
    // The returned size equals the stream size only when the whole stream is consumed and no bytes
    // are left over.
    ASSERT_EQ(loadFromStream(tree, stream), stream.size());

    ASSERT_EQ(tree.topLevelCount(), 147);
    EXPECT_EQ(captions, storedNames);
    int examples = 0;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const CommandTree::Node &node = *tree.topLevelNode(row);
        const QString &name = storedNames.at(row);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(node.data.name, name);
        EXPECT_EQ(node.caption(), name);
        EXPECT_TRUE(node.data.isDefault);
        EXPECT_EQ(node.childCount(), 0);
        // Every shipped command has the same height, alignment, check state and check type, and
        // none has children.
        EXPECT_EQ(node.nodeHeight(), 13);
        EXPECT_EQ(node.align(), 50);
        EXPECT_EQ(node.checkState(), CheckState::CheckedNormal);
        EXPECT_EQ(node.checkType(), CheckType::CheckBox);
        // The selected bit of "ADD" is stored but dropped on loading.
        EXPECT_EQ(node.states(), 0x0081);

        const QString &text = node.data.description;
        // For this entry, only the part before the slash begins its description.
        const QString syntaxName = name == u"BEGINSEARCH/ENDSEARCH"_s ? u"BEGINSEARCH"_s : name;
        EXPECT_TRUE(text.startsWith(syntaxName)) << text.toStdString();
        const qsizetype afterName = syntaxName.size();
        // The name must end at the end of the text, a space or a CR, so a longer name that starts
        // with it does not pass.
        EXPECT_TRUE(text.size() == afterName || text.at(afterName) == u' '
                    || text.at(afterName) == u'\r');
        EXPECT_FALSE(text.endsWith(u'\n'));
        EXPECT_FALSE(text.contains(u'\t'));
        // Lines are split on CR LF, so a lone CR or LF, a trailing space or a non-ASCII character
        // fails the check.
        for (const QString &line : text.split(u"\r\n"_s)) {
            EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
            EXPECT_FALSE(line.endsWith(u' ')) << line.toStdString();
            for (QChar c : line)
                EXPECT_LT(c.unicode(), 0x80);
        }
        // Only lines that are exactly "Example:" are counted, summed over all commands.
        examples += text.split(u"\r\n"_s).count(u"Example:"_s);
    }
    EXPECT_EQ(examples, 145);

    // The stream itself stores "ADD" (the fifth node) with its selected bit: walk the top-level
    // node chunks (8-byte header, then the body) to its base body, whose states are at offset 8.
    auto u32 = [&](qsizetype at) {
        // The lambda reads a little-endian 32-bit value at the given offset.
        return quint32(uchar(stream[at])) | quint32(uchar(stream[at + 1])) << 8
            | quint32(uchar(stream[at + 2])) << 16 | quint32(uchar(stream[at + 3])) << 24;
    };
    // Top-level chunks start after the 16-byte stream header. Each chunk holds its body size at
    // header offset 4, so four skips land on row 4, ADD.
    qsizetype chunk = 16;
    for (int row = 0; row < 4; ++row)
        chunk += 8 + u32(chunk + 4);
    // Skipping the node and base chunk headers (16 bytes) reaches the base body, whose states sit
    // at offset 8.
    const qsizetype states = chunk + 16 + 8;
    EXPECT_EQ(quint16(uchar(stream[states]) | uchar(stream[states + 1]) << 8), 0x0181);
    // The low 16 bits at base-body offset 4 hold the node height, which is 13, matching
    // nodeHeight() above.
    EXPECT_EQ(u32(chunk + 16 + 4 + 0) & 0xFFFF, 13u); // NodeHeight of the same node
}
