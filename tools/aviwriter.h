#pragma once

// Writes small silent AVI clips: one video stream of 8-bit palette pixels, stored plain or
// run-length coded (RLE8), or of 24-bit pixels stored plain. Used by the clip generator and
// by the tests of the clip reader.

#include <QByteArray>
#include <QVector>
#include <QtEndian>
#include <algorithm>

namespace almarin::avi {

enum class Coding { Plain8, Rle8, Plain24 };

struct ClipSpec
{
    int width = 0;
    int height = 0;
    int microsecondsPerFrame = 100000;
    Coding coding = Coding::Rle8;
    QVector<quint32> palette; // 0xRRGGBB, for the 8-bit codings (at most 256)
    // Frames, top row first: one byte per pixel (palette index) for the 8-bit codings,
    // three (blue, green, red) for Plain24.
    QVector<QByteArray> frames;
};

inline void put32(QByteArray* out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out->append(bytes, 4);
}

inline void put16(QByteArray* out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out->append(bytes, 2);
}

inline QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray out(id, 4);
    put32(&out, quint32(body.size()));
    out += body;
    if (body.size() & 1)
        out.append('\0');
    return out;
}

inline QByteArray list(const char* type, const QByteArray& body)
{
    return chunk("LIST", QByteArray(type, 4) + body);
}

// One line of palette indexes as RLE8: runs of equal pixels, literal stretches otherwise.
inline QByteArray rleLine(const char* line, int width)
{
    QByteArray out;
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && line[x + run] == line[x])
            ++run;
        if (run >= 3 || width - x < 3) {
            out.append(char(run)).append(line[x]);
            x += run;
            continue;
        }
        // A literal stretch until the next run of three (at least 3 pixels, at most 255).
        int length = 0;
        while (x + length < width && length < 255) {
            const int at = x + length;
            if (at + 2 < width && line[at] == line[at + 1] && line[at] == line[at + 2] && length >= 3)
                break;
            ++length;
        }
        out.append('\0').append(char(length)).append(line + x, length);
        if (length & 1)
            out.append('\0');
        x += length;
    }
    return out;
}

inline QByteArray encodeFrame(const ClipSpec& spec, const QByteArray& frame)
{
    const int bytesPerPixel = spec.coding == Coding::Plain24 ? 3 : 1;
    const int lineBytes = spec.width * bytesPerPixel;
    QByteArray out;
    for (int row = spec.height - 1; row >= 0; --row) { // bottom row first
        const char* line = frame.constData() + qint64(row) * lineBytes;
        if (spec.coding == Coding::Rle8) {
            out += rleLine(line, spec.width);
            out.append('\0').append(row == 0 ? '\1' : '\0'); // end of line, or of the picture
        } else {
            out.append(line, lineBytes);
            out.append(QByteArray((4 - lineBytes % 4) % 4, '\0'));
        }
    }
    return out;
}

inline QByteArray writeClip(const ClipSpec& spec)
{
    const bool rle = spec.coding == Coding::Rle8;
    const bool palette = spec.coding != Coding::Plain24;
    const quint32 frameCount = quint32(spec.frames.size());

    QByteArray movi;
    QByteArray index;
    quint32 largest = 0;
    for (const QByteArray& frame : spec.frames) {
        const QByteArray data = encodeFrame(spec, frame);
        largest = std::max(largest, quint32(data.size()));
        QByteArray entry(rle ? "00dc" : "00db", 4);
        put32(&entry, 0x10); // key frame
        put32(&entry, quint32(4 + movi.size()));
        put32(&entry, quint32(data.size()));
        index += entry;
        movi += chunk(rle ? "00dc" : "00db", data);
    }

    QByteArray avih;
    put32(&avih, quint32(spec.microsecondsPerFrame));
    put32(&avih, 0);    // max bytes per second
    put32(&avih, 0);    // padding granularity
    put32(&avih, 0x10); // has an index
    put32(&avih, frameCount);
    put32(&avih, 0); // initial frames
    put32(&avih, 1); // streams
    put32(&avih, largest);
    put32(&avih, quint32(spec.width));
    put32(&avih, quint32(spec.height));
    avih += QByteArray(16, '\0');

    QByteArray strh("vids", 4);
    strh += rle ? QByteArray("mrle", 4) : QByteArray("DIB ", 4);
    put32(&strh, 0);                                  // flags
    put16(&strh, 0);                                  // priority
    put16(&strh, 0);                                  // language
    put32(&strh, 0);                                  // initial frames
    put32(&strh, quint32(spec.microsecondsPerFrame)); // scale
    put32(&strh, 1000000);                            // rate
    put32(&strh, 0);                                  // start
    put32(&strh, frameCount);                         // length
    put32(&strh, largest);
    put32(&strh, 0xffffffffu); // quality
    put32(&strh, 0);           // sample size
    put16(&strh, 0);
    put16(&strh, 0);
    put16(&strh, quint16(spec.width));
    put16(&strh, quint16(spec.height));

    QByteArray strf;
    put32(&strf, 40);
    put32(&strf, quint32(spec.width));
    put32(&strf, quint32(spec.height));
    put16(&strf, 1);
    put16(&strf, palette ? 8 : 24);
    put32(&strf, rle ? 1 : 0);
    put32(&strf, 0); // image size
    put32(&strf, 0);
    put32(&strf, 0);
    put32(&strf, palette ? quint32(spec.palette.size()) : 0);
    put32(&strf, 0);
    if (palette) {
        for (quint32 colour : spec.palette)
            put32(&strf, colour & 0xffffffu); // blue, green, red, 0
    }

    const QByteArray hdrl =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    const QByteArray body = QByteArray("AVI ", 4) + hdrl + list("movi", movi) + chunk("idx1", index);
    QByteArray out("RIFF", 4);
    put32(&out, quint32(body.size()));
    return out + body;
}

} // namespace almarin::avi
