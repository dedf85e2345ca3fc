#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace almarin {

class RecordSet;

// The main window's table connection: a database folder and a record source (the file
// name without its extension) give the diary record set, which every window that moves
// the current record shares. A table that cannot be opened leaves no record set and an
// error text; every record operation then does nothing.
class DataControl : public QObject
{
    Q_OBJECT

  public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& folder) { m_databaseName = folder; }
    QString recordSource() const { return m_recordSource; }
    void setRecordSource(const QString& name) { m_recordSource = name; }

    // The full path of the table: the folder, one separator, the record source + ".dbf".
    QString tablePath() const;

    // Opens the table afresh; false with the engine's error text (also kept in
    // openError()).
    bool refresh();
    QString openError() const { return m_openError; }

    // Null while no table is open.
    std::shared_ptr<RecordSet> recordset() const { return m_recordset; }

  signals:
    // The current record changed.
    void reposition();
    // A pending edit could not be stored (the engine's error text).
    void storeFailed(const QString& error);

  private:
    QString m_databaseName;
    QString m_recordSource;
    QString m_openError;
    std::shared_ptr<RecordSet> m_recordset;
};

} // namespace almarin
