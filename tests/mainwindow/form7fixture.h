#pragma once

// A main window over a diary table of its own, in a fixture folder, with the clock set to
// a chosen moment and every dialog scripted.

#include "core/datetext.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "diary/dbftable.h"
#include "diary/recordset.h"
#include "fakeplatform.h"
#include "mainwindow/datacontrol.h"
#include "mainwindow/form7.h"
#include "mainwindow/statusbar.h"
#include "platform/monthcalendar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <memory>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace almarin::testing {

struct DayRecord
{
    QDate date;
    QString text;
    bool alert = false;
};

class Form7Test : public ::testing::Test
{
  protected:
    explicit Form7Test(const QDateTime& now = QDateTime(QDate(2026, 3, 18), QTime(10, 0))) : platform(now)
    {
        SaveSetting(kAppName, QStringLiteral("Path"), QStringLiteral("Zaznamy"), folder());
    }
    ~Form7Test() override
    {
        window.reset();
        WindowRegistry::instance().unloadAll();
    }

    QString folder() const { return platform.folder(); }
    QString diaryPath() const { return QDir(folder()).filePath(QStringLiteral("Deník.dbf")); }

    // The diary table, empty or with these records in this order.
    void createDiary(const QList<DayRecord>& records = {})
    {
        QString error;
        ASSERT_TRUE(DbfTable::create(diaryPath(),
                                     {{QStringLiteral("DATUM"), FieldType::Date, 8},
                                      {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
                                      {QStringLiteral("ZÁZNAM"), FieldType::Character, 50}},
                                     kLanguageDriverCp1250, &error))
            << error.toStdString();
        if (records.isEmpty())
            return;
        std::unique_ptr<DbfTable> table = DbfTable::open(diaryPath(), TableLayout::diary(), &error);
        ASSERT_TRUE(table) << error.toStdString();
        for (const DayRecord& record : records)
            ASSERT_GE(table->append({record.date, record.alert, record.text}, &error), 0)
                << error.toStdString();
    }

    // What the file holds now, read afresh: the visible records in stored order.
    QList<DayRecord> storedRecords() const
    {
        QString error;
        QList<DayRecord> result;
        std::shared_ptr<RecordSet> records = RecordSet::open(diaryPath(), TableLayout::diary(), &error);
        EXPECT_TRUE(records) << error.toStdString();
        if (!records)
            return result;
        for (bool more = records->moveFirst() && records->hasCurrent(); more && records->hasCurrent();
             more = records->moveNext())
            result.append(
                {records->value(0).toDate(), records->value(2).toString(), records->value(1).toBool()});
        return result;
    }

    void setSetting(const char* section, const char* key, const QString& value)
    {
        SaveSetting(kAppName, QString::fromUtf8(section), QString::fromUtf8(key), value);
    }
    QString setting(const char* section, const char* key, const QString& fallback = QStringLiteral("<none>"))
    {
        return GetSetting(kAppName, QString::fromUtf8(section), QString::fromUtf8(key), fallback);
    }

    Form7& open()
    {
        window = std::make_unique<Form7>();
        window->endProgram = [this] { ++programEnds; };
        return *window;
    }

    // Activation as the window system reports it.
    void activate()
    {
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &activation);
    }

    // Shows the window and waits until it is active, as a user finds it.
    Form7& openShown()
    {
        Form7& w = open();
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    // Each character as a key of a Czech keyboard gives it.
    static void typeText(QWidget* widget, const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }

    QDate today() const { return const_cast<FakePlatform&>(platform).clock().today(); }
    std::vector<platform::MessageRequest>& messages() { return platform.dialogs().messages; }

    FakePlatform platform;
    std::unique_ptr<Form7> window;
    int programEnds = 0;
};

} // namespace almarin::testing
