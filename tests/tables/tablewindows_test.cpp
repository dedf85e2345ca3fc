// The record table, the name-day table, their popup menu and the diary print, as the
// user meets them from the main window.

#include "../mainwindow/form7fixture.h"
#include "core/datafolder.h"
#include "settings/fmenu.h"
#include "tablefixture.h"
#include "tables/datagrid.h"
#include "tables/fdata.h"
#include "tables/finddial.h"
#include "tables/fdatagrids.h"
#include "tables/ftisk.h"
#include "tables/pagepainter.h"
#include "tables/printjob.h"
#include "tables/printlines.h"
#include "tables/recordsetmodel.h"

#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace almarin::testing {
namespace {

// The text of a PDF file as pdftotext reads it, one entry per line.
QStringList pdfLines(const QString& path)
{
    QProcess process;
    // With -layout the columns keep their places; "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    // Split on newline only, so a page break's form feed stays at the start of the next page's
    // first line, which printed() takes apart.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
}

int pdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdfinfo (poppler-utils) is needed";
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(process.readAllStandardOutput()));
    // Unlike pdfLines, only the "Pages:" line counts; -1 when there is none.
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// Lines with text, blanks at both ends taken off: what a reader of the paper sees.
QStringList printed(const QStringList& lines)
{
    QStringList result;
    for (const QString& line : lines) {
        // Blank lines are dropped; the form feed that starts a new page is cut off; simplified()
        // folds layout gaps to one space, so "\fŘádek 71   konec" gives "Řádek 71 konec". A line
        // holding only a form feed trims to empty and is dropped.
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('\f')))
            result << line.simplified();
        else if (line.startsWith(QLatin1Char('\f')) && !line.trimmed().isEmpty())
            result << line.mid(1).simplified();
    }
    return result;
}

class TableWindows : public Form7Test
{
  protected:
    // The fake clock does not advance per reading here; quickNotice raises the step for the tests
    // that print.
    TableWindows() { platform.clock().setStepPerReading(0); }

    // The open cell editor of the view, if any.
    QLineEdit* openEditor(QTableView* view)
    {
        // The first visible line edit among the view's children is taken as the cell editor.
        for (QLineEdit* editor : view->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }

    // Runs `act` once the modal window W is up, then closes it if it is still open.
    template <class W> void whenShown(std::function<void(W&)> act)
    {
        // Must be called before the action that opens W: the zero timer then fires inside the
        // modal window's own event loop. A failed ASSERT returns only from the lambda, so tests
        // check m_actRan to see whether `act` ran; closing W lets the modal call return.
        m_actRan = false;
        QTimer::singleShot(0, [this, act] {
            W* window = WindowRegistry::instance().find<W>();
            ASSERT_TRUE(window && window->isVisible());
            m_actRan = true;
            act(*window);
            if (window->isVisible())
                window->close();
        });
    }

    // The diary print ends with the printing notice; its wait is let pass at once.
    void quickNotice() { platform.clock().setStepPerReading(1000); }

    // A PdfPrinter on the test folder takes the place of the fake printer, so the print asks for a
    // file and writes a PDF there.
    void useNoPrinter()
    {
        platform::services().printer = std::make_unique<platform::PdfPrinter>(folder(), QString());
    }

    static QStringList gridTexts(FData& table, int column = 2)
    {
        // Column 2 is the diary text; the list follows the grid's current order.
        RecordSetModel* model = table.DBGrid1->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->data(model->index(row, column)).toString();
        return texts;
    }

    static void clickHeading(TableWindow& window, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView* header = window.DBGrid1->view()->horizontalHeader();
        // The middle of the section, in the header viewport's coordinates, where the click is
        // delivered.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    }

    QString nameDayPath() const { return QDir(folder()).filePath(QStringLiteral("Svákty.dbf")); }

    void createNameDays(const std::vector<std::pair<QString, QString>>& rows)
    {
        QString error;
        ASSERT_TRUE(CreateNameDayTable(nameDayPath(), rows, &error)) << error.toStdString();
    }

    bool m_actRan = false;
};

// Stored out of date order: 17, 18 and 16 March, so the stored order, a text sort and a date sort
// all differ.
const QList<DayRecord> kDays = {
    {QDate(2026, 3, 17), QStringLiteral("Bankovní převod")},
    {QDate(2026, 3, 18), QStringLiteral("Administrativa")},
    {QDate(2026, 3, 16), QStringLiteral("Cvičení")},
};

TEST_F(TableWindows, RecordTableShowsTheMainWindowsOwnRecordSetAndRepositionsItOnceOnClose)
{
    createDiary(kDays);
    Form7& main = open();
    // The spy is cleared just before the table opens, so the counts below are only those caused by
    // the table.
    QSignalSpy repositions(main.Data1, &DataControl::reposition);
    int atOpen = -1;
    int afterMove = -1;
    whenShown<FData>([&](FData& table) {
        atOpen = int(repositions.count());
        EXPECT_EQ(table.windowTitle(), main.windowTitle() + QStringLiteral("  -  Tabulka"));
        EXPECT_EQ(table.DBGrid1->caption()->text(),
                  QStringLiteral("Tabulka - ") +
                      QDir::toNativeSeparators(folder() + QStringLiteral("/Deník.dbf")));
        EXPECT_EQ(table.recordSet(), main.recordSet()) << "the same record set, not a copy";
        EXPECT_EQ(gridTexts(table), QStringList({"Bankovní převod", "Administrativa", "Cvičení"}));
        EXPECT_EQ(table.DBGrid1->view()->font(), main.Frame1->font());
        // Each caption ends in two spaces, and the tool button must show it whole.
        for (const char* caption : {"Zavřít  ", "Tisk...  ", "Vymazat  ", "Obnovit  ", "About Grid  "}) {
            QAction* button = table.button(QString::fromUtf8(caption));
            ASSERT_TRUE(button) << caption;
            auto* shown = qobject_cast<QToolButton*>(table.Toolbar1->widgetForAction(button));
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->text(), QString::fromUtf8(caption)) << "the button shows its caption whole";
        }
        // Moving in the grid moves the shared record.
        table.DBGrid1->view()->setCurrentIndex(table.DBGrid1->model()->index(2, 2));
        EXPECT_EQ(main.recordSet()->position(), 2);
        afterMove = int(repositions.count());
    });
    // Clearing the spy here keeps any repositions made while the main window opened out of the
    // counts.
    repositions.clear();
    main.Command4_Click();
    EXPECT_TRUE(m_actRan);
    EXPECT_EQ(atOpen, 0) << "opening the table does not move the record";
    EXPECT_EQ(afterMove, 1);
    EXPECT_EQ(repositions.count(), afterMove + 1) << "one reposition when the table closes";
    // Closing moves the record back to the day shown in the main window, 18 March.
    EXPECT_EQ(main.txtFields[1]->text(), QStringLiteral("Administrativa")) << "the calendar's date again";
}

TEST_F(TableWindows, HeadingSortsAscendingShiftClickDescendingThenAscendingAgain)
{
    createDiary(kDays);
    Form7& main = open();
    whenShown<FData>([&](FData& table) {
        clickHeading(table, 2);
        EXPECT_EQ(gridTexts(table), QStringList({"Administrativa", "Bankovní převod", "Cvičení"}));
        clickHeading(table, 2, Qt::ShiftModifier);
        EXPECT_EQ(gridTexts(table), QStringList({"Cvičení", "Bankovní převod", "Administrativa"}));
        // A date sort gives 16, 17, 18 March, which is the same order as the descending text sort
        // before it.
        clickHeading(table, 0);
        EXPECT_EQ(gridTexts(table), QStringList({"Cvičení", "Bankovní převod", "Administrativa"}));
        clickHeading(table, 2);
        EXPECT_EQ(gridTexts(table), QStringList({"Administrativa", "Bankovní převod", "Cvičení"}));
        // A sorted grid still edits the diary.
        table.DBGrid1->view()->setCurrentIndex(table.DBGrid1->model()->index(2, 2));
        // Row 2 of the text-sorted grid is Cvičení; the two records left keep their stored order.
        table.Vymazat_Click();
    });
    main.Command4_Click();
    ASSERT_TRUE(m_actRan);
    const QList<DayRecord> left = storedRecords();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left.at(0).text, QStringLiteral("Bankovní převod"));
    EXPECT_EQ(left.at(1).text, QStringLiteral("Administrativa"));
}

TEST_F(TableWindows, VymazatDeletesWithoutAskingAndStaysOnTheNewLastRow)
{
    createDiary(kDays);
    Form7& main = open();
    whenShown<FData>([&](FData& table) {
        table.DBGrid1->view()->setCurrentIndex(table.DBGrid1->model()->index(2, 2));
        table.button(QStringLiteral("Vymazat  "))->trigger();
        EXPECT_EQ(gridTexts(table), QStringList({"Bankovní převod", "Administrativa"}));
        // The deleted row was the last, so the cursor stays on the row that is now last, index 1.
        EXPECT_EQ(table.DBGrid1->view()->currentIndex().row(), 1);
        EXPECT_EQ(table.recordSet()->position(), 1);
    });
    main.Command4_Click();
    ASSERT_TRUE(m_actRan);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(storedRecords().size(), 2);
}

TEST_F(TableWindows, DeleteKeyAsksAndNoKeepsTheRow)
{
    createDiary(kDays);
    Form7& main = open();
    // The first Delete gets No and keeps the row; the second gets Yes and deletes row 0, Bankovní
    // převod.
    platform.dialogs().messageAnswers = {platform::MessageAnswer::No, platform::MessageAnswer::Yes};
    whenShown<FData>([&](FData& table) {
        QTableView* view = table.DBGrid1->view();
        view->setCurrentIndex(table.DBGrid1->model()->index(0, 2));
        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_EQ(gridTexts(table).size(), 3);
        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_EQ(gridTexts(table), QStringList({"Administrativa", "Cvičení"}));
    });
    main.Command4_Click();
    ASSERT_TRUE(m_actRan);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages().at(0).text, QStringLiteral("Vymazat záznam?"));
    EXPECT_EQ(messages().at(0).title, QStringLiteral("Almarin - Vymazat"));
    EXPECT_EQ(messages().at(0).buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(messages().at(0).icon, platform::MessageIcon::Question);
    EXPECT_EQ(storedRecords().size(), 2);
}

TEST_F(TableWindows, CellEditIsAskedAboutAndWhatTheTableRefusesStaysInTheCell)
{
    createDiary(kDays);
    Form7& main = open();
    const QString tooLong(51, QLatin1Char('x'));
    // OK to the refusal, No to the first question, Yes to the second.
    platform.dialogs().messageAnswers = {platform::MessageAnswer::Ok, platform::MessageAnswer::No,
                                         platform::MessageAnswer::Yes};
    whenShown<FData>([&](FData& table) {
        QTableView* view = table.DBGrid1->view();
        const QModelIndex cell = table.DBGrid1->model()->index(1, 2);
        auto typeInto = [&](const QString& text) {
            view->setCurrentIndex(cell);
            view->edit(cell);
            QLineEdit* editor = openEditor(view);
            ASSERT_TRUE(editor);
            editor->setText(text);
            QTest::keyClick(editor, Qt::Key_Return);
            // The editor hands its text over on the next turn of the event loop, and a
            // refused text comes back in the turn after.
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
        };
        typeInto(tooLong);
        QLineEdit* reopened = openEditor(view);
        ASSERT_TRUE(reopened && reopened->isVisible()) << "the row stays in edit";
        // The refused text stays in the editor uncut, so the user can correct it.
        EXPECT_EQ(reopened->text(), tooLong) << "nothing cut";
        QTest::keyClick(reopened, Qt::Key_Escape);

        typeInto(QStringLiteral("Schůze"));
        EXPECT_EQ(gridTexts(table).at(1), QStringLiteral("Administrativa")) << "No writes nothing";
        if (QLineEdit* open = openEditor(view))
            QTest::keyClick(open, Qt::Key_Escape);

        typeInto(QStringLiteral("Schůze"));
        EXPECT_EQ(gridTexts(table).at(1), QStringLiteral("Schůze"));
    });
    main.Command4_Click();
    ASSERT_TRUE(m_actRan);
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages().at(0).icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(messages().at(0).text.startsWith(QStringLiteral("Vyskytla se chyba.\r\n'")));
    // The refusal names the field's width of 50.
    EXPECT_TRUE(messages().at(0).text.contains(QStringLiteral("50")));
    EXPECT_EQ(messages().at(1).text, QStringLiteral("Uložit změny?"));
    EXPECT_EQ(messages().at(1).title, QStringLiteral("Almarin - Uložit"));
    EXPECT_EQ(storedRecords().at(1).text, QStringLiteral("Schůze"));
    // The grid and the main window share one record set, so the stored text shows in the main
    // window once the table closes.
    EXPECT_EQ(main.txtFields[1]->text(), QStringLiteral("Schůze"))
        << "what the grid stores, the main window shows";
}

TEST_F(TableWindows, ObnovitTakesInARecordAnotherProgramAppended)
{
    createDiary(kDays);
    Form7& main = open();
    whenShown<FData>([&](FData& table) {
        QString error;
        // A separate raw handle appends a record, as another program would; the grid learns of it
        // only when Obnovit is triggered.
        std::unique_ptr<DbfTable> other = DbfTable::open(diaryPath(), TableLayout::diary(), &error);
        ASSERT_TRUE(other) << error.toStdString();
        ASSERT_GE(other->append({QDate(2026, 3, 20), false, QStringLiteral("Odjinud")}, &error), 0);
        table.button(QStringLiteral("Obnovit  "))->trigger();
        EXPECT_EQ(gridTexts(table).size(), 4);
        EXPECT_EQ(gridTexts(table).last(), QStringLiteral("Odjinud"));
    });
    main.Command4_Click();
    EXPECT_TRUE(m_actRan);
    EXPECT_TRUE(messages().empty());
}

// What the ToolBar setting holds, the style the table should open in, and the caption the Tool
// button should show then.
struct StyleCase
{
    const char* stored;
    qint16 style;
    const char* caption;
};

class RecordTableToolbar : public TableWindows, public ::testing::WithParamInterface<StyleCase>
{
};

TEST_P(RecordTableToolbar, OpensInTheStoredStyleAndEveryToggleIsStored)
{
    createDiary(kDays);
    setSetting("ToolBar", "Table", QString::fromLatin1(GetParam().stored));
    Form7& main = open();
    whenShown<FData>([&](FData& table) {
        EXPECT_EQ(table.toolbarStyle(), GetParam().style);
        EXPECT_EQ(table.button(QStringLiteral("Tool"))->text(), QString::fromUtf8(GetParam().caption));
        table.button(QStringLiteral("Tool"))->trigger();
        // The button switches between styles 0 and 1, and every switch writes the new style back
        // to the setting.
        EXPECT_EQ(table.toolbarStyle(), GetParam().style == 1 ? 0 : 1);
        EXPECT_EQ(setting("ToolBar", "Table"), QString::number(table.toolbarStyle()));
    });
    main.Command4_Click();
    EXPECT_TRUE(m_actRan);
}

// "plochý" is not a number, so it reads as style 1, the same as "1".
INSTANTIATE_TEST_SUITE_P(Styles, RecordTableToolbar,
                         ::testing::Values(StyleCase{"0", 0, "Plochý"}, StyleCase{"1", 1, "Vystouplý"},
                                           StyleCase{"plochý", 1, "Vystouplý"}));

TEST_F(TableWindows, DiaryPrintWithoutAPrinterGoesIntoThePdfFileTheUserPicks)
{
    createDiary(kDays);
    Form7& main = open();
    useNoPrinter();
    quickNotice();
    activate();
    const QString target = QDir(folder()).filePath(QStringLiteral("tisk.pdf"));
    platform.dialogs().messageAnswers = {platform::MessageAnswer::Yes};
    platform.dialogs().saveFileAnswers = {target};
    // The user is still typing today's record when printing.
    main.txtFields[1]->setText(QStringLiteral("Administrativa a pošta"));
    QString notice;
    // The zero timer fires while the notice is on screen, and reads its text at that moment.
    QTimer::singleShot(0, [&] {
        if (Ftisk* shown = WindowRegistry::instance().find<Ftisk>(); shown && shown->isVisible())
            notice = shown->Label1->text();
    });
    QSignalSpy repositions(main.Data1, &DataControl::reposition);
    main.mnuTistD->trigger();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().at(0).text, QStringLiteral("Mám vytisknout záznami na:\r\nSoubor PDF"));
    EXPECT_EQ(messages().at(0).title, QStringLiteral("Tisk!"));
    EXPECT_EQ(messages().at(0).defaultButton, 1);
    EXPECT_EQ(messages().at(0).icon, platform::MessageIcon::Question);
    ASSERT_EQ(platform.dialogs().saveFiles.size(), 1u);
    const platform::FileRequest& asked = platform.dialogs().saveFiles.at(0);
    EXPECT_EQ(asked.title, QStringLiteral("Uložit tisk jako PDF"));
    // The initial name lies in the Documents folder and carries today's date, 2026-03-18.
    EXPECT_EQ(platform::nameFiltersFrom(asked.filter), QStringList({"PDF (*.pdf)"}));
    EXPECT_EQ(asked.initialFileName, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                         .filePath(QStringLiteral("Almarin záznamy 2026-03-18.pdf")));
    EXPECT_EQ(notice, QStringLiteral("Tisknu ...\n") + QDir::toNativeSeparators(target));
    EXPECT_EQ(repositions.count(), 1) << "one reposition for the whole command";
    EXPECT_EQ(main.txtFields[1]->text(), QStringLiteral("Administrativa a pošta"));

    const QStringList text = printed(pdfLines(target));
    // The heading and the three records in stored order; the record lines start with the short
    // Czech weekday and the full date.
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(text.at(0), QStringLiteral("Almarin záznamy. Tisk dne: Středa 18.březen 2026"));
    EXPECT_EQ(text.at(1), QStringLiteral("Út 17.03.2026 Bankovní převod"));
    EXPECT_EQ(text.at(2), QStringLiteral("St 18.03.2026 Administrativa a pošta"));
    EXPECT_EQ(text.at(3), QStringLiteral("Po 16.03.2026 Cvičení"));
    EXPECT_EQ(storedRecords().at(1).text, QStringLiteral("Administrativa a pošta"));
    // Nothing went to a printer; the PDF was written straight to the chosen file.
    EXPECT_TRUE(platform.printer().printedFiles.isEmpty());
}

TEST_F(TableWindows, AnsweringNoPrintsNothingAndLeavesTheRecordAlone)
{
    createDiary(kDays);
    Form7& main = open();
    platform.dialogs().messageAnswers = {platform::MessageAnswer::No};
    QSignalSpy repositions(main.Data1, &DataControl::reposition);
    main.mnuTistD->trigger();
    EXPECT_EQ(messages().size(), 1u);
    // With the fake platform's printer, the question names that printer.
    EXPECT_EQ(messages().at(0).text, QStringLiteral("Mám vytisknout záznami na:\r\nPDF"));
    EXPECT_TRUE(platform.printer().printedFiles.isEmpty());
    EXPECT_TRUE(platform.dialogs().saveFiles.empty());
    // Answering No must happen before any save, so the record is not moved either.
    EXPECT_EQ(repositions.count(), 0);
}

TEST_F(TableWindows, DiaryPrintOnTheDefaultPrinterEndsWithTheNoticeNamingIt)
{
    createDiary(kDays);
    Form7& main = open();
    quickNotice();
    platform.dialogs().messageAnswers = {platform::MessageAnswer::Yes};
    QString notice;
    QTimer::singleShot(0, [&] {
        if (Ftisk* shown = WindowRegistry::instance().find<Ftisk>(); shown && shown->isVisible())
            notice = shown->Label1->text() + QLatin1Char('|') + shown->windowTitle();
    });
    QSignalSpy repositions(main.Data1, &DataControl::reposition);
    main.mnuTistD->trigger();
    ASSERT_EQ(platform.printer().printedFiles.size(), 1);
    EXPECT_EQ(notice, QStringLiteral("Tisknu ...\nPDF|Tisk"));
    EXPECT_EQ(repositions.count(), 1);
    // Four text lines: the heading and three records.
    EXPECT_EQ(printed(pdfLines(platform.printer().printedFiles.at(0))).size(), 4);
    EXPECT_EQ(WindowRegistry::instance().find<Ftisk>(), nullptr) << "the notice is gone afterwards";
}

TEST_F(TableWindows, AFileThatCannotBeWrittenIsReportedAndNoNoticeShows)
{
    createDiary(kDays);
    Form7& main = open();
    useNoPrinter();
    quickNotice();
    platform.dialogs().messageAnswers = {platform::MessageAnswer::Yes};
    // The subfolder does not exist, so the PDF cannot be written there.
    platform.dialogs().saveFileAnswers = {QDir(folder()).filePath(QStringLiteral("chybí/tisk.pdf"))};
    bool noticeShown = false;
    QTimer::singleShot(0, [&] { noticeShown = WindowRegistry::instance().find<Ftisk>() != nullptr; });
    main.mnuTistD->trigger();
    // Lets a zero timer left pending run before the checks.
    QCoreApplication::processEvents();
    // The first message is the print question; the second reports the failed write.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages().at(1).text.startsWith(QStringLiteral("Vyskytla se chyba.\r\n'")));
    EXPECT_EQ(messages().at(1).icon, platform::MessageIcon::Critical);
    EXPECT_FALSE(noticeShown);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("chybí/tisk.pdf"))));
}

TEST_F(TableWindows, PopupMenuPrintsTheRowsInTheirShownOrderAndClosesTheTable)
{
    createDiary(kDays);
    Form7& main = open();
    quickNotice();
    platform.dialogs().messageAnswers = {platform::MessageAnswer::Yes};
    bool stillOpen = true;
    whenShown<FData>([&](FData& table) {
        // Descending by text, so the print must follow this order, not the stored one.
        clickHeading(table, 2, Qt::ShiftModifier);
        FMenu& menu = WindowRegistry::instance().get<FMenu>();
        EXPECT_EQ(menu.windowTitle(), QStringLiteral("Menu"));
        EXPECT_FALSE(menu.isVisible());
        menu.mnuTisk->trigger();
        // The table is made active again before Close is triggered from the popup menu.
        table.activateWindow();
        menu.mnuClose->trigger();
        stillOpen = table.isVisible();
    });
    main.Command4_Click();
    ASSERT_TRUE(m_actRan);
    EXPECT_FALSE(stillOpen);
    ASSERT_EQ(platform.printer().printedFiles.size(), 1);
    const QStringList text = printed(pdfLines(platform.printer().printedFiles.at(0)));
    ASSERT_EQ(text.size(), 4);
    EXPECT_TRUE(text.at(1).endsWith(QStringLiteral("Cvičení")));
    EXPECT_TRUE(text.at(3).endsWith(QStringLiteral("Administrativa")));
}

TEST_F(TableWindows, PopupMenuFindOpensTheSearchDialogAboveTheTable)
{
    createDiary(kDays);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ALMARIN_SOURCE_DIR "/data/Search.avi"),
                            QDir(folder()).filePath(kSearchClipFileName)));
    // The popup menu finds the main window the way the program's windows do.
    Form7& main = WindowRegistry::instance().get<Form7>();
    bool searchShown = false;
    bool searchModal = false;
    whenShown<FData>([&](FData& table) {
        WindowRegistry::instance().get<FMenu>().mnuNajít->trigger();
        Finddial* search = WindowRegistry::instance().find<Finddial>();
        searchShown = search && search->isVisible();
        searchModal = search && search->windowModality() == Qt::ApplicationModal;
        if (search)
            search->close();
        table.close();
    });
    main.Command4_Click();
    ASSERT_TRUE(m_actRan);
    EXPECT_TRUE(searchShown);
    EXPECT_TRUE(searchModal);
    WindowRegistry::instance().unload<Form7>();
}

// ---- the page painter ------------------------------------------------------------------

TEST_F(TableWindows, PagesBreakWhenFullAndALongLineIsWrappedAtTheEdge)
{
    // A heading, two empty lines, 150 numbered lines, then one line of 60 words too long for the
    // page width, and a last line.
    QStringList lines = {PrintHeading(kDiaryPrintTitle, QDate(2026, 3, 18)), QString(), QString()};
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Řádek %1 konec").arg(i);
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words << QStringLiteral("slovo%1").arg(i);
    lines << words.join(QLatin1Char(' ')) << QStringLiteral("Poslední řádek");
    const QString path = QDir(folder()).filePath(QStringLiteral("dlouhý.pdf"));
    platform::PdfFile file;
    QString error;
    // The painter draws straight into a PdfFile; finish must succeed for the file to be complete.
    ASSERT_TRUE(PaintPages(file.begin(path, QStringLiteral("test")), lines, &error)) << error.toStdString();
    ASSERT_TRUE(file.finish());

    EXPECT_GE(pdfPages(path), 3) << "150 lines of 10 points do not fit on two A4 pages";
    const QStringList raw = pdfLines(path);
    const QStringList text = printed(raw);
    // Heading, then two empty lines, then the first record.
    const int heading = int(raw.indexOf(QRegularExpression(QStringLiteral("\\s*Almarin záznamy.*"))));
    ASSERT_GE(heading, 0);
    EXPECT_TRUE(raw.at(heading + 1).trimmed().isEmpty());
    EXPECT_TRUE(raw.at(heading + 2).trimmed().isEmpty());
    EXPECT_EQ(raw.at(heading + 3).trimmed(), QStringLiteral("Řádek 1 konec"));
    // In the -layout text, a centred heading starts well to the right of the margin.
    EXPECT_GT(raw.at(heading).indexOf(QLatin1Char('A')), 10) << "the heading is centred";
    // Every line in order, none lost at a page break.
    int at = 1;
    // Index 0 of the printed lines is the heading, so the numbered lines start at index 1 and must
    // run on across every page break.
    for (int i = 1; i <= 150; ++i, ++at)
        ASSERT_EQ(text.at(at), QStringLiteral("Řádek %1 konec").arg(i));
    // The long line continues on the next lines with every word in order.
    QStringList rest;
    for (; at < text.size() && !text.at(at).startsWith(QStringLiteral("Poslední")); ++at)
        rest << text.at(at);
    EXPECT_GE(rest.size(), 2) << "wrapped";
    // With the spaces removed, the wrapped pieces must join into exactly the 60 words in order.
    EXPECT_EQ(rest.join(QString()).remove(QLatin1Char(' ')), words.join(QString()));
    EXPECT_EQ(text.last(), QStringLiteral("Poslední řádek"));
}

// ---- the name-day table ------------------------------------------------------------------

const std::vector<std::pair<QString, QString>> kNameDays = {
    {"27.2.", "Alexandr"}, {"28.2.", "Lumír"},       {"29.2.", "Horymír"},
    {"1.3.", "Bedřich"},   {"24.12.", "Adam a Eva"}, {"25.12.", "Boží hod vánoční"},
};

// The date the fake clock shows, and the name-day row the window should open on.
struct TodayCase
{
    QDate today;
    const char* row;
};

class NameDayTableOpens : public TableWindows, public ::testing::WithParamInterface<TodayCase>
{
};

TEST_P(NameDayTableOpens, OnTodaysRowOrItsFirstRow)
{
    createDiary(kDays);
    createNameDays(kNameDays);
    // The clock is set before the main window opens, so the window sees this date as today.
    platform.clock().set(QDateTime(GetParam().today, QTime(10, 0)));
    Form7& main = open();
    QSignalSpy repositions(main.Data1, &DataControl::reposition);
    whenShown<FDataGridS>([&](FDataGridS& names) {
        EXPECT_EQ(names.Label4->text(), QString::fromUtf8(GetParam().row));
        // The grid's current row is the record set's position.
        EXPECT_EQ(names.DBGrid1->view()->currentIndex().row(), names.recordSet()->position());
        EXPECT_EQ(names.DBGrid1->caption()->text(),
                  QStringLiteral("Tabulka - ") + QDir::toNativeSeparators(nameDayPath()));
    });
    main.mnuTabS->trigger();
    EXPECT_TRUE(m_actRan);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(repositions.count(), 0) << "the diary is not moved";
    // Closing unloads the window, so the registry holds no name-day table afterwards.
    EXPECT_EQ(WindowRegistry::instance().find<FDataGridS>(), nullptr) << "closing unloads it";
}

INSTANTIATE_TEST_SUITE_P(Days, NameDayTableOpens,
                         ::testing::Values(TodayCase{QDate(2026, 12, 24), "24.12."},
                                           // 29.2. is no date in 2026: the walk passes it.
                                           TodayCase{QDate(2026, 3, 1), "1.3."},
                                           TodayCase{QDate(2024, 2, 29), "29.2."},
                                           // No row for the day: the first row.
                                           TodayCase{QDate(2026, 7, 10), "27.2."}));

TEST_F(TableWindows, NameDayTableSortsByNamesDescendingAndVymazatChangesNothing)
{
    createDiary(kDays);
    createNameDays(kNameDays);
    // "ne" is not a number, so the style falls back to 1.
    setSetting("ToolBar", "TableS", QStringLiteral("ne"));
    Form7& main = open();
    QFile file(nameDayPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    whenShown<FDataGridS>([&](FDataGridS& names) {
        EXPECT_EQ(names.toolbarStyle(), 1) << "a malformed style reads as the default";
        // Shift-click on the name column sorts descending: Lumír first, Adam a Eva last.
        clickHeading(names, 1, Qt::ShiftModifier);
        RecordSetModel* model = names.DBGrid1->model();
        EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("Lumír"));
        EXPECT_EQ(model->data(model->index(5, 1)).toString(), QStringLiteral("Adam a Eva"));
        names.button(QStringLiteral("Vymazat"))->trigger();
        EXPECT_EQ(model->rowCount(), 6);
    });
    main.mnuTabulkaS->trigger();
    ASSERT_TRUE(m_actRan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's bytes are compared before and after, so the table must not have been written at
    // all.
    EXPECT_EQ(file.readAll(), before);
}

// A name for the case, and a function that leaves a bad name-day file (or none) at the given path.
struct BrokenTable
{
    const char* what;
    std::function<void(const QString& path)> make;
};

class NameDayTableBroken : public TableWindows, public ::testing::WithParamInterface<BrokenTable>
{
};

TEST_P(NameDayTableBroken, IsReportedOnceAndTheWindowDoesNotOpen)
{
    createDiary(kDays);
    GetParam().make(nameDayPath());
    QByteArray before;
    // For the missing case the file cannot be opened and `before` stays empty.
    if (QFile file(nameDayPath()); file.open(QIODevice::ReadOnly))
        before = file.readAll();
    Form7& main = open();
    bool shown = false;
    // The zero timer finds out whether the window was ever created while the error was being
    // handled.
    QTimer::singleShot(0, [&] { shown = WindowRegistry::instance().find<FDataGridS>() != nullptr; });
    main.mnuTabS->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().at(0).title, QStringLiteral("Almarin - Chyba"));
    EXPECT_EQ(messages().at(0).icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(messages().at(0).text.contains(QStringLiteral("Svákty.dbf")));
    QByteArray after;
    if (QFile file(nameDayPath()); file.open(QIODevice::ReadOnly))
        after = file.readAll();
    EXPECT_EQ(after, before) << "the file is not written";
}

// A file that is missing, one with bytes that are not a table, and a real table whose fields have
// other names than DATUM and SVÁTEK.
INSTANTIATE_TEST_SUITE_P(Tables, NameDayTableBroken,
                         ::testing::Values(BrokenTable{"missing", [](const QString&) {}},
                                           BrokenTable{"malformed",
                                                       [](const QString& path) {
                                                           QFile file(path);
                                                           ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                                           file.write("to není tabulka");
                                                       }},
                                           BrokenTable{
                                               "other_fields",
                                               [](const QString& path) {
                                                   QString error;
                                                   ASSERT_TRUE(DbfTable::create(
                                                       path,
                                                       {{QStringLiteral("DEN"), FieldType::Character, 6},
                                                        {QStringLiteral("JMENO"), FieldType::Character, 40}},
                                                       kLanguageDriverCp1250, &error));
                                               }}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TableWindows, NameDayObnovitOpensTheTableAfresh)
{
    createDiary(kDays);
    createNameDays(kNameDays);
    Form7& main = open();
    whenShown<FDataGridS>([&](FDataGridS& names) {
        const std::shared_ptr<RecordSet> before = names.recordSet();
        QString error;
        std::unique_ptr<DbfTable> other = DbfTable::open(nameDayPath(), TableLayout::nameDays(), &error);
        ASSERT_TRUE(other) << error.toStdString();
        ASSERT_GE(other->append({QStringLiteral("26.12."), QStringLiteral("Štěpán")}, &error), 0);
        names.button(QStringLiteral("Obnovit"))->trigger();
        // Obnovit opens a new record set rather than requerying the old one, so the pointer
        // changes and the appended row shows.
        EXPECT_NE(names.recordSet(), before);
        RecordSetModel* model = names.DBGrid1->model();
        ASSERT_EQ(model->rowCount(), 7);
        EXPECT_EQ(model->data(model->index(6, 1)).toString(), QStringLiteral("Štěpán"));
    });
    main.mnuTabS->trigger();
    EXPECT_TRUE(m_actRan);
    EXPECT_TRUE(messages().empty());
}

TEST_F(TableWindows, CancellingTheFileDialogPrintsNothing)
{
    createDiary(kDays);
    Form7& main = open();
    useNoPrinter();
    // Only the question has an answer queued; no save-file answer is queued, so the one file
    // dialog ends without a file.
    platform.dialogs().messageAnswers = {platform::MessageAnswer::Yes};
    bool noticeShown = false;
    whenShown<FData>([&](FData& table) {
        QTimer::singleShot(0, [&] { noticeShown = WindowRegistry::instance().find<Ftisk>() != nullptr; });
        table.button(QStringLiteral("Tisk...  "))->trigger();
        QCoreApplication::processEvents();
    });
    main.Command4_Click();
    ASSERT_TRUE(m_actRan);
    EXPECT_EQ(platform.dialogs().saveFiles.size(), 1u);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_FALSE(noticeShown);
    // Neither a notice nor a PDF may appear after the file dialog is cancelled.
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

TEST_F(TableWindows, ALoadedHiddenNameDayTableIsShownWithoutLoadingItAgain)
{
    createDiary(kDays);
    createNameDays(kNameDays);
    Form7& main = open();
    // Asking for the name-day records loads the window hidden; the menu must show that same window
    // and record set.
    std::shared_ptr<RecordSet> hidden = NameDayRecords();
    ASSERT_TRUE(hidden);
    FDataGridS* loaded = WindowRegistry::instance().find<FDataGridS>();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->isVisible());
    whenShown<FDataGridS>([&](FDataGridS& names) {
        EXPECT_EQ(&names, loaded);
        EXPECT_EQ(names.recordSet(), hidden);
    });
    main.mnuTabS->trigger();
    EXPECT_TRUE(m_actRan);
}

TEST_F(TableWindows, NameDayPrintReadsDaysOfThisYearAndKeepsTheOthersAsStored)
{
    createDiary(kDays);
    createNameDays(kNameDays);
    Form7& main = open();
    quickNotice();
    platform.dialogs().messageAnswers = {platform::MessageAnswer::Yes};
    whenShown<FDataGridS>([&](FDataGridS& names) { names.button(QStringLiteral("Tisk..."))->trigger(); });
    main.mnuTabS->trigger();
    ASSERT_TRUE(m_actRan);
    ASSERT_EQ(platform.printer().printedFiles.size(), 1);
    const QStringList text = printed(pdfLines(platform.printer().printedFiles.at(0)));
    // The heading plus six name days.
    ASSERT_EQ(text.size(), 7);
    EXPECT_TRUE(text.at(0).startsWith(QStringLiteral("Almarin svátky. Tisk dne: ")));
    // A day that is a date in this year prints as a full date with a two-digit year.
    EXPECT_EQ(text.at(2), QStringLiteral("28.02.26 Lumír"));
    // 29 February is no date in 2026, so it prints as stored.
    EXPECT_EQ(text.at(3), QStringLiteral("29.2. Horymír"));
    EXPECT_EQ(text.at(5), QStringLiteral("24.12.26 Adam a Eva"));
}

} // namespace
} // namespace almarin::testing
