#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace almarin::platform {

// A short silent clip read from an AVI file of the kinds a classic animation control
// plays: one video stream, 8-bit palette pixels stored plain or run-length coded (RLE8),
// or 24-bit pixels stored plain. The file is untrusted: every size and offset is checked
// against what is there, the picture size and frame count are capped, and anything else
// is refused with an error text. Every frame is decoded when the clip is read, so a clip
// that reads is one that plays.
class AviClip
{
  public:
    static constexpr int kMaxSide = 1024;
    static constexpr int kMaxFrames = 2000;
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;
    static constexpr qint64 kMaxDecodedBytes = 64 * 1024 * 1024;

    enum class Status { Ok, Missing, Damaged };

    // Reads a clip file. Missing: the file does not exist (or is not a file). Damaged:
    // it exists but cannot be read or is not a clip this player plays; error() says why.
    static AviClip load(const QString& path);
    // Reads a clip from bytes in memory.
    static AviClip parse(const QByteArray& bytes);

    Status status() const { return m_status; }
    bool isValid() const { return m_status == Status::Ok; }
    QString error() const { return m_error; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int frameCount() const { return int(m_frames.size()); }
    int microsecondsPerFrame() const { return m_microsecondsPerFrame; }
    // Pixels of a frame, top row first, 0xffRRGGBB each; width() × height() of them.
    const QVector<quint32>& frame(int index) const { return m_frames.at(index); }

  private:
    Status m_status = Status::Damaged;
    QString m_error;
    int m_width = 0;
    int m_height = 0;
    int m_microsecondsPerFrame = 0;
    QVector<QVector<quint32>> m_frames;

    friend class AviReader;
};

} // namespace almarin::platform
