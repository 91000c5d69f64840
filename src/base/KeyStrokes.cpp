#include "base/KeyStrokes.h"

#include <QtEndian>

namespace quillon {

namespace {

constexpr qsizetype kCountSize = 4;
constexpr qsizetype kBindingSize = 8;

} // namespace

ShortCut KeyStroke::toShortCut(quint16 key, quint8 shift) noexcept
{
    if (key == 0)
        return 0;
    ShortCut value = key & 0xFF;
    if (shift & ksShift)
        value |= scShift;
    if (shift & ksCtrl)
        value |= scCtrl;
    if (shift & ksAlt)
        value |= scAlt;
    return value;
}

void KeyStroke::fromShortCut(ShortCut value, quint16 &key, quint8 &shift) noexcept
{
    key = value & 0xFF;
    shift = 0;
    if (value & scShift)
        shift |= ksShift;
    if (value & scCtrl)
        shift |= ksCtrl;
    if (value & scAlt)
        shift |= ksAlt;
}

KeyStrokeList defaultKeyStrokes()
{
    struct Default
    {
        quint16 key;
        quint8 shift;
        quint16 command;
    };
    static constexpr Default defaults[] = {
        {0x26, 0, ecUp}, // UP
        {0x26, ksShift, ecSelUp}, // UP
        {0x26, ksCtrl, ecScrollUp}, // UP
        {0x28, 0, ecDown}, // DOWN
        {0x28, ksShift, ecSelDown}, // DOWN
        {0x28, ksCtrl, ecScrollDown}, // DOWN
        {0x25, 0, ecLeft}, // LEFT
        {0x25, ksShift, ecSelLeft}, // LEFT
        {0x25, ksCtrl, ecWordLeft}, // LEFT
        {0x25, ksShift | ksCtrl, ecSelWordLeft}, // LEFT
        {0x27, 0, ecRight}, // RIGHT
        {0x27, ksShift, ecSelRight}, // RIGHT
        {0x27, ksCtrl, ecWordRight}, // RIGHT
        {0x27, ksShift | ksCtrl, ecSelWordRight}, // RIGHT
        {0x22, 0, ecPageDown}, // NEXT
        {0x22, ksShift, ecSelPageDown}, // NEXT
        {0x22, ksCtrl, ecPageBottom}, // NEXT
        {0x22, ksShift | ksCtrl, ecSelPageBottom}, // NEXT
        {0x21, 0, ecPageUp}, // PRIOR
        {0x21, ksShift, ecSelPageUp}, // PRIOR
        {0x21, ksCtrl, ecPageTop}, // PRIOR
        {0x21, ksShift | ksCtrl, ecSelPageTop}, // PRIOR
        {0x24, 0, ecLineStart}, // HOME
        {0x24, ksShift, ecSelLineStart}, // HOME
        {0x24, ksCtrl, ecEditorTop}, // HOME
        {0x24, ksShift | ksCtrl, ecSelEditorTop}, // HOME
        {0x23, 0, ecLineEnd}, // END
        {0x23, ksShift, ecSelLineEnd}, // END
        {0x23, ksCtrl, ecEditorBottom}, // END
        {0x23, ksShift | ksCtrl, ecSelEditorBottom}, // END
        {0x2D, 0, ecToggleMode}, // INSERT
        {0x2D, ksCtrl, ecCopy}, // INSERT
        {0x2E, ksShift, ecCut}, // DELETE
        {0x2D, ksShift, ecPaste}, // INSERT
        {0x2E, 0, ecDeleteChar}, // DELETE
        {0x08, 0, ecDeleteLastChar}, // BACK
        {0x08, ksShift, ecDeleteLastChar}, // BACK
        {0x08, ksCtrl, ecDeleteLastWord}, // BACK
        {0x08, ksAlt, ecUndo}, // BACK
        {0x08, ksShift | ksAlt, ecRedo}, // BACK
        {0x0D, 0, ecLineBreak}, // RETURN
        {0x0D, ksShift, ecLineBreak}, // RETURN
        {0x09, 0, ecTab}, // TAB
        {0x09, ksShift, ecShiftTab}, // TAB
        {0x70, 0, ecContextHelp}, // F1
        {0x41, ksCtrl, ecSelectAll}, // A
        {0x43, ksCtrl, ecCopy}, // C
        {0x56, ksCtrl, ecPaste}, // V
        {0x58, ksCtrl, ecCut}, // X
        {0x49, ksShift | ksCtrl, ecBlockIndent}, // I
        {0x55, ksShift | ksCtrl, ecBlockUnindent}, // U
        {0x4D, ksCtrl, ecLineBreak}, // M
        {0x4E, ksCtrl, ecInsertLine}, // N
        {0x54, ksCtrl, ecDeleteWord}, // T
        {0x59, ksCtrl, ecDeleteLine}, // Y
        {0x59, ksShift | ksCtrl, ecDeleteEOL}, // Y
        {0x5A, ksCtrl, ecUndo}, // Z
        {0x5A, ksShift | ksCtrl, ecRedo}, // Z
        {0x30, ksCtrl, ecGotoMarker0}, // 0
        {0x31, ksCtrl, ecGotoMarker1}, // 1
        {0x32, ksCtrl, ecGotoMarker2}, // 2
        {0x33, ksCtrl, ecGotoMarker3}, // 3
        {0x34, ksCtrl, ecGotoMarker4}, // 4
        {0x35, ksCtrl, ecGotoMarker5}, // 5
        {0x36, ksCtrl, ecGotoMarker6}, // 6
        {0x37, ksCtrl, ecGotoMarker7}, // 7
        {0x38, ksCtrl, ecGotoMarker8}, // 8
        {0x39, ksCtrl, ecGotoMarker9}, // 9
        {0x30, ksShift | ksCtrl, ecSetMarker0}, // 0
        {0x31, ksShift | ksCtrl, ecSetMarker1}, // 1
        {0x32, ksShift | ksCtrl, ecSetMarker2}, // 2
        {0x33, ksShift | ksCtrl, ecSetMarker3}, // 3
        {0x34, ksShift | ksCtrl, ecSetMarker4}, // 4
        {0x35, ksShift | ksCtrl, ecSetMarker5}, // 5
        {0x36, ksShift | ksCtrl, ecSetMarker6}, // 6
        {0x37, ksShift | ksCtrl, ecSetMarker7}, // 7
        {0x38, ksShift | ksCtrl, ecSetMarker8}, // 8
        {0x39, ksShift | ksCtrl, ecSetMarker9}, // 9
        {0x4E, ksShift | ksCtrl, ecNormalSelect}, // N
        {0x43, ksShift | ksCtrl, ecColumnSelect}, // C
        {0x4C, ksShift | ksCtrl, ecLineSelect}, // L
        {0x42, ksShift | ksCtrl, ecMatchBracket}, // B
    };
    KeyStrokeList list;
    list.reserve(std::size(defaults));
    for (const Default &d : defaults)
        list.append(KeyStroke {d.key, d.shift, 0, 0, d.command});
    return list;
}

QByteArray keyStrokesToStream(const KeyStrokeList &list)
{
    QByteArray stream(kCountSize + kBindingSize * list.size(), Qt::Uninitialized);
    char *p = stream.data();
    qToLittleEndian<qint32>(qint32(list.size()), p);
    p += kCountSize;
    for (const KeyStroke &k : list) {
        qToLittleEndian<quint16>(k.key, p);
        p[2] = char(k.shift);
        qToLittleEndian<quint16>(k.key2, p + 3);
        p[5] = char(k.shift2);
        qToLittleEndian<quint16>(k.command, p + 6);
        p += kBindingSize;
    }
    return stream;
}

std::optional<KeyStrokeList> keyStrokesFromStream(QByteArrayView stream)
{
    if (stream.size() < kCountSize)
        return std::nullopt;
    const char *p = stream.data();
    const qint32 count = qFromLittleEndian<qint32>(p);
    // The count must describe the bytes exactly; checked before anything is allocated.
    if (count < 0 || (stream.size() - kCountSize) / kBindingSize != count
        || (stream.size() - kCountSize) % kBindingSize != 0)
        return std::nullopt;
    p += kCountSize;
    KeyStrokeList list;
    list.reserve(count);
    for (qint32 i = 0; i < count; ++i, p += kBindingSize) {
        list.append(KeyStroke {qFromLittleEndian<quint16>(p), quint8(p[2]),
                               qFromLittleEndian<quint16>(p + 3), quint8(p[5]),
                               qFromLittleEndian<quint16>(p + 6)});
    }
    return list;
}

QString keyStrokesToHex(const KeyStrokeList &list)
{
    return bytesToHexText(keyStrokesToStream(list));
}

KeyStrokesRead readKeyStrokesHex(QStringView text, KeyStrokeList &list)
{
    const std::optional<QByteArray> bytes = hexTextToBytes(text);
    if (!bytes)
        return KeyStrokesRead::NotValid;
    if (bytes->isEmpty())
        return KeyStrokesRead::Nothing;
    std::optional<KeyStrokeList> loaded = keyStrokesFromStream(*bytes);
    if (!loaded)
        return KeyStrokesRead::NotValid;
    list = std::move(*loaded);
    return KeyStrokesRead::Loaded;
}

} // namespace quillon
