#pragma once

// Tables built byte by byte, independent of the engine, so that tests can hand it any
// file, sound or broken, and look at exactly what it wrote.

#include "platform/clock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <optional>

namespace almarin::testing {

struct RawField
{
    QByteArray name; // as stored, in the table's code page
    char type;
    int length;
};

struct RawTable
{
    quint8 version = 0x03;
    quint8 languageDriver = 0xC8;
    QList<RawField> fields;
    QList<QByteArray> records; // whole records, deletion flag first
    std::optional<quint32> count;
    std::optional<int> headerLength;
    std::optional<int> recordLength;
    bool headerEnd = true;
    bool fileEnd = true;
    QByteArray trailer; // bytes after the records (and the end mark)

    int computedRecordLength() const
    {
        int length = 1;
        for (const auto& f : fields)
            length += f.length;
        return length;
    }

    QByteArray bytes() const
    {
        QByteArray out(32, '\0');
        out[0] = char(version);
        out[1] = char(124);
        out[2] = char(1);
        out[3] = char(5);
        const quint32 n = count.value_or(quint32(records.size()));
        for (int i = 0; i < 4; ++i)
            out[4 + i] = char((n >> (8 * i)) & 0xFF);
        const int header = headerLength.value_or(32 + 32 * int(fields.size()) + (headerEnd ? 1 : 0));
        const int record = recordLength.value_or(computedRecordLength());
        out[8] = char(header & 0xFF);
        out[9] = char(header >> 8);
        out[10] = char(record & 0xFF);
        out[11] = char(record >> 8);
        out[29] = char(languageDriver);
        for (const auto& f : fields) {
            QByteArray d(32, '\0');
            for (int i = 0; i < f.name.size() && i < 11; ++i)
                d[i] = f.name.at(i);
            d[11] = f.type;
            d[16] = char(f.length);
            out += d;
        }
        if (headerEnd)
            out += char(0x0D);
        while (out.size() < header)
            out += char(0);
        for (const auto& r : records)
            out += r;
        if (fileEnd)
            out += char(0x1A);
        out += trailer;
        return out;
    }
};

// "ZÁZNAM" in CP1250 and in CP852.
inline const QByteArray kZaznam1250 = QByteArray("Z\xC1ZNAM");
inline const QByteArray kZaznam852 = QByteArray("Z\xB5ZNAM");

inline QByteArray diaryRecord(const QByteArray& date, char alert, const QByteArray& text, int width = 50,
                              char flag = ' ')
{
    QByteArray r;
    r += flag;
    r += date.leftJustified(8, ' ', true);
    r += alert;
    r += text.leftJustified(width, ' ', true);
    return r;
}

inline RawTable diaryTable(QList<QByteArray> records = {}, const QByteArray& textName = kZaznam1250,
                           int width = 50)
{
    RawTable t;
    t.fields = {{"DATUM", 'D', 8}, {"UPOZORNIT", 'L', 1}, {textName, 'C', width}};
    t.records = std::move(records);
    return t;
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A folder for scratch tables: a memory-backed one when the system has it, since the
// tests write many small files.
inline QString scratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/almarin-test-XXXXXX");
}

// Puts a clock standing on a given day in place while it lives.
class ClockAt
{
  public:
    explicit ClockAt(QDate day)
        : m_previous(platform::setClock(std::make_unique<platform::FakeClock>(QDateTime(day, QTime(9, 0)))))
    {}
    ~ClockAt() { platform::setClock(std::move(m_previous)); }
    ClockAt(const ClockAt&) = delete;
    ClockAt& operator=(const ClockAt&) = delete;

  private:
    std::unique_ptr<platform::Clock> m_previous;
};

} // namespace almarin::testing
