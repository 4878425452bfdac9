#ifndef YDMFRAMEREADER_H
#define YDMFRAMEREADER_H

#include <QByteArray>
#include <QString>

class QIODevice;

// Cuts the byte stream of one YDM connection into packets.
//
// Bytes go in through append() or readFrom(); next() then hands out one event
// per packet (or per broken packet) in stream order. The events depend only on
// the bytes, never on how the stream was cut into reads. The reader never holds
// more than one frame of the largest accepted size (room() tells how much more it
// takes), so a peer cannot make it grow without bound, and its work is linear in
// the bytes it is given, whatever they are.
class YDMFrameReader
{
public:
    enum EventType {
        Output,    // an output packet: output and value are set
        KeepAlive, // a keep-alive packet: answer holds the bytes to send back
        Error      // a broken or unknown packet: message() says what was wrong
    };

    enum Problem {
        WrongSize,  // a negative or too large data size
        WrongTail,  // no tail magic where the size says
        NoMarker,   // an output packet without its marker
        UnknownType // a packet of a type the program does not know
    };

    // Only the fields that belong to the type are set; the others keep what an
    // earlier event left, so one Event can be reused without allocating. An
    // error costs no text until someone asks for it: a flood of broken packets
    // is mostly counted, not described.
    struct Event
    {
        EventType type = Error;
        short output = 0;
        short value = 0;
        Problem problem = WrongSize;
        qint32 packetType = 0;
        qint32 dataSize = 0;
        QByteArray answer;

        QString message() const;
    };

    // Data sizes above this are taken as broken, like negative ones. The
    // protocol carries one (output, value) pair per packet: an output packet
    // needs 17 data bytes and a keep-alive none, whatever a peer puts before
    // the marker. 4 KiB leaves ample room for any such header while a peer
    // holding a frame open costs little.
    static constexpr qint32 MaxDataSize = 4096;
    static constexpr qint32 FrameOverhead = 16;
    static constexpr qint32 MaxFrameSize = MaxDataSize + FrameOverhead;

    static constexpr qint32 TypeKeepAlive = 22;
    static constexpr qint32 TypeOutput = 125;
    static constexpr qint32 TypeKeepAliveAnswer = 127;

    static const char HeadMagic[4];
    static const char TailMagic[4];
    static const char OutputMarker[9];

    YDMFrameReader();

    // How many more bytes the reader takes now.
    qint64 room() const;
    // Number of bytes held and not yet consumed.
    qint64 size() const;

    // Append only once next() returned false: held packets would be moved.
    // Takes at most room() bytes of data; returns how many were taken.
    qint64 append(const char *data, qint64 length);
    // Reads at most room() and at most `limit` of the device's available
    // bytes; returns how many.
    qint64 readFrom(QIODevice *device, qint64 limit = MaxFrameSize);

    // Consumes the next packet; false when the held bytes end before one does.
    bool next(Event &event);

    void clear();

private:
    // Room for two frames: the held bytes (less than one frame) move to the
    // front only when what comes next does not fit behind them, so at least a
    // frame of bytes arrives between two moves and a peer that keeps a frame
    // open while resynchronising costs no more than the bytes it sends.
    static constexpr int Capacity = 2 * MaxFrameSize;

    const char *begin() const { return m_buffer.constData() + m_start; }
    void consume(qint64 count)
    {
        m_start += count;
        if (m_start >= m_buffer.size())
            clear();
    }
    void makeRoom(qint64 length);
    void dropToHeadMagic();

    QByteArray m_buffer;
    qint64 m_start = 0; // bytes before this offset are consumed
};

#endif
