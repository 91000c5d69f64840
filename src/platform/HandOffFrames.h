#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace quillon::handoff {

// The byte stream a second start sends to the running instance over its local socket.
//
// Each frame is a 5-byte header, the kind (1 byte) and the payload length in bytes (unsigned
// 32-bit, little endian), followed by the payload:
//   Open      the path as UTF-16LE text and one terminating zero code unit;
//   Activate  no payload; sent once after the last Open, also when there is nothing to open.
// The receiver answers an Activate with one Ack byte once it has taken everything the connection
// brought. A receiver that cannot take them now (too many connections, too many files waiting)
// answers Busy and closes the connection having taken nothing, so the sender may try again.
// A receiver whose close has begun answers Closing and takes nothing either: it may end at any
// moment, or stay if the user cancels the close, so the sender tries again until it is taken or
// the receiver has ended and the sender can be the running instance itself.

enum class Kind : quint8 { Open = 1, Activate = 2 };

inline constexpr qsizetype HeaderSize = 5;
// Larger payloads are refused: no path is that long, and the receiver never buffers more.
inline constexpr qsizetype MaxPayload = 64 * 1024;
inline constexpr char Ack = 0x06;
inline constexpr char Busy = 0x15;
inline constexpr char Closing = 0x04;

// The Open frame for a path; empty when the path cannot be sent (empty, or over MaxPayload).
QByteArray encodeOpen(QStringView path);
QByteArray encodeActivate();

struct Message
{
    Kind kind = Kind::Activate;
    QString path; // Open only

    friend bool operator==(const Message &, const Message &) = default;
};

// Cuts one connection's bytes into messages, however the bytes arrive in pieces.
// Frames that are malformed but whose size is known (unknown kind, Activate with a payload, odd
// text length, empty text) are skipped. A header announcing more than MaxPayload bytes leaves no
// trustworthy frame boundary, so the decoder fails and takes nothing more from that connection.
class Decoder
{
public:
    void feed(QByteArrayView bytes);
    // Messages completed so far, in order; the decoder forgets them.
    QList<Message> takeMessages();

    bool failed() const { return m_failed; }
    // True while the bytes of an unfinished frame are held.
    bool midFrame() const { return !m_buffer.isEmpty(); }

private:
    void decodeFrame(Kind kind, QByteArrayView payload);

    QByteArray m_buffer;
    QList<Message> m_messages;
    bool m_failed = false;
};

} // namespace quillon::handoff
