/*
 * Shows a shared record set as a flat Qt table model: rows are the stored records, columns are the
 * fields, and values are read by position with valueAt. m_rows keeps the row count that the views
 * were last told. The set's append, remove and change signals update m_rows with exact row
 * notifications when the set's count agrees, and with a full reset when it does not. Edits go
 * through setData, which converts check states and typed dates, moves the set's cursor to the row
 * and sets the value. store() or discard() then keeps or drops the edit, and the engine's message
 * is kept for lastError().
 */
#include "tables/recordsetmodel.h"

#include "core/datetext.h"
#include "diary/recordset.h"
#include "platform/clock.h"

namespace almarin {

RecordSetModel::RecordSetModel(QObject* parent)
    : QAbstractTableModel(parent), m_today(platform::clock().today())
{}

RecordSetModel::~RecordSetModel() = default;

void RecordSetModel::setRecordSet(std::shared_ptr<RecordSet> records)
{
    beginResetModel();
    // Removes every connection from the old set to this model, so a set that is no longer shown
    // cannot change the rows.
    if (m_records)
        m_records->disconnect(this);
    m_records = std::move(records);
    // The count changes between beginResetModel and endResetModel, so views see the old count up
    // to the reset and the new one after it.
    m_rows = storedCount();
    if (m_records) {
        RecordSet* set = m_records.get();
        connect(set, &RecordSet::recordAppended, this, &RecordSetModel::onAppended);
        connect(set, &RecordSet::recordRemoved, this, &RecordSetModel::onRemoved);
        connect(set, &RecordSet::recordChanged, this, &RecordSetModel::onChanged);
        connect(set, &RecordSet::requeried, this, &RecordSetModel::resetRows);
        // Rows that came or went through another set over the same table show at the
        // next move of this one.
        connect(set, &RecordSet::repositioned, this, &RecordSetModel::follow);
    }
    endResetModel();
}

int RecordSetModel::storedCount() const
{
    if (!m_records)
        return 0;
    // The set counts a pending new record, but the model shows no row for it.
    return m_records->recordCount() - (m_records->isNewPending() ? 1 : 0);
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_records ? 0 : m_records->fieldCount();
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    // Rows at or past m_rows are refused even when the set already holds more, because the views
    // know only m_rows.
    if (!m_records || !index.isValid() || index.row() >= m_rows)
        return {};
    const FieldType type = m_records->field(index.column()).type;
    if (type == FieldType::Logical) {
        // A logical field answers only the check-state role, so its cell shows a check box and no
        // text.
        if (role != Qt::CheckStateRole)
            return {};
        return m_records->valueAt(index.row(), index.column()).toBool() ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant value = m_records->valueAt(index.row(), index.column());
    if (type == FieldType::Date) {
        const QDate date = value.toDate();
        // A null or invalid date shows as empty text.
        return date.isValid() ? ShortDateText(date) : QString();
    }
    return value.toString();
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_records)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_records->field(section).name;
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    if (!m_records || !index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_records->field(index.column()).type == FieldType::Logical)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    m_lastError.clear();
    if (!m_records || !index.isValid() || index.row() >= m_rows)
        return false;
    const FieldType type = m_records->field(index.column()).type;
    QVariant stored = value;
    if (type == FieldType::Logical) {
        if (role != Qt::CheckStateRole)
            return false;
        // Only Qt::Checked stores true; unchecked or partly checked stores false.
        stored = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    } else if (type == FieldType::Date) {
        // A text that is no date goes to the engine as it is, which refuses it.
        const QString text = value.toString().trimmed();
        // Blank text clears the date with a null value. A short form such as "24.12." is read
        // against m_today.
        if (text.isEmpty())
            stored = QVariant();
        else if (const std::optional<QDate> date = DateFromText(text, m_today))
            stored = *date;
    }
    // The cursor moves only when the edit is for a different row. If that move is refused, no
    // value is set and the set's error is kept.
    if (m_records->position() != index.row() && !m_records->moveTo(index.row())) {
        m_lastError = m_records->lastError();
        return false;
    }
    if (!m_records->setValue(index.column(), stored)) {
        m_lastError = m_records->lastError();
        return false;
    }
    // The whole row, from column 0 to the last column, is reported as changed.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

bool RecordSetModel::store()
{
    m_lastError.clear();
    if (!m_records)
        return false;
    if (!m_records->update()) {
        m_lastError = m_records->lastError();
        return false;
    }
    return true;
}

void RecordSetModel::discard()
{
    if (m_records)
        m_records->cancelUpdate();
}

void RecordSetModel::follow()
{
    // Only the counts are compared: rows added or removed through another set show here as one
    // full reset at this set's next move.
    if (storedCount() != m_rows)
        resetRows();
}

void RecordSetModel::onAppended(int position)
{
    // An exact insert happens only when the new record lands right at the end and the count grew
    // by one. For example, with m_rows 5, position 5 and a stored count of 6, row 5 is inserted;
    // any other case resets.
    if (position != m_rows || storedCount() != m_rows + 1) {
        resetRows();
        return;
    }
    beginInsertRows(QModelIndex(), position, position);
    ++m_rows;
    endInsertRows();
}

void RecordSetModel::onRemoved(int position)
{
    // An exact removal needs a shown position and a stored count that is one lower; anything else
    // falls back to a full reset.
    if (position < 0 || position >= m_rows || storedCount() != m_rows - 1) {
        resetRows();
        return;
    }
    beginRemoveRows(QModelIndex(), position, position);
    --m_rows;
    endRemoveRows();
}

void RecordSetModel::onChanged(int position)
{
    // Positions outside the shown rows are ignored, such as a pending new record that has no row.
    if (position >= 0 && position < m_rows)
        emit dataChanged(index(position, 0), index(position, columnCount() - 1));
}

void RecordSetModel::resetRows()
{
    beginResetModel();
    m_rows = storedCount();
    endResetModel();
}

} // namespace almarin
