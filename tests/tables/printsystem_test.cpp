// The real print system: a print daemon of the test's own (its socket in a temporary
// folder, so that nothing of the machine's printing changes), a cups-pdf queue as its
// default printer, and the diary printed through the program's real printer seam.
// With CI=true a daemon that cannot be started fails the run; elsewhere the tests say
// why and skip.

#include "fakeplatform.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "tables/pagepainter.h"
#include "tables/printjob.h"
#include "tables/printlines.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <pwd.h>
#include <unistd.h>

namespace almarin::testing {
namespace {

const QString kQueue = QStringLiteral("AlmarinTestPDF");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

bool onCi()
{
    return qEnvironmentVariable("CI") == QStringLiteral("true");
}

QString run(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    // The 30-second wait comes first, so a program that cannot start or does not finish in time
    // gives false; after that only a normal exit with code 0 counts as success.
    process.start(program, arguments);
    *ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    // Standard output and standard error are returned together even when the run failed, so a
    // caller can quote the tool's own complaint in its reason.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The printing user's home, where cups-pdf puts its files ("Out ${HOME}/PDF").
QString pdfOutputFolder()
{
    // Uses the account of the real user id and falls back to HOME only when no password entry is
    // found; since start() demands root, this is normally root's home.
    const passwd* user = getpwuid(getuid());
    return QDir(QString::fromLocal8Bit(user ? user->pw_dir : qgetenv("HOME").constData()))
        .filePath(QStringLiteral("PDF"));
}

// Owns one private print daemon: its configuration, spool, state and logs live in a temporary
// folder, and its socket is the only way this process reaches it once start() has set CUPS_SERVER.
// Destroying the object stops the daemon first, then the folder goes with m_dir.
class PrintDaemon
{
  public:
    // Empty when the daemon runs with the queue as its default printer; else why not.
    QString start()
    {
        // Each check returns on the first problem it meets, so the reason names one missing file,
        // the PPD included, before any folder or process is touched.
        for (const QString& tool : {QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("/usr/sbin/lpadmin"),
                                    QStringLiteral("/usr/lib/cups/backend/cups-pdf"), kPpd}) {
            if (!QFileInfo::exists(tool))
                return tool + QStringLiteral(" is missing (packages cups, cups-pdf, cups-client)");
        }
        if (getuid() != 0)
            return QStringLiteral("the cups-pdf backend needs the daemon to run as root");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        // Adds read and traverse rights for group and others to the owner-only folder, so that
        // accounts other than the owner, such as the lp user named in cups-files.conf, can reach
        // the files inside.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        const QDir dir(m_dir.path());
        // These subfolders are the ServerRoot, RequestRoot, CacheDir, StateDir and log locations
        // that cups-files.conf names below; the results of mkpath are not checked here.
        for (const char* sub : {"root", "spool", "cache", "state", "log"})
            dir.mkpath(QString::fromLatin1(sub));
        // cupsd.conf's Listen line puts the daemon's local socket at this path, and the wait loop
        // below watches for it.
        m_socket = dir.filePath(QStringLiteral("cups.sock"));
        // Access is allowed to everyone, /admin included, so lpadmin needs no login;
        // cups-files.conf sends every writable path into the temporary folder while ServerBin and
        // DataDir still point at the system's installed cups.
        if (!write(dir.filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                  "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                  "</Location>\n<Location /admin>\n  Order allow,deny\n  Allow all\n"
                                  "</Location>\n")
                       .arg(m_socket)) ||
            !write(
                dir.filePath(QStringLiteral("cups-files.conf")),
                QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                               "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                               "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                               "User lp\nGroup lp\n")
                    .arg(dir.path())))
            return QStringLiteral("cannot write the daemon's configuration");
        // With -f the daemon stays in the foreground as the child of m_daemon, so the destructor
        // can stop it; -c and -s pass the two files just written.
        m_daemon.start(QStringLiteral("/usr/sbin/cupsd"),
                       {QStringLiteral("-f"), QStringLiteral("-c"),
                        dir.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                        dir.filePath(QStringLiteral("cups-files.conf"))});
        // A started process has not yet opened its socket, so the loop below waits for the socket
        // file separately.
        if (!m_daemon.waitForStarted(10000))
            return QStringLiteral("cupsd does not start: ") + m_daemon.errorString();
        QElapsedTimer waited;
        waited.start();
        // Polls every 50 ms for at most 15 seconds and gives up early if cupsd has already exited.
        while (!QFileInfo::exists(m_socket) && waited.elapsed() < 15000 &&
               m_daemon.state() == QProcess::Running)
            QThread::msleep(50);
        // The reason quotes the daemon's error_log, which is empty if the daemon never wrote one.
        if (!QFileInfo::exists(m_socket))
            return QStringLiteral("cupsd did not open its socket: ") + log();
        // Everything of this process that asks the print system asks this daemon.
        qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
        bool ok = false;
        // lpadmin is a child of this process, so it inherits CUPS_SERVER and adds the queue to the
        // test daemon; -v gives the cups-pdf backend, -P the PPD, and -E enables the queue and
        // lets it accept jobs.
        const QString added =
            run(QStringLiteral("/usr/sbin/lpadmin"),
                {QStringLiteral("-p"), kQueue, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                 QStringLiteral("-P"), kPpd, QStringLiteral("-E")},
                &ok);
        if (!ok)
            return QStringLiteral("lpadmin -p failed: ") + added;
        // Making the queue the default is what QPrinterInfo::defaultPrinterName and the program's
        // SystemPrinter report in the tests.
        const QString made = run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), kQueue}, &ok);
        if (!ok)
            return QStringLiteral("lpadmin -d failed: ") + made;
        // An empty reason means success; PrintSystem::SetUp only skips or fails when the reason is
        // not empty.
        return QString();
    }

    // The daemon first gets 10 seconds to end after terminate and is killed if it does not; the
    // last wait, up to 5 seconds, collects the killed process before QProcess goes away.
    ~PrintDaemon()
    {
        if (m_daemon.state() == QProcess::Running) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(10000))
                m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    // Returns an empty string when the log cannot be opened, for example if the daemon never
    // started.
    QString log() const
    {
        QFile file(QDir(m_dir.path()).filePath(QStringLiteral("log/error_log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

  private:
    // Succeeds only when every UTF-8 byte of the text was written; a short write counts as
    // failure.
    static bool write(const QString& path, const QString& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
    }

    // Declared first, so it is destroyed last: the folder is removed only after the daemon has
    // been stopped and m_daemon destroyed.
    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_daemon;
};

class PrintSystem : public ::testing::Test
{
  protected:
    // Runs once for the whole suite, so both tests share one daemon; a failed start is only
    // recorded here, and SetUp decides for each test what that means.
    static void SetUpTestSuite()
    {
        s_daemon = new PrintDaemon;
        s_problem = s_daemon->start();
    }
    // Deleting the daemon stops cupsd and removes its temporary folder.
    static void TearDownTestSuite()
    {
        delete s_daemon;
        s_daemon = nullptr;
    }
    // A fatal failure or a skip in SetUp keeps the test body from running, so no test ever reaches
    // the print system without a daemon.
    void SetUp() override
    {
        if (s_problem.isEmpty())
            return;
        if (onCi())
            FAIL() << "the print daemon is needed with CI=true: " << s_problem.toStdString();
        GTEST_SKIP() << "no print daemon here: " << s_problem.toStdString();
    }

    static PrintDaemon* s_daemon;
    static QString s_problem;
};

PrintDaemon* PrintSystem::s_daemon = nullptr;
QString PrintSystem::s_problem;

// PDF files in the folder, by name.
QStringList pdfFiles(const QString& folder)
{
    // Only regular files ending in .pdf, sorted by name, so two listings can be compared by name.
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// Gives -1 when pdfinfo fails or prints no "Pages:" line, and that value never equals a real page
// count.
int pdfPages(const QString& path)
{
    bool ok = false;
    const QString info = run(QStringLiteral("pdfinfo"), {path}, &ok);
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return ok && pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The pages that the painter needs for `lines` lines on the default printer's paper.
int expectedPages(int lines)
{
    // The printer is pointed at the default queue, so its page height and resolution are those the
    // queue's PPD gives.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QPrinterInfo::defaultPrinterName());
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(10);
    const QFontMetricsF metrics(QFont(font, &printer), &printer);
    // This is the number of whole lines of 10-point Times New Roman that fit on a page's height;
    // it assumes every line takes one line spacing and none is wrapped.
    const int perPage = int(std::floor(printer.height() / metrics.lineSpacing()));
    // This rounds the division up; with 70 lines per page, 153 lines give (153 + 69) / 70 = 3
    // pages. A page that fits no line gives -1.
    return perPage > 0 ? (lines + perPage - 1) / perPage : -1;
}

TEST_F(PrintSystem, QtsDefaultPrinterIsTheQueueOfTheDaemon)
{
    // Qt's printer list and the program's printer seam both ask the test daemon through
    // CUPS_SERVER, and both must name the queue that lpadmin -d made the default.
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), kQueue);
    EXPECT_EQ(platform::SystemPrinter().defaultPrinterName(), kQueue);
}

TEST_F(PrintSystem, DiaryPrintLandsAsAPdfOfTheExpectedPagesInThePrintingUsersFolder)
{
    FakePlatform fake;
    // The fake platform keeps the clock and dialogs fake, while its printer is replaced so that
    // the job goes through the real SystemPrinter to the daemon.
    platform::services().printer = std::make_unique<platform::SystemPrinter>();
    fake.clock().setStepPerReading(1000); // the notice's wait passes at once
    // One Yes answers the print question; a second message would find no answer queued.
    fake.dialogs().messageAnswers = {platform::MessageAnswer::Yes};
    const QString output = pdfOutputFolder();
    // PDFs already in the folder from earlier runs are noted so that only a file this job produced
    // counts.
    const QStringList before = pdfFiles(output);

    // A heading, two empty lines and 150 diary lines: 153 lines, which the check below expects to
    // need at least two pages.
    QStringList lines = {PrintHeading(kDiaryPrintTitle, QDate(2026, 12, 12)), QString(), QString()};
    for (int i = 0; i < 150; ++i)
        lines << DiaryPrintLine(QDate(2026, 1, 1).addDays(i), QStringLiteral("Záznam číslo %1").arg(i));
    ASSERT_TRUE(PrintWithQuestion([&] { return std::optional<QStringList>(lines); },
                                  QStringLiteral("Almarin záznamy")));
    // Only the question was shown; an error message would have made the count two.
    ASSERT_EQ(fake.dialogs().messages.size(), 1u) << "no error shown";
    EXPECT_EQ(fake.dialogs().messages.at(0).text, QStringLiteral("Mám vytisknout záznami na:\r\n") + kQueue);

    // The job goes through the daemon and the backend on their own time.
    QString arrived;
    QElapsedTimer waited;
    waited.start();
    // Polls every 200 ms for up to 60 seconds; if one pass finds several new files, the last one
    // by name is taken.
    while (arrived.isEmpty() && waited.elapsed() < 60000) {
        for (const QString& name : pdfFiles(output)) {
            if (!before.contains(name))
                arrived = QDir(output).filePath(name);
        }
        QThread::msleep(200);
    }
    ASSERT_FALSE(arrived.isEmpty()) << "no PDF arrived in " << output.toStdString() << "\n"
                                    << s_daemon->log().toStdString();
    // The backend writes the file and then leaves it alone: wait until its size holds.
    qint64 size = -1;
    // Stops once two readings 200 ms apart agree, or after 50 readings; the first reading always
    // differs from the starting -1.
    for (int i = 0; i < 50 && QFileInfo(arrived).size() != size; ++i) {
        size = QFileInfo(arrived).size();
        QThread::msleep(200);
    }
    // Derived from the same line count that was printed, so the page count in the PDF is compared
    // with what the printer's paper allows.
    const int expected = expectedPages(int(lines.size()));
    EXPECT_GE(expected, 2);
    EXPECT_EQ(pdfPages(arrived), expected);
    // The PDF is removed from the user's folder so later runs do not collect files; an earlier
    // failed ASSERT returns before this line.
    QFile::remove(arrived);
}

} // namespace
} // namespace almarin::testing
