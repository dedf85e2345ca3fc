/*
 * Keeps the one record set of the configured table and forwards its signals. refresh() opens the
 * table on this thread; openAhead() opens it on a worker thread for a later refresh(future). Both
 * end in adopt(), which drops the set in use through release() and connects the new one.
 */
#include "mainwindow/datacontrol.h"

#include "core/datafolder.h"
#include "diary/recordset.h"

#include <QThread>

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
    // The set in use goes first (storing what was typed) before the table is read again.
    release();
    OpenedTable opened;
    opened.path = tablePath();
    opened.recordset = RecordSet::open(opened.path, TableLayout::diary(), &opened.error);
    return adopt(std::move(opened));
}

std::future<OpenedTable> DataControl::openAhead(const QString& path)
{
    QThread* const owner = QThread::currentThread();
    // The lambda captures the path and the owner thread by value; it runs on a new thread, where
    // the record set is created and so first belongs.
    return std::async(std::launch::async, [path, owner] {
        OpenedTable opened;
        opened.path = path;
        opened.recordset = RecordSet::open(path, TableLayout::diary(), &opened.error);
        // Moving the set to the calling thread lets its signals reach this object there; the move
        // is made from the thread the set lives in, as Qt requires.
        if (opened.recordset)
            opened.recordset->moveToThread(owner);
        return opened;
    });
}

bool DataControl::refresh(std::future<OpenedTable> ahead)
{
    if (!ahead.valid())
        return refresh();
    OpenedTable opened = ahead.get();
    // The folder or record source may have changed since the open began; the set opened ahead is
    // then dropped and the current path opened.
    if (opened.path != tablePath())
        return refresh();
    return adopt(std::move(opened));
}

void DataControl::release()
{
    // Disconnecting before the reset keeps a set still held by other windows from signalling this
    // object.
    if (m_recordset)
        disconnect(m_recordset.get(), nullptr, this, nullptr);
    m_recordset.reset();
    m_openError.clear();
}

bool DataControl::adopt(OpenedTable opened)
{
    release();
    if (!opened.recordset) {
        // A failure without a text still leaves a non-empty error: the table path.
        m_openError = opened.error.isEmpty() ? tablePath() : opened.error;
        return false;
    }
    m_recordset = std::move(opened.recordset);
    connect(m_recordset.get(), &RecordSet::repositioned, this, &DataControl::reposition);
    connect(m_recordset.get(), &RecordSet::storeFailed, this, &DataControl::storeFailed);
    return true;
}

} // namespace almarin
