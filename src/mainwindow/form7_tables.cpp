// The main window's commands that open the table windows and print the diary.

#include "mainwindow/form7.h"

#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "mainwindow/datacontrol.h"
#include "platform/clock.h"
#include "tables/fdata.h"
#include "tables/fdatagrids.h"
#include "tables/printjob.h"
#include "tables/printlines.h"

#include <QGroupBox>

namespace almarin {

void Form7::Command4_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || !storePendingRecord())
        return;
    auto& registry = WindowRegistry::instance();
    registry.unload<FData>(); // a fresh window on every opening
    FData& table = registry.get<FData>();
    table.Form_Load(records, Frame1->font(), Data1->recordSource());
    table.setWindowTitle(windowTitle() + QStringLiteral("  -  Tabulka"));
    table.exec();
    registry.unload<FData>();
    // The table may have left the record set anywhere (or sorted a set of its own):
    // the calendar's date shows its record again.
    FindRecordForSelectedDate();
}

void Form7::mnuTabS_Click()
{
    auto& registry = WindowRegistry::instance();
    FDataGridS& names = registry.get<FDataGridS>();
    // A table that could not be opened was reported when the window loaded.
    if (!names.isOpen()) {
        registry.unload<FDataGridS>();
        return;
    }
    names.setGridFont(Frame1->font());
    names.showDay(platform::clock().today());
    names.exec();
    registry.unload<FDataGridS>();
}

void Form7::mnuTistD_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records)
        return;
    const bool printed = PrintWithQuestion(
        [&]() -> std::optional<QStringList> {
            // What is being typed is part of the print; the rows are then read in place.
            if (!storePendingRecord())
                return std::nullopt;
            return PrintLines(*records, PrintKind::Diary, platform::clock().today());
        },
        QStringLiteral("Almarin záznamy"));
    if (printed)
        FindRecordForSelectedDate();
}

} // namespace almarin
