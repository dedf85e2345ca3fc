#pragma once

#include <QDate>
#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace almarin {

class RecordSet;

// The week calendar: the seven days (Monday to Sunday) of the week of a date, one tab
// each, with the day's diary record and its name day. It works on the record sets it is
// handed: the main window's diary (every edit, creation and deletion acts on it) and the
// name-day table.
class FTyden : public QDialog
{
    Q_OBJECT

  public:
    explicit FTyden(QWidget* parent = nullptr);
    ~FTyden() override;

    // The diary record set (Data1), the name-day record set (Data2, may be null) and the
    // date whose week is shown (the main window's selected date).
    void setData(std::shared_ptr<RecordSet> diary, std::shared_ptr<RecordSet> nameDays,
                 const QDate& selected);

    QTabWidget* SSTab1 = nullptr;
    std::array<QGroupBox*, 7> Frame{};
    std::array<QLineEdit*, 14> txtFields{};
    std::array<QCheckBox*, 7> Check{};      // Check1 ... Check7
    std::array<QLabel*, 7> NameLabel{};     // LJmeno1, Label1 ... Label6
    std::array<QPushButton*, 7> Command2{}; // "Vymazat" of each day
    QPushButton* Command1 = nullptr;        // "OK"
    QPushButton* Command3 = nullptr;        // "Tisk"

    void Form_Load();
    void Form_Activate();
    void SSTab1_Click();
    void Command1_Click();
    void Command2_Click(int day);
    void Command3_Click();
    void txtFields_GotFocus(int index);

    QDate weekStart() const { return m_weekStart; }
    // The text that "Tisk" prints below its heading: a block of four lines per day.
    QString printText();
    QString printHeading() const;

    static int dateBox(int day) { return day == 0 ? 0 : 2 * day + 1; }
    static int textBox(int day) { return day == 0 ? 1 : 2 * day; }
    static int dayOfBox(int index) { return index <= 1 ? 0 : index / 2; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    QWidget* createDayPage(int day);
    void fillNameLabels();
    void showCurrentRecord();
    void storeText(int day);
    void storeDate(int day);
    void storeAlert(int day);

    std::shared_ptr<RecordSet> m_diary;
    std::shared_ptr<RecordSet> m_nameDays;
    QDate m_selected;
    QDate m_weekStart;
    bool m_filling = false;
};

// The main window's week command: a fresh week window over the main window's diary and
// the name-day table, shown modally.
class Form7;
void ShowWeekWindow(Form7& main);

} // namespace almarin
