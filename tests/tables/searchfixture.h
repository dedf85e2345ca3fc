#pragma once

// A main window over a diary of its own, with the shipped clip and a name-day table in
// its data folder, for the search dialog and the week calendar.

#include "core/datafolder.h"
#include "form7fixture.h"
#include "searchtables.h"

#include <QFile>

namespace almarin::testing {

class SearchWindowTest : public Form7Test
{
  protected:
    explicit SearchWindowTest(const QDateTime& now = QDateTime(QDate(2026, 3, 18), QTime(10, 0)))
        : Form7Test(now)
    {}

    QString dataFile(const QString& name) const { return QDir(folder()).filePath(name); }
    void supplyClip()
    {
        QFile::remove(dataFile(kSearchClipFileName));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ALMARIN_SOURCE_DIR "/data/Search.avi"),
                                dataFile(kSearchClipFileName)));
    }
    void supplyNameDays() { ASSERT_TRUE(CopyShippedNameDayTable(dataFile(kNameDayFileName))); }
    void supplyNameDays(const QList<QPair<QString, QString>>& rows)
    {
        ASSERT_TRUE(WriteNameDayTable(dataFile(kNameDayFileName), rows));
    }
    // The diary with these records, the clip and the name days; the main window created.
    Form7& openWith(const QList<DayRecord>& records)
    {
        createDiary(records);
        supplyClip();
        supplyNameDays();
        return open();
    }
    QString shownText() const { return window->txtFields[1]->text(); }
};

} // namespace almarin::testing
