#pragma once

// Readers and writers of dBASE tables that share no code with the diary's engine:
// shapelib (linked), python3-dbf (Debian's /usr/bin/python3 running dbf_probe.py) and
// LibreOffice Calc (headless conversion to CSV). Each gives the visible records of a
// diary table in one common form, so that a test compares them with what it wrote.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

namespace interop {

// One diary record as every reader reports it.
struct DayRow
{
    QDate date;                // null for a record without a date
    std::optional<bool> alert; // no value for a blank or "?"
    QString text;              // trailing blanks dropped

    bool operator==(const DayRow& other) const
    {
        return date == other.date && alert == other.alert && text == other.text;
    }
};
void PrintTo(const DayRow& row, std::ostream* out);

struct FieldDescription
{
    QString name;
    char type = 0;
    int length = 0;
    bool operator==(const FieldDescription& other) const
    {
        return name.compare(other.name, Qt::CaseInsensitive) == 0 && type == other.type &&
               length == other.length;
    }
};
void PrintTo(const FieldDescription& field, std::ostream* out);

// What a reader makes of a whole table.
struct TableReading
{
    QString error; // empty when the reader managed
    QList<FieldDescription> fields;
    int recordCount = -1;  // records in the file, deleted ones included (-1: not reported)
    QList<bool> deleted;   // per stored record, when the reader reports it
    QList<DayRow> visible; // records not marked deleted, in stored order
    QDate lastUpdate;      // the header's date, as the reader understands it
    QString codePage;      // the reader's name for the table's code page
    int headerLength = -1; // where the reader takes the first record to start
    int recordLength = -1;
};

QString FromCp1250(const QByteArray& bytes); // through iconv, not Qt

TableReading ReadWithShapelib(const QString& path);
TableReading ReadWithPythonDbf(const QString& path);
// `workFolder` holds LibreOffice's private profile and its output; it must exist.
TableReading ReadWithLibreOffice(const QString& path, const QString& workFolder);

// Writes a diary table with python3-dbf. `codePage` is a name ("cp1250") or a
// language-driver number ("0x64"); `languageDriverAfterwards` (e.g. "0") overwrites the
// header's byte afterwards. Rows marked in `deleted` are deleted after being written.
bool WriteWithPythonDbf(const QString& path, const QString& codePage, const QString& textFieldName,
                        const QList<DayRow>& rows, const QList<bool>& deleted,
                        const QString& languageDriverAfterwards, QString* error);

// Appends records to an existing table with python3-dbf, as another program would.
bool AppendWithPythonDbf(const QString& path, const QList<DayRow>& rows, const QList<bool>& deleted,
                         QString* error);

// Lets LibreOffice Calc save a CSV of diary records (header "DATUM,D", "UPOZORNIT,L",
// "ZÁZNAM,C,50") as a dBASE table, as a user saving the diary from the spreadsheet does.
bool WriteWithLibreOffice(const QString& path, const QList<DayRow>& rows, const QString& workFolder,
                          QString* error);

// Calc saves an empty truth-value cell as FALSE ("F"): the rows as they come back from it.
QList<DayRow> AsCalcSavesThem(QList<DayRow> rows);

// Where the programs are; empty when missing.
QString DebianPython();
QString LibreOfficeProgram();

} // namespace interop
