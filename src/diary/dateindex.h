#pragma once

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace almarin::dbf {

// The index of the dates of one D field: the records not deleted, ordered by day and,
// for one day, by row. Days and rows are kept side by side, so that the rows of one day
// form one stretch of `rows`.
struct DateIndex
{
    std::vector<qint32> days;
    std::vector<int> rows;
    bool ordered = true; // false after push() put an entry out of order, until finish()

    // Where the entry (day, row) is or belongs.
    size_t place(qint32 day, int row) const
    {
        const auto first = std::lower_bound(days.begin(), days.end(), day);
        const auto last = std::upper_bound(first, days.end(), day);
        const auto from = rows.begin() + (first - days.begin());
        const auto to = rows.begin() + (last - days.begin());
        return size_t(std::lower_bound(from, to, row) - rows.begin());
    }
    bool isLast(qint32 day, int row) const
    {
        return days.empty() || days.back() < day || (days.back() == day && rows.back() < row);
    }
    // Adds an entry at the end, where it stays until finish() orders the index.
    void push(qint32 day, int row)
    {
        ordered = ordered && isLast(day, row);
        days.push_back(day);
        rows.push_back(row);
    }
    // Orders the entries once after a series of push().
    void finish()
    {
        if (ordered)
            return;
        // Day and row in one key that sorts as the pair does.
        std::vector<quint64> keys(days.size());
        for (size_t i = 0; i < days.size(); ++i)
            keys[i] = quint64(quint32(days[i]) ^ 0x80000000u) << 32 | quint32(rows[i]);
        std::sort(keys.begin(), keys.end());
        for (size_t i = 0; i < keys.size(); ++i) {
            days[i] = qint32(quint32(keys[i] >> 32) ^ 0x80000000u);
            rows[i] = int(quint32(keys[i]));
        }
        ordered = true;
    }
    // Adds an entry in its place.
    void insert(qint32 day, int row)
    {
        if (isLast(day, row)) {
            days.push_back(day);
            rows.push_back(row);
            return;
        }
        const size_t at = place(day, row);
        if (at < days.size() && days[at] == day && rows[at] == row)
            return;
        days.insert(days.begin() + qsizetype(at), day);
        rows.insert(rows.begin() + qsizetype(at), row);
    }
    void remove(qint32 day, int row)
    {
        const size_t at = place(day, row);
        if (at == days.size() || days[at] != day || rows[at] != row)
            return;
        days.erase(days.begin() + qsizetype(at));
        rows.erase(rows.begin() + qsizetype(at));
    }
};

} // namespace almarin::dbf
