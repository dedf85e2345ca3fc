#pragma once

// The state of an open table, shared by the engine's parts: reading and checking
// (dbftable.cpp), writing under the lock (dbftable_write.cpp) and the date index
// (dbftable_index.cpp). Internal to the diary engine.

#include "diary/dateindex.h"
#include "diary/dbfformat.h"
#include "diary/dbftable.h"
#include "platform/filesync.h"

#include <QFile>
#include <memory>

namespace almarin {

namespace dbf {

// Reads `length` bytes at a position; false when the file has fewer.
bool readAt(QFile& file, qint64 pos, qint64 length, QByteArray* out);
// The error of a lock that another program held for the whole wait.
QString heldByAnotherProgram();
// Opens a file for reading the whole table. Where the user may write to it, it is
// opened for writing too (nothing is written) and locked, so that no writer is halfway
// through a change while it is read.
bool openLockedForReading(QFile& file, std::unique_ptr<platform::FileLock>& lock, QString* error);

} // namespace dbf

struct DbfTable::Impl
{
    QString path;
    TableLayout layout;
    dbf::Header header;
    QByteArray records; // rows * recordLength bytes
    int rows = 0;
    QDate storedDate;                      // the header's date of the last change
    bool tailClean = true;                 // nothing but the end mark after the records
    std::vector<dbf::DateIndex> dateIndex; // one per field; filled for D fields
    quint64 changes = 0;
    quint64 reloads = 0;

    const char* recordData(int row) const { return records.constData() + qint64(row) * header.recordLength; }
    bool validRow(int row) const { return row >= 0 && row < rows; }

    // Calls visit(index of the field, julian day) for every D field of the row that holds a date.
    template <class Visit> void forEachDate(int row, Visit&& visit);
    void indexRow(int row);
    void unindexRow(int row);
    static std::vector<dbf::DateIndex> emptyIndex(const QList<FieldInfo>& fields, qint64 expectedRows);
    bool encodeField(int field, const QVariant& value, char* out, QString* fault) const;
    bool encodeRecord(const QVector<QVariant>& values, QByteArray* out, QString* error) const;
    bool openForWrite(QFile& file, std::unique_ptr<platform::FileLock>& lock, QString* error);
    // Writes bytes at the start of a stored record and flushes them; the file stays open and
    // locked for the header's upkeep that follows. `failure` takes the system's reason as %1.
    // A record that another writer changed or deleted since this table read it is not
    // written: memory takes in the other writer's record, `changedMeanwhile` is set and
    // the error names the record's day.
    bool writeIntoRecord(int row, const QByteArray& bytes, const QString& failure, QFile& file,
                         std::unique_ptr<platform::FileLock>& lock, QString* error, bool* changedMeanwhile);
    bool isStoredAsRead(QFile& file, int row, QString* error, bool* changedMeanwhile);
    QString recordName(int row) const;
    bool takeInNewRecords(QFile& file, QString* error);
    bool readHeaderBytes(QFile& file, qint64 size, QByteArray* head, QString* error) const;
    bool readWhole(QFile& file, QByteArray* data, QString* error) const;
    bool fixHeader(QFile& file, QString* fault);
    // After a failed write into a stored record: the record as the file now holds it.
    void rereadRecord(QFile& file, int row);
    // The change is stored; the header's count or date is not: said in the error.
    void reportHeader(QFile& file, const QString& change, QString* error);
    void cutTornTail(QFile& file);
    // Writes a pending edit that a killed writer left into its record and cuts it off.
    bool completePendingEdit(QFile& file, const dbf::PendingEdit& pending, QString* error);
    bool load(QFile& file, bool first, QString* error);
    QString fail(const QString& fault) const { return dbf::tableError(path, fault); }
};

} // namespace almarin
