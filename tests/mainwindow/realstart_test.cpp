// Real program starts through the platform's launcher: a stored path with blanks and
// Czech letters starts the program it names with exactly its arguments, and stored paths
// made to look like shell commands never run anything.

#include "form7fixture.h"

#include "core/datafolder.h"
#include "mainwindow/launches.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace almarin::testing {
namespace {

#ifndef Q_OS_WIN
// Writes the content in full, then sets owner read and write, plus owner execute when asked. A
// failed open, a short write or a failed permission change returns false.
bool writeFile(const QString& path, const QByteArray& content, bool executable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    return file.setPermissions(permissions);
}

// Waits until a started program has written its file.
QByteArray waitForFile(const QString& path)
{
    // Polls every 20 ms for at most 10 seconds. The scripts write "<end>" last, so a file still
    // being written is not taken; on timeout an empty array is returned and the caller's
    // comparison fails.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (content.endsWith("<end>\n"))
                return content;
        }
        QThread::msleep(20);
    }
    return QByteArray();
}

class RealStartTest : public ::testing::Test
{
  protected:
    // The temporary folder and its files are removed when each test ends.
    QTemporaryDir dir;
    // This launcher starts real processes.
    platform::ProcessLauncher launcher;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(RealStartTest, AProgramUnderBlanksAndCzechLettersGetsExactlyItsArguments)
{
    const QString folder = path(QStringLiteral("Programy s mezerou/Účetní složka"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = path(QStringLiteral("argumenty.txt"));
    // The program's own name holds a quote, a semicolon and "$(y)", so it starts only if the name
    // reaches the system as it is and is not read by a shell.
    const QString program = folder + QStringLiteral("/můj program \"x\";$(y).sh");
    // The script takes its first argument as the output file and prints each further argument in
    // brackets, one per line, followed by the end marker.
    ASSERT_TRUE(writeFile(
        program,
        "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out\"\n"
        "echo '<end>' >> \"$out\"\n",
        true));
    const QStringList arguments{out, QStringLiteral("--infilter=dBase:33"),
                                QStringLiteral("/data/Můj deník/Deník.dbf"),
                                QStringLiteral("$(touch x); echo *")};
    ASSERT_TRUE(launcher.start({program, arguments, platform::WindowStyle::Normal}));
    EXPECT_EQ(
        QString::fromUtf8(waitForFile(out)),
        QStringLiteral("[--infilter=dBase:33]\n[/data/Můj deník/Deník.dbf]\n[$(touch x); echo *]\n<end>\n"));
    // If a shell ran the last argument it would create x in the current folder, so that file must
    // not exist.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("x"))));
}

TEST_F(RealStartTest, AStoredPathStartsThroughTheMenuRowAsItIs)
{
    FakePlatform fake;
    // The fake platform answers the dialogs, but the launcher is swapped for a real one, so only
    // the start itself is real.
    platform::services().launcher = std::make_unique<platform::ProcessLauncher>();
    const QString out = path(QStringLiteral("spuštěno.txt"));
    const QString program = path(QStringLiteral("Orvanel čas/Lhůtoměr s mezerou"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
    ASSERT_TRUE(writeFile(
        program, QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\necho '<end>' >> '%1'\n").arg(out).toUtf8(),
        true));
    keys::LhutomerPath.write(program);
    QString programPath;
    launches::StartCompanion(keys::LhutomerPath, programPath);
    // A "$#" of 0 shows that the program was started with no arguments.
    EXPECT_EQ(waitForFile(out), QByteArray("0\n<end>\n"));
    // No file dialog means the start succeeded and the locate flow did not run.
    EXPECT_TRUE(fake.dialogs().files.empty());
}

// Stored paths that a shell would have run: every one fails to start (and the locate
// flow runs), and the file that each names is never created.
TEST_F(RealStartTest, StoredPathsNeverRunAnythingElse)
{
    FakePlatform fake;
    platform::services().launcher = std::make_unique<platform::ProcessLauncher>();
    const QString pwned = path(QStringLiteral("pwned"));
    const QString touch = QStringLiteral("touch '") + pwned + QLatin1Char('\'');
    // An executable text without an interpreter line: a shell would run it.
    const QString script = path(QStringLiteral("bez hlavičky"));
    ASSERT_TRUE(writeFile(script, touch.toUtf8() + "\n", true));
    const QString notExecutable = path(QStringLiteral("text.txt"));
    ASSERT_TRUE(writeFile(notExecutable, touch.toUtf8() + "\n", false));
    // Most entries are shaped like shell commands that would touch pwned. The others name
    // something that cannot start: a path in Windows form, a folder, an executable script without
    // an interpreter line, and a text file without the execute bit.
    const QStringList hostile{
        path(QStringLiteral("x; ")) + touch,
        path(QStringLiteral("x && ")) + touch,
        path(QStringLiteral("$(")) + touch + QLatin1Char(')'),
        path(QStringLiteral("`")) + touch + QLatin1Char('`'),
        QStringLiteral("\"") + path(QStringLiteral("x\" ")) + touch,
        QStringLiteral("-c ") + touch,
        QStringLiteral("sh -c ") + touch,
        QStringLiteral("C:\\Program Files\\Orvanel\\Cyferon\\cyferon.exe"),
        dir.path(),
        script,
        notExecutable,
        QStringLiteral("/bin/sh -c ") + touch,
    };
    for (const QString& stored : hostile) {
        SCOPED_TRACE(stored.toStdString());
        fake.dialogs().files.clear();
        keys::CyferonPath.write(stored);
        QString programPath;
        launches::StartCompanion(keys::CyferonPath, programPath);
        EXPECT_EQ(fake.dialogs().files.size(), 1u) << "the start failed, so the locate flow ran";
        // The out-parameter keeps the stored text unchanged.
        EXPECT_EQ(programPath, stored);
    }
    // A short wait gives any stray process time to create the file before its absence is checked.
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(pwned));
}

TEST_F(RealStartTest, TheSpreadsheetCommandOpensTheDiaryReadableInLibreOffice)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString data = path(QStringLiteral("Můj deník"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString table = DataFilePath(data, QStringLiteral("Deník.dbf"));
    QString error;
    // The table has the diary's three fields and the CP1250 language driver. Its one record holds
    // Czech letters, so the conversion shows whether they survive.
    ASSERT_TRUE(DbfTable::create(table,
                                 {{QStringLiteral("DATUM"), FieldType::Date, 8},
                                  {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
                                  {QStringLiteral("ZÁZNAM"), FieldType::Character, 50}},
                                 kLanguageDriverCp1250, &error))
        << error.toStdString();
    {
        // The inner scope closes the table before the conversion reads it.
        std::unique_ptr<DbfTable> opened = DbfTable::open(table, TableLayout::diary(), &error);
        ASSERT_TRUE(opened) << error.toStdString();
        ASSERT_GE(opened->append({QDate(2026, 12, 13), true, QStringLiteral("Příliš žluťoučký kůň")}, &error),
                  0);
    }
    const platform::Command command = launches::SpreadsheetCommand(office, table);
    // The same arguments, converted to UTF-8 text instead of shown.
    QStringList arguments{QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(path(QStringLiteral("profile"))).toString(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--convert-to"),
                          QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                          QStringLiteral("--outdir"),
                          dir.path()};
    // The spreadsheet command's own arguments follow the conversion options, so they name the file
    // to convert.
    arguments << command.arguments;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME and a separate profile folder inside the temporary folder keep the run apart from the
    // user's settings. DISPLAY is removed so that nothing tries to open a window.
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(office, arguments);
    ASSERT_TRUE(process.waitForFinished(120000));
    QFile csv(path(QStringLiteral("Deník.csv")));
    // The output is named after the table with a csv extension in the given folder. If it is
    // missing, the program's error stream is printed.
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("ZÁZNAM"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Příliš žluťoučký kůň"))) << text.toStdString();
}
#endif

} // namespace
} // namespace almarin::testing
