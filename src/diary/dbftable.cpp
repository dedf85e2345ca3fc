#include "diary/dbftable_impl.h"

#include <QDir>
#include <QFileInfo>
#include <new>

namespace almarin {

namespace dbf {

bool readAt(QFile& file, qint64 pos, qint64 length, QByteArray* out)
{
    if (!file.seek(pos))
        return false;
    *out = file.read(length);
    return out->size() == length;
}

// A writer that holds the file longer than a few seconds: another copy stopped in a
// debugger, a network folder that hangs.
QString heldByAnotherProgram()
{
    return QStringLiteral("soubor drží jiný program a ani po %1 s ho neuvolnil; zkuste to znovu později")
        .arg(platform::lockWaitLimitMs() / 1000.0, 0, 'g', 2);
}

bool openLockedForReading(QFile& file, std::unique_ptr<platform::FileLock>& lock, QString* error)
{
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        lock = std::make_unique<platform::FileLock>(file);
        if (lock->timedOut()) {
            setError(error, file.fileName(), heldByAnotherProgram());
            return false;
        }
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.fileName(),
                 QStringLiteral("soubor nelze otevřít (%1)").arg(platform::lastFileErrorText(file)));
        return false;
    }
    return true;
}

} // namespace dbf

using namespace dbf;

// The header's bytes as far as the file has them (its first 32 bytes say how many).
bool DbfTable::Impl::readHeaderBytes(QFile& file, qint64 size, QByteArray* head, QString* error) const
{
    if (size < kFileHeaderSize || !readAt(file, 0, kFileHeaderSize, head))
        return true; // parseHeader() tells what is missing
    const qint64 headerLength = std::min<qint64>(size, readU16(head->constData() + 8));
    if (headerLength > kFileHeaderSize && !readAt(file, 0, headerLength, head)) {
        setError(error, path,
                 QStringLiteral("soubor nelze přečíst (%1)").arg(platform::lastFileErrorText(file)));
        return false;
    }
    return true;
}

// Reads the whole file into one buffer, which then keeps the records.
bool DbfTable::Impl::readWhole(QFile& file, QByteArray* out, QString* error) const
{
    const auto unreadable = [&] {
        setError(error, path,
                 QStringLiteral("soubor nelze přečíst (%1)").arg(platform::lastFileErrorText(file)));
        return false;
    };
    if (!file.seek(0))
        return unreadable();
    try {
        // The header first: a writer stores its records before it counts them, so the
        // rest of the file, read after the header, holds at least the records counted
        // there. One byte more than the file has, so that the read that finds its end has
        // room.
        QByteArray data(std::max<qint64>(file.size(), kFileHeaderSize) + 1, Qt::Uninitialized);
        qint64 read = file.read(data.data(), kFileHeaderSize);
        qint64 got = read;
        while (read > 0) {
            if (got == data.size()) { // the file grew
                if (got > kLargestFile)
                    throw std::bad_alloc();
                data.resize(data.size() + std::max<qint64>(data.size() / 2, 4096));
            }
            read = file.read(data.data() + got, data.size() - got);
            got += std::max<qint64>(read, 0);
        }
        if (read < 0 || file.error() != QFileDevice::NoError)
            return unreadable();
        data.truncate(got);
        *out = std::move(data);
        return true;
    } catch (const std::bad_alloc&) {
        setError(error, path, QStringLiteral("soubor je příliš velký (%1 bajtů)").arg(file.size()));
        return false;
    }
}

// Reads the whole file. The first time it sets the table up; later it takes in the
// current state of a file whose structure must not have changed.
bool DbfTable::Impl::load(QFile& file, bool first, QString* error)
{
    // The header and the size are checked before the file is read whole.
    const qint64 size = file.size();
    QByteArray head;
    Header probe;
    QString fault;
    if (!readHeaderBytes(file, size, &head, error))
        return false;
    if (!parseHeader(head, size, &probe, &fault)) {
        setError(error, path, fault);
        return false;
    }
    QByteArray data;
    if (!readWhole(file, &data, error))
        return false;
    Header stored;
    if (!parseHeader(data, data.size(), &stored, &fault) || (first && !checkLayout(stored, layout, &fault))) {
        setError(error, path, fault);
        return false;
    }
    if (!first && stored.structure != header.structure) {
        setError(error, path, QStringLiteral("jiný program změnil stavbu tabulky; otevřete ji znovu"));
        return false;
    }
    // An edit that a killed writer left pending is completed before the records are checked.
    const PendingEdit pending = findPendingEdit(data, 0, stored);
    if (pending.row >= 0)
        std::copy(pending.record.begin(), pending.record.end(),
                  data.data() + stored.headerLength + qint64(pending.row) * stored.recordLength);
    const char* recordStart = data.constData() + stored.headerLength;
    const qint64 available = data.size() - stored.headerLength;
    // The records are checked and their dates indexed in one pass.
    std::vector<DateIndex> index = emptyIndex(stored.fields, available / stored.recordLength);
    std::vector<int> dateFields;
    for (int f = 0; f < stored.fields.size(); ++f) {
        if (stored.fields.at(f).type == FieldType::Date)
            dateFields.push_back(f);
    }
    const auto found = [&](int row, const qint32* days) {
        for (int f : dateFields)
            index[f].push(days[f], row);
    };
    int total = 0;
    if (!countRecords(recordStart, available, stored.recordLength, stored.fields, 0, stored.storedCount,
                      &total, &fault, found)) {
        setError(error, path, fault);
        return false;
    }
    if (!first && total < rows) {
        setError(error, path, QStringLiteral("jiný program tabulku zkrátil; otevřete ji znovu"));
        return false;
    }
    for (DateIndex& fieldIndex : index)
        fieldIndex.finish();
    const qint64 end = qint64(total) * stored.recordLength;
    tailClean = available == end || (available == end + 1 && recordStart[end] == kFileEnd);
    const char* h = data.constData();
    storedDate = QDate(1900 + static_cast<uchar>(h[1]), static_cast<uchar>(h[2]), static_cast<uchar>(h[3]));
    // Cutting the header off the front moves nothing; a long tail left after the records
    // (a torn write) is given back.
    data.remove(0, stored.headerLength);
    data.truncate(end);
    if (data.capacity() - data.size() > 64 * 1024)
        data.squeeze();
    records = std::move(data);
    rows = total;
    header = std::move(stored);
    dateIndex = std::move(index);
    if (!first)
        ++reloads;
    ++changes;
    // Opened for writing, the file is locked: the record is written whole there too.
    if (pending.row >= 0 && file.isWritable())
        completePendingEdit(file, pending, nullptr);
    return true;
}

DbfTable::DbfTable() : d(std::make_unique<Impl>()) {}

DbfTable::~DbfTable() = default;

std::unique_ptr<DbfTable> DbfTable::open(const QString& path, const TableLayout& layout, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        const QFileInfo folder(info.absolutePath());
        QString fault = QStringLiteral("soubor neexistuje");
        if (!folder.exists())
            fault = QStringLiteral("složka %1 neexistuje").arg(QDir::toNativeSeparators(folder.filePath()));
        else if (!folder.isReadable() || !folder.isExecutable())
            fault = QStringLiteral("složku %1 nelze číst").arg(QDir::toNativeSeparators(folder.filePath()));
        setError(error, path, fault);
        return nullptr;
    }
    if (info.isDir()) {
        setError(error, path, QStringLiteral("je to složka, ne soubor"));
        return nullptr;
    }
    QFile file(path);
    std::unique_ptr<platform::FileLock> lock;
    if (!openLockedForReading(file, lock, error))
        return nullptr;
    std::unique_ptr<DbfTable> table(new DbfTable());
    table->d->path = path;
    table->d->layout = layout;
    if (!table->d->load(file, true, error))
        return nullptr;
    return table;
}

const QString& DbfTable::path() const
{
    return d->path;
}

const QList<FieldInfo>& DbfTable::fields() const
{
    return d->header.fields;
}

quint8 DbfTable::languageDriver() const
{
    return d->header.languageDriver;
}

int DbfTable::fieldIndex(const QString& name) const
{
    for (int f = 0; f < d->header.fields.size(); ++f) {
        if (fieldNameMatches(d->header.fields.at(f).name, name) ||
            fieldNameMatches(name, d->header.fields.at(f).name))
            return f;
        if (f < d->layout.fields.size() && fieldNameMatches(d->layout.fields.at(f).name, name))
            return f;
    }
    return -1;
}

int DbfTable::rowCount() const
{
    return d->rows;
}

bool DbfTable::isDeleted(int row) const
{
    return d->validRow(row) && d->recordData(row)[0] == kDeletedFlag;
}

QVariant DbfTable::value(int row, int field) const
{
    if (!d->validRow(row) || field < 0 || field >= d->header.fields.size())
        return {};
    const FieldInfo& info = d->header.fields.at(field);
    const char* p = d->recordData(row) + 1 + info.offset;
    switch (info.type) {
    case FieldType::Date: {
        qint32 julianDay = 0;
        switch (parseDateBytes(p, &julianDay)) {
        case DateBytes::Valid:
            return QDate::fromJulianDay(julianDay);
        case DateBytes::Blank:
            return QDate();
        case DateBytes::Invalid:
            return {};
        }
        return {};
    }
    case FieldType::Logical:
        switch (parseLogicalByte(*p)) {
        case Logical::True:
            return true;
        case Logical::False:
            return false;
        default:
            return {};
        }
    case FieldType::Character: {
        int length = info.length;
        while (length > 0 && (p[length - 1] == ' ' || p[length - 1] == '\0'))
            --length;
        return decodeText(d->header.codePage, p, length);
    }
    }
    return {};
}

const char* DbfTable::textBytes(int row, int field, int* length) const
{
    if (!d->validRow(row) || field < 0 || field >= d->header.fields.size() ||
        d->header.fields.at(field).type != FieldType::Character)
        return nullptr;
    const FieldInfo& info = d->header.fields.at(field);
    const char* p = d->recordData(row) + 1 + info.offset;
    int kept = info.length;
    while (kept > 0 && (p[kept - 1] == ' ' || p[kept - 1] == '\0'))
        --kept;
    *length = kept;
    return p;
}

CodePage DbfTable::codePage() const
{
    return d->header.codePage;
}

QVector<QVariant> DbfTable::record(int row) const
{
    QVector<QVariant> values;
    values.reserve(d->header.fields.size());
    for (int f = 0; f < d->header.fields.size(); ++f)
        values.append(value(row, f));
    return values;
}

bool DbfTable::reload(QString* error)
{
    QFile file(d->path);
    std::unique_ptr<platform::FileLock> lock;
    return openLockedForReading(file, lock, error) && d->load(file, false, error);
}

quint64 DbfTable::changeCount() const
{
    return d->changes;
}

quint64 DbfTable::reloadCount() const
{
    return d->reloads;
}

} // namespace almarin
