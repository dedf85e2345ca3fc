#pragma once

#include "diary/dbftable.h"

#include <QDate>
#include <QObject>
#include <QVariant>
#include <QVector>
#include <memory>

namespace almarin {

// A cursor over the visible (not deleted) records of a table, in stored order or
// sorted by a field. One object is shared by every window that moves it.
//
// Edits go into the current record's buffer (setValue) and are stored at the next move,
// at update(), at close() and when the set is destroyed. A record added with addNew() is
// pending and current until then; once stored it stays current. Every change of the
// current record emits repositioned().
//
// Sets made by sorted() share the table: what one stores, the others read. A record
// deleted through one set leaves every set; a record appended through one joins the end
// of the others (a sorted set sorts it in at its next requery()).
class RecordSet : public QObject
{
    Q_OBJECT

  public:
    // Null with an error text naming the file and the fault.
    static std::shared_ptr<RecordSet> open(const QString& path, const TableLayout& layout, QString* error);
    ~RecordSet() override;

    QString path() const;
    int fieldCount() const;
    int fieldIndex(const QString& name) const; // -1 when absent; matched as the layout matches
    FieldInfo field(int index) const;

    // Moves. Each stores a pending edit first; when that fails the move does not happen
    // and the call returns false (lastError() says why).
    bool moveFirst();
    bool moveNext();
    bool movePrevious();
    bool moveLast();
    bool moveTo(int position); // 0-based position among the visible records

    bool isEof() const; // past the last record
    bool isBof() const; // before the first record
    bool hasCurrent() const;
    int position() const;    // 0-based among the visible records; -1 without a current record
    int recordCount() const; // visible records, a pending new one included

    // The current record's values, pending edits included. Invalid without a current record.
    QVariant value(int field) const;
    QVariant value(const QString& fieldName) const;
    // A visible record's value read by its position, without moving the cursor (the
    // current record's unsaved edits included). Invalid outside the stored records.
    QVariant valueAt(int position, int field) const;
    // Where moveNext() would go from here: the position after the current record, the
    // one that followed a deleted current record, 0 before the first; recordCount()
    // past the end or while a new record is pending.
    int nextPosition() const;
    // The position of the first visible record from `from` on whose C field `field` holds
    // `text` as plain text, with both sides lower-cased first when `lowerCase`; -1 when
    // none does. The records are read in place, decoded into one reused buffer; the
    // cursor does not move. The current record's unsaved edit is what is searched.
    int findText(int field, const QString& text, bool lowerCase, int from) const;
    // Puts a value into the current record's buffer. A value that the field cannot hold
    // (another type, a text longer than the field or with a letter outside the table's
    // code page) is refused: false, lastError() says why, the buffer stays as it was.
    // An invalid QVariant stands for an empty field.
    bool setValue(int field, const QVariant& value);
    bool setValue(const QString& fieldName, const QVariant& value);
    bool isDirty() const;
    bool isNewPending() const;

    bool addNew();
    bool update();       // stores a pending new record or edit now
    void cancelUpdate(); // drops them
    // No current record afterwards (a pending new record is dropped); the next moveNext()
    // goes to the record that followed the deleted one.
    bool deleteCurrent();
    bool requery(); // stores pending edits, takes in other writers' records, moves to the first
    bool close();   // stores pending edits

    // The first record in stored order whose D field `field` equals `date` becomes
    // current; without one the cursor is past the end. Answered from the table's index.
    // False when nothing was found (lastError() empty) or a pending edit could not be
    // stored (lastError() says why; the cursor stays).
    bool findFirst(const QDate& date, int field = 0);
    // The same search from the current record on (the current one included).
    bool findFromCurrent(const QDate& date, int field = 0);

    // A new record set over the same table, sorted by a field; ties keep stored order.
    std::shared_ptr<RecordSet> sorted(int field, Qt::SortOrder order) const;

    QString lastError() const;

  signals:
    void repositioned();
    // A pending edit could not be stored (the text is the engine's error).
    void storeFailed(const QString& error);

  private:
    RecordSet(std::shared_ptr<DbfTable> table, int sortField, Qt::SortOrder order);
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace almarin
