/*
 * Keeps a cursor over the records of a DbfTable that are not marked deleted, in stored order or
 * sorted by one field, and lets callers move it, read and edit values, add and delete records and
 * search by text or date. Impl holds the visible row list, its inverse map and the table's change
 * counters as last seen. Nearly every public call first runs sync(), which brings the list in step
 * with changes made through other sets sharing the same table. Edits collect in a buffer that
 * update() writes back; moves, addNew(), requery() and the date searches call update() first and
 * give up if storing fails. Successful moves emit repositioned(), and failed stores emit
 * storeFailed().
 */
#include "diary/recordset.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <limits>
#include <numeric>

namespace almarin {

namespace {

QString noCurrentRecord(const QString& path)
{
    // Error text for calls that need a current record when the cursor stands at Bof, Eof or on a
    // deleted record.
    return QStringLiteral("Tabulka „%1“: žádný aktuální záznam.").arg(path);
}

// The value a field holds when nothing was typed into it.
QVariant emptyValue(FieldType type)
{
    // Logical has no typed empty value and falls through to an invalid QVariant, which the sort in
    // build() keys as 0, ahead of false and true.
    switch (type) {
    case FieldType::Date:
        return QDate();
    case FieldType::Character:
        return QString();
    case FieldType::Logical:
        break;
    }
    return {};
}

} // namespace

// `rows` holds table row numbers; `pos` indexes into `rows` and `row` names the table row. At Bof
// `pos` is -1, and at Eof it is rows.size().
struct RecordSet::Impl
{
    // Where the cursor stands. Gone: the current record was deleted; `pos` is then the
    // position of the record that followed it.
    enum class State { Bof, OnRecord, Gone, Eof };

    std::shared_ptr<DbfTable> table;
    int sortField = -1;
    Qt::SortOrder order = Qt::AscendingOrder;

    QVector<int> rows;     // the visible rows in this set's order
    QVector<int> position; // row -> position in `rows`, -1 when not visible
    // Table counts as of the last build() or sync(). A changed change count makes sync() redo the
    // list, a changed reload count forces a full build(), and `seenRowCount` marks where newly
    // appended rows begin.
    quint64 seenChanges = 0;
    quint64 seenReloads = 0;
    int seenRowCount = 0;

    State state = State::Bof;
    int pos = -1;
    int row = -1;

    // `pendingNew` means the buffer holds a record not yet appended; `editing` means the buffer
    // holds a changed copy of the current stored record. Both use the same buffer, one entry per
    // field.
    bool pendingNew = false;
    bool editing = false;
    QVector<QVariant> buffer;
    // Where the cursor stood before addNew(), for cancelUpdate().
    State savedState = State::Bof;
    int savedRow = -1;

    // Failed calls set this, and most successful ones clear it.
    QString lastError;

    void build();
    void sync();
    void setOnRow(int r)
    {
        state = State::OnRecord;
        row = r;
        // position.value() yields -1 for a row outside the map instead of reading past its end.
        pos = position.value(r, -1);
    }
    void setEof()
    {
        state = State::Eof;
        pos = rows.size();
        row = -1;
    }
    bool onStoredRecord() const { return state == State::OnRecord && !pendingNew; }
};

// Lists the visible rows afresh, sorted when the set is sorted.
void RecordSet::Impl::build()
{
    // The list is sized to every row first, so the visible ones can be written in place before it
    // is shrunk to the count kept.
    const int count = table->rowCount();
    rows.resize(count);
    int visible = 0;
    int* listed = rows.data();
    for (int r = 0; r < count; ++r) {
        if (!table->isDeleted(r))
            listed[visible++] = r;
    }
    rows.resize(visible);
    // A sort field outside the field list leaves the stored order.
    if (sortField >= 0 && sortField < table->fields().size()) {
        const FieldType type = table->fields().at(sortField).type;
        const bool descending = order == Qt::DescendingOrder;
        if (type == FieldType::Character) {
            // Case-insensitive collation in the default locale. Each row gets one sort key up
            // front, so the comparisons do not collate the strings again.
            QCollator collator(QLocale{});
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            QVector<QCollatorSortKey> keys;
            keys.reserve(rows.size());
            for (int r : std::as_const(rows))
                keys.append(collator.sortKey(table->value(r, sortField).toString()));
            // Sorts a permutation of indices into `rows`. `descending` was read before this local
            // `order` hides the member of the same name.
            QVector<int> order(rows.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const int c = keys.at(a).compare(keys.at(b));
                // stable_sort keeps rows with equal keys in stored order, whether ascending or
                // descending.
                return descending ? c > 0 : c < 0;
            });
            QVector<int> sorted;
            sorted.reserve(rows.size());
            for (int i : std::as_const(order))
                sorted.append(rows.at(i));
            rows = std::move(sorted);
        } else {
            // Dates by day (no date first), truth values with no value first, then false.
            auto key = [&](int r) -> qint64 {
                const QVariant v = table->value(r, sortField);
                if (type == FieldType::Date) {
                    const QDate date = v.toDate();
                    // A missing date gets the smallest key, so it comes first ascending and last
                    // descending.
                    return date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::min();
                }
                // Example: no value → 0, false → 1, true → 2.
                return v.isValid() ? (v.toBool() ? 2 : 1) : 0;
            };
            QVector<std::pair<qint64, int>> keyed;
            keyed.reserve(rows.size());
            for (int r : std::as_const(rows))
                keyed.append({key(r), r});
            std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
                return descending ? a.first > b.first : a.first < b.first;
            });
            for (int i = 0; i < keyed.size(); ++i)
                rows[i] = keyed.at(i).second;
        }
    }
    // The map covers every table row, deleted ones included. Example: with row 1 deleted, rows
    // [0,2,3] give position [0,-1,1,2].
    position.fill(-1, count);
    int* at = position.data();
    for (int i = 0; i < rows.size(); ++i)
        at[rows.at(i)] = i;
    // Records what was seen, so sync() returns at once until the table changes again.
    seenChanges = table->changeCount();
    seenReloads = table->reloadCount();
    seenRowCount = count;
}

// Follows the changes that the table went through since the set last looked: deleted
// rows leave the list, appended ones join it at its end (a sorted set sorts them in at
// the next requery), and after a reload the list is made afresh. The cursor keeps its
// record; when that was deleted, it stands where the record was.
void RecordSet::Impl::sync()
{
    // Fast path for the common case where nothing has changed.
    if (table->changeCount() == seenChanges)
        return;
    // The old order is kept to find which record followed a deleted current one.
    const QVector<int> before = rows;
    if (table->reloadCount() != seenReloads) {
        build();
    } else {
        // Without a reload, the existing order is kept. Deleted rows drop out and rows added past
        // `seenRowCount` join at the end unsorted.
        QVector<int> kept;
        kept.reserve(table->rowCount());
        for (int r : std::as_const(rows)) {
            if (!table->isDeleted(r))
                kept.append(r);
        }
        for (int r = seenRowCount; r < table->rowCount(); ++r) {
            if (!table->isDeleted(r))
                kept.append(r);
        }
        rows = std::move(kept);
        position.fill(-1, table->rowCount());
        for (int i = 0; i < rows.size(); ++i)
            position[rows.at(i)] = i;
        seenChanges = table->changeCount();
        seenRowCount = table->rowCount();
    }
    // `pos` and `row` stay as they were while a record is pending.
    if (pendingNew)
        return; // the pending record stays current; cancelUpdate() finds its way back

    // The first record of the former list from `from` on that is still there.
    auto follow = [&](int from) {
        // Example: the old list is [4,7,9] with the cursor on 7 at position 1. If 7 is deleted, a
        // scan from 2 finds 9, now at position 1. If nothing survives, the result is the end of
        // the list.
        for (int i = std::max(from, 0); i < before.size(); ++i) {
            if (position.value(before.at(i), -1) >= 0)
                return position.at(before.at(i));
        }
        return int(rows.size());
    };
    switch (state) {
    case State::Bof:
        pos = -1;
        break;
    case State::Eof:
        pos = rows.size();
        break;
    case State::OnRecord:
        if (position.value(row, -1) >= 0) {
            // Re-read, because deletions earlier in the list shift positions.
            pos = position.at(row);
            break;
        }
        // The record was deleted through another set or another window: what was
        // typed into it has nowhere to go.
        state = State::Gone;
        editing = false;
        buffer.clear();
        // `pos` is still the deleted record's old position, so the search starts just after it.
        pos = follow(pos + 1);
        break;
    case State::Gone:
        // In Gone, `pos` already names the follower, which may itself have been deleted since.
        pos = follow(pos);
        break;
    }
}

RecordSet::RecordSet(std::shared_ptr<DbfTable> table, int sortField, Qt::SortOrder order)
    : d(std::make_unique<Impl>())
{
    d->table = std::move(table);
    d->sortField = sortField;
    d->order = order;
    // The cursor starts on the first visible record, or at Eof when there is none.
    d->build();
    if (d->rows.isEmpty())
        d->setEof();
    else
        d->setOnRow(d->rows.first());
}

RecordSet::~RecordSet()
{
    // What was typed is stored when the set goes away, as at close().
    const QSignalBlocker blocker(this);
    close();
}

std::shared_ptr<RecordSet> RecordSet::open(const QString& path, const TableLayout& layout, QString* error)
{
    std::shared_ptr<DbfTable> table = DbfTable::open(path, layout, error);
    // A table that cannot be opened gives a null set.
    if (!table)
        return nullptr;
    // Sets opened this way start in stored order.
    return std::shared_ptr<RecordSet>(new RecordSet(std::move(table), -1, Qt::AscendingOrder));
}

QString RecordSet::path() const
{
    return d->table->path();
}

int RecordSet::fieldCount() const
{
    return d->table->fields().size();
}

int RecordSet::fieldIndex(const QString& name) const
{
    return d->table->fieldIndex(name);
}

FieldInfo RecordSet::field(int index) const
{
    // An index out of range yields a default-constructed FieldInfo.
    return d->table->fields().value(index);
}

bool RecordSet::moveFirst()
{
    // moveTo() stores pending edits and syncs itself; on an empty set it fails with the
    // no-current-record error.
    return moveTo(0);
}

bool RecordSet::moveLast()
{
    if (!update())
        return false;
    // Synced before reading the size, so records appended elsewhere count. An empty set asks for
    // position -1 and fails.
    d->sync();
    return moveTo(d->rows.size() - 1);
}

bool RecordSet::moveNext()
{
    if (!update())
        return false;
    d->sync();
    int next = 0;
    switch (d->state) {
    case Impl::State::Bof:
        next = 0;
        break;
    case Impl::State::OnRecord:
        next = d->pos + 1;
        break;
    case Impl::State::Gone:
        // In Gone, `pos` already names the record that followed the deleted one, so that record is
        // next.
        next = d->pos;
        break;
    case Impl::State::Eof:
        d->lastError = noCurrentRecord(path());
        return false;
    }
    // Stepping past the last record lands at Eof and counts as success. Only a call made at Eof
    // fails.
    if (next >= d->rows.size()) {
        d->setEof();
        d->lastError.clear();
        emit repositioned();
        return true;
    }
    return moveTo(next);
}

bool RecordSet::movePrevious()
{
    if (!update())
        return false;
    d->sync();
    int previous = 0;
    switch (d->state) {
    case Impl::State::Eof:
        previous = d->rows.size() - 1;
        break;
    case Impl::State::OnRecord:
    case Impl::State::Gone:
        // From Gone, pos - 1 is the record before the deleted one.
        previous = d->pos - 1;
        break;
    case Impl::State::Bof:
        d->lastError = noCurrentRecord(path());
        return false;
    }
    // Stepping before the first record lands at Bof and counts as success.
    if (previous < 0) {
        d->state = Impl::State::Bof;
        d->pos = -1;
        d->row = -1;
        d->lastError.clear();
        emit repositioned();
        return true;
    }
    return moveTo(previous);
}

bool RecordSet::moveTo(int position)
{
    if (!update())
        return false;
    d->sync();
    // On a bad position the cursor stays where it was, though pending edits have already been
    // stored.
    if (position < 0 || position >= d->rows.size()) {
        d->lastError = noCurrentRecord(path());
        return false;
    }
    d->setOnRow(d->rows.at(position));
    d->lastError.clear();
    emit repositioned();
    return true;
}

bool RecordSet::isEof() const
{
    d->sync();
    if (d->pendingNew)
        return false;
    // An empty set reports both Eof and Bof unless the cursor is on a record. A pending new record
    // reports neither.
    return d->state == Impl::State::Eof || (d->rows.isEmpty() && d->state != Impl::State::OnRecord);
}

bool RecordSet::isBof() const
{
    d->sync();
    if (d->pendingNew)
        return false;
    return d->state == Impl::State::Bof || (d->rows.isEmpty() && d->state != Impl::State::OnRecord);
}

bool RecordSet::hasCurrent() const
{
    d->sync();
    return d->pendingNew || d->state == Impl::State::OnRecord;
}

int RecordSet::position() const
{
    d->sync();
    // A pending record is counted one past the last stored record.
    if (d->pendingNew)
        return d->rows.size();
    // Bof, Eof and Gone all report -1.
    return d->state == Impl::State::OnRecord ? d->pos : -1;
}

int RecordSet::recordCount() const
{
    d->sync();
    // The pending record counts, matching position().
    return d->rows.size() + (d->pendingNew ? 1 : 0);
}

QVariant RecordSet::value(int field) const
{
    if (!hasCurrent() || field < 0 || field >= fieldCount())
        return {};
    // Uncommitted values win over stored ones.
    if (d->pendingNew || d->editing)
        return d->buffer.at(field);
    return d->table->value(d->row, field);
}

QVariant RecordSet::value(const QString& fieldName) const
{
    return value(fieldIndex(fieldName));
}

QVariant RecordSet::valueAt(int position, int field) const
{
    d->sync();
    if (position < 0 || position >= d->rows.size() || field < 0 || field >= fieldCount())
        return {};
    const int row = d->rows.at(position);
    // The record being edited shows its buffered values, so a list built from valueAt() matches
    // value().
    if (d->editing && !d->pendingNew && d->state == Impl::State::OnRecord && d->row == row)
        return d->buffer.at(field);
    return d->table->value(row, field);
}

int RecordSet::findText(int field, const QString& text, bool lowerCase, int from) const
{
    d->sync();
    // Only Character fields are searched; any other field gives -1. A negative `from` counts as 0.
    if (field < 0 || field >= fieldCount() || d->table->fields().at(field).type != FieldType::Character)
        return -1;
    const QString wanted = lowerCase ? text.toLower() : text;
    // Stored bytes are mapped one by one through this table, chosen by the table's code page and
    // `lowerCase`, into a QString reused for every row.
    const char16_t* characters = characterTable(d->table->codePage(), lowerCase);
    const int editedRow = d->editing && !d->pendingNew && d->state == Impl::State::OnRecord ? d->row : -1;
    QString buffer;
    for (int position = std::max(from, 0); position < d->rows.size(); ++position) {
        const int row = d->rows.at(position);
        // The record being edited is matched against its buffered text, not its stored bytes.
        if (row == editedRow) {
            const QString edited = d->buffer.at(field).toString();
            if ((lowerCase ? edited.toLower() : edited).contains(wanted))
                return position;
            continue;
        }
        int length = 0;
        const auto* bytes = reinterpret_cast<const uchar*>(d->table->textBytes(row, field, &length));
        // Rows whose bytes cannot be had are passed over.
        if (!bytes)
            continue;
        buffer.resize(length);
        char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
        for (int i = 0; i < length; ++i)
            out[i] = characters[bytes[i]];
        if (QStringView(buffer).contains(QStringView(wanted)))
            return position;
    }
    return -1;
}

int RecordSet::nextPosition() const
{
    d->sync();
    if (d->pendingNew)
        return d->rows.size();
    // Gives the position moveNext() would go to; Eof and a pending record give rows.size().
    switch (d->state) {
    case Impl::State::Bof:
        return 0;
    case Impl::State::OnRecord:
        return d->pos + 1;
    case Impl::State::Gone:
        return d->pos;
    case Impl::State::Eof:
        break;
    }
    return d->rows.size();
}

bool RecordSet::setValue(int field, const QVariant& value)
{
    if (!hasCurrent()) {
        d->lastError = noCurrentRecord(path());
        return false;
    }
    if (field < 0 || field >= fieldCount()) {
        // The field number is shown counting from 1.
        d->lastError = QStringLiteral("Tabulka „%1“: pole č. %2 neexistuje.").arg(path()).arg(field + 1);
        return false;
    }
    // An invalid QVariant clears the field to its type's empty value. accepts() decides whether
    // the value fits and fills lastError when it does not.
    const QVariant stored = value.isValid() ? value : emptyValue(d->table->fields().at(field).type);
    if (!d->table->accepts(field, stored, &d->lastError))
        return false;
    // The first edit copies the whole stored record, so the buffer always holds every field.
    if (!d->pendingNew && !d->editing) {
        d->buffer = d->table->record(d->row);
        d->editing = true;
    }
    d->buffer[field] = stored;
    d->lastError.clear();
    return true;
}

bool RecordSet::setValue(const QString& fieldName, const QVariant& value)
{
    const int field = fieldIndex(fieldName);
    if (field < 0) {
        d->lastError = QStringLiteral("Tabulka „%1“: pole %2 neexistuje.").arg(path(), fieldName);
        return false;
    }
    return setValue(field, value);
}

bool RecordSet::isDirty() const
{
    if (d->pendingNew)
        return true;
    if (!d->editing || !hasCurrent())
        return false;
    // Only a real difference counts. Setting a field back to its stored value leaves the record
    // clean.
    return d->buffer != d->table->record(d->row);
}

bool RecordSet::isNewPending() const
{
    return d->pendingNew;
}

bool RecordSet::addNew()
{
    // Stores what is pending first. A second addNew() appends the first pending record, and fails
    // if that append fails.
    if (!update())
        return false;
    d->sync();
    // Remembered so cancelUpdate() can return the cursor.
    d->savedState = d->state;
    d->savedRow = d->row;
    d->buffer.clear();
    for (const FieldInfo& info : d->table->fields())
        d->buffer.append(emptyValue(info.type));
    d->pendingNew = true;
    d->editing = false;
    d->lastError.clear();
    emit repositioned();
    return true;
}

bool RecordSet::update()
{
    QString error;
    if (d->pendingNew) {
        // A negative row means the append failed. The record stays pending, so the caller can
        // correct it and retry.
        const int row = d->table->append(d->buffer, &error);
        if (row < 0) {
            d->lastError = error;
            emit storeFailed(error);
            return false;
        }
        d->pendingNew = false;
        d->buffer.clear();
        // The sync must come first, so the new row is in the position map before setOnRow() reads
        // its position.
        d->sync();
        d->setOnRow(row);
        return true;
    }
    if (d->editing) {
        d->sync();
        // The edited record was deleted elsewhere: the edits are dropped, and this counts as
        // success.
        if (d->state != Impl::State::OnRecord) {
            d->editing = false;
            d->buffer.clear();
            return true;
        }
        // An unchanged buffer writes nothing.
        if (d->buffer != d->table->record(d->row) && !d->table->update(d->row, d->buffer, &error)) {
            d->lastError = error;
            emit storeFailed(error);
            return false;
        }
        d->editing = false;
        d->buffer.clear();
    }
    return true;
}

void RecordSet::cancelUpdate()
{
    d->editing = false;
    d->buffer.clear();
    if (!d->pendingNew)
        return;
    d->pendingNew = false;
    d->sync();
    // The cursor returns to the saved record if it is still visible, to Bof if it started there,
    // and to Eof in every other case, including a start from Gone.
    if (d->savedState == Impl::State::OnRecord && d->position.value(d->savedRow, -1) >= 0) {
        d->setOnRow(d->savedRow);
    } else if (d->savedState == Impl::State::Bof) {
        d->state = Impl::State::Bof;
        d->pos = -1;
        d->row = -1;
    } else {
        d->setEof();
    }
    emit repositioned();
}

bool RecordSet::deleteCurrent()
{
    d->sync();
    // A pending record is simply discarded. The cursor is left Gone at the end, so moveNext()
    // reaches Eof and movePrevious() reaches the last record.
    if (d->pendingNew) {
        d->pendingNew = false;
        d->buffer.clear();
        d->state = Impl::State::Gone;
        d->pos = d->rows.size();
        d->row = -1;
        emit repositioned();
        return true;
    }
    if (d->state != Impl::State::OnRecord) {
        d->lastError = noCurrentRecord(path());
        return false;
    }
    // markDeleted() fills lastError when it refuses.
    if (!d->table->markDeleted(d->row, &d->lastError))
        return false;
    d->editing = false;
    d->buffer.clear();
    d->sync(); // the cursor now stands where the record was
    d->lastError.clear();
    emit repositioned();
    return true;
}

bool RecordSet::requery()
{
    if (!update())
        return false;
    // Edits are stored before the reload; a failed reload leaves the list and the cursor as they
    // were.
    if (!d->table->reload(&d->lastError))
        return false;
    // A full build sorts in any rows appended since the last one, and the cursor goes back to the
    // first record.
    d->build();
    if (d->rows.isEmpty())
        d->setEof();
    else
        d->setOnRow(d->rows.first());
    d->lastError.clear();
    emit repositioned();
    return true;
}

bool RecordSet::close()
{
    // Only stores the buffer; the set stays usable afterwards.
    return update();
}

bool RecordSet::findFirst(const QDate& date, int field)
{
    if (!update())
        return false;
    d->sync();
    d->lastError.clear();
    // Takes the first visible row in the order rowsWithDate() returns them, which in a sorted set
    // need not be the lowest position.
    for (int r : d->table->rowsWithDate(field, date)) {
        if (d->position.value(r, -1) >= 0) {
            d->setOnRow(r);
            emit repositioned();
            return true;
        }
    }
    // No match leaves the cursor at Eof and returns false with lastError empty.
    d->setEof();
    emit repositioned();
    return false;
}

bool RecordSet::findFromCurrent(const QDate& date, int field)
{
    if (!update())
        return false;
    d->sync();
    d->lastError.clear();
    int from = 0;
    switch (d->state) {
    case Impl::State::Bof:
        from = 0;
        break;
    case Impl::State::OnRecord:
    case Impl::State::Gone:
        // The search includes the current record. From Gone it starts at the record that followed
        // the deleted one.
        from = d->pos;
        break;
    case Impl::State::Eof:
        from = d->rows.size();
        break;
    }
    int best = -1;
    const RowRange found = d->table->rowsWithDate(field, date);
    const int* first = found.begin();
    // lower_bound requires the rows from rowsWithDate() to be in ascending order.
    if (d->sortField < 0) {
        // Stored order: positions grow with the rows, so the rows before the cursor's
        // are passed over at once and the first one still in the set is the answer.
        if (from >= d->rows.size())
            first = found.end();
        else if (from > 0)
            first = std::lower_bound(found.begin(), found.end(), d->rows.at(from));
    }
    for (const int* r = first; r != found.end(); ++r) {
        const int p = d->position.value(*r, -1);
        // A sorted set scans every match and keeps the lowest position at or after `from`.
        // Example: matches at positions 5, 2 and 8 with `from` 3 give 5.
        if (p >= from && (best < 0 || p < best)) {
            best = p;
            if (d->sortField < 0)
                break;
        }
    }
    // No match leaves the cursor at Eof and returns false.
    if (best < 0) {
        d->setEof();
        emit repositioned();
        return false;
    }
    d->setOnRow(d->rows.at(best));
    emit repositioned();
    return true;
}

std::shared_ptr<RecordSet> RecordSet::sorted(int field, Qt::SortOrder order) const
{
    // The new set shares this table, so each sees the other's changes at its next sync(). It
    // starts on its own first record and does not carry over this set's buffer.
    return std::shared_ptr<RecordSet>(new RecordSet(d->table, field, order));
}

QString RecordSet::lastError() const
{
    // Successful calls clear this message, so after a success it is usually empty.
    return d->lastError;
}

} // namespace almarin
