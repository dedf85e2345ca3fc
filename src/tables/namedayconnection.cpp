/*
 * One static Connection holds the record set and whether opening it failed. Once either is set,
 * recordSet returns it without trying again, so a failure is reported once and later calls get
 * null. close assigns a fresh Connection, clearing both.
 */
#include "tables/namedayconnection.h"

#include "app/datafolder.h"
#include "app/messages.h"
#include "diary/recordset.h"
#include "platform/services.h"

namespace almarin {

namespace {

struct Connection
{
    std::shared_ptr<RecordSet> records;
    bool failed = false;
};

Connection& connection()
{
    static Connection shared;
    return shared;
}

} // namespace

std::shared_ptr<RecordSet> NameDayConnection::recordSet()
{
    Connection& c = connection();
    if (c.records || c.failed)
        return c.records;
    QString error;
    c.records =
        RecordSet::open(DataFilePath(DataFolder(), kNameDayFileName), TableLayout::nameDays(), &error);
    if (!c.records) {
        c.failed = true;
        platform::MessageRequest request;
        request.text = ErrorText(error);
        request.title = MessageTitle(QStringLiteral("Chyba"));
        request.icon = platform::MessageIcon::Critical;
        platform::dialogs().message(request);
    }
    return c.records;
}

void NameDayConnection::close()
{
    connection() = Connection();
}

} // namespace almarin
