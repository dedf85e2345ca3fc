// Where the main window stands and how it is dressed: always on top, corners, centring,
// minimising, the toolbar window, the status bar and its clock, the background colour
// and picture, and the popup menus of the window's surfaces.

#include "mainwindow/form7.h"

#include "core/appinfo.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "mainwindow/launches.h"
#include "mainwindow/statusbar.h"
#include "platform/colours.h"
#include "platform/monthcalendar.h"
#include "platform/services.h"
#include "settings/ftool.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>

namespace almarin {

namespace {

// Holds three description and pattern pairs, each field ended by a vertical bar; the JPG and GIF
// entry lists two patterns joined by a semicolon.
const QString kPictureFilter = QStringLiteral(
    "Obrázek BMP (*.bmp) |*.bmp|Obrázek JPG a GIF (*.jpg,*.gif) |*.jpg;*.gif|Všechny soubory (*.*)|*.*|");

const QString kCornerPrompt = QStringLiteral("Zvolte do kterého rohu se mám přesunout.") + QLatin1Char('\n') +
                              QLatin1Char('\n') + QStringLiteral("LH - Levý horní roh") + QLatin1Char('\n') +
                              QStringLiteral("LD - Levý dolní roh") + QLatin1Char('\n') +
                              QStringLiteral("PH - Pravý horní roh") + QLatin1Char('\n') +
                              QStringLiteral("PD - Pravý dolní roh");

// Flips a check mark. The handlers that call it run behind onTrigger, which has already undone
// Qt's own flip, so this is the only net change per click.
void toggle(QAction* item)
{
    item->setChecked(!item->isChecked());
}

} // namespace

void Form7::applyAlwaysOnTop(bool topMost)
{
    platform::windowSystem().setTopMost(this, topMost);
    platform::windowSystem().setTopMost(&WindowRegistry::instance().get<FTool>(), topMost);
}

// The clicked item flips itself and copies its mark to its twin mnuVzdyN. Only then is the value
// stored and applied to both windows, so both menus agree with the window. mnuVzdyN_Click does the
// same from the other side.
void Form7::mnuVzdy_Click()
{
    toggle(mnuVzdy);
    mnuVzdyN->setChecked(mnuVzdy->isChecked());
    keys::AlwaysOnTop.write(boolToSetting(mnuVzdy->isChecked()));
    applyAlwaysOnTop(mnuVzdy->isChecked());
}

void Form7::mnuVzdyN_Click()
{
    toggle(mnuVzdyN);
    mnuVzdy->setChecked(mnuVzdyN->isChecked());
    keys::AlwaysOnTop.write(boolToSetting(mnuVzdyN->isChecked()));
    applyAlwaysOnTop(mnuVzdyN->isChecked());
}

// If settingToBool cannot read the stored DontAskCorner, the window stays where it is and nothing
// is stored. Otherwise the code comes from the user or from the Corner setting. Only LH, LD, PH
// and PD, matched with case, move the window. For example, PH on a screen 1920 pixels wide with a
// window 800 wide puts the left edge near 1120 pixels.
void Form7::mnuDoRohu_Click()
{
    const std::optional<bool> dontAsk = settingToBool(keys::DontAskCorner.read());
    if (!dontAsk)
        return;
    if (!*dontAsk) {
        const std::optional<QString> answer =
            platform::dialogs().input({kCornerPrompt, QStringLiteral("Volba rohu"),
                                       cornerCode.isEmpty() ? QStringLiteral("LH") : cornerCode});
        // Cancelling the prompt leaves an empty code: no corner matches, so the window stays, and
        // the empty code written below makes the next prompt offer LH again.
        cornerCode = answer.value_or(QString());
    } else {
        cornerCode = keys::Corner.read();
    }

    // The corners of the whole screen, in twips at the screen's logical DPI.
    const double dpi = platform::windowSystem().logicalDpi(this);
    const QRect screen = platform::windowSystem().screenGeometry(this);
    const QSize outer = frameGeometry().size();
    const int screenWidth = platform::pixelsToTwips(screen.width(), dpi);
    const int screenHeight = platform::pixelsToTwips(screen.height(), dpi);
    const int width = platform::pixelsToTwips(outer.width(), dpi);
    const int height = platform::pixelsToTwips(outer.height(), dpi);
    std::optional<QPoint> corner;
    if (cornerCode == QLatin1String("LH"))
        corner = QPoint(0, 0);
    else if (cornerCode == QLatin1String("LD"))
        corner = QPoint(0, screenHeight - height);
    else if (cornerCode == QLatin1String("PH"))
        corner = QPoint(screenWidth - width, 0);
    else if (cornerCode == QLatin1String("PD"))
        corner = QPoint(screenWidth - width, screenHeight - height);
    // The corner is relative to the screen, so the screen's own origin is added; on a second
    // monitor that origin need not be 0, 0.
    if (corner)
        move(screen.x() + platform::twipsToPixels(corner->x(), dpi),
             screen.y() + platform::twipsToPixels(corner->y(), dpi));
    keys::Corner.write(cornerCode);
}

void Form7::mnuNeptat_Click()
{
    toggle(mnuNeptat);
    keys::DontAskCorner.write(boolToSetting(mnuNeptat->isChecked()));
}

void Form7::StartMin_Click()
{
    toggle(StartMin);
    keys::StartMinimized.write(boolToSetting(StartMin->isChecked()));
}

// Centres the outer frame on the current screen with integer halves: a 1920 by 1080 screen and an
// 800 by 600 frame give left 560 and top 240, plus the screen's origin.
void Form7::mnuVycentrovat_Click()
{
    const QRect screen = platform::windowSystem().screenGeometry(this);
    const QSize outer = frameGeometry().size();
    const int top = screen.height() / 2 - outer.height() / 2;
    const int left = screen.width() / 2 - outer.width() / 2;
    move(screen.x() + left, screen.y() + top);
}

void Form7::Min_Click()
{
    // Only WindowActive is dropped and WindowMinimized added, so a flag such as WindowMaximized
    // stays and the window comes back maximised.
    setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

void Form7::Zobtool_Click()
{
    toggle(Zobtool);
    // Showing goes through get. Hiding uses find and closes the window only when it is there, so
    // no window is made just to be closed.
    if (Zobtool->isChecked())
        WindowRegistry::instance().get<FTool>().show();
    else if (FTool* tool = WindowRegistry::instance().find<FTool>())
        tool->close();
}

void Form7::Stř_Click()
{
    toggle(Stř);
    mnuStavovy->setChecked(Stř->isChecked());
    keys::StatusBarShown.write(boolToSetting(Stř->isChecked()));
    applyStatusBarShown(Stř->isChecked());
}

void Form7::mnuStavovy_Click()
{
    toggle(mnuStavovy);
    Stř->setChecked(mnuStavovy->isChecked());
    keys::StatusBarShown.write(boolToSetting(mnuStavovy->isChecked()));
    applyStatusBarShown(mnuStavovy->isChecked());
}

void Form7::applyStatusBarShown(bool shown)
{
    // The clock lives in panel 4 of the status bar, so its menu item is disabled while the bar is
    // hidden.
    StatusBar1->setVisible(shown);
    mnuHodiny->setEnabled(shown);
}

void Form7::mnuHodiny_Click()
{
    toggle(mnuHodiny);
    const bool shown = mnuHodiny->isChecked();
    // Panel 4 gets an inset bevel while the clock is shown. writeClock fills it at once, and
    // hiding blanks the text so no stale time remains.
    StatusBar1->setPanelBevel(4, shown ? StatusBar::Bevel::Inset : StatusBar::Bevel::None);
    keys::ShowClock.write(shown ? QStringLiteral("1") : QStringLiteral("0"));
    if (shown)
        writeClock();
    else
        StatusBar1->setPanelText(4, QString());
}

void Form7::applyBackColour(const QColor& colour)
{
    Calendar1->setBackColor(colour);
    // Each surface gets the colour as its Window role; autoFillBackground is needed for a child
    // widget to paint that role at all.
    for (QWidget* surface : {centralWidget(), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2)}) {
        QPalette palette = surface->palette();
        palette.setColor(QPalette::Window, colour);
        surface->setPalette(palette);
        surface->setAutoFillBackground(true);
    }
    QPalette check = Check2->palette();
    check.setColor(QPalette::Window, centralWidget()->palette().color(QPalette::Window));
    Check2->setPalette(check);
    Check2->setAutoFillBackground(true);
}

void Form7::mnuPozadi_Click()
{
    // The dialog opens on the last colour chosen here, or on the calendar's colour before any
    // choice; a cancelled or invalid choice changes and stores nothing.
    const QColor initial = colourDialogColour.isValid() ? colourDialogColour : Calendar1->backColor();
    const std::optional<QColor> chosen = platform::dialogs().colour(initial);
    if (!chosen || !chosen->isValid())
        return;
    colourDialogColour = *chosen;
    applyBackColour(*chosen);
    keys::BackColor.write(colourValueToSetting(platform::valueFromColour(*chosen)));
}

bool Form7::loadBackgroundPicture(const QString& path, QString* error)
{
    // error must point to a string, because each failure writes to it without checking. A missing
    // path, a path naming a directory, and a file QImageReader cannot decode all return false and
    // leave the picture as it was.
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("Soubor nebyl nalezen: ") + path;
        return false;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("Neplatný obrázek: ") + path;
        return false;
    }
    Image2->setPixmap(QPixmap::fromImage(image));
    placeBackgroundPicture();
    Image2->show();
    // Lowered beneath its sibling widgets, so the controls over the picture stay visible and
    // reachable.
    Image2->lower();
    return true;
}

void Form7::placeBackgroundPicture()
{
    // The picture lies in the top left corner at its own size: the bare surface beside it
    // keeps the window's own popup menu.
    const QRect pictureArea(QPoint(0, 0), Image2->pixmap().deviceIndependentSize().toSize());
    // The picture is clipped to the central widget, so a 2000 by 1500 picture in an 800 by 600
    // area covers 0, 0 to 800, 600. deviceIndependentSize divides by the pixel ratio, so a 200 by
    // 100 image at ratio 2 takes 100 by 50.
    Image2->setGeometry(pictureArea.intersected(centralWidget()->rect()));
}

void Form7::mnuObrazek_Click()
{
    const std::optional<QString> file =
        platform::dialogs().openFile({QString(), kPictureFilter, QString(), QString()});
    if (!file)
        return;
    // The name is stored before the picture is loaded.
    keys::Picture.write(*file);
    QString error;
    if (!loadBackgroundPicture(*file, &error))
        platform::dialogs().message(
            {ErrorText(error), kAppTitle, platform::MessageButtons::Ok, platform::MessageIcon::Critical});
}

void Form7::mnuObrazek2_Click()
{
    mnuObrazek_Click();
}

void Form7::mnuOrvanel_Click()
{
    launches::ShowInDesktop(kMakerWebSite, platform::WindowStyle::Minimized);
}

void Form7::mnuUpdate_Click()
{
    launches::ShowInDesktop(kMakerUpdatePage, platform::WindowStyle::Minimized);
}

void Form7::Label5_Click()
{
    mnuOrvanel_Click();
}

// Returns false only for an object that is none of the window's surfaces, so its event goes on. A
// right click opens mnuMenu2 on the picture and mnuMenu elsewhere. A middle click opens the
// settings menu only on Frame1, Frame2 and Label4. Any other press opens nothing but still counts
// as handled, and each handled press focuses the slider.
bool Form7::popupFor(QObject* surface, Qt::MouseButton button)
{
    QMenu* menu = nullptr;
    const bool frameLike = surface == Frame1 || surface == Frame2 || surface == Label4;
    const bool labelLike = surface == Image1 || surface == Label1 || surface == Label2 ||
                           surface == lblLabels[0] || surface == lblLabels[1] || surface == lblLabels[2];
    if (surface == Image2) {
        if (button == Qt::RightButton)
            menu = mnuMenu2;
    } else if (surface == centralWidget() || frameLike || labelLike) {
        if (button == Qt::RightButton)
            menu = mnuMenu;
        else if (button == Qt::MiddleButton && frameLike)
            menu = mnuNastavení;
    } else {
        return false;
    }
    if (menu)
        menu->popup(QCursor::pos());
    focusSlider();
    return true;
}

void Form7::mousePressEvent(QMouseEvent* event)
{
    // Presses that the controls leave alone end here; the surfaces' own popups have been
    // opened by then.
    if (event->button() == Qt::LeftButton)
        focusSlider();
    QMainWindow::mousePressEvent(event);
}

void Form7::Form_Click()
{
    focusSlider();
}

} // namespace almarin
