// The "Písmo" tab, which edits one of the main window's two fonts at a time, and the two
// colour menus of the dialog.

#include "settings/fset.h"

#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "mainwindow/form7.h"
#include "platform/colours.h"
#include "platform/services.h"
#include "settings/fsystemcolor.h"
#include "settings/storedvalues.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace almarin {

namespace {

// The "Písmo" page edits one font at a time, the diary font or the other one, as chosen by
// Option8/Option9. The edited values live in m_font, and each change goes through setSampleFont,
// which stores them and redraws the sample label. showFont fills the controls with m_filling
// raised so that their handlers stay quiet. switchFont offers to store the font being left through
// storeFont, then shows the other font, and applyFont pushes values into the main window. Menu 3
// picks the background colour, Menu 4 the font colour, and takeSystemColour routes a system colour
// by the current tab's caption. These four captions are Combo7's only items, and its handler
// compares against them to recover the bold and italic flags.
const QString kRegular = QStringLiteral("Obyčejné");
const QString kItalic = QStringLiteral("Kurziva");
const QString kBold = QStringLiteral("Tučné");
const QString kBoldItalic = QStringLiteral("Tučné kurziva");

// Bold and italic together give kBoldItalic, so each of the four flag pairs maps to exactly one
// Combo7 caption.
QString styleName(bool bold, bool italic)
{
    if (bold && italic)
        return kBoldItalic;
    if (bold)
        return kBold;
    if (italic)
        return kItalic;
    return kRegular;
}

// QString::number uses up to six significant digits, so 12.0 gives "12" and matches an item of
// Combo8. A size such as 10.5 has no item and ends up as the edit text, since Combo8 is editable.
QString sizeText(double size)
{
    return QString::number(size);
}

// fontKeys picks the diary set or the other set, so storeFont writes either font through one code
// path.
struct FontKeys
{
    const SettingKey& bold;
    const SettingKey& italic;
    const SettingKey& underline;
    const SettingKey& name;
    const SettingKey& colour;
    const SettingKey& size;
};

FontKeys fontKeys(bool diary)
{
    if (diary)
        return {keys::DiaryBold, keys::DiaryItalic,     keys::DiaryUnderline,
                keys::DiaryFont, keys::DiaryTextColour, keys::DiarySize};
    return {keys::OtherBold, keys::OtherItalic,     keys::OtherUnderline,
            keys::OtherFont, keys::OtherTextColour, keys::OtherSize};
}

// Starts from the widget's current font, so any attribute FontValues does not carry is kept. The
// copy is changed and returned.
QFont withValues(QFont font, const FontValues& values)
{
    font.setUnderline(values.underline);
    font.setPointSizeF(values.size);
    font.setFamily(values.name);
    font.setItalic(values.italic);
    font.setBold(values.bold);
    return font;
}

// The palette is taken as a copy, changed and set back. Line edits get QPalette::Text, while
// labels and group boxes get WindowText.
void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// What the page shows for a font: its stored values, or its defaults while "Výchozí" is
// pending and the font has not been stored since.
FontValues storedOrDefaultFont(bool diary, bool defaultsPending, const bool storedSinceDefaults[2])
{
    // Index 0 of storedSinceDefaults is the diary font and index 1 the other font. For example,
    // after "Výchozí" with only the diary font stored since, the diary font reads its stored
    // values and the other font still reads its defaults.
    if (defaultsPending && !storedSinceDefaults[diary ? 0 : 1])
        return stored::defaultFont(diary);
    return stored::font(diary);
}

} // namespace

QWidget* FSet::createFontPage()
{
    auto* page = new QWidget;
    Frame6 = new QGroupBox(QStringLiteral("Písmo"), page);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    (new QVBoxLayout(page))->addWidget(Frame6);
    auto* grid = new QGridLayout(Frame6);

    Option8 = new QRadioButton(QStringLiteral("Deník"), Frame6);
    Option8->setObjectName(QStringLiteral("Option8"));
    Option8->setToolTip(QStringLiteral("Nastavení pro editbox"));
    Option9 = new QRadioButton(QStringLiteral("Ostatní"), Frame6);
    Option9->setObjectName(QStringLiteral("Option9"));
    Option9->setToolTip(QStringLiteral("Nastavení pro ostatní."));
    // Option8 starts checked, so fillFontPage first shows the diary font.
    Option8->setChecked(true);

    Combo6 = new QComboBox(Frame6);
    Combo6->setObjectName(QStringLiteral("Combo6"));
    Combo6->setEditable(true); // a name that is not installed is kept as it stands
    // With NoInsert a typed name never joins the list, but it still arrives through
    // currentTextChanged.
    Combo6->setInsertPolicy(QComboBox::NoInsert);
    Combo6->setMinimumContentsLength(16);
    Combo7 = new QComboBox(Frame6);
    Combo7->setObjectName(QStringLiteral("Combo7"));
    Combo8 = new QComboBox(Frame6);
    Combo8->setObjectName(QStringLiteral("Combo8"));
    Combo8->setEditable(true);
    Combo8->setInsertPolicy(QComboBox::NoInsert);
    Check9 = new QCheckBox(QStringLiteral("Podtržené"), Frame6);
    Check9->setObjectName(QStringLiteral("Check9"));
    Command5 = new QPushButton(QStringLiteral("Barva"), Frame6);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setToolTip(QStringLiteral("Barva písma"));
    Command5->setAutoDefault(false);
    Label6 = new QLabel(QStringLiteral("Ukázka"), Frame6);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setFrameShape(QFrame::StyledPanel);
    Label6->setMinimumSize(200, 60);
    Label10 = new QLabel(Frame6);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label11 = new QLabel(Frame6);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label12 = new QLabel(Frame6);
    Label12->setObjectName(QStringLiteral("Label12"));

    grid->addWidget(Option8, 0, 0);
    grid->addWidget(Option9, 0, 1);
    grid->addWidget(Combo6, 1, 0, 1, 2);
    grid->addWidget(Combo7, 2, 0);
    grid->addWidget(Combo8, 2, 1);
    grid->addWidget(Check9, 3, 0);
    grid->addWidget(Command5, 3, 1, Qt::AlignRight);
    grid->addWidget(Label6, 4, 0, 1, 2);
    grid->addWidget(Label10, 5, 0, 1, 2);
    grid->addWidget(Label11, 6, 0);
    grid->addWidget(Label12, 6, 1);

    Combo6->addItems(QFontDatabase::families());
    // Sizes 6 to 26 are offered as whole-number texts; any other number can be typed.
    for (int size = 6; size <= 26; ++size)
        Combo8->addItem(QString::number(size));
    Combo7->addItems({kRegular, kItalic, kBold, kBoldItalic});

    connect(Option8, &QRadioButton::clicked, this, &FSet::Option8_Click);
    connect(Option9, &QRadioButton::clicked, this, &FSet::Option9_Click);
    // Name, style and size change the sample only; "Použít" stays as it is.
    connect(Combo6, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        // While showFont fills the controls, this handler does nothing, because showFont sets the
        // labels and the sample itself.
        if (m_filling)
            return;
        Label10->setText(name);
        FontValues font = m_font;
        font.name = name;
        setSampleFont(font);
    });
    // activated is emitted only on a user choice, so no m_filling check is needed. For example,
    // "Tučné kurziva" sets both bold and italic.
    connect(Combo7, &QComboBox::activated, this, [this] {
        const QString style = Combo7->currentText();
        Label11->setText(style);
        FontValues font = m_font;
        font.bold = style == kBold || style == kBoldItalic;
        font.italic = style == kItalic || style == kBoldItalic;
        setSampleFont(font);
    });
    connect(Combo8, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (m_filling)
            return;
        // Label12 echoes the typed text even when the size is then rejected.
        Label12->setText(text);
        // A size that is not a number, or one the window cannot take, leaves the sample's.
        bool ok = false;
        const double size = text.toDouble(&ok);
        if (!ok || !stored::acceptableFontSize(size))
            return;
        FontValues font = m_font;
        font.size = size;
        setSampleFont(font);
    });
    connect(Check9, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_filling)
            return;
        FontValues font = m_font;
        font.underline = checked;
        setSampleFont(font);
        // Underline is the one font edit on this page that also calls markChanged.
        markChanged();
    });
    connect(Command5, &QPushButton::clicked, this, &FSet::Command5_Click);
    return page;
}

void FSet::fillFontPage(bool defaults)
{
    // Which font is shown follows the checked radio button. m_defaultsPending is not consulted
    // here; the caller chooses defaults.
    m_fontIsDiary = Option8->isChecked();
    showFont(defaults ? stored::defaultFont(m_fontIsDiary) : stored::font(m_fontIsDiary));
}

void FSet::showFont(const FontValues& font)
{
    // The previous flag is kept and restored, so a caller that had already raised m_filling keeps
    // it raised.
    const bool wasFilling = std::exchange(m_filling, true);
    const QString style = styleName(font.bold, font.italic);
    // Every control is set while m_filling is true, so the Check9 handler does not call
    // markChanged and the name and size handlers do not rebuild the sample halfway through.
    Combo7->setCurrentText(style);
    Check9->setChecked(font.underline);
    Combo8->setCurrentText(sizeText(font.size));
    Combo6->setCurrentText(font.name);
    Label10->setText(font.name);
    Label11->setText(style);
    Label12->setText(sizeText(font.size));
    setSampleFont(font);
    m_filling = wasFilling;
}

void FSet::setSampleFont(const FontValues& font)
{
    // m_font is the page's only copy of the edited font. Every handler builds a new FontValues and
    // hands it here.
    m_font = font;
    Label6->setFont(withValues(Label6->font(), font));
    setTextColour(Label6, QPalette::WindowText, platform::colourFromValue(font.colour));
}

void FSet::Option8_Click()
{
    switchFont(true);
}

void FSet::Option9_Click()
{
    switchFont(false);
}

void FSet::switchFont(bool toDiary)
{
    // clicked is also emitted on the radio button that is already checked; in that case nothing
    // changes.
    if (toDiary == m_fontIsDiary)
        return;
    const bool leavingDiary = m_fontIsDiary;
    // The edits of the font being left are offered for storing whenever there are any.
    if (m_font != storedOrDefaultFont(leavingDiary, m_defaultsPending, m_fontStoredSinceDefaults)) {
        platform::MessageRequest question;
        question.title = QStringLiteral("Změna písma.");
        question.text = QStringLiteral("Uložit změny v nastavení?") + QStringLiteral("\r\n") +
                        QStringLiteral("Při kliknuní na 'Ne'bude nové nastavení ztraceno.");
        question.buttons = platform::MessageButtons::YesNo;
        question.icon = platform::MessageIcon::Question;
        // Answering "No" drops the edits, because showFont below replaces m_font with the other
        // font's values.
        if (platform::dialogs().message(question) == platform::MessageAnswer::Yes) {
            QString error;
            if (!storeFont(leavingDiary, m_font, &error)) {
                // Nothing was saved: the page stays on the font and its edits.
                const bool wasFilling = std::exchange(m_filling, true);
                (leavingDiary ? Option8 : Option9)->setChecked(true);
                m_filling = wasFilling;
                // error carries the message set by the failed stored::write.
                showError(error);
                return;
            }
            // The mark is kept only while defaults are pending, so from then on that font reads
            // its stored values rather than its defaults.
            if (m_defaultsPending)
                m_fontStoredSinceDefaults[leavingDiary ? 0 : 1] = true;
        }
    }
    // m_fontIsDiary must change before showFont, so that later edits and switches refer to the
    // newly shown font.
    m_fontIsDiary = toDiary;
    showFont(storedOrDefaultFont(toDiary, m_defaultsPending, m_fontStoredSinceDefaults));
}

bool FSet::storeFont(bool diary, const FontValues& font, QString* error)
{
    const FontKeys keys = fontKeys(diary);
    const auto put = [error](const SettingKey& key, const QString& value) {
        return stored::write(key, value, error);
    };
    // Writes bold, italic, underline, name, colour and size in that order. && stops at the first
    // failure, so keys already written stay written and the later ones keep their old values.
    return put(keys.bold, boolToSetting(font.bold)) && put(keys.italic, boolToSetting(font.italic)) &&
           put(keys.underline, boolToSetting(font.underline)) && put(keys.name, font.name) &&
           put(keys.colour, colourValueToSetting(font.colour)) && put(keys.size, numberToSetting(font.size));
}

void FSet::applyFont(Form7& main, bool diary, const FontValues& font)
{
    // The diary font goes to each of main.txtFields with the Text role. The other font goes to
    // Label1, Label2, Frame1 and Frame2, with WindowText set on all of them except Label1.
    const QColor colour = platform::colourFromValue(font.colour);
    if (diary) {
        for (QLineEdit* box : main.txtFields) {
            box->setFont(withValues(box->font(), font));
            setTextColour(box, QPalette::Text, colour);
        }
    } else {
        for (QWidget* widget : {static_cast<QWidget*>(main.Label1), static_cast<QWidget*>(main.Label2),
                                static_cast<QWidget*>(main.Frame1), static_cast<QWidget*>(main.Frame2)})
            widget->setFont(withValues(widget->font(), font));
        // The name day itself keeps its colour.
        for (QWidget* widget : {static_cast<QWidget*>(main.Label2), static_cast<QWidget*>(main.Frame1),
                                static_cast<QWidget*>(main.Frame2)})
            setTextColour(widget, QPalette::WindowText, colour);
    }
    // Runs after either branch, so the main window re-fits whichever font changed.
    main.refitAfterFontChange();
}

// ---- the colour menus --------------------------------------------------------------------

void FSet::createColourMenus()
{
    // Both menus have the same two actions. Menu 3 opens under Command4 (background colour) and
    // Menu 4 under Command5 (font colour).
    mnuMenu3 = new QMenu(QStringLiteral("Menu 3"), this);
    mnuMenu3->setObjectName(QStringLiteral("mnuMenu3"));
    mnuSys = mnuMenu3->addAction(QStringLiteral("&Systémová Paleta"));
    mnuSys->setObjectName(QStringLiteral("mnuSys"));
    mnuMenu3->addSeparator();
    mnubarvy = mnuMenu3->addAction(QStringLiteral("&Paleta Barev"));
    mnubarvy->setObjectName(QStringLiteral("mnubarvy"));

    mnuMenu4 = new QMenu(QStringLiteral("Menu 4"), this);
    mnuMenu4->setObjectName(QStringLiteral("mnuMenu4"));
    mnuSys2 = mnuMenu4->addAction(QStringLiteral("&Systémová Paleta"));
    mnuSys2->setObjectName(QStringLiteral("mnuSys2"));
    mnuMenu4->addSeparator();
    mnuBarvy2 = mnuMenu4->addAction(QStringLiteral("&Paleta Barev"));
    mnuBarvy2->setObjectName(QStringLiteral("mnuBarvy2"));

    connect(mnuSys, &QAction::triggered, this, &FSet::mnuSys_Click);
    connect(mnubarvy, &QAction::triggered, this, &FSet::mnubarvy_Click);
    connect(mnuSys2, &QAction::triggered, this, &FSet::mnuSys2_Click);
    connect(mnuBarvy2, &QAction::triggered, this, &FSet::mnuBarvy2_Click);
    // Closing either menu marks a change, whether or not a colour was chosen.
    connect(mnuMenu3, &QMenu::aboutToHide, this, &FSet::markChanged);
    connect(mnuMenu4, &QMenu::aboutToHide, this, &FSet::markChanged);
}

void FSet::popupColourMenu(QMenu* menu, QPushButton* button)
{
    // The point (0, height) is the button's bottom-left corner, so the menu drops just below the
    // button.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void FSet::Command4_Click()
{
    popupColourMenu(mnuMenu3, Command4);
}

void FSet::Command5_Click()
{
    popupColourMenu(mnuMenu4, Command5);
}

void FSet::openSystemColours()
{
    auto& registry = WindowRegistry::instance();
    // exec blocks until the dialog closes; only then is it unloaded from the registry.
    registry.get<FSystemColor>().exec();
    registry.unload<FSystemColor>();
}

void FSet::mnuSys_Click()
{
    openSystemColours();
}

void FSet::mnuSys2_Click()
{
    openSystemColours();
}

// The background colour is only held in m_backColour. It reaches the main window in applyCalendar
// and the settings in storeCalendar.
void FSet::mnubarvy_Click()
{
    // A cancelled palette changes nothing.
    if (const auto chosen = platform::dialogs().colour(platform::colourFromValue(m_backColour)))
        if (chosen->isValid())
            m_backColour = platform::valueFromColour(*chosen);
}

void FSet::mnuBarvy2_Click()
{
    // The palette opens on the current font colour. An invalid colour or no answer leaves m_font
    // unchanged.
    const auto chosen = platform::dialogs().colour(platform::colourFromValue(m_font.colour));
    if (!chosen || !chosen->isValid())
        return;
    FontValues font = m_font;
    font.colour = platform::valueFromColour(*chosen);
    setSampleFont(font);
}

void FSet::takeSystemColour(qint32 value)
{
    // The caption of the current tab decides where the value goes: "Kalendář" sets the background
    // and "Písmo" sets the font colour. On any other tab the value is dropped.
    const QString tab = SSTab1->tabText(SSTab1->currentIndex());
    if (tab == QStringLiteral("Kalendář")) {
        m_backColour = value;
    } else if (tab == QStringLiteral("Písmo")) {
        FontValues font = m_font;
        font.colour = value;
        setSampleFont(font);
    }
}

} // namespace almarin
