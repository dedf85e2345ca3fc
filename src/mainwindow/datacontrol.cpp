#include "mainwindow/datacontrol.h"

#include "app/datafolder.h"
#include "diary/recordset.h"

namespace almarin {

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl()
{
    // The record set may outlive the connection (other windows share it); its last
    // notifications are no longer ours.
    if (m_recordset)
        disconnect(m_recordset.get(), nullptr, this, nullptr);
}

QString DataControl::tablePath() const
{
    return DataFilePath(m_databaseName, m_recordSource + QStringLiteral(".dbf"));
}

bool DataControl::refresh()
{
    if (m_recordset)
        disconnect(m_recordset.get(), nullptr, this, nullptr);
    m_recordset.reset();
    m_openError.clear();
    QString error;
    std::shared_ptr<RecordSet> opened = RecordSet::open(tablePath(), TableLayout::diary(), &error);
    if (!opened) {
        m_openError = error.isEmpty() ? tablePath() : error;
        return false;
    }
    m_recordset = std::move(opened);
    connect(m_recordset.get(), &RecordSet::repositioned, this, &DataControl::reposition);
    connect(m_recordset.get(), &RecordSet::storeFailed, this, &DataControl::storeFailed);
    return true;
}

} // namespace almarin
