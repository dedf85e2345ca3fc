#pragma once

#include "tables/tablewindow.h"

#include <QFont>

namespace almarin {

// The record table: every record of the diary in a grid, over the main window's own
// record set, so that what is edited or deleted here is the main window's record.
class FData : public TableWindow
{
    Q_OBJECT

  public:
    explicit FData(QWidget* parent = nullptr);

    // The opener hands over the main window's record set, the grid font (the main
    // window's frame font) and the record source (the diary table's name).
    void Form_Load(std::shared_ptr<RecordSet> records, const QFont& gridFont, const QString& recordSource);

    void Vymazat_Click(); // "Vymazat  ": deletes the current record without asking
    void Obnovit_Click(); // "Obnovit  ": reads the rows afresh
    void Tisk_Click();    // "Tisk...  ": prints the rows in their shown order

  protected:
    void dispatch(const QString& caption) override;

  private:
    void DBGrid1_BeforeDelete();
    void DBGrid1_MouseDown(const QPoint& globalPos);
    bool DBGrid1_BeforeUpdate(const QModelIndex& index, const QVariant& value, int role);
};

} // namespace almarin
