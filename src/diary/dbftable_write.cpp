/*
 * Encodes values into fixed-width record bytes and writes them to the table file under a lock,
 * keeping memory, the date index and the header in step with the disk. Each write starts in
 * openForWrite, which opens and locks the file and calls takeInNewRecords to take in records other
 * writers appended and to finish an edit a killed writer left pending. append writes behind the
 * known records; update and markDeleted go through writeIntoRecord, which refuses when the stored
 * record no longer equals the one in memory. After a stored write, reportHeader brings the
 * header's count and date up to date and cutTornTail removes any pending copy.
 */
#include "diary/dbftable_impl.h"

#include "platform/clock.h"

#include <QDir>

namespace almarin {

using namespace dbf;

namespace {

bool writeAt(QFile& file, qint64 pos, const QByteArray& bytes, QString* fault = nullptr)
{
    return platform::writeAt(file, pos, bytes, fault);
}

bool resizeFile(QFile& file, qint64 size, QString* fault = nullptr)
{
    if (file.resize(size))
        return true;
    if (fault)
        *fault = platform::lastFileErrorText(file);
    return false;
}

} // namespace

// Fills exactly the field's width at out, or sets fault and returns false; every caller here
// passes a fault string.
bool DbfTable::Impl::encodeField(int index, const QVariant& value, char* out, QString* fault) const
{
    const FieldInfo& field = header.fields.at(index);
    switch (field.type) {
    case FieldType::Date: {
        QDate date;
        // An invalid QVariant leaves the date null, which stores as eight blanks; a QDateTime
        // contributes only its date.
        if (value.isValid()) {
            if (value.typeId() == QMetaType::QDate)
                date = value.toDate();
            else if (value.typeId() == QMetaType::QDateTime)
                date = value.toDateTime().date();
            else {
                *fault = QStringLiteral("pole %1 přijímá jen datum").arg(field.name);
                return false;
            }
        }
        if (date.isNull()) {
            std::fill(out, out + 8, ' ');
            return true;
        }
        // Eight digits hold only years 1 to 9999; a year below 1 would also make the number
        // negative.
        if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
            *fault = QStringLiteral("datum v poli %1 musí ležet mezi roky 1 a 9999").arg(field.name);
            return false;
        }
        int year = 0;
        int month = 0;
        int day = 0;
        date.getDate(&year, &month, &day);
        // 7 March 2024 gives 20240307, written from the last digit back, so out holds the
        // characters 20240307.
        const int number = year * 10000 + month * 100 + day; // YYYYMMDD
        for (int i = 7, rest = number; i >= 0; --i, rest /= 10)
            out[i] = char('0' + rest % 10);
        return true;
    }
    case FieldType::Logical:
        // A blank byte reads back as an invalid QVariant, so an invalid value round-trips.
        if (!value.isValid()) {
            *out = ' ';
            return true;
        }
        if (value.typeId() != QMetaType::Bool) {
            *fault = QStringLiteral("pole %1 přijímá jen logickou hodnotu").arg(field.name);
            return false;
        }
        *out = value.toBool() ? 'T' : 'F';
        return true;
    case FieldType::Character: {
        QString text;
        if (value.isValid()) {
            if (value.typeId() != QMetaType::QString) {
                *fault = QStringLiteral("pole %1 přijímá jen text").arg(field.name);
                return false;
            }
            text = value.toString();
        }
        // Trailing blanks are dropped because reading strips them anyway; the width check below
        // counts only what is kept.
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        const QStringView kept = QStringView(text).left(end);
        QByteArray bytes;
        int bad = 0;
        // On failure bad is the position of the first character the code page cannot hold, named
        // in the message.
        if (!encodeText(header.codePage, kept, &bytes, &bad)) {
            *fault = QStringLiteral("znak „%1“ nelze uložit do pole %2 (kódová stránka %3)")
                         .arg(kept.mid(bad, 1).toString(), field.name, codePageName(header.codePage));
            return false;
        }
        // The width is checked in encoded bytes: a field of 5 takes a text of 5 bytes and refuses
        // one of 6.
        if (bytes.size() > field.length) {
            *fault = QStringLiteral("text má %1 znaků, pole %2 jich pojme nejvýše %3")
                         .arg(bytes.size())
                         .arg(field.name)
                         .arg(field.length);
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), out);
        // The rest of the field is padded with blanks up to its width.
        std::fill(out + bytes.size(), out + field.length, ' ');
        return true;
    }
    }
    // Reached only for a type outside the three cases, with fault left untouched.
    return false;
}

bool DbfTable::Impl::encodeRecord(const QVector<QVariant>& values, QByteArray* out, QString* error) const
{
    // One value per field, by position; a different count is refused before anything is encoded.
    if (values.size() != header.fields.size()) {
        setError(error, path,
                 QStringLiteral("záznam má %1 hodnot, tabulka má %2 polí")
                     .arg(values.size())
                     .arg(header.fields.size()));
        return false;
    }
    // The record starts all blanks with the live flag; each field lands at 1 plus its offset, past
    // the flag byte.
    out->fill(' ', header.recordLength);
    (*out)[0] = kLiveFlag;
    for (int f = 0; f < header.fields.size(); ++f) {
        QString fault;
        if (!encodeField(f, values.at(f), out->data() + 1 + header.fields.at(f).offset, &fault)) {
            setError(error, path, fault);
            return false;
        }
    }
    return true;
}

bool DbfTable::accepts(int field, const QVariant& value, QString* error) const
{
    if (field < 0 || field >= d->header.fields.size()) {
        setError(error, d->path, QStringLiteral("pole č. %1 neexistuje").arg(field + 1));
        return false;
    }
    // Encodes into a throwaway buffer of the field's width and discards it, so the check matches
    // what a write would do without touching the file.
    QByteArray scratch(d->header.fields.at(field).length, ' ');
    QString fault;
    if (!d->encodeField(field, value, scratch.data(), &fault)) {
        setError(error, d->path, fault);
        return false;
    }
    return true;
}

// Opens the file for a write, locks it and takes in what other writers appended since
// it was last read.
bool DbfTable::Impl::writeIntoRecord(int row, const QByteArray& bytes, const QString& failure, QFile& file,
                                     std::unique_ptr<platform::FileLock>& lock, QString* error,
                                     bool* changedMeanwhile)
{
    // openForWrite leaves the file locked through the caller's lock pointer, so the lock lasts for
    // the caller's whole write and the header upkeep after it.
    if (!openForWrite(file, lock, error) || !isStoredAsRead(file, row, error, changedMeanwhile))
        return false;
    const qint64 pos = header.headerLength + qint64(row) * header.recordLength;
    QString fault;
    // A whole record goes behind the end mark first (a single byte cannot be cut); the
    // caller cuts that copy off once the record is stored.
    if (bytes.size() == header.recordLength && bytes.size() > 1) {
        const qint64 end = header.headerLength + qint64(rows) * header.recordLength;
        const QByteArray block = pendingEditBlock(row, bytes);
        // Cleared so that cutTornTail acts and removes the copy, on failure here or once the
        // caller is done.
        tailClean = false;
        // The copy is found at the file's end, so nothing may stay behind it.
        if (!writeAt(file, end, block, &fault) ||
            (file.size() > end + block.size() && !resizeFile(file, end + block.size(), &fault)) ||
            !platform::flushToDisk(file, &fault)) {
            // The copy may be partly written, so it is cut off at once and the record is left
            // untouched.
            setError(error, path, failure.arg(fault));
            cutTornTail(file);
            return false;
        }
    }
    if (writeAt(file, pos, bytes, &fault) && platform::flushToDisk(file, &fault))
        return true;
    setError(error, path, failure.arg(fault));
    // A failed edit is not completed later from its copy.
    cutTornTail(file);
    // Some of the bytes may be in the file all the same (a flush that failed after the
    // write): memory takes what the file holds, so that a later write never undoes it.
    rereadRecord(file, row);
    return false;
}

// The record's day for messages ("záznam pro den 7. 3. 2024"), or its number in a table
// without dates.
QString DbfTable::Impl::recordName(int row) const
{
    // Only the first D field is used: the loop stops after it, so a blank or unreadable date there
    // gives the row's number, for example row 4 as record 5.
    for (int f = 0; f < header.fields.size(); ++f) {
        if (header.fields.at(f).type != FieldType::Date)
            continue;
        qint32 julianDay = kBlankDay;
        if (parseDateBytes(recordData(row) + 1 + header.fields.at(f).offset, &julianDay) == DateBytes::Valid)
            return QStringLiteral("záznam pro den %1")
                .arg(QDate::fromJulianDay(julianDay).toString(QStringLiteral("d. M. yyyy")));
        break;
    }
    return QStringLiteral("záznam č. %1").arg(row + 1);
}

// Under the lock: whether the file still holds the record as this table read it.
bool DbfTable::Impl::isStoredAsRead(QFile& file, int row, QString* error, bool* changedMeanwhile)
{
    // The whole stored record, flag included, is compared with the bytes this table holds for it.
    const qint64 pos = header.headerLength + qint64(row) * header.recordLength;
    QByteArray stored;
    if (!readAt(file, pos, header.recordLength, &stored)) {
        setError(error, path,
                 QStringLiteral("soubor nelze přečíst (%1)").arg(platform::lastFileErrorText(file)));
        return false;
    }
    if (std::equal(stored.begin(), stored.end(), recordData(row)))
        return true;
    // The name is taken before rereadRecord replaces the bytes in memory, so it names the day as
    // this table knew it.
    const QString name = recordName(row);
    // The stored flag decides whether the message says the record was deleted or changed by the
    // other program.
    const bool deleted = stored.at(0) == kDeletedFlag;
    // Memory and the date index take in the other writer's record, so the caller sees the current
    // state after the refusal.
    rereadRecord(file, row);
    if (changedMeanwhile)
        *changedMeanwhile = true;
    setError(error, path,
             QStringLiteral("%1 mezitím %2 jiný program; změna nebyla uložena")
                 .arg(name, deleted ? QStringLiteral("vymazal") : QStringLiteral("změnil")));
    return false;
}

bool DbfTable::Impl::openForWrite(QFile& file, std::unique_ptr<platform::FileLock>& lock, QString* error)
{
    file.setFileName(path);
    // ExistingOnly keeps a removed file from being recreated empty; Unbuffered sends each write
    // straight to the file.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        setError(
            error, path,
            QStringLiteral("soubor nelze otevřít pro zápis (%1)").arg(platform::lastFileErrorText(file)));
        return false;
    }
    lock = std::make_unique<platform::FileLock>(file);
    if (!lock->isLocked()) {
        // A lock that timed out was held by another program; any other failure to lock gets its
        // own message.
        setError(error, path,
                 lock->timedOut() ? heldByAnotherProgram()
                                  : QStringLiteral("soubor nelze zamknout pro zápis"));
        return false;
    }
    return takeInNewRecords(file, error);
}

bool DbfTable::Impl::takeInNewRecords(QFile& file, QString* error)
{
    const qint64 size = file.size();
    QByteArray head;
    if (!readHeaderBytes(file, size, &head, error))
        return false;
    Header now;
    QString fault;
    if (!parseHeader(head, size, &now, &fault)) {
        setError(error, path, fault);
        return false;
    }
    // A changed field layout makes every stored offset wrong, so the table must be opened again.
    if (now.structure != header.structure) {
        setError(error, path, QStringLiteral("jiný program změnil stavbu tabulky; otevřete ji znovu"));
        return false;
    }
    // The bytes this table already holds: with a header of 97 bytes and 10 records of 50, 597; a
    // smaller file means records it holds are gone.
    const qint64 known = header.headerLength + qint64(rows) * header.recordLength;
    if (size < known) {
        setError(error, path, QStringLiteral("jiný program tabulku zkrátil; otevřete ji znovu"));
        return false;
    }
    // The count as the file holds it, so fixHeader compares against what is on disk.
    header.storedCount = now.storedCount;
    QByteArray tail;
    // Everything past the known records: records appended by others, the end mark, and possibly a
    // pending copy.
    if (!readAt(file, known, size - known, &tail)) {
        setError(error, path,
                 QStringLiteral("soubor nelze přečíst (%1)").arg(platform::lastFileErrorText(file)));
        return false;
    }
    // An edit that a killed writer left pending is completed before the records are read.
    const PendingEdit pending = findPendingEdit(tail, known, header);
    // A pending edit aimed at a record that is still only in the tail is patched into the tail, so
    // it is counted and indexed in its edited form.
    if (pending.row >= rows)
        std::copy(pending.record.begin(), pending.record.end(),
                  tail.data() + qint64(pending.row - rows) * header.recordLength);
    // How many records the header claims beyond the known ones, never below zero: a count of 12
    // with 10 rows gives 2.
    const qint64 counted = std::max<qint64>(0, qint64(now.storedCount) - rows);
    int added = 0;
    struct Entry
    {
        int field;
        qint32 day;
        int row;
    };
    std::vector<Entry> entries;
    const QList<FieldInfo>& fields = header.fields;
    // Collects each new record's D-field days; they go into the index only after countRecords
    // succeeds, so a failure leaves the index as it was.
    const auto found = [&](int row, const qint32* days) {
        for (int f = 0; f < fields.size(); ++f) {
            if (fields.at(f).type == FieldType::Date)
                entries.push_back({f, days[f], row});
        }
    };
    if (!countRecords(tail.constData(), tail.size(), header.recordLength, fields, rows, counted, &added,
                      &fault, found)) {
        setError(error, path, fault);
        return false;
    }
    const qint64 end = qint64(added) * header.recordLength;
    // Clean only when the tail is exactly the new records, or those followed by a single end mark;
    // anything else is left for cutTornTail.
    tailClean = tail.size() == end || (tail.size() == end + 1 && tail.at(end) == kFileEnd);
    if (added > 0) {
        records.append(tail.constData(), end);
        rows += added;
        for (const Entry& entry : entries)
            dateIndex[entry.field].insert(entry.day, entry.row);
        // One change for the whole batch, however many records came in.
        ++changes;
    }
    if (pending.row < 0)
        return true;
    // A pending edit for a record known before this call updates memory and the index here; one
    // for a newly added record was already patched in the tail.
    if (pending.row < rows - added) {
        unindexRow(pending.row);
        std::copy(pending.record.begin(), pending.record.end(),
                  records.data() + qint64(pending.row) * header.recordLength);
        indexRow(pending.row);
        ++changes;
    }
    // The file still holds the old record and the copy, so the edit is written in place and the
    // copy cut off.
    return completePendingEdit(file, pending, error);
}

bool DbfTable::Impl::completePendingEdit(QFile& file, const PendingEdit& pending, QString* error)
{
    const qint64 pos = header.headerLength + qint64(pending.row) * header.recordLength;
    QString fault;
    // Set so that cutTornTail removes the copy after the in-place write.
    tailClean = false;
    if (!writeAt(file, pos, pending.record, &fault) || !platform::flushToDisk(file, &fault)) {
        setError(error, path, QStringLiteral("přerušenou změnu záznamu nelze dokončit (%1)").arg(fault));
        return false;
    }
    cutTornTail(file);
    return true;
}

// Brings the header's record count and date of the last change up to date.
bool DbfTable::Impl::fixHeader(QFile& file, QString* fault)
{
    const QDate today = platform::clock().today();
    // Skips the write when the file already holds this row count and today's date.
    if (header.storedCount == quint32(rows) && storedDate == today)
        return true;
    QByteArray bytes(7, '\0');
    // Bytes 1 to 3 hold the date with the year as an offset from 1900, clamped to 0 to 255 (2024
    // gives 124); bytes 4 to 7 hold the 32-bit record count.
    bytes[0] = char(std::clamp(today.year() - 1900, 0, 255));
    bytes[1] = char(today.month());
    bytes[2] = char(today.day());
    writeU32(bytes.data() + 3, quint32(rows));
    if (!writeAt(file, 1, bytes, fault) || !platform::flushToDisk(file, fault))
        return false;
    // Memory is updated only after the flush succeeded, so a failed write is tried again at the
    // next write.
    header.storedCount = quint32(rows);
    storedDate = today;
    return true;
}

void DbfTable::Impl::reportHeader(QFile& file, const QString& change, QString* error)
{
    QString fault;
    if (fixHeader(file, &fault))
        return;
    // The record is sound in the file and is counted at the next write, as after a crash;
    // until then other programs that trust the count do not see it.
    setError(error, path,
             QStringLiteral("%1, ale hlavičku tabulky nelze opravit (%2); jiné programy změnu uvidí až po "
                            "dalším zápisu")
                 .arg(change, fault));
}

void DbfTable::Impl::rereadRecord(QFile& file, int row)
{
    const qint64 pos = header.headerLength + qint64(row) * header.recordLength;
    QByteArray stored;
    std::vector<qint32> days(size_t(header.fields.size()), kBlankDay);
    // When the record cannot be read or checkRecord rejects it, memory is left as it was.
    if (!readAt(file, pos, header.recordLength, &stored) ||
        !checkRecord(stored.constData(), header.fields, row, days.data(), nullptr))
        return;
    // Unindexed before the copy because unindexRow reads the old dates from memory.
    unindexRow(row);
    std::copy(stored.begin(), stored.end(), records.data() + qint64(row) * header.recordLength);
    indexRow(row);
    ++changes;
}

// Cuts off what a torn write left after the records and puts the end mark back.
void DbfTable::Impl::cutTornTail(QFile& file)
{
    // Nothing to cut when the file is known to end right after the records.
    if (tailClean)
        return;
    const qint64 end = header.headerLength + qint64(rows) * header.recordLength;
    // Failures are ignored; tailClean then stays false and a later write tries again.
    if (resizeFile(file, end) && writeAt(file, end, QByteArray(1, kFileEnd)) && platform::flushToDisk(file))
        tailClean = true;
}

bool DbfTable::create(const QString& path, const QList<FieldDefinition>& fields, quint8 languageDriver,
                      QString* error)
{
    const CodePage codePage = codePageForLanguageDriver(languageDriver);
    // A table needs 1 to 255 fields.
    if (fields.isEmpty() || fields.size() > 255) {
        setError(error, path, QStringLiteral("tabulka musí mít 1 až 255 polí"));
        return false;
    }
    QByteArray descriptors;
    int recordLength = 1;
    for (const FieldDefinition& field : fields) {
        QByteArray name;
        // Names take 1 to 10 bytes in the code page, so the zero-filled name area of the
        // descriptor keeps a terminating zero.
        if (!encodeText(codePage, field.name, &name) || name.isEmpty() || name.size() > 10) {
            setError(error, path,
                     QStringLiteral("jméno pole „%1“ musí mít 1 až 10 znaků kódové stránky %2")
                         .arg(field.name, codePageName(codePage)));
            return false;
        }
        // Widths allowed: D exactly 8, L exactly 1, C 1 to 254.
        const bool lengthOk =
            (field.type == FieldType::Date && field.length == 8) ||
            (field.type == FieldType::Logical && field.length == 1) ||
            (field.type == FieldType::Character && field.length >= 1 && field.length <= 254);
        if (!lengthOk) {
            setError(error, path,
                     QStringLiteral("pole %1 nemůže mít délku %2").arg(field.name).arg(field.length));
            return false;
        }
        QByteArray descriptor(kDescriptorSize, '\0');
        std::copy(name.begin(), name.end(), descriptor.begin());
        // Byte 11 of a descriptor holds the type letter, byte 16 the width.
        descriptor[11] = static_cast<char>(field.type);
        descriptor[16] = char(field.length);
        descriptors += descriptor;
        // The width starts at 1 for the deletion flag: fields D 8, L 1 and C 200 give a record of
        // 210 bytes.
        recordLength += field.length;
    }
    // The record length is stored in 16 bits.
    if (recordLength > 65535) {
        setError(error, path, QStringLiteral("záznam by byl delší než 65535 bajtů"));
        return false;
    }
    const QDate today = platform::clock().today();
    // The header starts zero-filled, so the stored record count is 0 for the new, empty table.
    QByteArray bytes(kFileHeaderSize, '\0');
    bytes[0] = char(kVersionDbase3);
    bytes[1] = char(std::clamp(today.year() - 1900, 0, 255));
    bytes[2] = char(today.month());
    bytes[3] = char(today.day());
    // The header length covers the fixed header, the descriptors and the header terminator, but
    // not the end mark.
    writeU16(bytes.data() + 8, quint16(kFileHeaderSize + descriptors.size() + 1));
    writeU16(bytes.data() + 10, quint16(recordLength));
    // The language driver byte, from which codePageForLanguageDriver chose the code page used for
    // the names above.
    bytes[29] = char(languageDriver);
    bytes += descriptors;
    bytes += kHeaderEnd;
    bytes += kFileEnd;

    QFile file(path);
    // NewOnly makes an existing file a refusal instead of being overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        setError(error, path,
                 file.exists()
                     ? QStringLiteral("soubor už existuje")
                     : QStringLiteral("soubor nelze vytvořit (%1)").arg(platform::lastFileErrorText(file)));
        return false;
    }
    QString fault;
    if (!writeAt(file, 0, bytes, &fault) || !platform::flushToDisk(file, &fault)) {
        setError(error, path, QStringLiteral("zápis se nezdařil (%1)").arg(fault));
        // A partly written file is removed so that no broken table is left behind.
        file.close();
        file.remove();
        return false;
    }
    return true;
}

int DbfTable::append(const QVector<QVariant>& values, QString* error)
{
    QByteArray bytes;
    if (!d->encodeRecord(values, &bytes, error))
        return -1;
    QFile file;
    std::unique_ptr<platform::FileLock> lock;
    if (!d->openForWrite(file, lock, error))
        return -1;
    // Computed after openForWrite took in others' appends, so the new record lands after them.
    const qint64 pos = d->header.headerLength + qint64(d->rows) * d->header.recordLength;
    QByteArray written = bytes;
    written += kFileEnd;
    QString fault;
    // The record and the end mark go in one write; whatever a torn write left behind
    // them is cut off.
    const bool stored =
        writeAt(file, pos, written, &fault) &&
        (file.size() == pos + written.size() || resizeFile(file, pos + written.size(), &fault)) &&
        platform::flushToDisk(file, &fault);
    if (!stored) {
        setError(error, d->path, QStringLiteral("záznam nelze zapsat (%1)").arg(fault));
        // On failure the file is cut back to the known records with an end mark; memory is
        // unchanged.
        if (resizeFile(file, pos) && writeAt(file, pos, QByteArray(1, kFileEnd)))
            platform::flushToDisk(file);
        return -1;
    }
    // The file now ends exactly with the new record and the end mark.
    d->tailClean = true;
    d->records.append(bytes);
    const int row = d->rows++;
    d->indexRow(row);
    ++d->changes;
    // An error text here comes with a valid row number: the record is stored but the header is not
    // updated.
    d->reportHeader(file, QStringLiteral("záznam je uložen"), error);
    return row;
}

bool DbfTable::update(int row, const QVector<QVariant>& values, QString* error, bool* changedMeanwhile)
{
    // The row must exist in memory; deleted records cannot be edited.
    if (!d->validRow(row)) {
        setError(error, d->path, QStringLiteral("záznam č. %1 neexistuje").arg(row + 1));
        return false;
    }
    if (isDeleted(row)) {
        setError(error, d->path, QStringLiteral("záznam č. %1 je vymazaný").arg(row + 1));
        return false;
    }
    QByteArray bytes;
    if (!d->encodeRecord(values, &bytes, error))
        return false;
    QFile file;
    std::unique_ptr<platform::FileLock> lock;
    if (!d->writeIntoRecord(row, bytes, QStringLiteral("záznam nelze zapsat (%1)"), file, lock, error,
                            changedMeanwhile))
        return false;
    // Unindexed before the bytes are overwritten, since unindexRow reads the old dates from
    // memory, and indexed again from the new bytes.
    d->unindexRow(row);
    std::copy(bytes.begin(), bytes.end(), d->records.data() + qint64(row) * d->header.recordLength);
    d->indexRow(row);
    d->reportHeader(file, QStringLiteral("záznam je uložen"), error);
    d->cutTornTail(file);
    return true;
}

bool DbfTable::markDeleted(int row, QString* error, bool* changedMeanwhile)
{
    if (!d->validRow(row)) {
        setError(error, d->path, QStringLiteral("záznam č. %1 neexistuje").arg(row + 1));
        return false;
    }
    // A record already deleted in memory needs no write and counts as done.
    if (isDeleted(row))
        return true;
    QFile file;
    std::unique_ptr<platform::FileLock> lock;
    bool changed = false;
    QString fault;
    // The single flag byte gets no pending copy; the error goes to fault first so that it can be
    // dropped when the other writer deleted the record too.
    if (!d->writeIntoRecord(row, QByteArray(1, kDeletedFlag), QStringLiteral("záznam nelze vymazat (%1)"),
                            file, lock, &fault, &changed)) {
        // Deleted by the other writer too: what was asked for is done.
        if (changed && isDeleted(row))
            return true;
        if (changedMeanwhile)
            *changedMeanwhile = changed;
        if (error)
            *error = fault;
        return false;
    }
    // Only the flag changes, so the dates unindexRow reads are the ones that were indexed.
    d->unindexRow(row);
    // The flag is the first byte of the record.
    d->records[qint64(row) * d->header.recordLength] = kDeletedFlag;
    ++d->changes;
    d->reportHeader(file, QStringLiteral("záznam je vymazán"), error);
    d->cutTornTail(file);
    return true;
}

} // namespace almarin
