// The hand-over of the diary table to a spreadsheet program: the pending edit is stored
// first, the open table is passed with its character set, the closing question, the
// locate flow, and what the spreadsheet writes while the diary stays open.

#include "form7fixture.h"

#include "core/datafolder.h"
#include "mainwindow/launches.h"

namespace almarin::testing {
namespace {

// Reads the diary file at the moment a program is started, to tell what the
// spreadsheet would find.
class ObservingLauncher : public platform::RecordingLauncher
{
  public:
    // Runs just before the start is recorded, so a test can read the table at the moment the
    // command is handed over. When it is left empty, only the recording happens.
    std::function<void()> onStart;
    bool start(const platform::Command& command) override
    {
        if (onStart)
            onStart();
        // Delegates after the callback so the command is still recorded and the base launcher's
        // queued result is returned.
        return RecordingLauncher::start(command);
    }
};

class HandOverTest : public Form7Test
{
  protected:
    // Each test starts with one diary row and a spreadsheet path that ends in soffice.
    // IsLibreOffice therefore holds for it unless a test stores another path.
    void SetUp() override
    {
        createDiary({{QDate(2026, 3, 18), QStringLiteral("Porada"), false}});
        keys::ExcelPath.write(QStringLiteral("/opt/libreoffice/program/soffice"));
    }
    // Commands the recording launcher received, in the order they were started.
    std::vector<platform::Command>& started() { return platform.launcher().started; }
    // Queues the reply that the next message box returns. Tests queue No so that the window and
    // the diary stay open after the hand-over.
    void answer(platform::MessageAnswer reply) { platform.dialogs().messageAnswers.push_back(reply); }
};

// With the soffice path, the command carries the filter for the table's character set first and
// the diary file second. The program that was started is also kept in programPath.
TEST_F(HandOverTest, LibreOfficeGetsTheCharacterSetBeforeTheDiaryFile)
{
    Form7& w = open();
    // No to the closing question keeps the window alive for the checks that follow.
    answer(platform::MessageAnswer::No);
    w.mnuExcel->trigger();
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].program, QStringLiteral("/opt/libreoffice/program/soffice"));
    EXPECT_EQ(started()[0].arguments,
              QStringList({QStringLiteral("--infilter=dBase:33"), folder() + QStringLiteral("/Deník.dbf")}));
    EXPECT_EQ(started()[0].style, platform::WindowStyle::Normal);
    EXPECT_EQ(w.programPath, QStringLiteral("/opt/libreoffice/program/soffice"));
}

// Each case checks recognition and the argument count together. A recognised program gets the
// filter plus the file, any other program gets the file alone, and in both cases the diary file is
// the last argument. A name that merely begins with localc is not recognised.
TEST_F(HandOverTest, ProgramsOtherThanLibreOfficeGetTheFileAlone)
{
    const struct
    {
        const char* program;
        bool libreOffice;
    } cases[] = {
        {"/usr/bin/localc", true},
        {"/usr/bin/libreoffice", true},
        {"/usr/lib/x/soffice.bin", true},
        {"/usr/bin/loffice", true},
        {"C:\\LO\\program\\soffice.exe", true},
        {"/usr/bin/gnumeric", false},
        {"/opt/office/Excel.exe", false},
        {"/usr/bin/localc-not", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(launches::IsLibreOffice(QString::fromUtf8(c.program)), c.libreOffice) << c.program;
        const platform::Command command =
            launches::SpreadsheetCommand(QString::fromUtf8(c.program), diaryPath());
        EXPECT_EQ(command.arguments.size(), c.libreOffice ? 2 : 1) << c.program;
        EXPECT_EQ(command.arguments.last(), diaryPath()) << c.program;
    }
}

TEST_F(HandOverTest, CharacterSetOfTheTableAsLibreOfficeNumbersIt)
{
    // The filter number comes from the language-driver byte of the table. Both the CP1250 driver
    // and 0x00 give dBase:33, while 0x03 and 0x01 give other numbers.
    EXPECT_EQ(launches::LibreOfficeDbaseFilter(kLanguageDriverCp1250), QStringLiteral("dBase:33"));
    EXPECT_EQ(launches::LibreOfficeDbaseFilter(0x00), QStringLiteral("dBase:33"));
    EXPECT_EQ(launches::LibreOfficeDbaseFilter(0x03), QStringLiteral("dBase:1"));
    EXPECT_EQ(launches::LibreOfficeDbaseFilter(0x01), QStringLiteral("dBase:3"));
    EXPECT_EQ(launches::TableLanguageDriver(diaryPath()), std::optional<quint8>(kLanguageDriverCp1250));
    // A file that does not exist yields no driver byte at all, rather than a default one.
    EXPECT_EQ(launches::TableLanguageDriver(folder() + QStringLiteral("/chybí.dbf")), std::nullopt);
}

TEST_F(HandOverTest, TheClosingQuestionIsTheHandOversAndNoKeepsTheDiaryOpen)
{
    Form7& w = open();
    w.show();
    answer(platform::MessageAnswer::No);
    w.mnuExcel->trigger();
    // Exactly one question is shown, with the hand-over's own text and title and Yes/No buttons,
    // not the ordinary closing question.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(
        messages()[0].text,
        QStringLiteral("Pro možnost editace souboru Deník.dbf\r\nje nutné vypnout Almarin. Mám se vypnout?"));
    EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin - Přechod do Excelu!"));
    EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(w.isVisible());
    // Ending is queued, so events must run before programEnds could change.
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 0);
    // The closing resets the flag, so the next ordinary close asks the ordinary question.
    EXPECT_EQ(w.spreadsheetHandOver, 0);

    // A second hand-over through the export item, answered Yes, shows the same title and starts a
    // second command. Once queued events run, the program ends exactly once.
    answer(platform::MessageAnswer::Yes);
    w.mnuExport->trigger();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].title, QStringLiteral("Almarin - Přechod do Excelu!"));
    EXPECT_EQ(started().size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(HandOverTest, WithoutTheQuestionTheDiaryClosesAtOnce)
{
    // Dotaz set to 0 turns the question off. The flag then stays at 1 and the program ends as soon
    // as events are processed.
    setSetting("Path", "Dotaz", QStringLiteral("0"));
    Form7& w = open();
    w.mnuExcel->trigger();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(w.spreadsheetHandOver, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(HandOverTest, ThePendingEditIsInTheFileBeforeTheSpreadsheetStarts)
{
    // The observing launcher is installed before the window opens, so the window uses it. Its
    // callback reads the stored records while the start is in progress.
    auto observing = std::make_unique<ObservingLauncher>();
    QString textAtStart;
    observing->onStart = [&] {
        const QList<DayRecord> records = storedRecords();
        textAtStart = records.isEmpty() ? QString() : records[0].text;
    };
    platform::services().launcher = std::move(observing);
    Form7& w = open();
    activate();
    // The edit is only in the field and not yet stored when the hand-over is triggered.
    w.txtFields[1]->setText(QStringLiteral("Porada s panem Šťastným"));
    answer(platform::MessageAnswer::No);
    w.mnuExcel->trigger();
    // The new text was already in the file when the start began, so storing happens before
    // launching.
    EXPECT_EQ(textAtStart, QStringLiteral("Porada s panem Šťastným"));
}

TEST_F(HandOverTest, AnEditThatCannotBeStoredStartsNothing)
{
    Form7& w = open();
    activate();
    w.txtFields[1]->setText(QStringLiteral("Změna, která se nezapíše"));
    // The table is gone from under the diary: the edit cannot be written.
    ASSERT_TRUE(QFile::rename(diaryPath(), diaryPath() + QStringLiteral(".jinde")));
    w.mnuExcel->trigger();
    // The failed store stops the flow before any start and before any locate dialog. It shows a
    // critical message and leaves the flag at 0.
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(platform.dialogs().files.empty());
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back().icon, platform::MessageIcon::Critical);
    EXPECT_EQ(w.spreadsheetHandOver, 0);
}

TEST_F(HandOverTest, TheOpenTableIsHandedOverNotAFolderReadAfresh)
{
    Form7& w = open();
    // The data-folder setting is changed only after opening. The hand-over still passes the path
    // of the table that is already open.
    setSetting("Path", "Zaznamy", QStringLiteral("/elsewhere/now"));
    answer(platform::MessageAnswer::No);
    w.mnuExcel->trigger();
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].arguments.last(), diaryPath());
}

TEST_F(HandOverTest, AFailedStartLocatesTheSpreadsheetFromItsDefault)
{
    Form7& w = open();
    // The first start fails and the one after the locate succeeds. The dialog starts at the key's
    // default, and the chosen path is both stored and started.
    platform.launcher().results = {false, true};
    platform.dialogs().fileAnswers = {QStringLiteral("/usr/bin/gnumeric")};
    answer(platform::MessageAnswer::No);
    w.mnuExcel->trigger();
    ASSERT_EQ(platform.dialogs().files.size(), 1u);
    EXPECT_EQ(platform.dialogs().files[0].initialFileName, ProgramPathDefault(keys::ExcelPath));
    EXPECT_EQ(keys::ExcelPath.read(), QStringLiteral("/usr/bin/gnumeric"));
    ASSERT_EQ(started().size(), 2u);
    EXPECT_EQ(started()[1].program, QStringLiteral("/usr/bin/gnumeric"));
    // The chosen program is not recognised by IsLibreOffice, so it receives the diary file without
    // the filter.
    EXPECT_EQ(started()[1].arguments, QStringList({diaryPath()}));
    // The flag was set only by the start that happened; the question came once.
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(HandOverTest, ACancelledLocateKeepsThePathAndTheFlag)
{
    Form7& w = open();
    // No file answer is queued here. The expected outcome is that the stored path, the flag, the
    // absence of a question and the absence of an end all stay as they were.
    platform.launcher().results = {false};
    w.mnuExcel->trigger();
    EXPECT_EQ(platform.dialogs().files.size(), 1u);
    EXPECT_EQ(keys::ExcelPath.read(), QStringLiteral("/opt/libreoffice/program/soffice"));
    EXPECT_EQ(w.spreadsheetHandOver, 0);
    EXPECT_TRUE(messages().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 0);
}

TEST_F(HandOverTest, WhatTheSpreadsheetSavesIsTakenInAtTheNextActivation)
{
    Form7& w = open();
    activate();
    answer(platform::MessageAnswer::No);
    w.mnuExcel->trigger();
    // Before the outside write, the field shows the row that existed at the start.
    ASSERT_EQ(w.txtFields[1]->text(), QStringLiteral("Porada"));

    // The spreadsheet writes the table while the diary stays open.
    {
        QString error;
        // A separate handle on the same file appends the next day's row while the window keeps its
        // own table open.
        std::unique_ptr<DbfTable> table = DbfTable::open(diaryPath(), TableLayout::diary(), &error);
        ASSERT_TRUE(table) << error.toStdString();
        ASSERT_GE(table->append({QDate(2026, 3, 18).addDays(1), true, QStringLiteral("Z tabulky")}, &error),
                  0);
    }
    // Make sure the file's time differs even on a coarse clock.
    QFile file(diaryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Moves the modification time 5 seconds ahead so the change is noticed even where file times
    // are coarse.
    file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    file.close();

    // The next activation takes in the changed file. Selecting 19 March then finds the appended
    // row.
    activate();
    w.setSelectedDate(QDate(2026, 3, 19));
    EXPECT_TRUE(w.FindRecordForSelectedDate());
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Z tabulky"));
    // Nothing of the diary's own was written over it.
    const QList<DayRecord> stored = storedRecords();
    // Two rows mean the activation did not write the diary's own copy back over the appended one.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].text, QStringLiteral("Z tabulky"));
}

} // namespace
} // namespace almarin::testing
