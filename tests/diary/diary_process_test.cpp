// The diary table with other processes: a writer process is killed (SIGKILL) at random
// moments during a stream of appends, edits and deletions. After every kill the table
// must open, in our engine and in shapelib, and hold every change whose call had
// returned; the one change in flight may or may not be there, but nothing else. Two
// writers append at once; a user who may not read the folder gets a clear error.

#include "dbfbytes.h"
#include "diary/codepages.h"
#include "diary/dbftable.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <optional>
#include <random>
#include <shapefil.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

using namespace almarin;
using namespace almarin::testing;

namespace {

const QString kWriter = QStringLiteral(ALMARIN_TEST_WRITER);

struct Record
{
    QDate date;
    QVariant alert;
    QString text;
    bool deleted = false;

    bool operator==(const Record& o) const
    {
        return date == o.date && alert == o.alert && text == o.text && deleted == o.deleted;
    }
};

std::ostream& operator<<(std::ostream& out, const Record& r)
{
    return out << (r.deleted ? "*" : " ") << r.date.toString(Qt::ISODate).toStdString() << " "
               << (r.alert.isValid() ? (r.alert.toBool() ? "T" : "F") : "-") << " '" << r.text.toStdString()
               << "'";
}

struct Operation
{
    char kind = 0; // A, E or D
    int row = -1;
    Record values;
};

// Parses "> A|-|20240105|T|text" or "= E|3|-|-|text".
std::optional<std::pair<bool, Operation>> parse(const QString& line)
{
    if (line.size() < 3 || (line.at(0) != u'>' && line.at(0) != u'='))
        return std::nullopt;
    const QStringList parts = line.mid(2).split(u'|');
    if (parts.size() < 5)
        return std::nullopt;
    Operation op;
    op.kind = char(parts.at(0).at(0).unicode());
    op.row = parts.at(1) == u"-" ? -1 : parts.at(1).toInt();
    op.values.date =
        parts.at(2) == u"-" ? QDate() : QDate::fromString(parts.at(2), QStringLiteral("yyyyMMdd"));
    op.values.alert = parts.at(3) == u"-" ? QVariant() : QVariant(parts.at(3) == u"T");
    op.values.text = parts.mid(4).join(u'|');
    return std::make_pair(line.at(0) == u'=', op);
}

Record apply(Record before, const Operation& op)
{
    if (op.kind == 'D') {
        before.deleted = true;
        return before;
    }
    Record after = op.values;
    after.deleted = false;
    return after;
}

Record read(const DbfTable& table, int row)
{
    return {table.value(row, 0).toDate(), table.value(row, 1), table.value(row, 2).toString(),
            table.isDeleted(row)};
}

quint32 headerCount(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    if (bytes.size() < 8)
        return 0;
    return quint8(bytes[4]) | quint8(bytes[5]) << 8 | quint8(bytes[6]) << 16 |
           quint32(quint8(bytes[7])) << 24;
}

class DiaryProcessTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Deník.dbf"));
        QString error;
        ASSERT_TRUE(DbfTable::create(m_path,
                                     {{QStringLiteral("DATUM"), FieldType::Date, 8},
                                      {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
                                      {QStringLiteral("ZÁZNAM"), FieldType::Character, 50}},
                                     kLanguageDriverCp1250, &error))
            << qPrintable(error);
    }

    // The table as our engine reads it must be the model, give or take the operation in
    // flight; when that one landed, the model takes it in.
    void checkEngine(const std::optional<Operation>& inFlight)
    {
        QString error;
        auto table = DbfTable::open(m_path, TableLayout::diary(), &error);
        ASSERT_TRUE(table) << qPrintable(error);
        const bool appendLanded =
            inFlight && inFlight->kind == 'A' && table->rowCount() == m_model.size() + 1;
        ASSERT_EQ(table->rowCount(), m_model.size() + (appendLanded ? 1 : 0));
        for (int row = 0; row < m_model.size(); ++row) {
            const Record actual = read(*table, row);
            if (inFlight && inFlight->kind != 'A' && inFlight->row == row) {
                const Record after = apply(m_model.at(row), *inFlight);
                if (actual == after) {
                    m_model[row] = after;
                    ++m_inFlightLanded;
                    continue;
                }
            }
            ASSERT_EQ(actual, m_model.at(row)) << "row " << row;
        }
        if (appendLanded) {
            const Record actual = read(*table, m_model.size());
            ASSERT_EQ(actual, apply(Record(), *inFlight));
            m_model.append(actual);
            ++m_inFlightLanded;
            ++m_uncounted;
        }
        if (headerCount(m_path) < quint32(table->rowCount()))
            ++m_uncountedSeen;
    }

    // shapelib reads the records that the header counts: all of them, or all but the
    // appended ones whose count the killed writers did not get to write.
    void checkShapelib()
    {
        const QByteArray native = QFile::encodeName(m_path);
        DBFHandle dbf = DBFOpen(native.constData(), "rb");
        ASSERT_NE(dbf, nullptr);
        const int count = DBFGetRecordCount(dbf);
        const int expected = int(m_model.size());
        EXPECT_TRUE(count <= expected && count >= expected - m_uncounted)
            << count << " records in shapelib, " << expected << " in the model, " << m_uncounted
            << " of them perhaps not yet counted";
        EXPECT_EQ(DBFGetFieldCount(dbf), 3);
        for (int row = 0; row < std::min(count, expected); ++row) {
            const Record& r = m_model.at(row);
            if (bool(DBFIsRecordDeleted(dbf, row)) != r.deleted) {
                ADD_FAILURE() << "deletion flag of row " << row;
                break;
            }
            // shapelib answers in one buffer that the next read overwrites.
            const QByteArray date = DBFReadStringAttribute(dbf, row, 0);
            const QByteArray alert = DBFReadLogicalAttribute(dbf, row, 1);
            const QByteArray text = DBFReadStringAttribute(dbf, row, 2);
            const QString dateText =
                r.date.isValid() ? r.date.toString(QStringLiteral("yyyyMMdd")) : QString();
            const QByteArray alertText =
                r.alert.isValid() ? QByteArray(r.alert.toBool() ? "T" : "F") : QByteArray();
            const QString decoded = decodeText(CodePage::Cp1250, text.constData(), int(text.size()));
            if (QString::fromLatin1(date).trimmed() != dateText || alert.trimmed() != alertText ||
                decoded.trimmed() != r.text.trimmed()) {
                ADD_FAILURE() << "shapelib reads row " << row << " as '" << date.toStdString() << "' '"
                              << alert.toStdString() << "' '" << text.toStdString() << "', expected " << r;
                break;
            }
        }
        DBFClose(dbf);
    }

    QTemporaryDir m_dir{scratchTemplate()};
    QString m_path;
    QVector<Record> m_model;
    // Appended records that may still be missing from the header's count: one for each
    // writer in a row that was killed after storing its record and before counting it (a
    // writer takes in the records it finds uncounted and counts them with its own).
    int m_uncounted = 0;
    int m_inFlightLanded = 0;
    int m_uncountedSeen = 0;
};

TEST_F(DiaryProcessTest, EveryReturnedChangeSurvivesAKillAtAnyMoment)
{
    int argc = 1;
    char name[] = "diary_process_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    // Seeds reach 2^32 - 1: read as an int, half of them would come back as 0.
    const unsigned seed = qEnvironmentVariableIsSet("ALMARIN_KILL_SEED")
                              ? qgetenv("ALMARIN_KILL_SEED").toUInt()
                              : unsigned(std::random_device()());
    std::cout << "seed " << seed << " (set ALMARIN_KILL_SEED to repeat)\n";
    std::mt19937 random(seed);
    constexpr int kKills = 220;
    int acknowledged = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess writer;
        writer.start(kWriter, {QStringLiteral("stream"), m_path, QString::number(random())});
        ASSERT_TRUE(writer.waitForStarted(10000)) << qPrintable(writer.errorString());
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << "the writer did not start writing";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAllStandardOutput().toStdString();

        const QByteArray output = writer.readAllStandardOutput();
        const QList<QByteArray> lines = output.split('\n');
        std::optional<Operation> inFlight;
        // The last piece has no line end: a line cut by the kill, or nothing.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const QString line = QString::fromUtf8(lines.at(i));
            ASSERT_FALSE(line.startsWith(u'!')) << line.toStdString();
            const auto parsed = parse(line);
            if (!parsed)
                continue;
            const auto& [done, op] = *parsed;
            if (!done) {
                inFlight = op;
                continue;
            }
            ASSERT_TRUE(inFlight && inFlight->kind == op.kind) << line.toStdString();
            inFlight.reset();
            ++acknowledged;
            m_uncounted = 0; // every finished write brings the count up to date
            if (op.kind == 'A') {
                ASSERT_EQ(op.row, m_model.size()) << line.toStdString();
                m_model.append(apply(Record(), op));
            } else {
                ASSERT_TRUE(op.row >= 0 && op.row < m_model.size()) << line.toStdString();
                m_model[op.row] = apply(m_model.at(op.row), op);
            }
        }
        checkEngine(inFlight);
        if (HasFatalFailure())
            return;
        checkShapelib();
        if (HasFailure())
            return;
    }
    std::cout << kKills << " kills, " << acknowledged << " acknowledged changes, " << m_model.size()
              << " records; the change in flight had landed " << m_inFlightLanded
              << " times, an appended record "
              << "was not yet counted in the header " << m_uncountedSeen << " times\n";
    EXPECT_GT(acknowledged, kKills);
}

// A kill cuts the write of an edited record where the record crosses a page boundary: the
// file then holds the start of the new record before the rest of the old one. Whoever
// opens the table next finds the record whole, old or new, and so do other programs.
TEST_F(DiaryProcessTest, AnEditCutByAKillIsCompletedOnTheNextOpening)
{
    int argc = 1;
    char name[] = "diary_process_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    struct Case
    {
        const char* date; // of the edit, YYYYMMDD or "-"
        int cut;          // bytes of the new record in the file when the writer dies
    };
    // After the flag and four digits: a new year before the old month and day. After the
    // date and the alert: a new date before the old text. A blank date before old digits
    // is no date at all.
    const Case cases[] = {{"20250101", 5}, {"20250101", 10}, {"-", 5}, {"20250101", 30}};
    QString error;
    {
        auto table = DbfTable::open(m_path, TableLayout::diary(), &error);
        ASSERT_TRUE(table) << qPrintable(error);
        for (int i = 0; i < int(std::size(cases)) + 1; ++i)
            ASSERT_EQ(table->append({QDate(2024, 3, 7), false, QStringLiteral("Porada %1").arg(i)}, &error),
                      i);
    }
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(row);
        const QString text = QStringLiteral("Nový text %1").arg(row).replace(u'ý', u'y');
        QProcess writer;
        writer.start(kWriter, {QStringLiteral("tear"), m_path, QString::number(row),
                               QString::fromLatin1(c.date), text, QString::number(c.cut)});
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAllStandardOutput().toStdString();

        auto table = DbfTable::open(m_path, TableLayout::diary(), &error);
        ASSERT_TRUE(table) << qPrintable(error);
        const QDate date = QDate::fromString(QString::fromLatin1(c.date), QStringLiteral("yyyyMMdd"));
        EXPECT_EQ(read(*table, row), (Record{date, true, text}));
        EXPECT_EQ(read(*table, row + 1),
                  (Record{QDate(2024, 3, 7), false, QStringLiteral("Porada %1").arg(row + 1)}));
        EXPECT_EQ(table->rowCount(), int(std::size(cases)) + 1);
        // What other programs read: the record and nothing after the end mark.
        EXPECT_EQ(readBytes(m_path).size(), 129 + 60 * table->rowCount() + 1);
        DBFHandle dbf = DBFOpen(QFile::encodeName(m_path).constData(), "rb");
        ASSERT_NE(dbf, nullptr);
        EXPECT_EQ(QByteArray(DBFReadStringAttribute(dbf, row, 0)), QByteArray(c.date).replace('-', ""));
        EXPECT_EQ(QByteArray(DBFReadStringAttribute(dbf, row, 2)).trimmed(), text.toLatin1());
        DBFClose(dbf);
    }
}

// Two writers append at the same time; neither overwrites a record of the other.
TEST_F(DiaryProcessTest, TwoWritersAppendingAtOnceLoseNothing)
{
    int argc = 1;
    char name[] = "diary_process_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    constexpr int kEach = 1000;
    QProcess first;
    QProcess second;
    first.start(kWriter, {QStringLiteral("append"), m_path, QStringLiteral("first"), QString::number(kEach)});
    second.start(kWriter,
                 {QStringLiteral("append"), m_path, QStringLiteral("second"), QString::number(kEach)});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardOutput().toStdString();
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();

    QString error;
    auto table = DbfTable::open(m_path, TableLayout::diary(), &error);
    ASSERT_TRUE(table) << qPrintable(error);
    ASSERT_EQ(table->rowCount(), 2 * kEach);
    EXPECT_EQ(headerCount(m_path), quint32(2 * kEach));
    QSet<QString> texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.insert(table->value(row, 2).toString());
    for (int i = 0; i < kEach; ++i) {
        EXPECT_TRUE(texts.contains(QStringLiteral("first %1").arg(i))) << i;
        EXPECT_TRUE(texts.contains(QStringLiteral("second %1").arg(i))) << i;
    }
}

// The folder's permissions only hold for a process that may not pass over them: as root
// the reader runs without the capabilities that let root read and enter any folder. It
// stays root, so it still reaches its own program wherever the checkout lies.
TEST_F(DiaryProcessTest, UnreadableFolderGivesAClearError)
{
    int argc = 1;
    char name[] = "diary_process_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    const QString folder = m_dir.filePath(QStringLiteral("zamčená"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString table = folder + QStringLiteral("/Deník.dbf");
    ASSERT_TRUE(QFile::copy(m_path, table));
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::Permissions()));

    QProcess reader;
    if (geteuid() == 0) {
        // Dropped from the bounding set, the two capabilities are not granted again when
        // root starts the reader.
        reader.setChildProcessModifier([] {
            if (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
                prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)
                _exit(3);
        });
    }
    reader.start(kWriter, {QStringLiteral("open"), table});
    ASSERT_TRUE(reader.waitForFinished(10000));
    const QString output = QString::fromUtf8(reader.readAllStandardOutput());
    QFile::setPermissions(folder, open);
    ASSERT_NE(reader.exitCode(), 3) << "the reader could not give up the capabilities of root";
    ASSERT_EQ(reader.exitCode(), 2) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("nelze číst"))) << output.toStdString();
    EXPECT_TRUE(output.contains(table)) << output.toStdString();
    EXPECT_TRUE(output.contains(folder)) << output.toStdString();
}

} // namespace
