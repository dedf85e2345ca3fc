#pragma once

#include <QDialog>
#include <QString>
#include <QtGlobal>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace almarin {

class Form7;
struct SettingKey;

// One of the main window's two fonts as the font page edits it.
struct FontValues
{
    QString name;
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qint32 colour = 0; // stored colour number (a system colour keeps its symbolic value)

    bool operator==(const FontValues& other) const;
    bool operator!=(const FontValues& other) const { return !(*this == other); }
};

// The settings dialog: six tabs that change the look and behaviour of the main window.
// Its controls carry their design names (several of them share a name with a control of
// the main window; the dialog always addresses the main window's through Form7).
//
// "Použít" applies the tabs to the main window, "OK" applies and stores them, "Storno"
// puts the stored look back, "Výchozí" shows the defaults (deleting the stored values only
// with "OK"). The controls are filled from the store on every showing.
class FSet : public QDialog
{
    Q_OBJECT

  public:
    enum Tab {
        CalendarTab = 0,
        IconsTab = 1,
        OtherTab = 2,
        ToolbarButtonTab = 3,
        DateTimeTab = 4,
        FontTab = 5
    };
    enum class FontChoice { Keep, Diary, Other };

    explicit FSet(QWidget* parent = nullptr);
    ~FSet() override;

    // The main window's settings items: the dialog on this tab, modal; unloaded when it
    // closes. A dialog already shown is only switched to the tab and raised.
    static void openModal(int tab);
    // The toolbar window's settings button: the dialog on this tab, modeless, with the
    // font page on the chosen font (chosen without a question). A dialog already shown
    // is switched to the tab and raised.
    static void openModeless(int tab, FontChoice font = FontChoice::Keep);

    // ---- window and buttons --------------------------------------------------------
    QTabWidget* SSTab1 = nullptr;
    QPushButton* Command2 = nullptr; // OK
    QPushButton* Command3 = nullptr; // Použít: enabled while something is not applied
    QPushButton* Command1 = nullptr; // Storno
    QPushButton* Command6 = nullptr; // Výchozí

    // ---- "Kalendář" ----------------------------------------------------------------
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr; // first day of the week
    QLabel* Label2 = nullptr;
    QComboBox* Combo2 = nullptr; // day-name length
    QLabel* Label3 = nullptr;
    QComboBox* Combo3 = nullptr; // cell look
    QLabel* Label4 = nullptr;
    QComboBox* Combo4 = nullptr;     // month-name length
    QCheckBox* Check1 = nullptr;     // day names
    QCheckBox* Check2 = nullptr;     // title
    QPushButton* Command4 = nullptr; // background colour menu
    QMenu* mnuMenu3 = nullptr;
    QAction* mnuSys = nullptr;
    QAction* mnubarvy = nullptr;

    // ---- "Ikony" -------------------------------------------------------------------
    QGroupBox* Frame2 = nullptr;
    QLabel* Label9 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Image1 = nullptr; // the main window's icon
    QLabel* Label7 = nullptr;
    QScrollBar* HScroll2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Image2 = nullptr; // the main window's picture
    QLabel* Label8 = nullptr;
    QScrollBar* HScroll3 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Image3 = nullptr; // this dialog's icon

    // ---- "Ostatní" -----------------------------------------------------------------
    QGroupBox* Frame3 = nullptr;
    QCheckBox* Check8 = nullptr; // toolbar window shown
    QCheckBox* Check7 = nullptr; // start minimised
    QCheckBox* Check5 = nullptr; // clock in the status bar
    QCheckBox* Check3 = nullptr; // date in the caption
    QCheckBox* Check4 = nullptr; // splash at start

    // ---- "Tl. Nastavení" -----------------------------------------------------------
    QGroupBox* Frame4 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;

    // ---- "Datum a Čas" -------------------------------------------------------------
    QGroupBox* Frame5 = nullptr;
    QLabel* Label14 = nullptr;
    QComboBox* Combo5 = nullptr; // date format
    QLabel* Label13 = nullptr;
    QCheckBox* Check6 = nullptr; // clock with seconds
    QLabel* Label15 = nullptr;   // the maker's web address

    // ---- "Písmo" -------------------------------------------------------------------
    QGroupBox* Frame6 = nullptr;
    QRadioButton* Option8 = nullptr; // the diary font
    QRadioButton* Option9 = nullptr; // the font of the other texts
    QComboBox* Combo6 = nullptr;     // name
    QComboBox* Combo7 = nullptr;     // style
    QComboBox* Combo8 = nullptr;     // size
    QCheckBox* Check9 = nullptr;     // underline
    QPushButton* Command5 = nullptr; // font colour menu
    QLabel* Label6 = nullptr;        // the sample: the font being edited
    QLabel* Label10 = nullptr;       // echo of the name
    QLabel* Label11 = nullptr;       // echo of the style
    QLabel* Label12 = nullptr;       // echo of the size
    QMenu* mnuMenu4 = nullptr;
    QAction* mnuSys2 = nullptr;
    QAction* mnuBarvy2 = nullptr;

    // ---- pending state --------------------------------------------------------------
    qint32 backColourValue() const { return m_backColour; }  // CD1
    qint32 fontColourValue() const { return m_font.colour; } // ComD1, the sample's colour
    FontValues sampleFont() const { return m_font; }
    QString toolbarButtonCode() const { return m_toolbarCode; }
    bool defaultsPending() const { return m_defaultsPending; }
    // A colour taken in the system-colour window: the background on "Kalendář", the
    // sample's colour on "Písmo", nothing on any other tab.
    void takeSystemColour(qint32 value);

    // ---- handlers ---------------------------------------------------------------------
    void Form_Load();      // fills every tab from the store and the main window's marks
    void Command2_Click(); // OK
    void Command3_Click(); // Použít
    void Command1_Click(); // Storno
    void Command6_Click(); // Výchozí
    void SSTab1_Click();
    void Command4_Click(); // pops up "Menu 3" at the button
    void Command5_Click(); // pops up "Menu 4" at the button
    void mnuSys_Click();
    void mnubarvy_Click();
    void mnuSys2_Click();
    void mnuBarvy2_Click();
    void Option8_Click();
    void Option9_Click();
    void Label15_Click();

    void reject() override; // Esc and the title bar's close button: "Storno"

  private:
    // Construction of the tabs.
    void createControls();
    QWidget* createCalendarPage();
    QWidget* createIconsPage();
    QWidget* createOtherPage();
    QWidget* createToolbarButtonPage();
    QWidget* createDateTimePage();
    QWidget* createFontPage();
    void createColourMenus();
    void connectControls();
    void connectIconRow(QScrollBar* bar, QLineEdit* number, QLabel* preview, const SettingKey& key,
                        bool ownIcon);

    // Filling.
    void fillCalendarPage(bool defaults);
    void fillIconsPage(bool defaults);
    void fillOtherPage(bool defaults);
    void fillToolbarButtonPage(bool defaults);
    void fillDateTimePage(bool defaults);
    void fillFontPage(bool defaults);
    void fillAllPages(bool defaults);
    void showFont(const FontValues& font);
    void setCaptionForTab();
    QRadioButton* optionForCode(const QString& code) const;

    // Applying and storing.
    Form7* mainWindow() const;
    void applyCalendar(Form7& main);
    void applyIcons(Form7& main);
    void applyOptions(Form7& main);
    void applyFont(Form7& main, bool diary, const FontValues& font);
    void applyAll(Form7& main);
    bool storeCalendar(QString* error);
    bool storeIcons(QString* error);
    bool storeOptions(QString* error);
    bool storeFont(bool diary, const FontValues& font, QString* error);
    void deleteStoredSettings();
    void showError(const QString& description);
    void finish(int result);

    // Change tracking and the font page.
    void markChanged();
    void trackCheck(QCheckBox* box, const SettingKey& key);
    void switchFont(bool toDiary);
    void setSampleFont(const FontValues& font);
    void popupColourMenu(QMenu* menu, QPushButton* button);
    void openSystemColours();

    qint32 m_backColour = 0;
    FontValues m_font;
    bool m_fontIsDiary = true;                          // which font the page shows
    QString m_toolbarCode;                              // the code of the option last clicked
    QString m_statusTimeAtLoad;                         // kept for "Storno"
    bool m_defaultsPending = false;                     // "Výchozí" was pressed; OK deletes first
    bool m_fontStoredSinceDefaults[2] = {false, false}; // [diary, other] stored by a switch
    bool m_filling = false;                             // controls are being set by the program
    bool m_inExec = false;                              // shown modal by openModal
};

} // namespace almarin
