// A day written as a user writes it: keys on the real window, then the diary file read
// by another program, a restart that shows the text, and the alert on the next start.

#include "form7fixture.h"

#include <QProcess>

namespace almarin::testing {
namespace {

const QDate kToday(2026, 3, 18);

class TypingTest : public Form7Test
{
  protected:
    void SetUp() override { createDiary({{kToday.addDays(-10), QStringLiteral("dřívější den"), false}}); }

    Form7& start()
    {
        WindowRegistry::instance().unloadAll();
        Form7& w = open();
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    void closeWithYes(Form7& w)
    {
        platform.dialogs().messageAnswers.push_back(platform::MessageAnswer::Yes);
        w.Calendar1->grid()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        QCoreApplication::processEvents();
    }

    // Each character as a key of a Czech keyboard gives it.
    static void type(QWidget* widget, const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }

    // The file as python3-dbf reads it: date, alert and text of each visible record.
    QStringList readByPython()
    {
        const QString script = QStringLiteral(
            "import sys, dbf\n"
            "t = dbf.Table(sys.argv[1])\n"
            "t.open(dbf.READ_ONLY)\n"
            "for r in t:\n"
            "    if dbf.is_deleted(r):\n"
            "        continue\n"
            "    d = r[0]\n"
            "    sys.stdout.buffer.write(('%s|%s|%s\\n' % (d.isoformat() if d else '', r[1], r[2].rstrip()))"
            ".encode('utf-8'))\n");
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, diaryPath()});
        EXPECT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(TypingTest, ADayWrittenWithTheKeyboardIsKeptAndAnnounced)
{
    const QString typed = QStringLiteral("Zavolat babičce, koupit řepu a čaj");
    Form7& w = start();
    EXPECT_TRUE(w.Slider1->hasFocus());
    EXPECT_TRUE(w.Frame1->title().endsWith(QStringLiteral(" Nenalezen.")));

    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(w.txtFields[1]->hasFocus());
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("18.03.2026"));
    type(w.txtFields[1], typed);
    EXPECT_EQ(w.txtFields[1]->text(), typed);
    EXPECT_EQ(w.StatusBar1->panelText(1), QStringLiteral("Znak: %1/%1 z 50").arg(typed.size()));

    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(w.selectedDate(), kToday.addDays(1));
    EXPECT_EQ(w.txtFields[1]->text(), QString());
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    EXPECT_EQ(w.txtFields[1]->text(), typed);
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: středa - 18.březen 2026"));

    closeWithYes(w);
    EXPECT_EQ(programEnds, 1);
    const QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].date, kToday);
    EXPECT_EQ(stored[1].text, typed);
    EXPECT_EQ(readByPython(), QStringList({QStringLiteral("2026-03-08|False|dřívější den"),
                                           QStringLiteral("2026-03-18|False|") + typed}));

    // The next start shows it, and the alert mark set now is announced by the start
    // after that, once.
    Form7& second = start();
    EXPECT_EQ(second.txtFields[1]->text(), typed);
    EXPECT_TRUE(messages().size() == 1u); // the question of the first close
    second.Check2->setFocus();
    QTest::keyClick(second.Check2, Qt::Key_Space);
    EXPECT_TRUE(second.Check2->isChecked());
    closeWithYes(second);
    EXPECT_EQ(storedRecords()[1].alert, true);

    messages().clear();
    Form7& third = start();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              QStringLiteral("Označil(a) jste dnešek jako důležitý!\r\nZpráva(y) pro dnešek: \r\n") + typed);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin - Upozornění!"));
    third.hide();
    third.show();
    QApplication::setActiveWindow(&third);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(TypingTest, ShiftDelDeletesTheRecordEvenFromTheTextBox)
{
    Form7& w = start();
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    type(w.txtFields[1], QStringLiteral("omylem"));
    QTest::keyClick(w.txtFields[1], Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_FALSE(w.recordSet()->hasCurrent());
    EXPECT_EQ(w.txtFields[1]->text(), QString());
    QTest::keyClick(&w, Qt::Key_Right, Qt::NoModifier); // nothing pending any more
    window.reset();
    EXPECT_EQ(storedRecords().size(), 1);
}

} // namespace
} // namespace almarin::testing
