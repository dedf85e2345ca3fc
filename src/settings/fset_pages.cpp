// The tabs "Kalendář", "Ikony", "Ostatní", "Tl. Nastavení" and "Datum a Čas": their
// controls, how they are filled, applied to the main window and stored.

#include "settings/fset.h"

#include "core/appinfo.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "mainwindow/form7.h"
#include "platform/colours.h"
#include "platform/monthcalendar.h"
#include "platform/services.h"
#include "settings/ftool.h"
#include "settings/iconset.h"
#include "settings/storedvalues.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <climits>

namespace almarin {

namespace {

// The first day of the week as the list shows it and as it is stored (1 = Sunday).
struct DayCode
{
    // Five settings tabs share one pattern. A create function builds the controls and connects
    // them to markChanged, trackCheck or handlers that enable Command3 when a value differs from
    // the stored one. A fill function loads either the stored values or the keys' defaults. An
    // apply function pushes the values into the main window Form7, and a store function writes
    // them through stored::write, stopping at the first failure. The constant tables fix the list
    // entries and the codes that are stored, and m_filling keeps Command3 untouched while a fill
    // is in progress.
    const char* name;
    int code;
};
// The order is Combo1's order, Monday first. Each entry carries its stored code as item data, so
// Neděle is last in the list with code 1.
constexpr DayCode kFirstDays[] = {{"Pondělí", 2}, {"Úterý", 3},  {"Středa", 4}, {"Čtvrtek", 5},
                                  {"Pátek", 6},   {"Sobota", 7}, {"Neděle", 1}};

struct ToolbarOption
{
    const char* caption;
    const char* code;
};
// Captions are given to Option1 to Option7 in this order. The code of the clicked option is what
// goes into ToolBarSettingsButton, and optionForCode maps a code back to its button.
constexpr ToolbarOption kToolbarOptions[] = {{"Nastavení Kalendáře", "FSet"}, {"Ostatní Nastavení", "Seto"},
                                             {"Datum a Čas", "Formatdi"},     {"Písmo Deníku", "FPísmo"},
                                             {"Písmo Ostatní...", "FPísmo2"}, {"ToolBar Plochý/3D", "Flat"},
                                             {"Nastavení Ikon", "FIco"}};

// The items Combo5 offers; the combo is editable, so other formats can be typed as well.
const char* const kDateFormats[] = {
    "d.m.yy",         "d.mm.yy",          "d.mmm.yy",    "d.mmmm yy",     "dd.m.yy",       "dd.mm.yy",
    "dd.mm.yyyy",     "d.mm.yyyy",        "d.m.yyyy",    "d.mmm.yy",      "d.mmm.yyyy",    "dd.mmm.yy",
    "dd.mmm.yyyy",    "ddd d.m.yy",       "dddd d.m.yy", "dddd dd.mm.yy", "dddd d.mmm.yy", "dddd d.mmm.yyyy",
    "dddd d.mmmm yy", "dddd d.mmmm yyyy", "Long Date",   "Short Date"};

// The only two status-bar time formats. Check6 chooses between them.
const QString kWithSeconds = QStringLiteral("h.mm.ss");
const QString kWithoutSeconds = QStringLiteral("h.mm");

// Creates the widget with the given parent and sets its object name from the UTF-8 text.
template <class W> W* named(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    QLabel* created = named<QLabel>(parent, name);
    created->setText(text);
    return created;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    QCheckBox* created = named<QCheckBox>(parent, name);
    created->setText(text);
    return created;
}

// Puts a new QVBoxLayout on the page itself, so it is called once per page, for the page's single
// group box.
QGroupBox* frame(QWidget* page, const char* name, const QString& caption)
{
    QGroupBox* created = named<QGroupBox>(page, name);
    created->setTitle(caption);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(created);
    return created;
}

// Check box settings go through checkToSetting; StartMinimized and the font flags use
// boolToSetting instead.
QString checkText(bool checked)
{
    return checkToSetting(checked);
}

// On failure, error receives the message from stored::write and the && chains stop.
bool put(const SettingKey& key, const QString& value, QString* error)
{
    return stored::write(key, value, error);
}

} // namespace

// ---- "Kalendář" -------------------------------------------------------------------------

QWidget* FSet::createCalendarPage()
{
    auto* page = new QWidget;
    Frame1 = frame(page, "Frame1", QStringLiteral("Volby Kalendáře"));
    auto* grid = new QGridLayout(Frame1);
    Label1 = label(Frame1, "Label1", QStringLiteral("První den:"));
    Combo1 = named<QComboBox>(Frame1, "Combo1");
    Label2 = label(Frame1, "Label2", QStringLiteral("Formát dne:"));
    Combo2 = named<QComboBox>(Frame1, "Combo2");
    Label3 = label(Frame1, "Label3", QStringLiteral("Typ kalendáře:"));
    Combo3 = named<QComboBox>(Frame1, "Combo3");
    Label4 = label(Frame1, "Label4", QStringLiteral("Formát měsíce:"));
    Combo4 = named<QComboBox>(Frame1, "Combo4");
    Check1 = checkBox(Frame1, "Check1", QStringLiteral("Zobrazit názvy dnů"));
    Check2 = checkBox(Frame1, "Check2", QStringLiteral("Zobrazit nabítky s měsíci a roky"));
    Command4 = named<QPushButton>(Frame1, "Command4");
    Command4->setText(QStringLiteral("Barva"));
    Command4->setToolTip(QStringLiteral("Barva pozadí"));
    Command4->setAutoDefault(false);

    // The stored code is kept as item data, so fill, apply and store use currentData rather than
    // the index.
    for (const DayCode& day : kFirstDays)
        Combo1->addItem(QString::fromUtf8(day.name), day.code);
    Combo2->addItems({QStringLiteral("Krátký"), QStringLiteral("Střední"), QStringLiteral("Dlouhý")});
    Combo3->addItems({QStringLiteral("Plochý"), QStringLiteral("Vystouplí"), QStringLiteral("Vmáčknutý")});
    // Long is stored as 2, not 1. The fill step maps any stored value other than 0 to this item.
    Combo4->addItem(QStringLiteral("Krátký"), 0);
    Combo4->addItem(QStringLiteral("Dlouhý"), 2);

    QLabel* const labels[] = {Label1, Label2, Label3, Label4};
    QComboBox* const boxes[] = {Combo1, Combo2, Combo3, Combo4};
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(labels[row], row, 0);
        grid->addWidget(boxes[row], row, 1);
        // activated comes only from user choices, so the fill step does not mark a change.
        connect(boxes[row], &QComboBox::activated, this, &FSet::markChanged);
    }
    grid->addWidget(Check1, 4, 0, 1, 2);
    grid->addWidget(Check2, 5, 0, 1, 2);
    grid->addWidget(Command4, 6, 1, Qt::AlignRight);
    trackCheck(Check1, keys::ShowDayNames);
    trackCheck(Check2, keys::ShowTitle);
    connect(Command4, &QPushButton::clicked, this, &FSet::Command4_Click);
    return page;
}

void FSet::fillCalendarPage(bool defaults)
{
    // With defaults, the key's default text is parsed and lowest is used when that fails.
    // Otherwise stored::code receives the range.
    const auto value = [defaults](const SettingKey& key, int lowest, int highest) {
        return defaults ? settingToInt(QString::fromUtf8(key.defaultValue)).value_or(lowest)
                        : stored::code(key, lowest, highest);
    };
    // The code is looked up among the item data. For example, stored 1 (Sunday) selects index 6,
    // "Neděle".
    Combo1->setCurrentIndex(Combo1->findData(value(keys::FirstDayOfWeek, 1, 7)));
    // For Combo2 and Combo3, the stored value 0 to 2 is used directly as the index.
    Combo2->setCurrentIndex(value(keys::DayNameLength, 0, 2));
    Combo3->setCurrentIndex(value(keys::CellEffect, 0, 2));
    // The month name: 0 is short, anything else long.
    Combo4->setCurrentIndex(defaults ? 1
                                     : (stored::code(keys::MonthNameLength, INT_MIN, INT_MAX) == 0 ? 0 : 1));
    const auto truth = [defaults](const SettingKey& key) {
        return defaults ? settingToBool(QString::fromUtf8(key.defaultValue)).value_or(false)
                        : stored::truth(key);
    };
    Check1->setChecked(truth(keys::ShowDayNames));
    Check2->setChecked(truth(keys::ShowTitle));
    // An unparsable default background colour falls back to 0.
    m_backColour = defaults
                       ? settingToColourValue(QString::fromUtf8(keys::BackColor.defaultValue)).value_or(0)
                       : stored::colour(keys::BackColor);
}

void FSet::applyCalendar(Form7& main)
{
    platform::MonthCalendar* calendar = main.Calendar1;
    // The first day is passed as the stored code, and the month length as item data 0 or 2.
    calendar->setFirstDay(Combo1->currentData().toInt());
    calendar->setDayLength(Combo2->currentIndex());
    calendar->setGridCellEffect(Combo3->currentIndex());
    calendar->setMonthLength(Combo4->currentData().toInt());
    calendar->setShowDays(Check1->isChecked());
    calendar->setShowTitle(Check2->isChecked());
    // m_backColour may have been changed by the colour menu or the system colour dialog since the
    // fill.
    main.applyBackgroundColour(platform::colourFromValue(m_backColour));
}

bool FSet::storeCalendar(QString* error)
{
    // Keys are written in order; after a failure, the rest keep their old values.
    return put(keys::FirstDayOfWeek, QString::number(Combo1->currentData().toInt()), error) &&
           put(keys::DayNameLength, QString::number(Combo2->currentIndex()), error) &&
           put(keys::CellEffect, QString::number(Combo3->currentIndex()), error) &&
           put(keys::MonthNameLength, QString::number(Combo4->currentData().toInt()), error) &&
           put(keys::ShowDayNames, checkText(Check1->isChecked()), error) &&
           put(keys::ShowTitle, checkText(Check2->isChecked()), error) &&
           put(keys::BackColor, colourValueToSetting(m_backColour), error);
}

// ---- "Ikony" ----------------------------------------------------------------------------

QWidget* FSet::createIconsPage()
{
    auto* page = new QWidget;
    Frame2 = frame(page, "Frame2", QStringLiteral("Ikony"));
    auto* grid = new QGridLayout(Frame2);
    // Builds one row: a label, a scroll bar over 1 to IconCount, a number field and a 36 by 36
    // preview. The reference parameters assign the FSet members.
    const auto row = [&](int at, const char* labelName, const QString& caption, const char* barName,
                         const char* numberName, const char* previewName, QLabel*& rowLabel, QScrollBar*& bar,
                         QLineEdit*& number, QLabel*& preview) {
        rowLabel = label(Frame2, labelName, caption);
        bar = named<QScrollBar>(Frame2, barName);
        bar->setOrientation(Qt::Horizontal);
        bar->setRange(1, IconCount());
        bar->setPageStep(1);
        bar->setMinimumWidth(140);
        number = named<QLineEdit>(Frame2, numberName);
        // The validator allows 0 to 999 whatever IconCount is; the bar's range then limits the
        // value.
        number->setValidator(new QIntValidator(0, 999, number));
        number->setMaximumWidth(40);
        preview = named<QLabel>(Frame2, previewName);
        preview->setFixedSize(36, 36);
        preview->setAlignment(Qt::AlignCenter);
        grid->addWidget(rowLabel, at, 0);
        grid->addWidget(bar, at, 1);
        grid->addWidget(number, at, 2);
        grid->addWidget(preview, at, 3);
    };
    row(0, "Label9", QStringLiteral("Program:"), "HScroll1", "Text1", "Image1", Label9, HScroll1, Text1,
        Image1);
    row(1, "Label7", QStringLiteral("Deník:"), "HScroll2", "Text3", "Image2", Label7, HScroll2, Text3,
        Image2);
    row(2, "Label8", QStringLiteral("Nastavení:"), "HScroll3", "Text2", "Image3", Label8, HScroll3, Text2,
        Image3);
    // Only the settings icon row also changes this dialog's own window icon while the bar moves.
    connectIconRow(HScroll1, Text1, Image1, keys::MainIcon, false);
    connectIconRow(HScroll2, Text3, Image2, keys::DiaryImage, false);
    connectIconRow(HScroll3, Text2, Image3, keys::SettingsIcon, true);
    return page;
}

void FSet::connectIconRow(QScrollBar* bar, QLineEdit* number, QLabel* preview, const SettingKey& key,
                          bool ownIcon)
{
    connect(bar, &QScrollBar::valueChanged, this, [this, number, preview, &key, ownIcon](int value) {
        preview->setPixmap(IconImage(value));
        // The text is rewritten only when it differs. For example, typing "05" moves the bar to 5
        // and the field becomes "5". setText does not emit textEdited, so the two handlers do not
        // feed each other.
        if (number->text() != QString::number(value))
            number->setText(QString::number(value));
        if (ownIcon)
            setWindowIcon(QIcon(IconImage(value)));
        if (!m_filling)
            Command3->setEnabled(value != stored::iconNumber(key));
    });
    // A typed number moves the bar; one beyond the set stops at its end.
    connect(number, &QLineEdit::textEdited, this, [bar](const QString& text) {
        bool ok = false;
        // Empty or non-numeric text fails toInt and leaves the bar where it is.
        const int typed = text.toInt(&ok);
        if (ok)
            bar->setValue(typed);
    });
}

void FSet::fillIconsPage(bool defaults)
{
    const auto fill = [defaults](QScrollBar* bar, QLineEdit* number, QLabel* preview, const SettingKey& key) {
        // Defaults are held within 1 to IconCount, so a default of "0" becomes 1.
        const int value = defaults ? qBound(1, QString::fromUtf8(key.defaultValue).toInt(), IconCount())
                                   : stored::iconNumber(key);
        bar->setValue(value);
        number->setText(QString::number(value));
        preview->setPixmap(IconImage(value));
    };
    fill(HScroll1, Text1, Image1, keys::MainIcon);
    fill(HScroll2, Text3, Image2, keys::DiaryImage);
    fill(HScroll3, Text2, Image3, keys::SettingsIcon);
    // This dialog's icon is taken from the settings icon preview just filled.
    setWindowIcon(QIcon(Image3->pixmap()));
}

void FSet::applyIcons(Form7& main)
{
    // The icons are taken from the previews' pixmaps, not from the numbers.
    main.setWindowIcon(QIcon(Image1->pixmap()));
    main.Image1->setPixmap(Image2->pixmap());
    setWindowIcon(QIcon(Image3->pixmap()));
}

bool FSet::storeIcons(QString* error)
{
    // The bar values are stored, not the number fields' text, which may hold a rejected number.
    return put(keys::MainIcon, QString::number(HScroll1->value()), error) &&
           put(keys::DiaryImage, QString::number(HScroll2->value()), error) &&
           put(keys::SettingsIcon, QString::number(HScroll3->value()), error);
}

// ---- "Ostatní" --------------------------------------------------------------------------

QWidget* FSet::createOtherPage()
{
    auto* page = new QWidget;
    Frame3 = frame(page, "Frame3", QStringLiteral("Ostatní Funkce"));
    auto* column = new QVBoxLayout(Frame3);
    Check8 = checkBox(Frame3, "Check8", QStringLiteral("Zobrazit \"Panel nástrojů\""));
    Check7 = checkBox(Frame3, "Check7", QStringLiteral("Spouštět minimalizovaný"));
    Check5 = checkBox(Frame3, "Check5", QStringLiteral("Zobrazi čas ve stavovém řádku"));
    Check3 = checkBox(Frame3, "Check3", QStringLiteral("Zobrazit datum v záhlaví"));
    Check4 = checkBox(Frame3, "Check4", QStringLiteral("Zobrazovat úvodní obrazovku"));
    for (QCheckBox* box : {Check8, Check7, Check5, Check3, Check4})
        column->addWidget(box);
    column->addStretch();
    // Check8 and Check7 only mark a change; the other three go through trackCheck with their keys.
    connect(Check8, &QCheckBox::toggled, this, &FSet::markChanged);
    connect(Check7, &QCheckBox::toggled, this, &FSet::markChanged);
    trackCheck(Check5, keys::ShowClock);
    trackCheck(Check3, keys::ShowDateInTitle);
    trackCheck(Check4, keys::ShowSplash);
    return page;
}

void FSet::fillOtherPage(bool defaults)
{
    const auto truth = [defaults](const SettingKey& key) {
        return defaults ? settingToBool(QString::fromUtf8(key.defaultValue)).value_or(false)
                        : stored::truth(key);
    };
    Check5->setChecked(truth(keys::ShowClock));
    Check3->setChecked(truth(keys::ShowDateInTitle));
    Check4->setChecked(truth(keys::ShowSplash));
    // The two marks are the main window's own, as they stand.
    const Form7* main = mainWindow();
    // With no main window both boxes are cleared. Defaults do not affect these two.
    Check7->setChecked(main && main->StartMin->isChecked());
    Check8->setChecked(main && main->Zobtool->isChecked());
}

void FSet::applyOptions(Form7& main)
{
    // Combo5's current text, typed or chosen, feeds both the window caption and the frame caption.
    const QString format = Combo5->currentText();
    main.applyCaption(Check3->isChecked(), format);
    main.applyClock(Check5->isChecked(), Check6->isChecked() ? kWithSeconds : kWithoutSeconds);
    main.StartMin->setChecked(Check7->isChecked());
    main.Zobtool->setChecked(Check8->isChecked());
    auto& registry = WindowRegistry::instance();
    // A checked Zobtool shows the toolbar window. Otherwise it is unloaded, but only if the
    // registry finds one.
    if (main.Zobtool->isChecked())
        registry.get<FTool>().show();
    else if (registry.find<FTool>())
        registry.unload<FTool>();
    main.applyFrameCaption(format);
}

bool FSet::storeOptions(QString* error)
{
    return put(keys::ShowClock, checkText(Check5->isChecked()), error) &&
           put(keys::ShowDateInTitle, checkText(Check3->isChecked()), error) &&
           put(keys::ShowSplash, checkText(Check4->isChecked()), error) &&
           put(keys::StartMinimized, boolToSetting(Check7->isChecked()), error) &&
           put(keys::ToolBarSettingsButton, m_toolbarCode, error) &&
           put(keys::DateFormatInSettings, Combo5->currentText(), error) &&
           put(keys::StatusTime, Check6->isChecked() ? kWithSeconds : kWithoutSeconds, error);
}

// ---- "Tl. Nastavení" --------------------------------------------------------------------

QWidget* FSet::createToolbarButtonPage()
{
    auto* page = new QWidget;
    Frame4 = frame(page, "Frame4", QStringLiteral("Moje Funkce"));
    auto* column = new QVBoxLayout(Frame4);
    // Pointers to the members let the loop assign Option1 to Option7, named from i + 1.
    QRadioButton** const options[] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6, &Option7};
    for (size_t i = 0; i < std::size(options); ++i) {
        const QString name = QStringLiteral("Option%1").arg(i + 1);
        QRadioButton* option = new QRadioButton(QString::fromUtf8(kToolbarOptions[i].caption), Frame4);
        option->setObjectName(name);
        *options[i] = option;
        column->addWidget(option);
        const QString code = QString::fromUtf8(kToolbarOptions[i].code);
        connect(option, &QRadioButton::clicked, this, [this, code] {
            m_toolbarCode = code;
            // Command3 is enabled when the chosen code differs from the stored one.
            Command3->setEnabled(code != keys::ToolBarSettingsButton.read());
        });
    }
    column->addStretch();
    return page;
}

QRadioButton* FSet::optionForCode(const QString& code) const
{
    // Returns nullptr for a code that none of the seven entries carries.
    QRadioButton* const options[] = {Option1, Option2, Option3, Option4, Option5, Option6, Option7};
    for (size_t i = 0; i < std::size(options); ++i)
        if (code == QString::fromUtf8(kToolbarOptions[i].code))
            return options[i];
    return nullptr;
}

void FSet::fillToolbarButtonPage(bool defaults)
{
    const QString fallback = QString::fromUtf8(keys::ToolBarSettingsButton.defaultValue);
    QString code = defaults ? fallback : keys::ToolBarSettingsButton.read();
    QRadioButton* option = optionForCode(code);
    // A stored code that matches no option falls back to the key's default code.
    if (!option) {
        code = fallback;
        option = optionForCode(code);
    }
    option->setChecked(true);
    m_toolbarCode = code;
}

// ---- "Datum a Čas" ----------------------------------------------------------------------

QWidget* FSet::createDateTimePage()
{
    auto* page = new QWidget;
    Frame5 = frame(page, "Frame5", QStringLiteral("Formát"));
    auto* grid = new QGridLayout(Frame5);
    Label14 = label(Frame5, "Label14", QStringLiteral("Formát data:"));
    Combo5 = named<QComboBox>(Frame5, "Combo5");
    // Editable, so any format text can be typed; NoInsert keeps typed formats out of the list.
    Combo5->setEditable(true);
    Combo5->setInsertPolicy(QComboBox::NoInsert);
    Combo5->setMinimumContentsLength(18);
    Label13 = label(Frame5, "Label13", QStringLiteral("Příklad: dddd, d.mmm.yyyy = neděle, 7.IV.2003"));
    Check6 = checkBox(Frame5, "Check6", QStringLiteral("Čas ve stavovém řádku se sekundama"));
    Label15 =
        label(Frame5, "Label15", QStringLiteral("<a href=\"%1\">%1</a>").arg(kMakerWebSite.toHtmlEscaped()));
    Label15->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    grid->addWidget(Label14, 0, 0);
    grid->addWidget(Combo5, 0, 1);
    grid->addWidget(Label13, 1, 0, 1, 2);
    grid->addWidget(Check6, 2, 0, 1, 2);
    grid->addWidget(Label15, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    connect(Combo5, &QComboBox::activated, this, &FSet::markChanged);
    // Typed text marks a change too, because activated covers only choices from the list.
    connect(Combo5->lineEdit(), &QLineEdit::textEdited, this, &FSet::markChanged);
    connect(Check6, &QCheckBox::toggled, this, [this](bool checked) {
        // Compares the format the box now means with the stored StatusTime.
        if (!m_filling)
            Command3->setEnabled((checked ? kWithSeconds : kWithoutSeconds) != keys::StatusTime.read());
    });
    connect(Label15, &QLabel::linkActivated, this, &FSet::Label15_Click);
    return page;
}

void FSet::fillDateTimePage(bool defaults)
{
    // The list is filled only on the first fill, so refilling does not duplicate items.
    // setEditText then shows even a format that is not listed.
    if (Combo5->count() == 0)
        for (const char* format : kDateFormats)
            Combo5->addItem(QString::fromUtf8(format));
    Combo5->setEditText(defaults ? QString::fromUtf8(keys::DateFormatInSettings.defaultValue)
                                 : keys::DateFormatInSettings.read());
    // Any stored value other than kWithSeconds leaves the box unchecked.
    Check6->setChecked((defaults ? kWithSeconds : keys::StatusTime.read()) == kWithSeconds);
}

void FSet::Label15_Click()
{
    // Opens kMakerWebSite through the platform launcher in a normal window.
    platform::launcher().start(platform::showInDesktop(kMakerWebSite, platform::WindowStyle::Normal));
}

} // namespace almarin
