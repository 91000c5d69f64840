/*
 * Tests the hand-off framing: encodeOpen and encodeActivate turn messages into frames, and a
 * Decoder fed bytes in any pieces rebuilds the messages, holds an unfinished frame, skips
 * malformed frames and stops for good on a length over the limit. Hand-built frames from rawFrame
 * cover what the encoders never write, and seeded random streams mix good, bad and lying frames.
 */
#include "platform/HandOffFrames.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace quillon::handoff;

namespace {

// Writes the kind byte, then a little-endian 32-bit length, leaves any other header bytes zero and
// appends the payload; the length may differ from the payload size, so a header can lie.
QByteArray rawFrame(quint8 kind, QByteArrayView payload, quint32 length)
{
    QByteArray bytes(HeaderSize, '\0');
    bytes[0] = char(kind);
    qToLittleEndian<quint32>(length, bytes.data() + 1);
    return bytes + payload.toByteArray();
}

QByteArray rawFrame(quint8 kind, QByteArrayView payload)
{
    return rawFrame(kind, payload, quint32(payload.size()));
}

// Raw UTF-16 code units in host byte order, two bytes each, so u"/a" gives four bytes and an
// embedded zero stays in the payload.
QByteArray utf16(QStringView text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

Message open(const QString &path)
{
    return {Kind::Open, path};
}

const Message activate {Kind::Activate, {}};

// Feeds one decoder slices of pieceSize, the last one shorter; pieceSize must be at least 1 or the
// loop never advances, and empty input feeds nothing.
QList<Message> decodeInPieces(const QByteArray &bytes, qsizetype pieceSize)
{
    Decoder decoder;
    for (qsizetype i = 0; i < bytes.size(); i += pieceSize)
        decoder.feed(QByteArrayView(bytes).sliced(i, qMin(pieceSize, bytes.size() - i)));
    return decoder.takeMessages();
}

} // namespace

namespace quillon::handoff {
// Lets GoogleTest print a Message in failure output; argument-dependent lookup finds it only in
// the Message's own namespace.
void PrintTo(const Message &m, std::ostream *os)
{
    *os << (m.kind == Kind::Open ? "open " + m.path.toStdString() : std::string("activate"));
}
} // namespace quillon::handoff

TEST(HandOffFrames, PathsSurviveWhateverPiecesTheBytesArriveIn)
{
    const QString withSurrogates
        = QStringLiteral("/tmp/\u00fc \u20ac/") + QString::fromUcs4(U"\U0001F600.txt");
    const QByteArray stream
        = encodeOpen(u"/a/x.txt") + encodeOpen(withSurrogates) + encodeActivate();
    const QList<Message> expected {open(QStringLiteral("/a/x.txt")), open(withSurrogates),
                                   activate};
    // Every piece size from one byte to the whole stream, so at some size each cut falls inside a
    // header, inside a payload and inside a surrogate pair.
    for (qsizetype piece = 1; piece <= stream.size(); ++piece)
        ASSERT_EQ(decodeInPieces(stream, piece), expected) << "pieces of " << piece;
}

TEST(HandOffFrames, UnfinishedFrameIsHeldNotDelivered)
{
    Decoder decoder;
    const QByteArray frame = encodeOpen(u"/a");
    decoder.feed(QByteArrayView(frame).first(frame.size() - 1));
    EXPECT_TRUE(decoder.midFrame());
    EXPECT_TRUE(decoder.takeMessages().isEmpty());
    decoder.feed(QByteArrayView(frame).last(1));
    EXPECT_FALSE(decoder.midFrame());
    EXPECT_EQ(decoder.takeMessages(), QList<Message> {open(QStringLiteral("/a"))});
}

TEST(HandOffFrames, LongestPathFitsOneMoreDoesNot)
{
    // The text takes MaxPayload minus two bytes, so a frame of exactly HeaderSize plus MaxPayload
    // shows two more bytes follow it; one more character gives an empty result, as does an empty
    // path.
    const QString longest(MaxPayload / 2 - 1, u'p');
    const QByteArray frame = encodeOpen(longest);
    ASSERT_EQ(frame.size(), HeaderSize + MaxPayload);
    EXPECT_EQ(decodeInPieces(frame, frame.size()), QList<Message> {open(longest)});
    EXPECT_TRUE(encodeOpen(QString(longest + u'p')).isEmpty());
    EXPECT_TRUE(encodeOpen(u"").isEmpty());
}

// Every case is followed by a good frame pair: skipped frames must leave the stream in step,
// refused headers must end the connection's decoding.
struct BadFrameCase
{
    const char *name;
    QByteArray bytes;
    QList<Message> expected;
    bool failed;
};

TEST(HandOffFrames, MalformedFrames)
{
    const QByteArray tail = encodeOpen(u"/ok") + encodeActivate();
    const QList<Message> good {open(QStringLiteral("/ok")), activate};
    const QList<BadFrameCase> cases {
        {"empty payload", rawFrame(1, {}), good, false},
        {"empty text", rawFrame(1, QByteArray(2, '\0')), good, false},
        {"text cut at its first zero", rawFrame(1, utf16(QStringView(u"/a\0/b\0", 6))),
         QList<Message> {open(QStringLiteral("/a"))} + good, false},
        {"text without a zero ends with the frame", rawFrame(1, utf16(u"/a")),
         QList<Message> {open(QStringLiteral("/a"))} + good, false},
        {"odd length", rawFrame(1, QByteArray("/\0a", 3)), good, false},
        {"activate with a payload", rawFrame(2, "xx"), good, false},
        {"unknown kind", rawFrame(9, "abcd"), good, false},
        {"kind zero", rawFrame(0, {}), good, false},
        {"just over the limit", rawFrame(1, {}, quint32(MaxPayload + 1)), {}, true},
        {"length of four gigabytes", rawFrame(1, {}, 0xFFFFFFFFu), {}, true},
    };
    // The leading activate frame must come out even when the header after it is refused; after a
    // failure the good tail fed again yields nothing, while a skipped frame leaves the decoder
    // taking it.
    for (const BadFrameCase &c : cases) {
        Decoder decoder;
        decoder.feed(QByteArray(encodeActivate() + c.bytes + tail));
        EXPECT_EQ(decoder.takeMessages(), QList<Message> {activate} + c.expected) << c.name;
        EXPECT_EQ(decoder.failed(), c.failed) << c.name;
        decoder.feed(tail);
        EXPECT_EQ(decoder.takeMessages().isEmpty(), c.failed) << c.name;
    }
}

// Streams mixed from good and bad frames decode the same in one piece as in random pieces, and
// headers that lie about their length never make the decoder read outside what it was given.
TEST(HandOffFrames, MixedAndRandomStreams)
{
    // A fixed seed makes every run draw the same streams.
    QRandomGenerator random(20240611);
    const QList<QByteArray> parts {encodeOpen(u"/x"), encodeOpen(u"/dir/y z.vsc"),
                                   encodeActivate(),  rawFrame(1, QByteArray(3, 'a')),
                                   rawFrame(7, "zz"), rawFrame(1, utf16(QStringView(u"/p\0q", 4)))};
    for (int round = 0; round < 300; ++round) {
        QByteArray stream;
        for (int n = random.bounded(8); n > 0; --n)
            stream += parts[random.bounded(int(parts.size()))];
        // Piece size at least 1 so an empty stream, drawn when n is 0, does not stall
        // decodeInPieces.
        const QList<Message> whole = decodeInPieces(stream, qMax<qsizetype>(1, stream.size()));
        EXPECT_EQ(decodeInPieces(stream, 1 + random.bounded(6)), whole);

        // Headers whose length does not match what follows, with random payload bytes.
        QByteArray noise;
        for (int n = random.bounded(6); n > 0; --n) {
            QByteArray payload(random.bounded(40), '\0');
            for (char &c : payload)
                c = char(random.bounded(256));
            // Kind 0 to 3 and a declared length of 0 to 39 drawn apart from the payload size, so
            // most headers claim more or fewer bytes than follow.
            noise += rawFrame(quint8(random.bounded(4)), payload, random.bounded(40));
        }
        Decoder decoder;
        decoder.feed(noise);
        for (const Message &m : decoder.takeMessages())
            EXPECT_TRUE(m.kind == Kind::Activate || !m.path.isEmpty());
    }
}
