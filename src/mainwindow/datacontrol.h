#pragma once

#include <QObject>
#include <QString>
#include <future>
#include <memory>

namespace almarin {

class RecordSet;

// A table opened on a worker thread: its path and the record set, or the error text.
struct OpenedTable
{
    QString path;
    std::shared_ptr<RecordSet> recordset;
    QString error;
};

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
    // Starts opening the table at path on a worker thread (for a window that builds its
    // controls meanwhile); the record set belongs to the calling thread.
    static std::future<OpenedTable> openAhead(const QString& path);
    // refresh() with the table opened ahead: its result is taken (waiting for it) when it
    // is of this connection's table path; otherwise the table is opened afresh.
    bool refresh(std::future<OpenedTable> ahead);
    QString openError() const { return m_openError; }

    // Null while no table is open.
    std::shared_ptr<RecordSet> recordset() const { return m_recordset; }

  signals:
    // The current record changed.
    void reposition();
    // A pending edit could not be stored (the engine's error text).
    void storeFailed(const QString& error);

  private:
    void release();
    bool adopt(OpenedTable opened);

    QString m_databaseName;
    QString m_recordSource;
    QString m_openError;
    std::shared_ptr<RecordSet> m_recordset;
};

} // namespace almarin
