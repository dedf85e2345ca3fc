#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <memory>

namespace almarin {

class RecordSet;

// A table model that owns nothing: rows are the stored records of a record set in the
// set's order, columns its fields, read by position without moving the set's cursor.
// The set's own change signals keep the rows in step, so two views over one set agree.
//
// A date shows in the short date form and is typed the same way (or as "24.12."); a
// logical field is a check box. setData() puts the value into the record through the
// set's checked setter and moves the set's cursor to that record first (storing what was
// pending there); it does not store the edit: that is the caller's decision (store() or
// discard()). A refused value leaves the record as it was, and lastError() says why.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    explicit RecordSetModel(QObject* parent = nullptr);
    ~RecordSetModel() override;

    void setRecordSet(std::shared_ptr<RecordSet> records);
    std::shared_ptr<RecordSet> recordSet() const { return m_records; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Stores the current record's pending edit; false with the engine's error.
    bool store();
    // Drops the current record's pending edit.
    void discard();
    QString lastError() const { return m_lastError; }

    // "Today" for dates typed as day and month.
    void setToday(const QDate& today) { m_today = today; }

  private:
    int storedCount() const;
    void follow();
    void onAppended(int position);
    void onRemoved(int position);
    void onChanged(int position);
    void resetRows();

    std::shared_ptr<RecordSet> m_records;
    int m_rows = 0; // the row count that the views were last told
    QDate m_today;
    QString m_lastError;
};

} // namespace almarin
