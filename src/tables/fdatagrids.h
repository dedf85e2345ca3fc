#pragma once

#include "tables/tablewindow.h"

#include <QDate>

class QLabel;
class QToolButton;

namespace almarin {

// The name-day table: the rows of Svákty.dbf in a grid, read only. Its connection is
// the program's one connection to that table; loading the window opens it.
class FDataGridS : public TableWindow
{
    Q_OBJECT

  public:
    explicit FDataGridS(QWidget* parent = nullptr);

    QWidget* Data1 = nullptr; // the record navigator
    QLabel* Label4 = nullptr; // DATUM of the current row
    QLabel* Label5 = nullptr; // SVÁTEK of the current row

    // False (and the error shown once, at load) when the table could not be opened.
    bool isOpen() const { return recordSet() != nullptr; }
    QString tablePath() const { return m_path; }

    // Makes the row of `today` current, read in place and moved to once; the first row
    // when no row is that day. False without rows.
    bool showDay(const QDate& today);

    void Obnovit_Click(); // "Obnovit": opens the table afresh
    void Tisk_Click();    // "Tisk...": prints the rows in their shown order

  protected:
    void dispatch(const QString& caption) override;

  private:
    void Form_Load();
    bool openTable(QString* error);
    void showCurrentRow();
    QToolButton* navigatorButton(const QString& text, const char* name);

    QString m_path;
};

// The name-day table window's connection, loading the window hidden when it is not
// loaded yet. Null when the table could not be opened.
std::shared_ptr<RecordSet> NameDayRecords();

} // namespace almarin
