/*
 * Shows one week of the diary as seven day tabs, each with a date box, a text box, an alert check,
 * a name-day label and a delete button. The diary record set is shared with the main window.
 * Choosing a tab moves it to the first record with that day's date, and its repositioned signal
 * refreshes the tab's boxes. Edits write straight into the current record, while m_filling keeps
 * the refill from writing back. Callers must call setData, then Form_Load, then exec. Showing the
 * window runs SSTab1_Click, and done() has the diary write any pending edit.
 */
#include "week/ftyden.h"

#include "core/datetext.h"
#include "core/messages.h"
#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "diary/week.h"
#include "mainwindow/form7.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "tables/fdatagrids.h"
#include "tables/printjob.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace almarin {

namespace {

// Field indexes of a diary record, used for value() and setValue().
constexpr int kDateField = 0;
constexpr int kAlertField = 1;
constexpr int kTextField = 2;
// Serves as both the text box's maximum length and its minimum width in average characters.
constexpr int kTextWidth = 50;
const QString kNoName = QStringLiteral("Jméno");
const QString kDayNames[7] = {QStringLiteral("Pondělí"), QStringLiteral("Úterý"), QStringLiteral("Středa"),
                              QStringLiteral("Čtvrtek"), QStringLiteral("Pátek"), QStringLiteral("Sobota"),
                              QStringLiteral("Neďele")};

// Focus that the user gives: a click, Tab or a shortcut; not what Qt does by itself when
// the window is shown or a tab is switched.
bool ByUser(Qt::FocusReason reason)
{
    // Focus that Qt gives by itself when the window appears or a tab switches is left out, so
    // those moves never create a record through txtFields_GotFocus.
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
           reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

FTyden::FTyden(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FTyden"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    for (int day = 0; day < 7; ++day)
        SSTab1->addTab(createDayPage(day), kDayNames[day]);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("Tisk"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    // All seven day tabs in sight, none behind a scroll button.
    SSTab1->setMinimumWidth(SSTab1->tabBar()->sizeHint().width() +
                            2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    connect(SSTab1, &QTabWidget::currentChanged, this, &FTyden::SSTab1_Click);
    connect(Command1, &QPushButton::clicked, this, &FTyden::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &FTyden::Command3_Click);
}

FTyden::~FTyden() = default;

QWidget* FTyden::createDayPage(int day)
{
    auto* page = new QWidget;
    Frame[day] = new QGroupBox(page);
    Frame[day]->setObjectName(QStringLiteral("Frame%1").arg(day + 1));
    // References into txtFields place the boxes at their interleaved indexes: day 0 gets date 0
    // and text 1, day 1 gets text 2 and date 3, day 6 gets text 12 and date 13.
    QLineEdit*& dateBoxRef = txtFields[dateBox(day)];
    QLineEdit*& textBoxRef = txtFields[textBox(day)];
    dateBoxRef = new QLineEdit(Frame[day]);
    textBoxRef = new QLineEdit(Frame[day]);
    dateBoxRef->setObjectName(QStringLiteral("txtFields%1").arg(dateBox(day)));
    textBoxRef->setObjectName(QStringLiteral("txtFields%1").arg(textBox(day)));
    textBoxRef->setMaxLength(kTextWidth);
    Check[day] = new QCheckBox(Frame[day]);
    Check[day]->setObjectName(QStringLiteral("Check%1").arg(day + 1));
    NameLabel[day] = new QLabel(kNoName, Frame[day]);
    NameLabel[day]->setObjectName(day == 0 ? QStringLiteral("LJmeno1") : QStringLiteral("Label%1").arg(day));
    Command2[day] = new QPushButton(QStringLiteral("Vymazat"), Frame[day]);
    Command2[day]->setObjectName(QStringLiteral("Command2_%1").arg(day));

    auto* grid = new QGridLayout(Frame[day]);
    const QString captions[4] = {QStringLiteral("Datum:"), QStringLiteral("Upozornit:"),
                                 QStringLiteral("Záznam:"), QStringLiteral("Svátek:")};
    // Four captions fill rows 0 to 3, and the delete button sits alone in row 4.
    for (int row = 0; row < 4; ++row) {
        auto* label = new QLabel(captions[row], Frame[day]);
        label->setObjectName(QStringLiteral("lblLabels"));
        grid->addWidget(label, row, 0);
    }
    grid->addWidget(dateBoxRef, 0, 1);
    grid->addWidget(Check[day], 1, 1);
    grid->addWidget(textBoxRef, 2, 1);
    grid->addWidget(NameLabel[day], 3, 1);
    grid->addWidget(Command2[day], 4, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    textBoxRef->setMinimumWidth(textBoxRef->fontMetrics().averageCharWidth() * kTextWidth);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame[day]);

    for (QLineEdit* box : {dateBoxRef, textBoxRef})
        box->installEventFilter(this);
    // textEdited and clicked come only from the user, and editingFinished from leaving or
    // confirming the box; setText and setChecked raise none of them.
    connect(textBoxRef, &QLineEdit::textEdited, this, [this, day] { storeText(day); });
    connect(dateBoxRef, &QLineEdit::editingFinished, this, [this, day] { storeDate(day); });
    connect(Check[day], &QCheckBox::clicked, this, [this, day] { storeAlert(day); });
    connect(Command2[day], &QPushButton::clicked, this, [this, day] { Command2_Click(day); });
    return page;
}

void FTyden::setData(std::shared_ptr<RecordSet> diary, std::shared_ptr<RecordSet> nameDays,
                     const QDate& selected)
{
    // The previous diary's signals are cut, so its moves no longer refresh this window.
    if (m_diary)
        disconnect(m_diary.get(), nullptr, this, nullptr);
    m_diary = std::move(diary);
    m_nameDays = std::move(nameDays);
    m_selected = selected;
    if (m_diary)
        connect(m_diary.get(), &RecordSet::repositioned, this, &FTyden::showCurrentRecord);
}

void FTyden::Form_Load()
{
    {
        // Blocked because m_weekStart is not set yet, and SSTab1_Click would search with a stale
        // week start.
        const QSignalBlocker quiet(SSTab1);
        SSTab1->setCurrentIndex(0);
    }
    const QDate today = platform::clock().today();
    setWindowTitle(QStringLiteral("Týdenní Kalendář pro týden: ") +
                   QString::number(WeekNumber(m_selected, today.year())));
    m_weekStart = WeekStart(m_selected);
    for (int day = 0; day < 7; ++day)
        Frame[day]->setTitle(FormatDate(m_weekStart.addDays(day), QStringLiteral("d.mmmm.yyyy")));
    fillNameLabels();
}

// Every opening, an empty diary too. A day without a row keeps "Jméno".
void FTyden::fillNameLabels()
{
    // Without a name-day table, every label keeps its placeholder text.
    if (!m_nameDays)
        return;
    const auto names = WeekNames(*m_nameDays, m_weekStart, platform::clock().today().year());
    for (int day = 0; day < 7; ++day) {
        if (names[day])
            NameLabel[day]->setText(*names[day]);
    }
}

void FTyden::Form_Activate()
{
    SSTab1_Click();
}

void FTyden::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The base handler runs first, then the current tab's record is loaded.
    Form_Activate();
}

// The day of the selected tab becomes the current record; the date index answers.
void FTyden::SSTab1_Click()
{
    if (!m_diary)
        return;
    const int day = SSTab1->currentIndex();
    // The view then shows whatever record is current, or empty boxes if none is.
    m_diary->findFirst(m_weekStart.addDays(day), kDateField);
    showCurrentRecord();
}

void FTyden::showCurrentRecord()
{
    const int day = SSTab1->currentIndex();
    // currentIndex is -1 when there is no tab.
    if (day < 0 || !m_diary)
        return;
    const bool current = m_diary->hasCurrent();
    const QDate date = current ? m_diary->value(kDateField).toDate() : QDate();
    // The previous value is saved and restored, so a nested refill does not switch the guard off
    // too early.
    const bool wasFilling = std::exchange(m_filling, true);
    txtFields[dateBox(day)]->setText(date.isValid() ? ShortDateText(date) : QString());
    txtFields[textBox(day)]->setText(current ? m_diary->value(kTextField).toString() : QString());
    Check[day]->setChecked(current && m_diary->value(kAlertField).toBool());
    m_filling = wasFilling;
}

bool FTyden::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int index = 0; index < int(txtFields.size()); ++index) {
            if (watched != txtFields[index])
                continue;
            if (ByUser(static_cast<QFocusEvent*>(event)->reason()))
                txtFields_GotFocus(index);
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FTyden::txtFields_GotFocus(int index)
{
    const int day = dayOfBox(index);
    // A record is added only when the day's date box is empty, and it gets the day's date. If
    // addNew fails, nothing is added, but the text is still selected.
    if (m_diary && txtFields[dateBox(day)]->text().isEmpty() && m_diary->addNew()) {
        m_diary->setValue(kDateField, m_weekStart.addDays(day));
        showCurrentRecord();
    }
    QLineEdit* box = txtFields[index];
    // The selection is deferred so a click's cursor placement does not undo it.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

void FTyden::storeText(int day)
{
    if (!m_filling && m_diary && m_diary->hasCurrent())
        m_diary->setValue(kTextField, txtFields[textBox(day)]->text());
}

void FTyden::storeDate(int day)
{
    if (m_filling || !m_diary || !m_diary->hasCurrent())
        return;
    // Text that is not a date leaves the stored date unchanged, while the box keeps what was
    // typed.
    const std::optional<QDate> date =
        DateFromText(txtFields[dateBox(day)]->text(), platform::clock().today());
    if (date)
        m_diary->setValue(kDateField, *date);
}

void FTyden::storeAlert(int day)
{
    if (!m_filling && m_diary && m_diary->hasCurrent())
        m_diary->setValue(kAlertField, Check[day]->isChecked());
}

void FTyden::Command1_Click()
{
    accept();
}

void FTyden::done(int result)
{
    // The table engine writes a pending edit when the window closes.
    if (m_diary)
        m_diary->update();
    QDialog::done(result);
}

void FTyden::Command2_Click(int)
{
    if (m_diary && m_diary->hasCurrent())
        m_diary->deleteCurrent();
    // The day's record is searched for again, so another record with the same date may show, or
    // empty boxes.
    SSTab1_Click();
}

QString FTyden::printHeading() const
{
    QString today = FormatDate(platform::clock().today(), QStringLiteral("dddd d.mmmm yyyy"));
    if (!today.isEmpty())
        today[0] = today.at(0).toUpper();
    return QStringLiteral("Almarin záznamy - ") + windowTitle() + QStringLiteral(".  Tisk dne: ") + today;
}

QString FTyden::printText()
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString text;
    for (int day = 0; day < 7; ++day) {
        // Each tab is made current so its boxes hold that day's record before they are read.
        SSTab1->setCurrentIndex(day);
        SSTab1_Click(); // also when the tab was already selected
        text += QStringLiteral("Den: ") + SSTab1->tabText(day) + lineBreak;
        text += QStringLiteral("Datum: ") + Frame[day]->title() + lineBreak;
        text += QStringLiteral("Záznam: ") + txtFields[textBox(day)]->text() + lineBreak;
        text += QStringLiteral("Svátek: ") + NameLabel[day]->text() + lineBreak;
    }
    return text;
}

QStringList FTyden::printLines()
{
    QStringList body = printText().split(QStringLiteral("\r\n"));
    body.removeLast(); // after the last line break
    // A heading, a blank line, then 28 body lines (four per day). For "a\r\nb\r\n" the split gives
    // "a", "b" and an empty last item, which is why the last item is removed.
    return QStringList{printHeading(), QString()} + body;
}

void FTyden::Command3_Click()
{
    PrintWithQuestion([this]() -> std::optional<QStringList> { return printLines(); },
                      QStringLiteral("Almarin záznamy"));
}

void ShowWeekWindow(Form7& main)
{
    auto& registry = WindowRegistry::instance();
    registry.unload<FTyden>(); // a fresh window on every opening
    FTyden& week = registry.get<FTyden>();
    // setData has to come first, because Form_Load reads the selected date and the name-day table.
    week.setData(main.recordSet(), NameDayRecords(), main.selectedDate());
    week.Form_Load();
    week.exec();
    registry.unload<FTyden>();
}

} // namespace almarin
