/*
 * Converts editor key bindings between their stored forms. Each binding's key and modifier bits
 * pack into a ShortCut value and unpack again, and the built-in bindings come from a fixed table.
 * A binding list is written as a little-endian byte stream: a count, then fixed-size records. The
 * settings file carries that stream as hexadecimal text, through bytesToHexText and
 * hexTextToBytes. readKeyStrokesHex runs hex parsing and stream parsing in turn and touches the
 * caller's list only after both succeed, so a damaged value leaves the current bindings in force.
 */
#include "base/KeyStrokes.h"

#include <QtEndian>

namespace quillon {

namespace {

// Byte sizes of the stored form. The count is a qint32, and one binding record holds key (2),
// shift (1), key2 (2), shift2 (1) and command (2), 8 bytes in all.
constexpr qsizetype kCountSize = 4;
constexpr qsizetype kBindingSize = 8;

} // namespace

// A key of 0 means no key and yields ShortCut 0 whatever the modifiers, so a binding without a
// second key gives shortCut2() == 0. Only the low byte of key goes into the value. Each KeyMod bit
// found in shift sets the matching ShortCutMod bit, and other bits of shift are dropped.
ShortCut KeyStroke::toShortCut(quint16 key, quint8 shift) noexcept
{
    if (key == 0)
        return 0;
    ShortCut value = key & 0xFF;
    if (shift & KeyMod::Shift)
        value |= ShortCutMod::Shift;
    if (shift & KeyMod::Ctrl)
        value |= ShortCutMod::Ctrl;
    if (shift & KeyMod::Alt)
        value |= ShortCutMod::Alt;
    return value;
}

// The reverse of toShortCut: the low byte becomes the key and the three ShortCutMod bits become
// KeyMod bits. shift is cleared first so that no earlier modifier survives, and ShortCut 0 gives
// key 0 with shift 0.
void KeyStroke::fromShortCut(ShortCut value, quint16 &key, quint8 &shift) noexcept
{
    key = value & 0xFF;
    shift = 0;
    if (value & ShortCutMod::Shift)
        shift |= KeyMod::Shift;
    if (value & ShortCutMod::Ctrl)
        shift |= KeyMod::Ctrl;
    if (value & ShortCutMod::Alt)
        shift |= KeyMod::Alt;
}

// Builds the built-in bindings from a compile-time table, in table order. Several commands sit
// under more than one key, for example Copy under both Ctrl+Insert and Ctrl+C.
KeyStrokeList defaultKeyStrokes()
{
    struct Default
    {
        quint16 key;
        quint8 shift;
        quint16 command;
    };
    static constexpr Default defaults[] = {
        {0x26, 0, EditorCommand::Up}, // UP
        {0x26, KeyMod::Shift, EditorCommand::SelUp}, // UP
        {0x26, KeyMod::Ctrl, EditorCommand::ScrollUp}, // UP
        {0x28, 0, EditorCommand::Down}, // DOWN
        {0x28, KeyMod::Shift, EditorCommand::SelDown}, // DOWN
        {0x28, KeyMod::Ctrl, EditorCommand::ScrollDown}, // DOWN
        {0x25, 0, EditorCommand::Left}, // LEFT
        {0x25, KeyMod::Shift, EditorCommand::SelLeft}, // LEFT
        {0x25, KeyMod::Ctrl, EditorCommand::WordLeft}, // LEFT
        {0x25, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SelWordLeft}, // LEFT
        {0x27, 0, EditorCommand::Right}, // RIGHT
        {0x27, KeyMod::Shift, EditorCommand::SelRight}, // RIGHT
        {0x27, KeyMod::Ctrl, EditorCommand::WordRight}, // RIGHT
        {0x27, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SelWordRight}, // RIGHT
        {0x22, 0, EditorCommand::PageDown}, // NEXT
        {0x22, KeyMod::Shift, EditorCommand::SelPageDown}, // NEXT
        {0x22, KeyMod::Ctrl, EditorCommand::PageBottom}, // NEXT
        {0x22, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SelPageBottom}, // NEXT
        {0x21, 0, EditorCommand::PageUp}, // PRIOR
        {0x21, KeyMod::Shift, EditorCommand::SelPageUp}, // PRIOR
        {0x21, KeyMod::Ctrl, EditorCommand::PageTop}, // PRIOR
        {0x21, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SelPageTop}, // PRIOR
        {0x24, 0, EditorCommand::LineStart}, // HOME
        {0x24, KeyMod::Shift, EditorCommand::SelLineStart}, // HOME
        {0x24, KeyMod::Ctrl, EditorCommand::EditorTop}, // HOME
        {0x24, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SelEditorTop}, // HOME
        {0x23, 0, EditorCommand::LineEnd}, // END
        {0x23, KeyMod::Shift, EditorCommand::SelLineEnd}, // END
        {0x23, KeyMod::Ctrl, EditorCommand::EditorBottom}, // END
        {0x23, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SelEditorBottom}, // END
        {0x2D, 0, EditorCommand::ToggleMode}, // INSERT
        {0x2D, KeyMod::Ctrl, EditorCommand::Copy}, // INSERT
        {0x2E, KeyMod::Shift, EditorCommand::Cut}, // DELETE
        {0x2D, KeyMod::Shift, EditorCommand::Paste}, // INSERT
        {0x2E, 0, EditorCommand::DeleteChar}, // DELETE
        {0x08, 0, EditorCommand::DeleteLastChar}, // BACK
        {0x08, KeyMod::Shift, EditorCommand::DeleteLastChar}, // BACK
        {0x08, KeyMod::Ctrl, EditorCommand::DeleteLastWord}, // BACK
        {0x08, KeyMod::Alt, EditorCommand::Undo}, // BACK
        {0x08, KeyMod::Shift | KeyMod::Alt, EditorCommand::Redo}, // BACK
        {0x0D, 0, EditorCommand::LineBreak}, // RETURN
        {0x0D, KeyMod::Shift, EditorCommand::LineBreak}, // RETURN
        {0x09, 0, EditorCommand::Tab}, // TAB
        {0x09, KeyMod::Shift, EditorCommand::ShiftTab}, // TAB
        {0x70, 0, EditorCommand::ContextHelp}, // F1
        {0x41, KeyMod::Ctrl, EditorCommand::SelectAll}, // A
        {0x43, KeyMod::Ctrl, EditorCommand::Copy}, // C
        {0x56, KeyMod::Ctrl, EditorCommand::Paste}, // V
        {0x58, KeyMod::Ctrl, EditorCommand::Cut}, // X
        {0x49, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::BlockIndent}, // I
        {0x55, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::BlockUnindent}, // U
        {0x4D, KeyMod::Ctrl, EditorCommand::LineBreak}, // M
        {0x4E, KeyMod::Ctrl, EditorCommand::InsertLine}, // N
        {0x54, KeyMod::Ctrl, EditorCommand::DeleteWord}, // T
        {0x59, KeyMod::Ctrl, EditorCommand::DeleteLine}, // Y
        {0x59, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::DeleteEOL}, // Y
        {0x5A, KeyMod::Ctrl, EditorCommand::Undo}, // Z
        {0x5A, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::Redo}, // Z
        {0x30, KeyMod::Ctrl, EditorCommand::GotoMarker0}, // 0
        {0x31, KeyMod::Ctrl, EditorCommand::GotoMarker1}, // 1
        {0x32, KeyMod::Ctrl, EditorCommand::GotoMarker2}, // 2
        {0x33, KeyMod::Ctrl, EditorCommand::GotoMarker3}, // 3
        {0x34, KeyMod::Ctrl, EditorCommand::GotoMarker4}, // 4
        {0x35, KeyMod::Ctrl, EditorCommand::GotoMarker5}, // 5
        {0x36, KeyMod::Ctrl, EditorCommand::GotoMarker6}, // 6
        {0x37, KeyMod::Ctrl, EditorCommand::GotoMarker7}, // 7
        {0x38, KeyMod::Ctrl, EditorCommand::GotoMarker8}, // 8
        {0x39, KeyMod::Ctrl, EditorCommand::GotoMarker9}, // 9
        {0x30, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker0}, // 0
        {0x31, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker1}, // 1
        {0x32, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker2}, // 2
        {0x33, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker3}, // 3
        {0x34, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker4}, // 4
        {0x35, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker5}, // 5
        {0x36, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker6}, // 6
        {0x37, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker7}, // 7
        {0x38, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker8}, // 8
        {0x39, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::SetMarker9}, // 9
        {0x4E, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::NormalSelect}, // N
        {0x43, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::ColumnSelect}, // C
        {0x4C, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::LineSelect}, // L
        {0x42, KeyMod::Shift | KeyMod::Ctrl, EditorCommand::MatchBracket}, // B
    };
    KeyStrokeList list;
    list.reserve(std::size(defaults));
    for (const Default &d : defaults)
        list.append(KeyStroke {d.key, d.shift, 0, 0, d.command});
    return list;
}

// Three bindings take 4 + 3 * 8 = 28 bytes. A binding {key 0x26, shift 1, no second key, command
// c} becomes 26 00 01 00 00 00 followed by c in little-endian order.
QByteArray keyStrokesToStream(const KeyStrokeList &list)
{
    // Uninitialized is enough here, because the count fills the first 4 bytes and the loop writes
    // all 8 bytes of each record.
    QByteArray stream(kCountSize + kBindingSize * list.size(), Qt::Uninitialized);
    char *p = stream.data();
    qToLittleEndian<qint32>(qint32(list.size()), p);
    p += kCountSize;
    for (const KeyStroke &k : list) {
        qToLittleEndian<quint16>(k.key, p);
        // Record offsets are key 0–1, shift 2, key2 3–4, shift2 5 and command 6–7, and
        // keyStrokesFromStream reads the same offsets.
        p[2] = char(k.shift);
        qToLittleEndian<quint16>(k.key2, p + 3);
        p[5] = char(k.shift2);
        qToLittleEndian<quint16>(k.command, p + 6);
        p += kBindingSize;
    }
    return stream;
}

// Rejects a stream shorter than the count, a negative count, and any length other than exactly 4 +
// 8 * count. For example, 28 bytes with a count of 3 load, while 29 bytes, or a count of 4 over 28
// bytes, give nullopt. Four bytes holding a count of 0 give an empty list.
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
        // Fields are taken as stored, so unknown modifier bits and command numbers pass through
        // unchanged. The exact-size check keeps every read inside the stream.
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

// Text with a non-hex pair gives NotValid. Text that yields no bytes gives Nothing: an empty text,
// or a single character, since an odd last character is dropped. Bytes that fail the stream check
// give NotValid. Eight zeros, which is a count of 0, load an empty list rather than giving
// Nothing.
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
    // The caller's list is replaced only here, after both parsing steps have passed.
    list = std::move(*loaded);
    return KeyStrokesRead::Loaded;
}

} // namespace quillon
