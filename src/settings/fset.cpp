// The settings dialog as a whole: its tabs and buttons, how it is opened, and how a
// change is tracked, applied, stored, cancelled and reset.

#include "settings/fset.h"

#include "core/appinfo.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "mainwindow/form7.h"
#include "platform/services.h"
#include "settings/storedvalues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

namespace almarin {

bool FontValues::operator==(const FontValues& other) const
{
    return name == other.name && qFuzzyCompare(size, other.size) && bold == other.bold &&
           italic == other.italic && underline == other.underline && colour == other.colour;
}

FSet::FSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSet"));
    createControls();
    connectControls();
    setUpFocusRules();
    // "Storno" puts back the clock format of this moment (a click on the main window's
    // clock panel may change it meanwhile).
    m_statusTimeAtLoad = keys::StatusTime.read();
    Form_Load();
}

FSet::~FSet() = default;

void FSet::createControls()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    QFont tabFont = SSTab1->tabBar()->font();
    tabFont.setFamily(QStringLiteral("Comic Sans MS"));
    SSTab1->tabBar()->setFont(tabFont);
    SSTab1->tabBar()->setUsesScrollButtons(false); // every tab's caption in full
    SSTab1->addTab(createCalendarPage(), QStringLiteral("Kalendář"));
    SSTab1->addTab(createIconsPage(), QStringLiteral("Ikony"));
    SSTab1->addTab(createOtherPage(), QStringLiteral("Ostatní"));
    SSTab1->addTab(createToolbarButtonPage(), QStringLiteral("Tl. Nastavení"));
    SSTab1->addTab(createDateTimePage(), QStringLiteral("Datum a Čas"));
    SSTab1->addTab(createFontPage(), QStringLiteral("Písmo"));
    createColourMenus();

    const auto button = [this](const char* name, const QString& caption) {
        auto* created = new QPushButton(caption, this);
        created->setObjectName(QString::fromUtf8(name));
        return created;
    };
    Command2 = button("Command2", QStringLiteral("OK"));
    Command3 = button("Command3", QStringLiteral("Použít"));
    Command1 = button("Command1", QStringLiteral("Storno"));
    Command6 = button("Command6", QStringLiteral("Výchozí"));
    Command2->setDefault(true);
    Command2->setAutoDefault(true);
    for (QPushButton* other : {Command3, Command1, Command6})
        other->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* each : {Command2, Command3, Command1, Command6})
        buttons->addWidget(each);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FSet::connectControls()
{
    connect(SSTab1, &QTabWidget::currentChanged, this, &FSet::SSTab1_Click);
    connect(Command2, &QPushButton::clicked, this, &FSet::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FSet::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &FSet::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &FSet::Command6_Click);
}

// ---- focus ------------------------------------------------------------------------------

void FSet::setUpFocusRules()
{
    SSTab1->tabBar()->installEventFilter(this);
    for (QWidget* last :
         {static_cast<QWidget*>(Check2), static_cast<QWidget*>(Text2), static_cast<QWidget*>(Check8),
          static_cast<QWidget*>(Option7), static_cast<QWidget*>(Check6)})
        last->installEventFilter(this);
}

QWidget* FSet::firstControlOfTab(int tab) const
{
    QWidget* const first[] = {Combo1, HScroll1, Check5, Option1, Combo5, Combo6};
    return tab >= 0 && tab < int(std::size(first)) ? first[tab] : nullptr;
}

bool FSet::eventFilter(QObject* watched, QEvent* event)
{
    // Tabbing away from the tab strip goes to the first control of the current tab; tabbing
    // away from a tab's last control goes to "OK". Set once the focus change is over.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason) {
        QWidget* target = watched == SSTab1->tabBar() ? firstControlOfTab(SSTab1->currentIndex()) : Command2;
        if (target)
            QTimer::singleShot(0, target, [target] { target->setFocus(Qt::TabFocusReason); });
    }
    return QDialog::eventFilter(watched, event);
}

// ---- opening ----------------------------------------------------------------------------

void FSet::openModal(int tab)
{
    auto& registry = WindowRegistry::instance();
    FSet& dialog = registry.get<FSet>();
    if (dialog.isVisible()) {
        dialog.SSTab1->setCurrentIndex(tab);
        dialog.raise();
        dialog.activateWindow();
        return;
    }
    dialog.SSTab1->setCurrentIndex(tab);
    dialog.Form_Load();
    dialog.m_inExec = true;
    dialog.exec();
    // Unloaded once its event loop has ended, never from inside its own handlers.
    if (registry.find<FSet>() == &dialog)
        registry.unload<FSet>();
}

void FSet::openModeless(int tab, FontChoice font)
{
    FSet& dialog = WindowRegistry::instance().get<FSet>();
    if (!dialog.isVisible()) {
        dialog.Form_Load();
        // Chosen by the program: the page shows that font as stored, without a question.
        if (font != FontChoice::Keep) {
            dialog.m_filling = true;
            dialog.m_fontIsDiary = font == FontChoice::Diary;
            (dialog.m_fontIsDiary ? dialog.Option8 : dialog.Option9)->setChecked(true);
            dialog.showFont(stored::font(dialog.m_fontIsDiary));
            dialog.m_filling = false;
        }
    }
    dialog.SSTab1->setCurrentIndex(tab);
    dialog.setModal(false);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

void FSet::Form_Load()
{
    m_filling = true;
    fillAllPages(false);
    m_filling = false;
    m_defaultsPending = false;
    m_fontStoredSinceDefaults[0] = m_fontStoredSinceDefaults[1] = false;
    Command3->setEnabled(false);
    setCaptionForTab();
}

void FSet::fillAllPages(bool defaults)
{
    fillCalendarPage(defaults);
    fillIconsPage(defaults);
    fillOtherPage(defaults);
    fillToolbarButtonPage(defaults);
    fillDateTimePage(defaults);
    fillFontPage(defaults);
}

void FSet::setCaptionForTab()
{
    setWindowTitle(QStringLiteral("Almarin  -  Nastavení ") + SSTab1->tabText(SSTab1->currentIndex()));
}

void FSet::SSTab1_Click()
{
    setCaptionForTab();
}

void FSet::markChanged()
{
    if (!m_filling)
        Command3->setEnabled(true);
}

void FSet::trackCheck(QCheckBox* box, const SettingKey& key)
{
    // Použít is enabled while the box differs from the stored value.
    connect(box, &QCheckBox::toggled, this, [this, &key](bool checked) {
        if (!m_filling)
            Command3->setEnabled(checked != stored::truth(key));
    });
}

// ---- the four buttons -------------------------------------------------------------------

Form7* FSet::mainWindow() const
{
    return WindowRegistry::instance().find<Form7>();
}

void FSet::applyAll(Form7& main)
{
    applyCalendar(main);
    applyIcons(main);
    applyOptions(main);
    applyFont(main, m_fontIsDiary, m_font);
}

void FSet::Command3_Click()
{
    if (Form7* main = mainWindow())
        applyAll(*main);
    Command3->setEnabled(false);
}

void FSet::Command2_Click()
{
    if (m_defaultsPending)
        deleteStoredSettings();
    m_defaultsPending = false;
    Form7* main = mainWindow();
    QString error;
    // Each group is stored right after it is applied; the first store that fails ends
    // the command with the dialog still open.
    if (main)
        applyCalendar(*main);
    if (!storeCalendar(&error))
        return showError(error);
    if (main)
        applyIcons(*main);
    if (!storeIcons(&error))
        return showError(error);
    if (main)
        applyOptions(*main);
    if (!storeOptions(&error))
        return showError(error);
    if (main)
        applyFont(*main, m_fontIsDiary, m_font);
    if (!storeFont(m_fontIsDiary, m_font, &error))
        return showError(error);
    finish(QDialog::Accepted);
}

void FSet::Command1_Click()
{
    // The controls take the stored values again, and the main window their look.
    m_filling = true;
    fillAllPages(false);
    m_filling = false;
    if (Form7* main = mainWindow()) {
        applyCalendar(*main);
        applyIcons(*main);
        // The stored look: with no format stored that is the main window's own default, not
        // the one this dialog proposes.
        const QString format = keys::DateFormat.read();
        main->applyCaption(stored::truth(keys::ShowDateInTitle), format);
        main->applyFrameCaption(format);
        applyFont(*main, true, stored::font(true));
        applyFont(*main, false, stored::font(false));
    }
    keys::StatusTime.write(m_statusTimeAtLoad);
    finish(QDialog::Rejected);
}

void FSet::reject()
{
    Command1_Click();
}

void FSet::Command6_Click()
{
    // The defaults are shown now and deleted from the store only by "OK", so that
    // "Storno" still puts everything back.
    m_filling = true;
    fillAllPages(true);
    m_filling = false;
    m_defaultsPending = true;
    m_fontStoredSinceDefaults[0] = m_fontStoredSinceDefaults[1] = false;
    Command3->setEnabled(true);
}

void FSet::deleteStoredSettings()
{
    const SettingKey* const first[] = {&keys::FirstDayOfWeek, &keys::DayNameLength,
                                       &keys::CellEffect,     &keys::MonthNameLength,
                                       &keys::ShowDayNames,   &keys::ShowTitle,
                                       &keys::BackColor,      &keys::MainIcon,
                                       &keys::DiaryImage,     &keys::SettingsIcon,
                                       &keys::ShowClock,      &keys::ShowDateInTitle,
                                       &keys::ShowSplash,     &keys::ToolBarSettingsButton,
                                       &keys::DateFormat,     &keys::StatusTime,
                                       &keys::StartMinimized};
    for (const SettingKey* key : first)
        key->remove();
    // A font stored by the font page's question since "Výchozí" keeps its values.
    const SettingKey* const diaryFont[] = {&keys::DiaryBold, &keys::DiaryItalic,     &keys::DiaryUnderline,
                                           &keys::DiaryFont, &keys::DiaryTextColour, &keys::DiarySize};
    const SettingKey* const otherFont[] = {&keys::OtherBold, &keys::OtherItalic,     &keys::OtherUnderline,
                                           &keys::OtherFont, &keys::OtherTextColour, &keys::OtherSize};
    if (!m_fontStoredSinceDefaults[0])
        for (const SettingKey* key : diaryFont)
            key->remove();
    if (!m_fontStoredSinceDefaults[1])
        for (const SettingKey* key : otherFont)
            key->remove();
}

void FSet::showError(const QString& description)
{
    platform::dialogs().message(
        {ErrorText(description), kAppTitle, platform::MessageButtons::Ok, platform::MessageIcon::Critical});
}

void FSet::finish(int result)
{
    const bool modal = m_inExec;
    m_inExec = false;
    done(result);
    if (modal)
        return; // the opener unloads it once exec() has returned
    // Shown modeless (or not at all): unloaded by the event loop, after this handler.
    QPointer<FSet> self(this);
    QTimer::singleShot(0, QCoreApplication::instance(), [self] {
        auto& registry = WindowRegistry::instance();
        if (self && !self->isVisible() && registry.find<FSet>() == self.data())
            registry.unload<FSet>();
    });
}

} // namespace almarin
