// What a new main window takes from the stored settings, in the order it takes it, and
// its load step. A setting that does not convert (or that a control refuses) skips its
// step: the control keeps its design look and the stored text stays as it is.

#include "mainwindow/form7.h"

#include "core/appinfo.h"
#include "core/datafolder.h"
#include "core/datetext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "mainwindow/datacontrol.h"
#include "mainwindow/statusbar.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/monthcalendar.h"
#include "platform/services.h"
#include "settings/ftool.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>

#include <iterator>

namespace almarin {

namespace {

constexpr double kSmallestFontSize = 1;
constexpr double kLargestFontSize = 72;

std::optional<bool> readBool(const SettingKey& key)
{
    return settingToBool(key.read());
}

std::optional<int> readInt(const SettingKey& key)
{
    return settingToInt(key.read());
}

std::optional<QColor> readColour(const SettingKey& key)
{
    const std::optional<qint32> value = settingToColourValue(key.read());
    if (!value)
        return std::nullopt;
    const QColor colour = platform::colourFromValue(*value);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

void Form7::runCreationSteps()
{
    const QDate today = platform::clock().today();

    // 1. Ask before the program ends.
    if (const auto mode = readInt(keys::AskBeforeExit)) {
        askBeforeExit = qint16(*mode);
        mnuDotaz->setChecked(*mode == 1);
    }

    // 2. Always on top, for this window and the toolbar window (created hidden here).
    if (const auto onTop = readBool(keys::AlwaysOnTop)) {
        mnuVzdy->setChecked(*onTop);
        applyAlwaysOnTop(*onTop);
    }

    // 3. The selected date starts as today.
    Calendar1->setValue(today);

    // 4. The diary's folder.
    Data1->setDatabaseName(DataFolder());

    // 5. The date format of the captions.
    captionDateFormat = keys::DateFormat.read();
    // The window's width follows the widest caption this format gives; the captions of
    // the year are made meanwhile.
    prepareFrameCaptions(today.year(), captionDateFormat);

    // 6. Today's date in the window's caption.
    m_today = today;
    writeCaptionDate(today);

    // 7. The clock panel.
    const QString showTime = keys::ShowClock.read();
    if (showTime == QLatin1String("1")) {
        writeClock();
        StatusBar1->setPanelBevel(4, StatusBar::Bevel::Inset);
    } else if (showTime == QLatin1String("0")) {
        StatusBar1->setPanelText(4, QString());
    }

    // 8. The bold and italic boxes of the diary font (their fonts follow in step 16).
    if (const auto bold = readBool(keys::DiaryBold)) {
        const QSignalBlocker blocker(Check1);
        Check1->setChecked(*bold);
    }
    if (const auto italic = readBool(keys::DiaryItalic)) {
        const QSignalBlocker blocker(Check3);
        Check3->setChecked(*italic);
    }

    // 9. The sign-in item.
    if (const auto signIn = readBool(keys::SignInMenuCheckedAtStart))
        Uhu->setChecked(*signIn);

    // 10. The calendar's look; the window and the frames take its background.
    if (const auto value = readInt(keys::FirstDayOfWeek))
        Calendar1->setFirstDay(*value);
    if (const auto value = readInt(keys::DayNameLength))
        Calendar1->setDayLength(*value);
    if (const auto value = readInt(keys::CellEffect))
        Calendar1->setGridCellEffect(*value);
    if (const auto value = readInt(keys::MonthNameLength))
        Calendar1->setMonthLength(*value);
    if (const auto value = readBool(keys::ShowDayNames))
        Calendar1->setShowDays(*value);
    if (const auto value = readBool(keys::ShowTitle))
        Calendar1->setShowTitle(*value);
    if (const auto colour = readColour(keys::BackColor))
        Calendar1->setBackColor(*colour);
    if (Calendar1->backColor().isValid()) {
        setBackground(centralWidget(), Calendar1->backColor());
        setBackground(Frame1, Calendar1->backColor());
        setBackground(Frame2, Calendar1->backColor());
    }

    // 11. The window's position, in twips.
    const double dpi = platform::windowSystem().logicalDpi(this);
    if (const auto top = settingToDouble(keys::MainTop.read()))
        move(x(), platform::twipsToPixels(int(*top), dpi));
    if (const auto left = settingToDouble(keys::MainLeft.read()))
        move(platform::twipsToPixels(int(*left), dpi), y());

    // 12. Start minimised. Some window systems ignore a minimised state given before the
    // window is first shown: the window is minimised right after its first show.
    if (const auto minimised = readBool(keys::StartMinimized)) {
        StartMin->setChecked(*minimised);
        m_minimiseAfterFirstShow = *minimised;
    }

    // 13. The colour dialog starts at the stored background.
    if (const auto colour = readColour(keys::BackColor))
        colourDialogColour = *colour;

    // 14. The name-day font; the name-day caption and the frames take each value. Each
    // widget's font takes every value first and is set once.
    QWidget* const nameDayWidgets[] = {Label1, Label2, Frame1, Frame2};
    QFont nameDayFonts[std::size(nameDayWidgets)];
    for (size_t i = 0; i < std::size(nameDayWidgets); ++i)
        nameDayFonts[i] = nameDayWidgets[i]->font();
    bool nameDayFontSet = false;
    const auto nameDayFont = [&](auto apply) {
        for (QFont& font : nameDayFonts)
            apply(font);
        nameDayFontSet = true;
    };
    if (const auto bold = readBool(keys::OtherBold))
        nameDayFont([&](QFont& font) { font.setBold(*bold); });
    if (const auto italic = readBool(keys::OtherItalic))
        nameDayFont([&](QFont& font) { font.setItalic(*italic); });
    if (const auto underline = readBool(keys::OtherUnderline))
        nameDayFont([&](QFont& font) { font.setUnderline(*underline); });
    const QString otherFamily = keys::OtherFont.read();
    if (!otherFamily.isEmpty())
        nameDayFont([&](QFont& font) { font.setFamily(otherFamily); });
    for (size_t i = 0; nameDayFontSet && i < std::size(nameDayWidgets); ++i)
        nameDayWidgets[i]->setFont(nameDayFonts[i]);

    // 15. The text colour of the name-day caption and of the frames' captions.
    if (const auto colour = readColour(keys::OtherTextColour)) {
        setTextColour(Label2, QPalette::WindowText, *colour);
        setTextColour(Frame1, QPalette::WindowText, *colour);
        setTextColour(Frame2, QPalette::WindowText, *colour);
    }

    // 16. The diary font of both record boxes, set once on each.
    const auto diaryUnderline = readBool(keys::DiaryUnderline);
    // A size outside what a font box offers reads as the design size (the store keeps it).
    const double diarySize = settingToDouble(keys::DiarySize.read()).value_or(0);
    const bool diarySizeSet = diarySize >= kSmallestFontSize && diarySize <= kLargestFontSize;
    const QString diaryFamily = keys::DiaryFont.read();
    const auto diaryColour = readColour(keys::DiaryTextColour);
    const auto diaryItalic = readBool(keys::DiaryItalic);
    const auto diaryBold = readBool(keys::DiaryBold);
    for (QLineEdit* box : txtFields) {
        QFont font = box->font();
        if (diaryUnderline)
            font.setUnderline(*diaryUnderline);
        if (diarySizeSet)
            font.setPointSizeF(diarySize);
        if (!diaryFamily.isEmpty())
            font.setFamily(diaryFamily);
        if (diaryColour)
            setTextColour(box, QPalette::Text, *diaryColour);
        if (diaryItalic)
            font.setItalic(*diaryItalic);
        if (diaryBold)
            font.setBold(*diaryBold);
        if (diaryUnderline || diarySizeSet || !diaryFamily.isEmpty() || diaryItalic || diaryBold)
            box->setFont(font);
    }

    // 17. The status bar, its menu item and the corner question.
    if (const auto shown = readBool(keys::StatusBarShown)) {
        StatusBar1->setVisible(*shown);
        Stř->setChecked(*shown);
    }
    if (const auto dontAsk = readBool(keys::DontAskCorner))
        mnuNeptat->setChecked(*dontAsk);

    // 18. The alert box on the window's background.
    setBackground(Check2, centralWidget()->palette().color(QPalette::Window));

    // 19. Label5 stays centred under the window's controls by the layout.

    // 20. No spreadsheet hand-over is under way.
    spreadsheetHandOver = 0;

    // 21. The toolbar window's item.
    if (const auto shown = readBool(keys::ToolBarShown))
        Zobtool->setChecked(*shown);

    // 22. A window that starts minimised takes the toolbar window along, once both are
    // shown (see settleAfterFirstShow()).

    // 23. The slider shows the day.
    setSliderDay(Calendar1->day());

    // 24. The popup menu's twins.
    mnuVzdyN->setChecked(mnuVzdy->isChecked());
    if (const auto shown = readBool(keys::StatusBarShown))
        mnuStavovy->setChecked(*shown);
    if (const auto clock = readBool(keys::ShowClock))
        mnuHodiny->setChecked(*clock);
    mnuHodiny->setEnabled(mnuStavovy->isChecked());

    // 25. The statistics of the selected date.
    Label4->setText(statisticsText());
}

void Form7::writeCaptionDate(const QDate& today)
{
    const QString showDate = keys::ShowDateInTitle.read();
    if (showDate == QLatin1String("1"))
        setWindowTitle(kAppTitle + QStringLiteral("  -  Dnes je: ") + FormatDate(today, captionDateFormat));
    else if (showDate == QLatin1String("0"))
        setWindowTitle(kAppTitle);
}

void Form7::openDiary(std::future<OpenedTable> ahead)
{
    if (Data1->refresh(std::move(ahead))) {
        rememberDiaryFileStamp();
        return;
    }
    // The table connection's own report; the window opens all the same and every record
    // operation does nothing.
    platform::dialogs().message({ErrorText(Data1->openError()), kAppTitle, platform::MessageButtons::Ok,
                                 platform::MessageIcon::Critical});
}

void Form7::Form_Load()
{
    const QString picture = keys::Picture.read();
    // The design picture of a fresh install may be missing on the system: no picture then,
    // and nothing to report.
    const QString absent = QStringLiteral("\u0001");
    const bool chosen = keys::Picture.readOr(absent) != absent;
    if (!picture.isEmpty() && (chosen || QFileInfo::exists(picture))) {
        QString error;
        if (!loadBackgroundPicture(picture, &error)) {
            platform::dialogs().message(
                {ErrorText(error), kAppTitle, platform::MessageButtons::Ok, platform::MessageIcon::Critical});
            return;
        }
    }
    Timer1_Timer();
}

} // namespace almarin
