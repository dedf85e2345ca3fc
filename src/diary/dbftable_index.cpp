/*
 * Keeps one date index per field of the table, filled only for D fields, so that rowsWithDate can
 * find the rows of a day without scanning records. Each DateIndex holds two parallel vectors, days
 * and rows, where position i of one belongs to position i of the other. indexRow and unindexRow
 * read the dates from the record bytes in memory, so a caller that changes a record must unindex
 * it before overwriting its bytes and index it after. rowsWithDate relies on days being in
 * ascending order, as std::equal_range requires.
 */
#include "diary/dbftable_impl.h"

namespace almarin {

using namespace dbf;

template <class Visit> void DbfTable::Impl::forEachDate(int row, Visit&& visit)
{
    const char* record = recordData(row);
    for (int f = 0; f < header.fields.size(); ++f) {
        const FieldInfo& field = header.fields.at(f);
        if (field.type != FieldType::Date)
            continue;
        qint32 julianDay = kBlankDay;
        // Anything that parses as other than Invalid is visited, blank dates included, so
        // rowsWithDate with a null date can find them; bytes that do not parse stay out of the
        // index.
        if (parseDateBytes(record + 1 + field.offset, &julianDay) != DateBytes::Invalid)
            visit(dateIndex[f], julianDay);
    }
}

void DbfTable::Impl::indexRow(int row)
{
    // Deleted rows are never indexed; unindexRow has no such check and removes whatever dates the
    // bytes hold.
    if (recordData(row)[0] == kDeletedFlag)
        return;
    forEachDate(row, [row](DateIndex& index, qint32 julianDay) { index.insert(julianDay, row); });
}

void DbfTable::Impl::unindexRow(int row)
{
    forEachDate(row, [row](DateIndex& index, qint32 julianDay) { index.remove(julianDay, row); });
}

std::vector<DateIndex> DbfTable::Impl::emptyIndex(const QList<FieldInfo>& fields, qint64 expectedRows)
{
    // One slot per field keeps dateIndex addressable by field position; only D fields get reserved
    // space.
    std::vector<DateIndex> index(size_t(fields.size()));
    for (int f = 0; f < fields.size(); ++f) {
        if (fields.at(f).type == FieldType::Date) {
            index[f].days.reserve(size_t(expectedRows));
            index[f].rows.reserve(size_t(expectedRows));
        }
    }
    return index;
}

RowRange DbfTable::rowsWithDate(int field, const QDate& date) const
{
    qint32 day = 0;
    // A field out of range, or a date that dayKey rejects, gives an empty range; a non-D field's
    // index is empty, so it also finds nothing.
    if (field < 0 || field >= int(d->dateIndex.size()) || !dayKey(date, &day))
        return {};
    const DateIndex& index = d->dateIndex[field];
    const auto [first, last] = std::equal_range(index.days.begin(), index.days.end(), day);
    const int* rows = index.rows.data();
    // Offsets into days map to the same offsets into rows: days 5, 7, 7, 9 searched for 7 give
    // positions 1 to 3, so rows[1] and rows[2].
    return {rows + (first - index.days.begin()), rows + (last - index.days.begin())};
}

} // namespace almarin
