/*
 * Drives three dBASE readers that share no code with the diary's engine, plus two writers, and
 * turns each reader's output into a TableReading. Shapelib runs in-process. python3-dbf and
 * LibreOffice run as child processes through Run, which feeds standard input, waits under a time
 * limit and collects the output into a ProgramResult. The Python probe prints a table as JSON and
 * takes rows as JSON on standard input. LibreOffice converts between dBASE and CSV, which ParseCsv
 * splits and CsvQuote builds. The LibreOffice paths keep their profile, HOME and output inside the
 * caller's work folder and clear their output folders before each conversion.
 */
#include "readers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>
#include <iconv.h>
#include <shapefil.h>

namespace interop {

namespace {

// Time a started child gets to finish, in milliseconds: 180 000, or three minutes. When it runs
// out, Run kills the child and reports it as not finished.
constexpr int kProgramTimeoutMs = 180 * 1000;

// The probe is found through the source directory fixed at build time, so the tests do not depend
// on the folder they run in.
QString ProbeScript()
{
    return QStringLiteral(ALMARIN_SOURCE_DIR "/tests/interop/dbf_probe.py");
}

// Trims the text and ignores case: T, Y and TRUE give true, and F, N and FALSE give false. A blank
// or "?" gives no value with *ok true. Any other text, such as "ano" or "1", gives no value with
// *ok false so the caller can report it.
std::optional<bool> AlertFromText(const QString& text, bool* ok)
{
    *ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("?"))
        return std::nullopt;
    if (t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    *ok = false;
    return std::nullopt;
}

// exitCode stays -1 when the child did not start, did not finish or ended by a crash, so ok()
// needs all three conditions.
struct ProgramResult
{
    bool started = false;
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return started && finished && exitCode == 0; }
    // Names the first failure in order: not started, then timed out, then the exit code with the
    // child's standard error appended.
    QString describe(const QString& program) const
    {
        if (!started)
            return program + QStringLiteral(" did not start");
        if (!finished)
            return program + QStringLiteral(" did not finish in time");
        return program + QStringLiteral(" ended with %1: ").arg(exitCode) + QString::fromUtf8(err);
    }
};

// The environment defaults to the caller's own, so only the LibreOffice runs pass a changed one.
ProgramResult Run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    ProgramResult result;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Thirty seconds to start; a program that cannot be found fails here and is reported as not
    // started.
    result.started = process.waitForStarted(30000);
    if (!result.started)
        return result;
    if (!input.isEmpty())
        process.write(input);
    // Closing the write channel even when there is no input lets a child that reads standard input
    // to its end stop waiting instead of hanging until the time limit.
    process.closeWriteChannel();
    result.finished = process.waitForFinished(kProgramTimeoutMs);
    if (!result.finished) {
        // A child past the limit is killed and given five seconds to exit before the QProcess goes
        // away. out and err stay empty in this case.
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    // A crash counts as exit code -1, which ok() rejects like any non-zero code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Output is read only after exit; QProcess buffers it until then.
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Splits CSV text (RFC 4180 quoting) into rows of fields.
QList<QStringList> ParseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // quoted marks being inside a quoted field. anything marks that the current line has started a
    // row, so text that ends in a newline adds no empty last row.
    bool anything = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote and a single quote ends the
            // quoting, while commas and line breaks are kept as text. Example: a,"b""c" gives the
            // fields a and b"c.
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens quoting anywhere in a field, and any text before it stays in the field.
        if (c == QLatin1Char('"')) {
            quoted = true;
            anything = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            anything = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR, LF and CR LF each end a row, so either line ending parses the same way. A blank
            // line gives a row of one empty field.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            anything = false;
        } else {
            field += c;
            anything = true;
        }
    }
    // The last line counts even without a closing newline: "x,y" and "x,y\n" both give the single
    // row [x, y].
    if (anything) {
        row << field;
        rows << row;
    }
    return rows;
}

// Wraps the text in quotes and doubles each quote inside, so commas, quotes and line breaks
// survive ParseCsv and LibreOffice's import. Example: a"b becomes "a""b".
QString CsvQuote(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Passes the profile folder as a file URL, the form -env:UserInstallation takes, so each work
// folder gets its own LibreOffice profile.
QString LibreOfficeProfileArgument(const QString& workFolder)
{
    return QStringLiteral("-env:UserInstallation=") +
           QUrl::fromLocalFile(QDir(workFolder).absoluteFilePath(QStringLiteral("profile"))).toString();
}

// LibreOffice shows dates in the form of its locale; a fixed one keeps it "MM/DD/YYYY".
QProcessEnvironment LibreOfficeEnvironment(const QString& workFolder)
{
    // The fixed C.UTF-8 locale keeps the date order stable. HOME points into the work folder and
    // DISPLAY is dropped, so the headless run writes nothing to the user's home and reaches no
    // display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("HOME"), workFolder);
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

} // namespace

// GoogleTest calls this to print a DayRow in failure messages, for example {2026-03-18, T,
// "text"}. A missing alert prints as ? and a null date prints as no date.
void PrintTo(const DayRow& row, std::ostream* out)
{
    *out << "{" << (row.date.isNull() ? "no date" : row.date.toString(Qt::ISODate).toStdString()) << ", "
         << (row.alert ? (*row.alert ? "T" : "F") : "?") << ", \"" << row.text.toStdString() << "\"}";
}

// Prints the name, the type letter and the length, for example ZÁZNAM C 50.
void PrintTo(const FieldDescription& field, std::ostream* out)
{
    *out << field.name.toStdString() << " " << field.type << " " << field.length;
}

// Returns a marker text instead of a decoded string when iconv lacks CP1250 or the bytes do not
// convert. The second marker shows the bytes in hex, so a failed comparison shows what was read.
QString FromCp1250(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QStringLiteral("<no CP1250 in iconv>");
    // iconv takes a non-const input pointer and advances it, so it works on a copy.
    QByteArray in = bytes;
    // Each CP1250 byte becomes at most three UTF-8 bytes, so four per byte plus four leaves room
    // for the whole result in one call.
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1))
        return QStringLiteral("<not CP1250: %1>").arg(QString::fromLatin1(bytes.toHex(' ')));
    // outLeft counts the unused tail; dropping it leaves only the converted bytes.
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

// Field names are decoded from CP1250, and the types are the header's type letters. Records are
// read only when there are at least three fields, taken as date, logical and text in that order.
TableReading ReadWithShapelib(const QString& path)
{
    TableReading reading;
    DBFHandle handle = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!handle) {
        reading.error = QStringLiteral("shapelib cannot open ") + path;
        return reading;
    }
    const int fieldCount = DBFGetFieldCount(handle);
    for (int i = 0; i < fieldCount; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(handle, i, name, &width, &decimals);
        reading.fields.append({FromCp1250(QByteArray(name)), DBFGetNativeFieldType(handle, i), width});
    }
    reading.recordCount = DBFGetRecordCount(handle);
    // Built from the header's year offset, month and day: a stored year of 126 gives 2026. An
    // impossible month or day gives an invalid date.
    reading.lastUpdate = QDate(1900 + handle->nUpdateYearSince1900, handle->nUpdateMonth, handle->nUpdateDay);
    reading.codePage = QString::fromLatin1(DBFGetCodePage(handle));
    reading.headerLength = handle->nHeaderLength;
    reading.recordLength = handle->nRecordLength;

    // Every stored record adds a flag to deleted, but only undeleted ones reach visible. With
    // flags false, true, false, the second record is skipped and visible has two rows.
    for (int record = 0; record < reading.recordCount && fieldCount >= 3; ++record) {
        const bool deleted = DBFIsRecordDeleted(handle, record) != 0;
        reading.deleted << deleted;
        if (deleted)
            continue;
        DayRow row;
        // Dates are stored as yyyyMMdd text. An all-blank date stays a null QDate, while a
        // malformed one is reported and left invalid.
        const QString dateText = QString::fromLatin1(DBFReadStringAttribute(handle, record, 0)).trimmed();
        if (!dateText.isEmpty()) {
            row.date = QDate::fromString(dateText, QStringLiteral("yyyyMMdd"));
            // Problems add "record N: ...; " to error and the loop goes on, so one reading lists
            // every bad record.
            if (!row.date.isValid())
                reading.error += QStringLiteral("record %1: bad date '%2'; ").arg(record).arg(dateText);
        }
        bool ok = true;
        const QString alertText = QString::fromLatin1(DBFReadStringAttribute(handle, record, 1));
        row.alert = AlertFromText(alertText, &ok);
        if (!ok)
            reading.error += QStringLiteral("record %1: bad logical '%2'; ").arg(record).arg(alertText);
        // The text bytes go through iconv like the field names.
        row.text = FromCp1250(QByteArray(DBFReadStringAttribute(handle, record, 2)));
        reading.visible << row;
    }
    DBFClose(handle);
    return reading;
}

// Runs the probe's dump command and reads the JSON object it prints. It holds codepage,
// last_update as an ISO date, record_count, fields as [name, type, length] triples, and records
// that each carry a deleted flag and three values.
TableReading ReadWithPythonDbf(const QString& path)
{
    TableReading reading;
    const ProgramResult run = Run(DebianPython(), {ProbeScript(), QStringLiteral("dump"), path});
    if (!run.ok()) {
        reading.error = run.describe(QStringLiteral("python3-dbf"));
        return reading;
    }
    QJsonParseError parseError;
    const QJsonObject table = QJsonDocument::fromJson(run.out, &parseError).object();
    // JSON that does not parse is an error even after a zero exit. Valid JSON that is not an
    // object gives an empty object and so empty results.
    if (parseError.error != QJsonParseError::NoError) {
        reading.error = QStringLiteral("python3-dbf printed no JSON: ") + parseError.errorString();
        return reading;
    }
    reading.codePage = table.value(QStringLiteral("codepage")).toString();
    reading.lastUpdate =
        QDate::fromString(table.value(QStringLiteral("last_update")).toString(), Qt::ISODate);
    // A missing record_count keeps -1, the value for not reported.
    reading.recordCount = table.value(QStringLiteral("record_count")).toInt(-1);
    for (const QJsonValue& field : table.value(QStringLiteral("fields")).toArray()) {
        const QJsonArray f = field.toArray();
        // The type is the first character of the probe's type string, so "C" gives 'C'.
        reading.fields.append(
            {f.at(0).toString(), char(f.at(1).toString().at(0).toLatin1()), f.at(2).toInt()});
    }
    for (const QJsonValue& value : table.value(QStringLiteral("records")).toArray()) {
        const QJsonObject record = value.toObject();
        const bool deleted = record.value(QStringLiteral("deleted")).toBool();
        reading.deleted << deleted;
        if (deleted)
            continue;
        const QJsonArray values = record.value(QStringLiteral("values")).toArray();
        DayRow row;
        // A JSON null means no date or no logical; dates come as ISO text such as 2026-03-18.
        if (!values.at(0).isNull())
            row.date = QDate::fromString(values.at(0).toString(), Qt::ISODate);
        if (!values.at(1).isNull())
            row.alert = values.at(1).toBool();
        row.text = values.at(2).toString();
        reading.visible << row;
    }
    return reading;
}

// Converts the table to CSV with headless LibreOffice and parses it. recordCount, deleted, the
// code page and the header and record lengths stay unset, since the CSV carries none of them.
TableReading ReadWithLibreOffice(const QString& path, const QString& workFolder)
{
    TableReading reading;
    const QString program = LibreOfficeProgram();
    if (program.isEmpty()) {
        reading.error = QStringLiteral("LibreOffice is not installed");
        return reading;
    }
    const QString outFolder = QDir(workFolder).absoluteFilePath(QStringLiteral("csv"));
    // Clearing the output folder first keeps a CSV from an earlier conversion from being taken as
    // this one's result.
    QDir(outFolder).removeRecursively();
    // 33 is Windows-1250 for the import; the CSV is written as UTF-8 (76), comma-separated,
    // with cell contents as stored rather than as shown.
    const ProgramResult run = Run(
        program,
        {LibreOfficeProfileArgument(workFolder), QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--infilter=dBase:33"), QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"),
         QStringLiteral("--outdir"), outFolder, path},
        {}, LibreOfficeEnvironment(workFolder));
    if (!run.ok()) {
        reading.error = run.describe(QStringLiteral("LibreOffice"));
        return reading;
    }
    // The CSV takes the table's complete base name, so a.b.dbf becomes a.b.csv in the output
    // folder.
    QFile csv(QDir(outFolder).absoluteFilePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly)) {
        // This is reached only after a zero exit, so the message carries LibreOffice's own output
        // to show why no file appeared.
        reading.error = QStringLiteral("LibreOffice wrote no CSV: ") + QString::fromUtf8(run.out + run.err);
        return reading;
    }
    const QList<QStringList> rows = ParseCsv(QString::fromUtf8(csv.readAll()));
    if (rows.isEmpty()) {
        reading.error = QStringLiteral("LibreOffice wrote an empty CSV");
        return reading;
    }
    // The heading names each column "NAME,TYPE[,LENGTH]".
    for (const QString& heading : rows.first()) {
        // ZÁZNAM,C,50 gives the name ZÁZNAM, type C and length 50. DATUM,D has no length part and
        // gets 0, and an empty heading gets type '?'.
        const QStringList parts = heading.split(QLatin1Char(','));
        FieldDescription field;
        field.name = parts.value(0);
        field.type = parts.value(1).isEmpty() ? '?' : char(parts.value(1).at(0).toLatin1());
        field.length = parts.value(2).toInt();
        reading.fields << field;
    }
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList& cells = rows.at(i);
        // Short rows are reported and left out of visible, so the comparison also shows them
        // missing.
        if (cells.size() < 3) {
            reading.error += QStringLiteral("line %1 has %2 cells; ").arg(i + 1).arg(cells.size());
            continue;
        }
        DayRow row;
        if (!cells.at(0).isEmpty()) {
            // The fixed locale makes LibreOffice write dates month first, for example 03/18/2026.
            row.date = QDate::fromString(cells.at(0), QStringLiteral("MM/dd/yyyy"));
            if (!row.date.isValid())
                reading.error += QStringLiteral("line %1: date '%2'; ").arg(i + 1).arg(cells.at(0));
        }
        bool ok = true;
        row.alert = AlertFromText(cells.at(1), &ok);
        if (!ok)
            reading.error += QStringLiteral("line %1: logical '%2'; ").arg(i + 1).arg(cells.at(1));
        row.text = cells.at(2);
        reading.visible << row;
    }
    return reading;
}

namespace {

// Encodes the rows for the probe's standard input as a compact array of [date, alert, text,
// deleted] entries, with null for no date or no alert. deleted may be shorter than rows, and
// missing entries count as false. Example: 2026-03-18, true, "x", not deleted gives
// ["2026-03-18",true,"x",false].
QByteArray RowsAsJson(const QList<DayRow>& rows, const QList<bool>& deleted)
{
    QJsonArray list;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const DayRow& row = rows.at(i);
        list.append(QJsonArray{
            row.date.isNull() ? QJsonValue() : QJsonValue(row.date.toString(Qt::ISODate)),
            row.alert ? QJsonValue(*row.alert) : QJsonValue(),
            row.text,
            deleted.value(i, false),
        });
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Puts the probe script before the command and its arguments and feeds input on standard input.
// error is written only on failure.
bool RunProbe(const QStringList& arguments, const QByteArray& input, QString* error)
{
    const ProgramResult run = Run(DebianPython(), QStringList{ProbeScript()} + arguments, input);
    if (!run.ok()) {
        *error = run.describe(QStringLiteral("python3-dbf"));
        return false;
    }
    return true;
}

} // namespace

bool WriteWithPythonDbf(const QString& path, const QString& codePage, const QString& textFieldName,
                        const QList<DayRow>& rows, const QList<bool>& deleted,
                        const QString& languageDriverAfterwards, QString* error)
{
    QStringList arguments = {QStringLiteral("write"), path, codePage, textFieldName};
    // The optional language-driver value goes last, after the path, code page and text field name;
    // when it is empty the probe gets only those four.
    if (!languageDriverAfterwards.isEmpty())
        arguments << languageDriverAfterwards;
    return RunProbe(arguments, RowsAsJson(rows, deleted), error);
}

// Same as writing, but with the append command and no code page or field name, since the table
// already exists.
bool AppendWithPythonDbf(const QString& path, const QList<DayRow>& rows, const QList<bool>& deleted,
                         QString* error)
{
    return RunProbe({QStringLiteral("append"), path}, RowsAsJson(rows, deleted), error);
}

// Writes the rows as a UTF-8 CSV, has LibreOffice convert it to a dBASE table, then moves the
// result onto path. The CSV takes path's base name so the converted file gets that name too.
bool WriteWithLibreOffice(const QString& path, const QList<DayRow>& rows, const QString& workFolder,
                          QString* error)
{
    const QString program = LibreOfficeProgram();
    if (program.isEmpty()) {
        *error = QStringLiteral("LibreOffice is not installed");
        return false;
    }
    const QDir work(workFolder);
    const QString inFolder = work.absoluteFilePath(QStringLiteral("sheet"));
    const QString outFolder = work.absoluteFilePath(QStringLiteral("saved"));
    // Both folders are emptied so neither an old sheet nor an old table can be picked up.
    QDir(inFolder).removeRecursively();
    QDir(outFolder).removeRecursively();
    if (!work.mkpath(inFolder)) {
        *error = QStringLiteral("cannot make ") + inFolder;
        return false;
    }
    const QString baseName = QFileInfo(path).completeBaseName();
    QFile csv(QDir(inFolder).absoluteFilePath(baseName + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write ") + csv.fileName();
        return false;
    }
    // Each heading cell is quoted because it holds NAME,TYPE[,LENGTH], which contains commas.
    QString text = QStringLiteral("\"DATUM,D\",\"UPOZORNIT,L\",\"ZÁZNAM,C,50\"\n");
    // Dates go out month first to match the import's US locale, for example 03/18/2026. A null
    // date and a missing alert leave empty cells, and the text is always quoted.
    for (const DayRow& row : rows)
        text += (row.date.isNull() ? QString() : row.date.toString(QStringLiteral("MM/dd/yyyy"))) +
                QLatin1Char(',') +
                (row.alert ? QString::fromLatin1(*row.alert ? "TRUE" : "FALSE") : QString()) +
                QLatin1Char(',') + CsvQuote(row.text) + QLatin1Char('\n');
    csv.write(text.toUtf8());
    csv.close();

    // The CSV is read as UTF-8 (76) with US dates (1033); the table is written in Windows-1250.
    const ProgramResult run = Run(program,
                                  {LibreOfficeProfileArgument(workFolder), QStringLiteral("--headless"),
                                   QStringLiteral("--norestore"),
                                   QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,76,1,,1033"),
                                   QStringLiteral("--convert-to"), QStringLiteral("dbf:dBase:33"),
                                   QStringLiteral("--outdir"), outFolder, csv.fileName()},
                                  {}, LibreOfficeEnvironment(workFolder));
    const QString saved = QDir(outFolder).absoluteFilePath(baseName + QStringLiteral(".dbf"));
    // The run counts as a success only if the converted file exists as well as the exit being
    // zero.
    if (!run.ok() || !QFile::exists(saved)) {
        *error = run.describe(QStringLiteral("LibreOffice")) + QString::fromUtf8(run.out);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old table is removed first. If the
    // rename then fails, path is left with no table.
    QFile::remove(path);
    if (!QFile::rename(saved, path)) {
        *error = QStringLiteral("cannot move ") + saved + QStringLiteral(" to ") + path;
        return false;
    }
    return true;
}

// Works on a copy and sets each missing alert to false, keeping everything else. Example:
// {2026-03-18, no alert, "x"} becomes {2026-03-18, false, "x"}.
QList<DayRow> AsCalcSavesThem(QList<DayRow> rows)
{
    for (DayRow& row : rows)
        if (!row.alert)
            row.alert = false;
    return rows;
}

// Returns /usr/bin/python3 when it is executable. Otherwise it returns the bare name python3,
// which QProcess looks up on PATH.
QString DebianPython()
{
    // python3-dbf is a Debian package: it is there for the system's interpreter, not
    // necessarily for the first python3 on PATH.
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        return QStringLiteral("/usr/bin/python3");
    return QStringLiteral("python3");
}

// Tries three install paths in order and returns the first executable one. An empty result is what
// both LibreOffice functions report as not installed.
QString LibreOfficeProgram()
{
    for (const char* candidate :
         {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/lib/libreoffice/program/soffice"})
        if (QFileInfo(QString::fromLatin1(candidate)).isExecutable())
            return QString::fromLatin1(candidate);
    return QString();
}

} // namespace interop
