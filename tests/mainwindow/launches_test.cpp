// The launch rows of the menu "&Orvanel" and their locate flows, the program of the
// user's choice, the accessories, the file browser, the help and the web pages: what
// each hands to the program-start seam.

#include "form7fixture.h"

#include "core/datafolder.h"
#include "mainwindow/launches.h"
#include "platform/desktopprograms.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace almarin::testing {
namespace {

// Puts an environment variable back when the test ends.
class ScopedEnv
{
  public:
    // Records whether the variable existed and its old value before overwriting it.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // The old value is put back, or the variable is removed if it was absent. A variable that
        // was set but empty therefore comes back as set.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

  private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Writes a small shell script and makes it executable by the owner. Returns false if opening, the
// full write or the permission change fails.
bool writeProgram(const QString& path, const QByteArray& content = "#!/bin/sh\nexit 0\n")
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class LaunchesTest : public Form7Test
{
  protected:
    void SetUp() override { createDiary(); }
    std::vector<platform::Command>& started() { return platform.launcher().started; }
    std::vector<platform::FileRequest>& fileDialogs() { return platform.dialogs().files; }
};

// Links a menu item, its locate method and its settings key to the default path the locate dialog
// must start from. This lets each test run over all six rows in one loop.
struct CompanionRow
{
    // Pointers to members let one loop trigger a different item and call a different locate method
    // for each row.
    QAction* Form7::*item;
    void (Form7::*locate)();
    const SettingKey* key;
    const char* defaultPath;
};

const CompanionRow kCompanions[] = {
    {&Form7::mnuCyferon, &Form7::SemCyferon, &keys::CyferonPath, "/opt/Orvanel/Cyferon/cyferon"},
    {&Form7::mnuVelunka, &Form7::SemVelunka, &keys::VelunkaPath, "/opt/Orvanel/Velunka/velunka"},
    {&Form7::mnuLhutomerap, &Form7::SemLhutomer, &keys::LhutomerPath, "/opt/Orvanel/Lhutomer/lhutomer"},
    {&Form7::mnuMerinka, &Form7::SemMerinka, &keys::MerinkaPath, "/opt/Orvanel/Merinka/merinka"},
    {&Form7::mnuListara, &Form7::SemListara, &keys::ListaraPath, "/opt/Orvanel/Listara/listara"},
    {&Form7::mnuSmenar, &Form7::SemSmenar, &keys::SmenarPath, "/opt/Orvanel/Smenar/smenar"},
};

#ifndef Q_OS_WIN
TEST_F(LaunchesTest, EachCompanionStartsItsStoredPathAsOneProgramWithoutArguments)
{
    Form7& w = open();
    // Loops over every row, clearing the started list first so each row is checked on its own
    // commands.
    for (const CompanionRow& row : kCompanions) {
        SCOPED_TRACE(row.key->key);
        started().clear();
        // The stored text has blanks, quotes, a Czech letter and $(x). It must arrive unchanged as
        // the program, with no arguments, so nothing splits or interprets it.
        const QString stored = QStringLiteral("/srv/programy s mezerou/%1 \"č\";$(x)").arg(row.key->key);
        row.key->write(stored);
        (w.*row.item)->trigger();
        ASSERT_EQ(started().size(), 1u);
        EXPECT_EQ(started()[0].program, stored);
        EXPECT_TRUE(started()[0].arguments.isEmpty());
        EXPECT_EQ(started()[0].style, platform::WindowStyle::Normal);
        EXPECT_EQ(w.programPath, stored);
    }
    EXPECT_TRUE(fileDialogs().empty());
    EXPECT_TRUE(messages().empty());
}

TEST_F(LaunchesTest, AFailedStartLocatesTheProgramFromTheRowsDefaultAndStoresItUnderTheRowsKey)
{
    Form7& w = open();
    for (const CompanionRow& row : kCompanions) {
        SCOPED_TRACE(row.key->key);
        started().clear();
        fileDialogs().clear();
        // The stored path is different from the default, yet the dialog below must open at the
        // default.
        row.key->write(QStringLiteral("/somewhere/else/chosen-before"));
        const QString chosen = QStringLiteral("/home/já/Moje programy/%1").arg(row.key->key);
        // The first start fails and the start after locating succeeds.
        platform.launcher().results = {false, true};
        platform.dialogs().fileAnswers = {chosen};
        (w.*row.item)->trigger();

        ASSERT_EQ(fileDialogs().size(), 1u);
        EXPECT_EQ(fileDialogs()[0].initialFileName, QString::fromUtf8(row.defaultPath));
        // The filter text is a caption and a pattern, each followed by a bar.
        EXPECT_EQ(fileDialogs()[0].filter, QStringLiteral("Všechny soubory (*)|*|"));
        EXPECT_EQ(row.key->read(), chosen);
        ASSERT_EQ(started().size(), 2u);
        EXPECT_EQ(started()[1].program, chosen);
        EXPECT_TRUE(started()[1].arguments.isEmpty());
        EXPECT_EQ(w.programPath, chosen);
        // The launcher's answers start afresh for the next row.
        platform.launcher().results.clear();
        // The results were consumed, so a new launcher gives the next row a clean queue and a
        // clean record.
        platform::services().launcher = std::make_unique<platform::RecordingLauncher>();
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(LaunchesTest, CancellingTheLocateDialogStoresNothingAndStartsNothingMore)
{
    // The stored path is not a program that exists, and the single result false makes its start
    // fail.
    keys::LhutomerPath.write(QStringLiteral("/nowhere/lhutomer"));
    Form7& w = open();
    platform.launcher().results = {false};
    w.mnuLhutomerap->trigger();
    ASSERT_EQ(fileDialogs().size(), 1u);
    EXPECT_EQ(fileDialogs()[0].initialFileName, QStringLiteral("/opt/Orvanel/Lhutomer/lhutomer"));
    // With the dialog cancelled, the stored path stays and only the failed first start is
    // recorded.
    EXPECT_EQ(keys::LhutomerPath.read(), QStringLiteral("/nowhere/lhutomer"));
    EXPECT_EQ(started().size(), 1u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(LaunchesTest, TheStopwatchIsLocatedUnderItsOwnKeyAndStartsFromThereNextTime)
{
    Form7& w = open();
    // The three results are the failed start, the start after locating, and the second trigger's
    // start.
    platform.launcher().results = {false, true, true};
    platform.dialogs().fileAnswers = {QStringLiteral("/usr/local/bin/merinka")};
    w.mnuMerinka->trigger();
    EXPECT_EQ(setting("Path", "MerinkaPath"), QStringLiteral("/usr/local/bin/merinka"));
    // The second trigger starts from the stored MerinkaPath, so no second dialog opens.
    w.mnuMerinka->trigger();
    ASSERT_EQ(started().size(), 3u);
    EXPECT_EQ(started()[2].program, QStringLiteral("/usr/local/bin/merinka"));
    EXPECT_EQ(fileDialogs().size(), 1u);
}

TEST_F(LaunchesTest, LocateMethodsAskFromTheDefaultEvenWhenAPathIsStored)
{
    Form7& w = open();
    for (const CompanionRow& row : kCompanions) {
        SCOPED_TRACE(row.key->key);
        fileDialogs().clear();
        row.key->write(QStringLiteral("/stored/path"));
        // A nullopt answer is a cancelled dialog. It must leave the stored path as it was.
        platform.dialogs().fileAnswers = {std::nullopt};
        (w.*row.locate)();
        ASSERT_EQ(fileDialogs().size(), 1u);
        EXPECT_EQ(fileDialogs()[0].initialFileName, QString::fromUtf8(row.defaultPath));
        EXPECT_EQ(row.key->read(), QStringLiteral("/stored/path"));
    }
    EXPECT_TRUE(started().empty());
}

// Stored texts that cannot name a program here never reach the seam: the locate flow
// runs instead. Absolute paths, however odd, are handed over as one program path.
TEST_F(LaunchesTest, StoredPathsThatCannotNameAProgramLeadToTheLocateFlow)
{
    // Empty or blank texts, bare names, texts led by a dash, shell-like texts, a quoted path, a
    // Windows path and a relative path.
    const char* unusable[] = {
        "",
        "   ",
        "cyferon",
        "-rf",
        "--help",
        "$(touch pwned)",
        "; touch pwned",
        "\"/opt/Orvanel/Cyferon/cyferon\"",
        "C:\\Program Files\\Orvanel\\Cyferon\\cyferon.exe",
        "relative/path/cyferon",
    };
    Form7& w = open();
    for (const char* text : unusable) {
        SCOPED_TRACE(text);
        started().clear();
        fileDialogs().clear();
        keys::CyferonPath.write(QString::fromUtf8(text));
        platform.dialogs().fileAnswers = {std::nullopt};
        // Each such text skips the start entirely and opens the locate dialog exactly once.
        w.mnuCyferon->trigger();
        EXPECT_TRUE(started().empty());
        EXPECT_EQ(fileDialogs().size(), 1u);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(LaunchesTest, ProgramDefaultsOfThisPlatformAreWhatThePathsDialogShows)
{
    // With nothing stored, each companion key reads back its default.
    for (const CompanionRow& row : kCompanions)
        EXPECT_EQ(row.key->read(), QString::fromUtf8(row.defaultPath)) << row.key->key;
    const QString spreadsheet = keys::ExcelPath.read();
    EXPECT_TRUE(QFileInfo(spreadsheet).isAbsolute()) << spreadsheet.toStdString();
    const QString localc = QStandardPaths::findExecutable(QStringLiteral("localc"));
    const QString libreOffice = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    // The spreadsheet default must be absolute. When localc is found on PATH it must be that path,
    // and otherwise libreoffice when that is found. If neither is found, only the absolute check
    // applies.
    if (!localc.isEmpty()) {
        EXPECT_EQ(spreadsheet, localc);
    } else if (!libreOffice.isEmpty()) {
        EXPECT_EQ(spreadsheet, libreOffice);
    }
}
#endif

TEST_F(LaunchesTest, AnotherProgramIsPickedFromTheDataFolderAndStarted)
{
    Form7& w = open();
    // The other-program dialog opens in the data folder with the program filter. The picked path
    // is started without arguments.
    platform.dialogs().fileAnswers = {QStringLiteral("/usr/bin/něco jiného")};
    w.mnuDalsi->trigger();
    ASSERT_EQ(fileDialogs().size(), 1u);
    EXPECT_EQ(fileDialogs()[0].initialFolder, folder());
    EXPECT_EQ(fileDialogs()[0].filter, launches::ProgramFilter());
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].program, QStringLiteral("/usr/bin/něco jiného"));
    EXPECT_TRUE(started()[0].arguments.isEmpty());

    // Cancel, and a failed start: nothing more, no message.
    platform.dialogs().fileAnswers = {std::nullopt};
    w.mnuDalsi->trigger();
    platform.launcher().results = {true, false};
    platform.dialogs().fileAnswers = {QStringLiteral("/usr/bin/chybí")};
    w.mnuDalsi->trigger();
    // The cancelled pick starts nothing, so two starts and three dialogs are recorded, and no
    // message appears.
    EXPECT_EQ(started().size(), 2u);
    EXPECT_EQ(fileDialogs().size(), 3u);
    EXPECT_TRUE(messages().empty());
}

#ifndef Q_OS_WIN
// A folder on PATH holding stand-ins of the desktop's accessories.
class AccessoriesTest : public LaunchesTest
{
  protected:
    QString bin() const { return m_bin.path(); }
    void addProgram(const QString& name) { ASSERT_TRUE(writeProgram(m_bin.filePath(name))); }

    QTemporaryDir m_bin;
    QTemporaryDir m_data;
    // PATH holds only the temporary folder, so only programs the test writes are found. The XDG
    // variables point at an empty folder, so no desktop default comes from the real system.
    // Members are built in declaration order, so these must stay after the folders whose paths
    // they read.
    ScopedEnv m_path{"PATH", m_bin.path().toUtf8()};
    ScopedEnv m_xdgData{"XDG_DATA_HOME", m_data.path().toUtf8()};
    ScopedEnv m_xdgDirs{"XDG_DATA_DIRS", m_data.path().toUtf8()};
};

TEST_F(AccessoriesTest, TheCalculatorIsTheFirstStandInFoundOnPath)
{
    Form7& w = open();
    w.mnuCalc->trigger();
    // The bin folder starts empty, so no calculator is found.
    EXPECT_TRUE(started().empty()) << "no calculator at all: nothing starts";

    const QStringList order = platform::accessoryCandidates(platform::Accessory::Calculator);
    EXPECT_EQ(order, QStringList(
                         {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}));
    // Installed from the last to the first: each time the earlier one wins.
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        addProgram(order[i]);
        started().clear();
        w.mnuCalc->trigger();
        ASSERT_EQ(started().size(), 1u);
        EXPECT_EQ(started()[0].program, m_bin.filePath(order[i]));
        EXPECT_TRUE(started()[0].arguments.isEmpty());
    }
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(fileDialogs().empty());
}

TEST_F(AccessoriesTest, TheTextEditorIsTheDesktopsDefaultBeforeTheListedOnes)
{
    // With no desktop default available, mousepad is preferred to xed.
    addProgram(QStringLiteral("mousepad"));
    addProgram(QStringLiteral("xed"));
    Form7& w = open();
    w.mnuNotepad->trigger();
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].program, m_bin.filePath(QStringLiteral("mousepad")));

    // The desktop names its own editor for plain text.
    ASSERT_TRUE(writeProgram(
        m_bin.filePath(QStringLiteral("xdg-mime")),
        "#!/bin/sh\n[ \"$1 $2 $3\" = \"query default text/plain\" ] && echo muj-editor.desktop\n"));
    addProgram(QStringLiteral("můj-editor"));
    ASSERT_TRUE(QDir(m_data.path()).mkpath(QStringLiteral("applications")));
    QFile entry(m_data.filePath(QStringLiteral("applications/muj-editor.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The Exec line carries an option and a field code. The command must keep only the program.
    entry.write("[Desktop Entry]\nName=Editor\nType=Application\nExec=můj-editor --new-window %F\n");
    entry.close();
    started().clear();
    w.mnuNotepad->trigger();
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].program, m_bin.filePath(QStringLiteral("můj-editor")));
    EXPECT_TRUE(started()[0].arguments.isEmpty());
}

TEST_F(AccessoriesTest, TheDialerHasNoStandInAndFailsWithoutAWord)
{
    // A file named Dialer.exe on PATH does not matter: the dialer item starts nothing, and neither
    // a message nor a dialog appears.
    addProgram(QStringLiteral("Dialer.exe"));
    Form7& w = open();
    w.mnuTelefon->trigger();
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(fileDialogs().empty());
}

TEST_F(AccessoriesTest, AFailedAccessoryStartShowsNothing)
{
    addProgram(QStringLiteral("xcalc"));
    Form7& w = open();
    // The single start fails. It is still recorded once, and nothing is shown.
    platform.launcher().results = {false};
    w.mnuCalc->trigger();
    EXPECT_EQ(started().size(), 1u);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(fileDialogs().empty());
}

TEST(DesktopEntry, ProgramOfTheExecLine)
{
    QTemporaryDir dir;
    const struct
    {
        const char* content;
        const char* program;
    } cases[] = {
        {"[Desktop Entry]\nExec=gedit %U\n", "gedit"},
        {"[Desktop Entry]\nExec=\"/opt/my editor/run\" --x %F\n", "/opt/my editor/run"},
        {"[Desktop Action new]\nExec=wrong\n[Desktop Entry]\nExec=right\n", "right"},
        {"[Desktop Entry]\nName=none\n", ""},
    };
    for (const auto& c : cases) {
        // The same file name is rewritten with Truncate for each case, so no earlier content
        // remains.
        QFile file(dir.filePath(QStringLiteral("e.desktop")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        EXPECT_EQ(platform::desktopEntryProgram(file.fileName()), QString::fromUtf8(c.program)) << c.content;
    }
}
#endif

// ---- file browser, help and web pages ---------------------------------------------------

class DesktopTest : public LaunchesTest
{
  protected:
    // A data folder whose name has blanks and Czech letters.
    QString czechFolder()
    {
        // The folder is created inside the test data folder. A failure to create it is reported
        // but does not stop the test.
        const QString path = QDir(folder()).filePath(QStringLiteral("Můj deník s mezerami"));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
};

TEST_F(DesktopTest, ExplorerShowsTheDataFolderIntact)
{
    const QString data = czechFolder();
    // The setting carries a trailing slash. The argument must still resolve to the folder itself.
    setSetting("Path", "Zaznamy", data + QLatin1Char('/'));
    Form7& w = open();
    w.mnuWeb->trigger();
    ASSERT_EQ(started().size(), 1u);
#ifdef Q_OS_WIN
    EXPECT_EQ(started()[0].program, QStringLiteral("explorer.exe"));
#else
    EXPECT_EQ(started()[0].program, QStringLiteral("xdg-open"));
    ASSERT_EQ(started()[0].arguments.size(), 1);
    EXPECT_EQ(QDir(started()[0].arguments[0]).absolutePath(), data);
#endif
    EXPECT_EQ(started()[0].style, platform::WindowStyle::Normal);
}

TEST_F(DesktopTest, HelpOpensTheGuideOfTheDataFolderWithOneSeparator)
{
    const QString data = czechFolder();
    QFile help(DataFilePath(data, kHelpFileName));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    // Zero, one or two trailing slashes must all give one separator before the help file name. A
    // new window is opened for each stored value.
    for (const QString& stored : {data, data + QLatin1Char('/'), data + QStringLiteral("//")}) {
        setSetting("Path", "Zaznamy", stored);
        Form7& w = open();
        started().clear();
        w.mnuNapoveda->trigger();
        ASSERT_EQ(started().size(), 1u);
        EXPECT_EQ(started()[0].program, QStringLiteral("xdg-open"));
        EXPECT_EQ(started()[0].arguments, QStringList({data + QStringLiteral("/nápověda.html")}));
        EXPECT_EQ(started()[0].style, platform::WindowStyle::Normal);
    }
}

TEST_F(DesktopTest, HelpKeyAndAMissingGuideFallBackToTheShippedOne)
{
    setSetting("Path", "Zaznamy", czechFolder());
    Form7& w = open();
    EXPECT_EQ(w.mnuNapoveda->shortcut(), QKeySequence(Qt::Key_F1));
    w.mnuNapoveda->trigger();
    ASSERT_EQ(started().size(), 1u);
    // No help file was written in the data folder, so the shipped copy is used. Canonical paths
    // are compared so different spellings of the same file match.
    const QString shipped = QString::fromUtf8(ALMARIN_SOURCE_DIR) + QStringLiteral("/data/nápověda.html");
    EXPECT_EQ(QFileInfo(started()[0].arguments.value(0)).canonicalFilePath(),
              QFileInfo(shipped).canonicalFilePath());
    // The start failing is swallowed.
    const std::size_t shown = messages().size();
    platform.launcher().results = {false};
    started().clear();
    w.mnuNapoveda->trigger();
    // A failed start of the help adds no message.
    EXPECT_EQ(messages().size(), shown);
}

TEST_F(DesktopTest, WebPagesOpenMinimised)
{
    Form7& w = open();
    w.mnuUpdate->trigger();
    w.mnuOrvanel->trigger();
    ASSERT_EQ(started().size(), 2u);
    EXPECT_EQ(started()[0].arguments.value(0),
              QStringLiteral("http://www.orvanel.example/download_soubory/almarin.htm"));
    EXPECT_EQ(started()[1].arguments.value(0), QStringLiteral("http://www.orvanel.example/"));
    // Both web pages are opened minimised.
    for (const platform::Command& command : started())
        EXPECT_EQ(command.style, platform::WindowStyle::Minimized);
}

#ifndef Q_OS_WIN
TEST(DesktopTarget, NeverATextThatStartsWithADash)
{
    // Text that is neither an http or https address nor an absolute or file: path is resolved
    // against the current folder. The argument then starts with a slash and never with a dash.
    const QString cwd = QDir::currentPath();
    const struct
    {
        const char* target;
        QString shown;
    } cases[] = {
        {"http://www.orvanel.example/", QStringLiteral("http://www.orvanel.example/")},
        {"https://www.orvanel.example/a b", QStringLiteral("https://www.orvanel.example/a b")},
        {"/srv/Můj deník/", QStringLiteral("/srv/Můj deník")},
        {"-rf", cwd + QStringLiteral("/-rf")},
        {"--help", cwd + QStringLiteral("/--help")},
        {"relative/x", cwd + QStringLiteral("/relative/x")},
        {"javascript:alert(1)", cwd + QStringLiteral("/javascript:alert(1)")},
        {"file:///srv/x.html", QStringLiteral("/srv/x.html")},
        {"", QString()},
    };
    for (const auto& c : cases) {
        const platform::Command command =
            platform::showInDesktop(QString::fromUtf8(c.target), platform::WindowStyle::Normal);
        // An empty expected value marks the case where no command is built, shown by an empty
        // program.
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(command.program.isEmpty()) << c.target;
            continue;
        }
        EXPECT_EQ(command.program, QStringLiteral("xdg-open")) << c.target;
        EXPECT_EQ(command.arguments, QStringList({c.shown})) << c.target;
        EXPECT_FALSE(command.arguments[0].startsWith(QLatin1Char('-'))) << c.target;
    }
}
#endif

} // namespace
} // namespace almarin::testing
