#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace almarin {

class RecordSet;

// Whether `value` holds `text` anywhere, as plain text: the text is never a pattern, so
// quotes, brackets, "%", "*" and backslashes stand for themselves. Without regard to case
// both sides are lower-cased first, every letter by its Unicode rule (Ř matches ř). An
// empty text is found in every value.
bool ContainsText(const QString& value, const QString& text, bool caseSensitive);

// The position of the first visible record from `from` on whose field `field` holds the
// text; -1 when none does. The records are read in place: the cursor does not move.
int FindTextFrom(const RecordSet& set, int field, const QString& text, bool caseSensitive, int from);

// A text search over one field that the next press continues after its last match.
class ContinuedTextSearch
{
  public:
    enum class Outcome { Found, NotFound, Failed };

    explicit ContinuedTextSearch(int field) : m_field(field) {}

    // One press. The first press (and the one after a miss) starts at the first record;
    // a later one at the record after the current one.
    //   Found: the set was moved once, onto the match; the next press continues after it.
    //   NotFound: the set did not move; the next press starts at the first record again.
    //   Failed: the set refused the move (error() says why); nothing changed.
    Outcome next(RecordSet& set, const QString& text, bool caseSensitive);

    bool continues() const { return m_continue; }
    QString error() const { return m_error; }

  private:
    int m_field;
    bool m_continue = false;
    QString m_error;
};

// The date text that a name-day row's day text stands for in `year`: the text up to and
// with its second dot, then the year ("24.12." and "24.12.2004" both give "24.12.2026").
// Empty when the text has no two dots.
QString NameDayDateText(const QString& dayText, int year);
// That text as a date; no value when it is none (29.2. in a common year).
std::optional<QDate> NameDayDate(const QString& dayText, int year);

} // namespace almarin
