/*
 * Implements the search dialog: it builds its controls in code, is loaded through Form_Load, and
 * runs one of three searches when "Najít" is pressed, chosen by the checked option. The date
 * search looks up the diary record of the typed date. The two text searches go through the main
 * window's record set or the name-day table, and each keeps its own ContinuedTextSearch, so a
 * repeated press goes on after the last match for as long as the dialog lives. Every search that
 * finds something moves the main window's selected date. Storno, Escape and the close box all end
 * in cmdCancel_Click, which saves the case rule and schedules the unload through the window
 * registry. The three Show functions share LoadSearchDialog and KeepAbove and differ only in how
 * modal the dialog is.
 */
#include "tables/finddial.h"

#include "core/datafolder.h"
#include "core/datetext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "mainwindow/fload.h"
#include "mainwindow/form7.h"
#include "platform/animation.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "tables/fdatagrids.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace almarin {

namespace {

// Column indices: the date and text columns of a diary record, and the day and names columns of a
// name-day row; the two text columns are also given to the constructors of the two searches.
constexpr int kDateField = 0;
constexpr int kTextField = 2;
constexpr int kNameDayDateField = 0;
constexpr int kNameDayNamesField = 1;
// Years a date search accepts. A parsed date in 1899 gives no search at all, while stepping with
// the arrows has its own lower bound of 100.
constexpr int kFirstSearchYear = 1900;
constexpr int kLastSearchYear = 9999;
const QString kSearching = QStringLiteral("Hledám...");

// A date typed into the date box that a search can look for.
std::optional<QDate> SearchableDate(const QString& text)
{
    // The text is trimmed and parsed against today's date from the platform clock; an unparseable
    // text and an out-of-range year both give nullopt.
    const std::optional<QDate> date = DateFromText(text.trimmed(), platform::clock().today());
    if (!date || date->year() < kFirstSearchYear || date->year() > kLastSearchYear)
        return std::nullopt;
    return date;
}

// Fills a MessageRequest and shows it through the platform dialogs; callers that offer only OK
// ignore the answer.
platform::MessageAnswer Ask(const QString& text, const QString& title, platform::MessageButtons buttons,
                            platform::MessageIcon icon)
{
    platform::MessageRequest request;
    request.text = text;
    request.title = title;
    request.buttons = buttons;
    request.icon = icon;
    return platform::dialogs().message(request);
}

} // namespace

// Each search is built with the column it looks in; where a search stands is kept in these members
// between presses.
Finddial::Finddial(QWidget* parent) : QDialog(parent), m_records(kTextField), m_nameDays(kNameDayNamesField)
{
    setObjectName(QStringLiteral("Finddial"));
    setWindowTitle(QStringLiteral("Almarin  -  Najít"));
    createControls();
}

Finddial::~Finddial() = default;

void Finddial::createControls()
{
    Option1 = new QRadioButton(QStringLiteral("Datum"), this);
    Option2 = new QRadioButton(QStringLiteral("Záznam"), this);
    Option3 = new QRadioButton(QStringLiteral("Svátek"), this);
    Frame1 = new QGroupBox(QStringLiteral("Hledat Datum:"), this);
    Label2 = new QLabel(QStringLiteral("Datum:"), Frame1);
    Text1 = new QLineEdit(Frame1);
    UpDown2 = new QWidget(Frame1);
    UpDown2Up = new QToolButton(UpDown2);
    UpDown2Down = new QToolButton(UpDown2);
    Frame2 = new QGroupBox(QStringLiteral("Hledat Text:"), this);
    Label3 = new QLabel(QStringLiteral("Jméno/Záznam:"), Frame2);
    Text3 = new QLineEdit(Frame2);
    Check6 = new QCheckBox(QStringLiteral("Rozlišovat velka a malá písmena"), Frame2);
    ComandOK = new QPushButton(QStringLiteral("Najít"), this);
    cmdCancel = new QPushButton(QStringLiteral("Storno"), this);
    Label1 = new QLabel(this);
    Animation1 = new platform::Animation(this);
    Image1 = new QLabel(this);
    // Gives each widget its member's name as its object name.
    const std::pair<QObject*, const char*> names[] = {
        {Option1, "Option1"}, {Option2, "Option2"},       {Option3, "Option3"},
        {Frame1, "Frame1"},   {Label2, "Label2"},         {Text1, "Text1"},
        {UpDown2, "UpDown2"}, {UpDown2Up, "UpDown2Up"},   {UpDown2Down, "UpDown2Down"},
        {Frame2, "Frame2"},   {Label3, "Label3"},         {Text3, "Text3"},
        {Check6, "Check6"},   {ComandOK, "ComandOK"},     {cmdCancel, "cmdCancel"},
        {Label1, "Label1"},   {Animation1, "Animation1"}, {Image1, "Image1"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    UpDown2Up->setArrowType(Qt::UpArrow);
    UpDown2Down->setArrowType(Qt::DownArrow);
    // With auto-repeat, holding an arrow keeps emitting clicked, so the date moves one day per
    // repeat.
    for (QToolButton* button : {UpDown2Up, UpDown2Down}) {
        button->setAutoRepeat(true);
        button->setFixedSize(18, 12);
    }
    auto* spin = new QVBoxLayout(UpDown2);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    spin->addWidget(UpDown2Up);
    spin->addWidget(UpDown2Down);

    auto* dateRow = new QHBoxLayout(Frame1);
    dateRow->addWidget(Label2);
    dateRow->addWidget(Text1, 1);
    dateRow->addWidget(UpDown2);

    auto* textGrid = new QGridLayout(Frame2);
    textGrid->addWidget(Label3, 0, 0);
    textGrid->addWidget(Text3, 0, 1);
    textGrid->addWidget(Check6, 1, 0, 1, 2);

    auto* options = new QVBoxLayout;
    options->addWidget(Option1);
    options->addWidget(Option2);
    options->addWidget(Option3);
    auto* top = new QHBoxLayout;
    top->addLayout(options);
    top->addStretch();
    top->addWidget(Image1);
    top->addWidget(Animation1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(ComandOK);
    buttons->addWidget(cmdCancel);
    // As the default button, Enter in either box runs the search.
    ComandOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);

    // These connect to clicked, not toggled, so setChecked alone runs no handler; Form_Load and
    // selectScope therefore call the handlers themselves.
    connect(Option1, &QRadioButton::clicked, this, &Finddial::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Finddial::Option2_Click);
    connect(Option3, &QRadioButton::clicked, this, &Finddial::Option3_Click);
    connect(UpDown2Up, &QToolButton::clicked, this, &Finddial::UpDown2_UpClick);
    connect(UpDown2Down, &QToolButton::clicked, this, &Finddial::UpDown2_DownClick);
    connect(Text3, &QLineEdit::textChanged, this, &Finddial::Text3_Change);
    connect(ComandOK, &QPushButton::clicked, this, &Finddial::ComandOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Finddial::cmdCancel_Click);
    // The filter selects a box's text on focus and turns the Up and Down keys in the date box into
    // day steps.
    Text1->installEventFilter(this);
    Text3->installEventFilter(this);
}

void Finddial::setMainWindow(Form7* main)
{
    m_main = main;
}

Form7* Finddial::mainWindow() const
{
    // Falls back to the registry's main window, which can be null; every caller checks for that.
    return m_main ? m_main : WindowRegistry::instance().find<Form7>();
}

Finddial::LoadResult Finddial::Form_Load()
{
    Label1->setText(QString());
    // The saved value is trimmed and read as a number: " 1" checks the box, while an empty or
    // non-numeric value reads as 0 and unchecks it.
    Check6->setChecked(keys::FindMatchCase.read().trimmed().toInt() != 0);
    Option1->setChecked(true);
    // setChecked emits no clicked, so the handler is called here to enable the date controls.
    Option1_Click();
    applyColours();
    if (!openClip()) {
        const platform::MessageAnswer answer =
            Ask(QStringLiteral("Externí soubor 'Serch.avi' Nenalezen.\r\n"
                               "Chcete zadat cestu?"),
                MessageTitle(QStringLiteral("Hledání")), platform::MessageButtons::YesNo,
                platform::MessageIcon::Critical);
        // No unloads the dialog. Yes opens the paths window and returns StoppedForPaths, which
        // keeps the dialog loaded but leaves the date box unfilled.
        if (answer != platform::MessageAnswer::Yes)
            return LoadResult::Unload;
        FLoad& paths = WindowRegistry::instance().get<FLoad>();
        paths.show();
        return LoadResult::StoppedForPaths;
    }
    if (Form7* main = mainWindow())
        Text1->setText(ShortDateText(main->selectedDate()));
    return LoadResult::Loaded;
}

// False only when the clip file is missing. A damaged clip is reported and the dialog
// goes on without the animation, so that searching stays possible.
bool Finddial::openClip()
{
    const QString path = DataFilePath(DataFolder(), kSearchClipFileName);
    switch (Animation1->open(path)) {
    case platform::AviClip::Status::Ok:
        return true;
    case platform::AviClip::Status::Missing:
        return false;
    case platform::AviClip::Status::Damaged:
        Ask(ErrorText(Animation1->errorText()), MessageTitle(QStringLiteral("Hledání")),
            platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return true;
    }
    // A status outside the listed ones is treated as opened.
    return true;
}

void Finddial::applyColours()
{
    const Form7* main = mainWindow();
    // Without a main window or its central widget, the default colours stay.
    if (!main || !main->centralWidget())
        return;
    // The Window colour of the main window's centre is copied onto the dialog and its frames.
    // autoFillBackground makes each child actually paint that colour.
    const QColor colour = main->centralWidget()->palette().color(QPalette::Window);
    for (QWidget* surface : std::initializer_list<QWidget*>{this, Check6, Animation1, Option1, Option2,
                                                            Option3, Frame1, Frame2}) {
        QPalette palette = surface->palette();
        palette.setColor(QPalette::Window, colour);
        surface->setPalette(palette);
        surface->setAutoFillBackground(true);
    }
}

void Finddial::Form_Activate()
{
    // Name-day scope also types into Text3, so every scope other than dates focuses Text3.
    QLineEdit* box = Option1->isChecked() ? Text1 : Text3;
    box->setFocus(Qt::OtherFocusReason);
}

void Finddial::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The clip starts again on each show.
    Animation1->play();
    // Deferred until the show has been processed, so the focus lands in the shown window; the
    // isVisible check skips a dialog that was hidden meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            Form_Activate();
    });
}

void Finddial::reject()
{
    // Escape and the close box take the same path as Storno, so the case rule is saved and the
    // dialog unloaded.
    cmdCancel_Click();
}

void Finddial::Option1_Click()
{
    for (QWidget* control : std::initializer_list<QWidget*>{Check6, Label3, Text3})
        control->setEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{Text1, UpDown2, Label2})
        control->setEnabled(true);
}

void Finddial::Option2_Click()
{
    for (QWidget* control : std::initializer_list<QWidget*>{Check6, Label3, Text3})
        control->setEnabled(true);
    for (QWidget* control : std::initializer_list<QWidget*>{Text1, UpDown2, Label2})
        control->setEnabled(false);
}

void Finddial::Option3_Click()
{
    // Both text scopes use the same controls, so name days enable exactly what records do.
    Option2_Click();
}

void Finddial::selectScope(Scope scope)
{
    // setChecked emits no clicked, so each case also calls its handler to enable the right
    // controls.
    switch (scope) {
    case Scope::Date:
        Option1->setChecked(true);
        Option1_Click();
        break;
    case Scope::Record:
        Option2->setChecked(true);
        Option2_Click();
        break;
    case Scope::NameDay:
        Option3->setChecked(true);
        Option3_Click();
        break;
    }
}

bool Finddial::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Text1 || watched == Text3) && event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        auto* box = static_cast<QLineEdit*>(watched);
        // Using the box as context drops the call if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down) {
            UpDown2_DownClick();
            // Consuming the key keeps the cursor where it is and stops the key reaching the line
            // edit.
            return true;
        }
        if (key == Qt::Key_Up) {
            UpDown2_UpClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Finddial::UpDown2_DownClick()
{
    stepDate(-1);
}

void Finddial::UpDown2_UpClick()
{
    stepDate(1);
}

void Finddial::stepDate(int days)
{
    // Steps from the date now typed, not from the calendar's date.
    const std::optional<QDate> date = DateFromText(Text1->text().trimmed(), platform::clock().today());
    if (!date) {
        const Form7* main = mainWindow();
        if (main)
            Text1->setText(QString::number(main->selectedDate().day()));
        return;
    }
    const QDate stepped = date->addDays(days);
    // Steps that leave years 100 to 9999 are ignored: one day down from 1 January of year 100
    // falls in year 99, so the text stays.
    if (stepped.isValid() && stepped.year() >= 100 && stepped.year() <= kLastSearchYear)
        Text1->setText(ShortDateText(stepped));
}

void Finddial::Text3_Change()
{
    // Only in name-day scope does an edit rewind the shared name-day record set to its first row.
    if (!Option3->isChecked())
        return;
    // Getting the records may load the name-day table window hidden; when the table cannot be
    // opened, nothing happens.
    if (const std::shared_ptr<RecordSet> names = NameDayRecords())
        names->moveFirst();
}

void Finddial::ComandOK_Click()
{
    // With no option checked, the press does nothing.
    if (Option1->isChecked())
        FindByDate();
    else if (Option2->isChecked())
        FindInRecords();
    else if (Option3->isChecked())
        FindInNameDays();
}

void Finddial::cmdCancel_Click()
{
    // Makes a second call do nothing, e.g. Storno followed by the close box before the scheduled
    // unload has run.
    if (m_unloading)
        return;
    m_unloading = true;
    // Form_Unload: the case rule is kept for the next opening; the continue flags die
    // with the dialog.
    keys::FindMatchCase.write(Check6->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Base reject is called directly, not the override, so this handler does not run again.
    Animation1->stop();
    QDialog::reject();
    // Unloaded once this handler has returned; only this dialog, should it still be the
    // loaded one (a dialog destroyed meanwhile takes the call with it).
    QTimer::singleShot(0, this, [this] {
        if (WindowRegistry::instance().find<Finddial>() == this)
            WindowRegistry::instance().unload<Finddial>();
    });
}

void Finddial::FindByDate()
{
    Form7* main = mainWindow();
    const std::optional<QDate> date = SearchableDate(Text1->text());
    // A date that does not parse, or lies outside 1900 to 9999, leaves the calendar, the records
    // and the label as they were.
    if (!main || !date)
        return; // nothing changes
    main->setSelectedDate(*date);
    Label1->setText(kSearching);
    // Without a record the label keeps its text and the record set stands past its end.
    if (main->FindRecordForSelectedDate())
        Label1->setText(QString());
}

void Finddial::FindInRecords()
{
    Form7* main = mainWindow();
    const std::shared_ptr<RecordSet> records = main ? main->recordSet() : nullptr;
    if (!records)
        return;
    // The label shows "Hledám..." while the search runs; a Failed outcome leaves that text,
    // because showSearchError does not clear it.
    Label1->setText(kSearching);
    switch (m_records.next(*records, Text3->text(), Check6->isChecked())) {
    case ContinuedTextSearch::Outcome::Found: {
        Label1->setText(QString());
        // The date column of the matched row is the current row of the main window's record set.
        const QDate date = records->value(kDateField).toDate();
        if (!date.isValid()) {
            // The next press goes on after this record all the same.
            showSearchError(QStringLiteral("Nalezený záznam nemá datum."));
            return;
        }
        // The calendar follows the match; the record set stays on it (with two records
        // on one date it is not the date's first).
        main->setSelectedDate(date);
        // Runs the main window's reposition handler for the record set's current row after the
        // calendar has moved.
        main->Data1_Reposition();
        return;
    }
    case ContinuedTextSearch::Outcome::NotFound:
        showNotFound();
        return;
    case ContinuedTextSearch::Outcome::Failed:
        showSearchError(m_records.error());
        return;
    }
}

void Finddial::FindInNameDays()
{
    Form7* main = mainWindow();
    const std::shared_ptr<RecordSet> names = NameDayRecords();
    // Both the main window and the name-day table are required.
    if (!main || !names)
        return; // a table that cannot be opened has been reported
    Label1->setText(kSearching);
    switch (m_nameDays.next(*names, Text3->text(), Check6->isChecked())) {
    case ContinuedTextSearch::Outcome::Found: {
        Label1->setText(QString());
        const QString dayText = names->value(kNameDayDateField).toString();
        // The row's day text is read with the current year from the clock, so the calendar moves
        // to that name day in this year.
        const int year = platform::clock().today().year();
        const std::optional<QDate> date = NameDayDate(dayText, year);
        if (!date) {
            showSearchError(QStringLiteral("„%1“ není datum.").arg(NameDayDateText(dayText, year)));
            return;
        }
        main->setSelectedDate(*date);
        // Whether a diary record exists for that date is not checked here.
        main->FindRecordForSelectedDate();
        return;
    }
    case ContinuedTextSearch::Outcome::NotFound:
        showNotFound();
        return;
    case ContinuedTextSearch::Outcome::Failed:
        showSearchError(m_nameDays.error());
        return;
    }
}

void Finddial::showNotFound()
{
    // The label is cleared only after the box has been closed.
    Ask(QStringLiteral("Záznam Nenalezen"), MessageTitle(QStringLiteral("Hledání")),
        platform::MessageButtons::Ok, platform::MessageIcon::Question);
    Label1->setText(QString());
}

void Finddial::showSearchError(const QString& description)
{
    Ask(ErrorText(description), MessageTitle(QStringLiteral("Hledání")), platform::MessageButtons::Ok,
        platform::MessageIcon::Critical);
}

namespace {

// Loads the dialog when it is not loaded; null when its load ended in unloading it.
Finddial* LoadSearchDialog(Form7& main)
{
    auto& registry = WindowRegistry::instance();
    // A loaded dialog is reused and only pointed at the given main window; Form_Load runs only for
    // a newly created one.
    if (Finddial* loaded = registry.find<Finddial>()) {
        loaded->setMainWindow(&main);
        return loaded;
    }
    Finddial& dialog = registry.get<Finddial>();
    dialog.setMainWindow(&main);
    // Only Unload removes it; StoppedForPaths still returns the dialog, so it is shown.
    if (dialog.Form_Load() == Finddial::LoadResult::Unload) {
        registry.unload<Finddial>();
        return nullptr;
    }
    return &dialog;
}

// Keeps the dialog above the main window (also when that is always on top) without
// making the main window its owner.
void KeepAbove(Finddial& dialog, Form7& main)
{
    // winId forces native windows, so windowHandle is not null when the transient parent is set.
    dialog.winId();
    main.winId();
    if (dialog.windowHandle() && main.windowHandle())
        dialog.windowHandle()->setTransientParent(main.windowHandle());
}

} // namespace

void ShowSearchDialog(Form7& main)
{
    Finddial* dialog = LoadSearchDialog(main);
    if (!dialog)
        return;
    KeepAbove(*dialog, main);
    // The dialog is reused between calls, so modeless is set explicitly in case a table call left
    // it application-modal.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void ShowSearchDialogModal(Form7& main, Finddial::Scope scope)
{
    Finddial* dialog = LoadSearchDialog(main);
    if (!dialog)
        return;
    // The scope is chosen before exec, which blocks until the dialog closes.
    dialog->selectScope(scope);
    KeepAbove(*dialog, main);
    dialog->exec();
}

void ShowSearchDialogFromTable(Form7& main)
{
    Finddial* dialog = LoadSearchDialog(main);
    if (!dialog)
        return;
    KeepAbove(*dialog, main);
    // Set before show, because modality cannot change while the window is visible.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace almarin
