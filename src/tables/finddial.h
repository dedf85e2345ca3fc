#pragma once

#include "diary/search.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace almarin::platform {
class Animation;
} // namespace almarin::platform

namespace almarin {

class Form7;
class RecordSet;

// The search dialog: the diary record of a typed date, the next record whose text holds
// a text, or the next name day whose names hold it. It moves the main window's record
// set and calendar; pressing "Najít" again continues after the last match.
class Finddial : public QDialog
{
    Q_OBJECT

  public:
    enum class Scope { Date, Record, NameDay };
    // What the load steps ended in.
    enum class LoadResult { Loaded, Unload, StoppedForPaths };

    explicit Finddial(QWidget* parent = nullptr);
    ~Finddial() override;

    // The main window that the searches move; without one, the program's main window.
    void setMainWindow(Form7* main);

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QWidget* UpDown2 = nullptr;
    QToolButton* UpDown2Up = nullptr;
    QToolButton* UpDown2Down = nullptr;
    QCheckBox* Check6 = nullptr;
    QPushButton* ComandOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    platform::Animation* Animation1 = nullptr;
    QLabel* Image1 = nullptr;

    LoadResult Form_Load();
    void Form_Activate();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void UpDown2_DownClick();
    void UpDown2_UpClick();
    void Text3_Change();
    void ComandOK_Click();
    void cmdCancel_Click();

    // Selects a scope as its option button does (the toolbar's entries).
    void selectScope(Scope scope);
    bool continuesRecords() const { return m_records.continues(); }
    bool continuesNameDays() const { return m_nameDays.continues(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape and the close box unload the dialog as "Storno" does.
    void reject() override;

  private:
    void createControls();
    Form7* mainWindow() const;
    void applyColours();
    bool openClip();
    void stepDate(int days);
    void FindByDate();
    void FindInRecords();
    void FindInNameDays();
    void showNotFound(ContinuedTextSearch& search);
    void showSearchError(const QString& description);

    Form7* m_main = nullptr;
    ContinuedTextSearch m_records;
    ContinuedTextSearch m_nameDays;
    bool m_unloading = false;
};

// The main window's "Hledat": loads the dialog if needed and shows it modeless, kept
// above the main window. A load that ends in unloading shows nothing.
void ShowSearchDialog(Form7& main);
// The toolbar's entries: the dialog with a scope chosen, shown modally.
void ShowSearchDialogModal(Form7& main, Finddial::Scope scope);
// From the modal record table: application-modal, so that it can be used above it.
void ShowSearchDialogFromTable(Form7& main);

} // namespace almarin
