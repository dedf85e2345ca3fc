/*
 * Checks the platform seams that stand between the program and the desktop. Each real seam is
 * checked against Qt or the operating system: modal dialogs are driven by a zero-delay timer that
 * acts once the dialog's own event loop is running, the launcher starts real processes, and the
 * PDF printer writes real files. The fakes (ScriptedDialogs, RecordingLauncher) are shown to
 * answer from queues they drain in order, then fall back to a fixed answer, while recording every
 * request. The services tests show that a live FakePlatform swaps every service slot for a fake
 * and that the real seams come back once it is destroyed.
 */
#include "core/settingsstore.h"
#include "fakeplatform.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/systeminfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace almarin;
using namespace almarin::platform;
using ::testing::ElementsAre;

namespace {

// One conversion case: a filter string in the pipe-separated description|pattern| form, and the Qt
// name filters expected from it.
struct FilterCase
{
    const char* filter;
    QStringList expected;
};

class NameFilters : public ::testing::TestWithParam<FilterCase>
{
};

// The pattern parts between the pipes are not copied into the result. Each description is trimmed
// and its comma-separated pattern list becomes space-separated, so "(*.jpg,*.gif)" turns into
// "(*.jpg *.gif)".
TEST_P(NameFilters, PatternPartsBecomeTheDialogsPatterns)
{
    EXPECT_EQ(nameFiltersFrom(QString::fromUtf8(GetParam().filter)), GetParam().expected);
}

// "Text|*.txt" has no bracketed list in its description, so the pattern is appended as "Text
// (*.txt)". An empty string and a description with no pattern both give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Filters, NameFilters,
    ::testing::Values(
        FilterCase{"Aplikace (*.exe) |*.exe| Všechny soubory (*.*)|*.*|",
                   {QStringLiteral("Aplikace (*.exe)"), QStringLiteral("Všechny soubory (*.*)")}},
        FilterCase{"Obrázek BMP (*.bmp) |*.bmp|Obrázek JPG a GIF (*.jpg,*.gif) |*.jpg;*.gif|Všechny soubory "
                   "(*.*)|*.*|",
                   {QStringLiteral("Obrázek BMP (*.bmp)"), QStringLiteral("Obrázek JPG a GIF (*.jpg *.gif)"),
                    QStringLiteral("Všechny soubory (*.*)")}},
        FilterCase{
            "Soubory Almarinu (*.dbf,*.htm) |*.dbf;*.htm| Všechny soubory (*.*)|*.*|",
            {QStringLiteral("Soubory Almarinu (*.dbf *.htm)"), QStringLiteral("Všechny soubory (*.*)")}},
        FilterCase{
            "Obrázky (*.bmp, *.jpg, *.gif, *.ico) |*.bmp;*.jpg;*.gif;*.ico| Všechny soubory (*.*)|*.*|",
            {QStringLiteral("Obrázky (*.bmp *.jpg *.gif *.ico)"), QStringLiteral("Všechny soubory (*.*)")}},
        FilterCase{"Text|*.txt", {QStringLiteral("Text (*.txt)")}}, FilterCase{"", {}},
        FilterCase{"Jen popis", {}}));

// Once the queue is empty, defaultButton picks by index from the request's buttons in order. YesNo
// with 1 gives No, and YesNoCancel with 2 gives Cancel. The out-of-range 5 on OkCancel falls back
// to the first button, Ok. Queued and default answers are both recorded, which makes five
// messages.
TEST(ScriptedDialogs, MessagesAnswerFromTheQueueThenWithTheirDefaultButton)
{
    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {MessageAnswer::No};
    const MessageRequest question{QStringLiteral("Opravdu?"), QStringLiteral("Almarin - Ukončení!"),
                                  MessageButtons::YesNo, MessageIcon::Question, 0};
    EXPECT_EQ(dialogs.message(question), MessageAnswer::No);
    EXPECT_EQ(dialogs.message(question), MessageAnswer::Yes);
    MessageRequest secondDefault = question;
    secondDefault.defaultButton = 1;
    EXPECT_EQ(dialogs.message(secondDefault), MessageAnswer::No);
    MessageRequest thirdOfThree = question;
    thirdOfThree.buttons = MessageButtons::YesNoCancel;
    thirdOfThree.defaultButton = 2;
    EXPECT_EQ(dialogs.message(thirdOfThree), MessageAnswer::Cancel);
    MessageRequest outOfRange = question;
    outOfRange.buttons = MessageButtons::OkCancel;
    outOfRange.defaultButton = 5;
    EXPECT_EQ(dialogs.message(outOfRange), MessageAnswer::Ok);

    ASSERT_EQ(dialogs.messages.size(), 5u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Opravdu?"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Almarin - Ukončení!"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[4].buttons, MessageButtons::OkCancel);
}

// Each queue is consumed front first, and a std::nullopt entry acts as a cancelled dialog. Once a
// queue is empty, every later call gives std::nullopt, yet it is still recorded, including the
// initial colour passed to colour().
TEST(ScriptedDialogs, OtherDialogsAnswerFromTheirQueuesThenCancel)
{
    ScriptedDialogs dialogs;
    dialogs.inputAnswers = {QStringLiteral("PD"), std::nullopt};
    dialogs.fileAnswers = {QStringLiteral("/tmp/a.exe")};
    dialogs.colourAnswers = {QColor(Qt::red)};
    dialogs.fontAnswers = {QFont(QStringLiteral("Serif"), 12)};

    const InputRequest corner{QStringLiteral("Zvolte"), QStringLiteral("Volba rohu"), QStringLiteral("LH")};
    EXPECT_EQ(dialogs.input(corner), QStringLiteral("PD"));
    EXPECT_EQ(dialogs.input(corner), std::nullopt);
    EXPECT_EQ(dialogs.input(corner), std::nullopt);
    const FileRequest file{QString(), QStringLiteral("Aplikace (*.exe) |*.exe|"), QStringLiteral("a.exe"),
                           QString()};
    EXPECT_EQ(dialogs.openFile(file), QStringLiteral("/tmp/a.exe"));
    EXPECT_EQ(dialogs.openFile(file), std::nullopt);
    EXPECT_EQ(dialogs.colour(QColor(Qt::blue)), QColor(Qt::red));
    EXPECT_EQ(dialogs.colour(QColor(Qt::green)), std::nullopt);
    EXPECT_EQ(dialogs.font(QFont())->pointSize(), 12);
    EXPECT_EQ(dialogs.font(QFont()), std::nullopt);

    ASSERT_EQ(dialogs.inputs.size(), 3u);
    EXPECT_EQ(dialogs.inputs[0].defaultText, QStringLiteral("LH"));
    EXPECT_EQ(dialogs.inputs[0].title, QStringLiteral("Volba rohu"));
    ASSERT_EQ(dialogs.files.size(), 2u);
    EXPECT_EQ(dialogs.files[0].initialFileName, QStringLiteral("a.exe"));
    EXPECT_THAT(dialogs.colours, ElementsAre(QColor(Qt::blue), QColor(Qt::green)));
    EXPECT_EQ(dialogs.fonts.size(), 2u);
}

// Runs `act` on the modal dialog that the next call opens.
void whenModalOpens(std::function<void(QWidget*)> act)
{
    // The calls that open dialogs block in a modal loop, so the action is deferred with a zero
    // timer until that loop runs. Run earlier, activeModalWidget() would still be null. The ASSERT
    // only leaves the lambda, not the test.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

// YesNoCancel with defaultButton 1 must make "Ne" the box's default. Only the set of Czech button
// texts is checked, not their order. Clicking "Ne" must come back as MessageAnswer::No.
TEST(WidgetDialogs, MessageBoxOffersCzechButtonsWithTheAskedDefault)
{
    WidgetDialogs dialogs;
    QStringList buttons;
    QString defaultButton;
    QString title;
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("Ne"))
                button->click();
        }
    });
    const MessageAnswer answer =
        dialogs.message({QStringLiteral("Uložit?"), QStringLiteral("Almarin - Ukončení!"),
                         MessageButtons::YesNoCancel, MessageIcon::Question, 1});
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(title, QStringLiteral("Almarin - Ukončení!"));
    EXPECT_THAT(buttons, ::testing::UnorderedElementsAre(QStringLiteral("Ano"), QStringLiteral("Ne"),
                                                         QStringLiteral("Storno")));
    EXPECT_EQ(defaultButton, QStringLiteral("Ne"));
}

// Escape maps to Cancel when the buttons include one. For YesNo, which has none, it maps to No.
TEST(WidgetDialogs, EscapeCancelsOrSaysNoWhereThereIsNoCancel)
{
    WidgetDialogs dialogs;
    const auto pressEscape = [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); };
    whenModalOpens(pressEscape);
    EXPECT_EQ(
        dialogs.message({QStringLiteral("?"), QString(), MessageButtons::OkCancel, MessageIcon::None, 0}),
        MessageAnswer::Cancel);
    whenModalOpens(pressEscape);
    EXPECT_EQ(dialogs.message({QStringLiteral("?"), QString(), MessageButtons::YesNo, MessageIcon::None, 0}),
              MessageAnswer::No);
}

// The stored path is a Windows path whose folder does not exist here. The dialog must therefore
// open in the request's fourth field, the temporary folder, while still prefilling the file name
// part, "Lhutomer.exe". Paths are compared canonically so that symlinked temporary locations still
// match.
TEST(WidgetDialogs, OpenFileStartsInTheInitialFolderWhenTheStoredFolderIsMissing)
{
    QTemporaryDir folder;
    QFile chosen(folder.filePath(QStringLiteral("Lhutomer.exe")));
    ASSERT_TRUE(chosen.open(QIODevice::WriteOnly));
    chosen.close();
    WidgetDialogs dialogs;
    QStringList filters;
    QString directory;
    QString typedName;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            typedName = edit->text();
        dialog->selectFile(chosen.fileName());
        // accept is invoked through the meta-object system, so the dialog closes by its normal
        // accept path with the selected file.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto answer = dialogs.openFile(
        {QStringLiteral("Najít"), QStringLiteral("Aplikace (*.exe) |*.exe| Všechny soubory (*.*)|*.*|"),
         QStringLiteral("C:\\Program Files\\Orvanel\\Lhutomer\\Lhutomer.exe"), folder.path()});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(QFileInfo(*answer).canonicalFilePath(), QFileInfo(chosen).canonicalFilePath());
    EXPECT_EQ(filters,
              QStringList({QStringLiteral("Aplikace (*.exe)"), QStringLiteral("Všechny soubory (*.*)")}));
    EXPECT_EQ(QFileInfo(directory).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
    EXPECT_EQ(typedName, QStringLiteral("Lhutomer.exe"));
}

// Escape makes input() return std::nullopt. Return accepts the unchanged default text "LH".
TEST(WidgetDialogs, CancelledInputGivesNoValue)
{
    WidgetDialogs dialogs;
    whenModalOpens([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.input({QStringLiteral("Zvolte"), QStringLiteral("Volba rohu"), QStringLiteral("LH")}),
              std::nullopt);
    whenModalOpens([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(dialogs.input({QStringLiteral("Zvolte"), QStringLiteral("Volba rohu"), QStringLiteral("LH")}),
              QStringLiteral("LH"));
}

// Polls up to 200 times with 25 ms waits, about five seconds, processing events in between. It
// returns whether the file exists at the end, so a timeout shows up as false.
bool waitForFile(const QString& path)
{
    for (int i = 0; i < 200 && !QFileInfo::exists(path); ++i)
        QTest::qWait(25);
    return QFileInfo::exists(path);
}

// start() must be true only when a process actually started. A missing path, an empty program name
// and a plain non-executable file all give false.
TEST(ProcessLauncher, ReportsWhetherTheProgramStarted)
{
    ProcessLauncher launcher;
    EXPECT_TRUE(launcher.start({QStringLiteral("true"), {}, WindowStyle::Normal}));
    EXPECT_FALSE(
        launcher.start({QStringLiteral("/nonexistent/almarin-no-such-program"), {}, WindowStyle::Normal}));
    EXPECT_FALSE(launcher.start({QString(), {}, WindowStyle::Normal}));
    QTemporaryDir folder;
    const QString plainFile = folder.filePath(QStringLiteral("not-a-program.txt"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(launcher.start({plainFile, {}, WindowStyle::Minimized}));
}

// The file name is full of shell syntax. Run through a shell, the ";" would also create "injected"
// in the current folder and the folder would hold a file with a split name. The test expects
// exactly one file here, with the literal name.
TEST(ProcessLauncher, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("a b; touch injected $(echo x)"));
    ProcessLauncher launcher;
    ASSERT_TRUE(launcher.start({QStringLiteral("touch"), {name}, WindowStyle::Normal}));
    EXPECT_TRUE(waitForFile(name));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("injected"))));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

// showInDesktop only builds the Command and does not run it. On Windows the target gets an "/n,"
// prefix for explorer.exe; elsewhere it goes to xdg-open unchanged. The window style passes
// through in both cases.
TEST(ShowInDesktop, OpensTheTargetWithTheDesktopsProgram)
{
    const Command command = showInDesktop(QStringLiteral("/home/u/Almarin/help.chm"), WindowStyle::Minimized);
#ifdef Q_OS_WIN
    EXPECT_EQ(command.program, QStringLiteral("explorer.exe"));
    EXPECT_EQ(command.arguments, QStringList{QStringLiteral("/n,/home/u/Almarin/help.chm")});
#else
    EXPECT_EQ(command.program, QStringLiteral("xdg-open"));
    EXPECT_EQ(command.arguments, QStringList{QStringLiteral("/home/u/Almarin/help.chm")});
#endif
    EXPECT_EQ(command.style, WindowStyle::Minimized);
}

// The results list is consumed in order, false and then true. After that, every start succeeds,
// and all three calls are recorded with their arguments and style.
TEST(RecordingLauncher, RecordsAndAnswersInTurnThenSucceeds)
{
    RecordingLauncher launcher;
    launcher.results = {false, true};
    EXPECT_FALSE(launcher.start({QStringLiteral("a"), {}, WindowStyle::Normal}));
    EXPECT_TRUE(launcher.start({QStringLiteral("b"), {QStringLiteral("x")}, WindowStyle::Minimized}));
    EXPECT_TRUE(launcher.start({QStringLiteral("c"), {}, WindowStyle::Normal}));
    ASSERT_EQ(launcher.started.size(), 3u);
    EXPECT_EQ(launcher.started[1].program, QStringLiteral("b"));
    EXPECT_EQ(launcher.started[1].arguments, QStringList{QStringLiteral("x")});
    EXPECT_EQ(launcher.started[1].style, WindowStyle::Minimized);
}

// Counts page objects by their "/Type /Page" marker. The 12-character check skips the page tree's
// "/Type /Pages" entries, which share that prefix. The count depends on the writer using this
// exact spacing.
int pageCount(const QByteArray& pdf)
{
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
        if (pdf.mid(at, 12) != "/Type /Pages")
            ++pages;
    }
    return pages;
}

// finish() before any begin() must report false. Each begin/finish pair must produce its own PDF
// file, with pages counted from the file itself: two for the first job, one for the second.
TEST(PdfPrinter, EachJobBecomesAPdfFileOfItsOwn)
{
    QTemporaryDir folder;
    PdfPrinter printer(folder.filePath(QStringLiteral("tisk")), QStringLiteral("Tiskárna"));
    EXPECT_EQ(printer.defaultPrinterName(), QStringLiteral("Tiskárna"));
    EXPECT_FALSE(printer.finish());

    QPagedPaintDevice* device = printer.begin(QStringLiteral("Deník"));
    ASSERT_NE(device, nullptr);
    {
        QPainter painter(device);
        painter.drawText(100, 100, QStringLiteral("Příliš žluťoučký kůň"));
        ASSERT_TRUE(device->newPage());
        painter.drawText(100, 100, QStringLiteral("strana 2"));
    }
    EXPECT_TRUE(printer.finish());

    device = printer.begin(QStringLiteral("Týden"));
    ASSERT_NE(device, nullptr);
    {
        QPainter painter(device);
        painter.drawLine(0, 0, 500, 500);
    }
    EXPECT_TRUE(printer.finish());

    ASSERT_EQ(printer.printedFiles.size(), 2);
    EXPECT_EQ(printer.documentNames, QStringList({QStringLiteral("Deník"), QStringLiteral("Týden")}));
    EXPECT_NE(printer.printedFiles[0], printer.printedFiles[1]);
    const int expectedPages[] = {2, 1};
    for (int job = 0; job < 2; ++job) {
        QFile file(printer.printedFiles[job]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << printer.printedFiles[job].toStdString();
        const QByteArray pdf = file.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_EQ(pageCount(pdf), expectedPages[job]);
    }
}

// With no registry to ask, programPath() must be std::nullopt.
TEST(RegistrySystemInfo, HasNoProgramWithoutARegistry)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the registry decides on Windows";
#else
    EXPECT_EQ(RegistrySystemInfo().programPath(), std::nullopt);
#endif
}

// Without a fixture, each accessor gives the real implementation. While FakePlatform lives, the
// accessors give fakes: a 1024x768 screen, a clock fixed at the given moment, no system-info
// program until setSystemInfo() is called, and settings written to settings.ini in the fixture's
// folder. After the scope ends, the real seams must be back.
TEST(Services, RealSeamsByDefaultAndTheFixturesWhileItLives)
{
    EXPECT_NE(dynamic_cast<WidgetDialogs*>(&dialogs()), nullptr);
    EXPECT_NE(dynamic_cast<ProcessLauncher*>(&launcher()), nullptr);
    EXPECT_NE(dynamic_cast<SystemPrinter*>(&printer()), nullptr);
    EXPECT_NE(dynamic_cast<RegistrySystemInfo*>(&systemInfo()), nullptr);
    EXPECT_NE(dynamic_cast<QtWindowSystem*>(&windowSystem()), nullptr);
    {
        almarin::testing::FakePlatform fake(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
        EXPECT_NE(dynamic_cast<ScriptedDialogs*>(&dialogs()), nullptr);
        EXPECT_NE(dynamic_cast<RecordingLauncher*>(&launcher()), nullptr);
        EXPECT_NE(dynamic_cast<PdfPrinter*>(&printer()), nullptr);
        EXPECT_EQ(systemInfo().programPath(), std::nullopt);
        EXPECT_EQ(fake.windowSystem().screenGeometry(nullptr), QRect(0, 0, 1024, 768));
        EXPECT_EQ(platform::clock().today(), QDate(2024, 2, 29));
        fake.setSystemInfo(QStringLiteral("C:\\msinfo32.exe"));
        EXPECT_EQ(systemInfo().programPath(), QStringLiteral("C:\\msinfo32.exe"));
        ASSERT_TRUE(
            SaveSetting(kAppName, QStringLiteral("Path"), QStringLiteral("Neptat"), QStringLiteral("True")));
        QFile store(QDir(fake.folder()).filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(store.open(QIODevice::ReadOnly));
        EXPECT_TRUE(store.readAll().contains("Neptat"));
    }
    EXPECT_NE(dynamic_cast<WidgetDialogs*>(&dialogs()), nullptr);
    EXPECT_NE(dynamic_cast<QtWindowSystem*>(&windowSystem()), nullptr);
    EXPECT_EQ(systemInfo().programPath(), RegistrySystemInfo().programPath());
}

// An emptied service slot must make the accessor fall back to the real ProcessLauncher. The saved
// launcher is put back so that later tests see the slot as it was.
TEST(Services, AnEmptiedSlotGetsTheRealSeamBack)
{
    auto saved = std::move(services().launcher);
    EXPECT_NE(dynamic_cast<ProcessLauncher*>(&launcher()), nullptr);
    services().launcher = std::move(saved);
}

} // namespace
