#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;

namespace almarin::platform {
class MonthCalendar;
} // namespace almarin::platform

namespace almarin {

class DataControl;
struct OpenedTable;
class RecordSet;
class StatusBar;

// The main diary window: the month calendar, the record of the selected day, the name
// day, the day slider, the statistics frame, the status bar and the program's menus.
// Other windows address its controls directly, so they are public under their design
// names (and carry them as object names).
//
// Creating the window applies the stored settings and opens the diary table; showing it
// is separate. Closing it (after the question, when asked for) ends the program.
class Form7 : public QMainWindow
{
    Q_OBJECT

  public:
    explicit Form7(QWidget* parent = nullptr);
    ~Form7() override;

    // ---- controls -------------------------------------------------------------------
    platform::MonthCalendar* Calendar1 = nullptr;
    DataControl* Data1 = nullptr;
    QLineEdit* txtFields[2] = {nullptr, nullptr};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QLabel* lblLabels[3] = {nullptr, nullptr, nullptr};
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QSlider* Slider1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    StatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;

    // ---- menu bar -------------------------------------------------------------------
    QMenu* mnuSoubor = nullptr;
    QAction* mnuNový = nullptr;
    QAction* mnuDel = nullptr;
    QMenu* mnuMěsíc = nullptr;
    QAction* Leden = nullptr;
    QAction* Unor = nullptr;
    QAction* Brezen = nullptr;
    QAction* Duben = nullptr;
    QAction* Kveten = nullptr;
    QAction* Cerven = nullptr;
    QAction* Cervenec = nullptr;
    QAction* Srpen = nullptr;
    QAction* Zari = nullptr;
    QAction* Rijen = nullptr;
    QAction* Listopad = nullptr;
    QAction* Prosinec = nullptr;
    QMenu* mnuRok = nullptr;
    QAction* Nahoru = nullptr;
    QAction* Dolu = nullptr;
    QAction* Hledat = nullptr;
    QAction* Konec = nullptr;

    QMenu* mnuShow = nullptr;
    QAction* mnuStatistika = nullptr;
    QMenu* mnuTab = nullptr;
    QAction* mnuTabZ = nullptr;
    QAction* mnuTabS = nullptr;
    QAction* Zobtool = nullptr;
    QAction* Stř = nullptr;
    QAction* mnuDotaz = nullptr;
    QAction* mnuWeek = nullptr;
    QAction* mnuObrazek = nullptr;

    QMenu* mnuNastavení = nullptr;
    QAction* Cesty = nullptr;
    QAction* Písmo = nullptr;
    QAction* Tormd = nullptr;
    QAction* Kal = nullptr;
    QAction* Ostatní = nullptr;
    QAction* mnuIkony = nullptr;
    QAction* StartMin = nullptr;
    QAction* mnuVzdy = nullptr;
    QAction* Novuz = nullptr;
    QAction* Uhu = nullptr;

    QMenu* mnuOkno = nullptr;
    QAction* Min = nullptr;
    QAction* mnuVycentrovat = nullptr;
    QAction* mnuDoRohu = nullptr;
    QAction* mnuNeptat = nullptr;

    QMenu* mnuInfo = nullptr;
    QAction* mnuNapoveda = nullptr;
    QAction* Inf = nullptr;
    QAction* Sys = nullptr;
    QAction* mnuUpdate = nullptr;
    QAction* mnuOrvanel = nullptr;

    // The maker's menu "&Orvanel".
    QMenu* mnuFirma = nullptr;
    QAction* mnuCyferon = nullptr;
    QAction* mnuVelunka = nullptr;
    QAction* mnuLhutomerap = nullptr;
    QAction* mnuMerinka = nullptr;
    QAction* mnuListara = nullptr;
    QAction* mnuSmenar = nullptr;
    QAction* mnuDalsi = nullptr;
    QAction* mnuTelefon = nullptr;
    QAction* mnuNotepad = nullptr;
    QAction* mnuCalc = nullptr;
    QAction* mnuExcel = nullptr;
    QAction* mnuWeb = nullptr;

    // ---- popup menus (not on the bar) -------------------------------------------------
    QMenu* mnuMenu = nullptr;
    QAction* mnuTabulka = nullptr;
    QAction* mnuTabulkaS = nullptr;
    QAction* mnuPozadi = nullptr;
    QAction* mnuSetting = nullptr;
    QAction* mnuStavovy = nullptr;
    QAction* mnuHodiny = nullptr;
    QAction* mnuVzdyN = nullptr;
    QAction* mnuTistD = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuEnd = nullptr;
    QMenu* mnuMenu2 = nullptr;
    QAction* mnuObrazek2 = nullptr;

    // ---- window state ---------------------------------------------------------------
    qint16 askBeforeExit = 0;       // 1: confirm before the program ends ("Dotaz")
    qint16 spreadsheetHandOver = 0; // 1: the spreadsheet command is closing the window
    qint16 alertShown = 0;          // today's alert has been announced in this run
    QString captionDateFormat;      // "Datum", read at creation
    int toolTipDotPosition = 0;     // first "." of the calendar tool tip (1-based, 0 = none)
    QString cornerCode;             // the last corner entered
    QColor colourDialogColour;      // initial colour of the colour dialog
    QString programPath;            // the program being started from a menu

    // What ending the program does once the window has closed (the application quits).
    std::function<void()> endProgram;

    // The desktop session ends or the system asked the program to stop: the pending
    // edit is stored and the window closes as it does without the question.
    void endSession();
    // The desktop asks to save before it logs out: the pending edit and the placement are
    // stored; the window stays (the logout may be cancelled).
    void storeForSessionEnd();
    // How long a pause in typing lasts before the pending edit is stored, in ms.
    static constexpr int kIdleStoreDelay = 2000;

    // ---- surface used by other windows -------------------------------------------------
    // The diary record set shared with the record table and the week calendar; null
    // when the diary table could not be opened.
    std::shared_ptr<RecordSet> recordSet() const;
    QDate selectedDate() const;
    void setSelectedDate(const QDate& date);

    // Makes the first record (in stored order) of the selected date current; false and
    // past the end when the date has none.
    bool FindRecordForSelectedDate();

    void Timer1_Timer();
    void Timer2_Timer();

    // ---- handlers ---------------------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Check1_Click();
    void Check3_Click();
    void Calendar1_AfterUpdate();
    void Calendar1_Click();
    void Slider1_Scroll();
    void MonthItem_Click(int month); // Leden (1) ... Prosinec (12)
    void Nahoru_Click();
    void Dolu_Click();
    void Data1_Reposition();
    void Label5_Click();

    void mnuStatistika_Click();
    void mnuTabS_Click();  // the name-day table, modal, on today's row
    void mnuTistD_Click(); // prints the diary
    void mnuDotaz_Click();
    void Konec_Click();
    void Cesty_Click(); // the paths dialog, modal
    void Inf_Click();   // the splash window as the information window, modal
    void Sys_Click();   // the information window with the system information, modal

    void mnuVzdy_Click();
    void mnuVzdyN_Click();
    void mnuDoRohu_Click();
    void mnuNeptat_Click();
    void StartMin_Click();
    void mnuVycentrovat_Click();
    void Min_Click();
    void Zobtool_Click();
    void Stř_Click();
    void mnuStavovy_Click();
    void mnuHodiny_Click();
    void mnuPozadi_Click();
    void mnuObrazek_Click();
    void mnuObrazek2_Click();
    void mnuOrvanel_Click();
    void mnuUpdate_Click();
    void Uhu_Click();   // switches the sign-in mode on or off
    void Novuz_Click(); // the new-user window, modal

    // The launch rows of the menu "&Orvanel" and the help (form7_launches.cpp).
    void mnuCyferon_Click();
    void mnuVelunka_Click();
    void mnuLhutomerap_Click();
    void mnuMerinka_Click();
    void mnuListara_Click();
    void mnuSmenar_Click();
    void mnuDalsi_Click();
    void mnuTelefon_Click();
    void mnuNotepad_Click();
    void mnuCalc_Click();
    void mnuWeb_Click();
    void mnuNapoveda_Click();
    // The spreadsheet hand-over and its twin in the popup menu.
    void mnuExcel_Click();
    void mnuExport_Click();
    // Locate flows: the user points at a program that did not start.
    void SemCyferon();
    void SemVelunka();
    void SemLhutomer();
    void SemMerinka();
    void SemListara();
    void SemSmenar();
    void SemExcel();
    void Hledat_Click();  // the search dialog, modeless
    void mnuWeek_Click(); // the week calendar, modal

    void StatusBar1_PanelClick(int panel);
    void StatusBar1_PanelDblClick(int panel);

    // Fixes the window's size to what its controls need now.
    void fitToContents();
    // The width of the record frame's longest caption in the current date format, so
    // that moving from day to day never changes the window's width.
    int widestFrameCaption();
    // Starts making the frame captions of every day of a year on a worker thread, for
    // widestFrameCaption().
    void prepareFrameCaptions(int year, const QString& format);
    void setVisible(bool visible) override;

    // The statistics text of the selected date, as the frame and the menu item show it.
    QString statisticsText() const;
    // The frame caption for the selected date, as the reposition notification writes it.
    QString frameCaption() const;
    // The character counter of the record text ("Znak: 3/12 z 50").
    QString characterCounter() const;

    // ---- appearance, changed by the settings dialog -------------------------------------
    // The background of the calendar, the window, its frames and the alert box.
    void applyBackgroundColour(const QColor& colour);
    // The caption: "Almarin  -  Dnes je: " + today in the format, or "Almarin" alone.
    void applyCaption(bool withDate, const QString& format);
    // The record frame's caption for the selected date in the format.
    void applyFrameCaption(const QString& format);
    QString frameCaptionIn(const QString& format) const;
    // The clock panel shows the time in the format or is emptied; the clock item's check
    // mark follows.
    void applyClock(bool shown, const QString& format);
    // The fixed window size follows a change of fonts.
    void refitAfterFontChange();

    // The settings items: the settings dialog on their tab, modal.
    void Kal_Click();
    void mnuSetting_Click();
    void mnuIkony_Click();
    void Ostatní_Click();
    void Tormd_Click();
    void Písmo_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Creation.
    void createControls();
    void createLayout();
    void createMenus();
    void createPopupMenus();
    void connectMenus();
    void connectSearchAndWeek();
    void connectControls();
    void runCreationSteps();
    void openDiary(std::future<OpenedTable> ahead);

    // Record binding.
    void fillEditorsFromRecord();
    void storeDateEdit();
    void storeTextEdit();
    void storeAlertEdit();
    bool startNewRecord();
    bool startRecordForTyping();
    bool currentRecordIsOfSelectedDay() const;
    void editTextAtItsEnd();
    bool storePendingRecord();
    void storeWhenIdle();
    void showStoreFailure(const QString& error);
    static bool tableMustBeReopened(const QString& error);
    void reopenChangedTable();
    void takeInOtherWritersChanges();
    void rememberDiaryFileStamp();
    bool leaveWithoutSaving(const QString& failure);
    void storePlacement();
    void txtFields_GotFocus(int index);
    void applyDiaryBold(bool bold);
    void applyDiaryItalic(bool italic);
    void checkAlert();
    void announceTodaysAlert();
    void announceAlert(const QString& text);
    void followNewDay(const QDate& today);
    void writeCaptionDate(const QDate& today);

    // Navigation.
    void afterDayCommand();
    void setSliderDay(int day);
    void focusSlider();

    // Status bar and hints.
    void setHint(const QString& text);
    bool hintFor(QObject* watched, bool childUnderMouse);
    void writeClock();
    bool runTimer2Steps(QString* error);

    // Placement.
    void applyAlwaysOnTop(bool topMost);
    void applyBackColour(const QColor& colour);
    void applyStatusBarShown(bool shown);
    bool loadBackgroundPicture(const QString& path, QString* error);
    void placeBackgroundPicture();
    void bringOntoAScreen();
    void settleAfterFirstShow();
    bool popupFor(QObject* surface, Qt::MouseButton button);

    // Launches.
    void connectLaunchMenus();
    bool handOverToSpreadsheet(const QString& program);
    QString handedOverTablePath() const;
    void takeInSpreadsheetEdits();

    bool m_filling = false;                       // the editors are being filled from the record
    bool m_sliderByProgram = false;               // the slider is being set, not dragged
    bool m_timer2ErrorShown = false;              // a clock failure has been reported and lasts
    bool m_storeFailureReported = false;          // a failed store was told during the user's current step
    bool m_idleStoreFailing = false;              // the last store failed; a pause in typing tells no more
    bool m_reopenScheduled = false;               // the table changed under us and is opened again soon
    bool m_textCursorToEnd = false;               // the text box gets the focus with the cursor at its end
    bool m_endingSession = false;                 // the session ends: no question, the edit is stored
    QString* m_closingFailure = nullptr;          // while closing: where a failed store's text goes
    bool m_shownOnce = false;                     // the window has been shown
    bool m_minimiseAfterFirstShow = false;        // "Startovat minimalizovaný"
    QDate m_today;                                // the date the caption and the statistics show as today
    QTimer* m_idleStore = nullptr;                // stores the pending edit after a pause in typing
    std::pair<qint64, QDateTime> m_seenFileStamp; // size and time of the diary file last read
    std::optional<QPoint> m_normalPosition;       // where the shown window stood when last not minimised
    QString m_captionWidthKey;                    // date format and font the width below was measured for
    int m_captionWidth = 0;
    struct FrameCaptions
    {
        int year = 0;
        QString format;
        std::future<QStringList> texts;
    };
    FrameCaptions m_captionsAhead;  // made ahead on a worker thread
    std::optional<QDate> m_tipDate; // the date the calendar tool tip and the name day show
    QString m_clockFormat;          // the clock text below: its format, the second it shows
    int m_clockSecond = -1;         // (seconds since midnight) and the text itself
    QString m_clockText;
    // After a hand-over that left the diary open: the table's modification time as last
    // seen, so that what the spreadsheet writes is taken in at the next activation.
    std::optional<QDateTime> m_handedOverStamp;
};

} // namespace almarin
