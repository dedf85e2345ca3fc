// Activation and the shutdown of the main window.

#include "mainwindow/form7.h"

#include "core/appinfo.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "platform/monthcalendar.h"
#include "platform/services.h"
#include "settings/fset.h"
#include "settings/ftool.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <QTimer>

namespace almarin {

bool Form7::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    else if (event->type() == QEvent::LayoutRequest && isVisible())
        fitToContents();
    else if (event->type() == QEvent::Move && isVisible() && !isMinimized())
        m_normalPosition = pos();
    return handled;
}

void Form7::Form_Activate()
{
    // 1. The slider takes the focus.
    focusSlider();

    // 2. The icons chosen in the settings dialog.
    FSet& settings = WindowRegistry::instance().get<FSet>();
    const QPixmap icon = settings.Image1 ? settings.Image1->pixmap() : QPixmap();
    if (!icon.isNull())
        setWindowIcon(QIcon(icon));
    const QPixmap picture = settings.Image2 ? settings.Image2->pixmap() : QPixmap();
    if (!picture.isNull())
        Image1->setPixmap(picture);

    // 3. The selected date's record as the table now holds it, other writers' changes
    // taken in. A record being written stays as it is (its pause or the next step stores
    // it), so that coming back from a message box never tries a failing store again.
    takeInOtherWritersChanges();

    // 4. Today's alert.
    checkAlert();

    // What a spreadsheet wrote into the handed-over table is taken in, not written over.
    takeInSpreadsheetEdits();
}

void Form7::takeInOtherWritersChanges()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || records->isDirty() || records->isNewPending())
        return;
    // Read again only when the file changed since it was last read here.
    const auto seen = m_seenFileStamp;
    rememberDiaryFileStamp();
    if (m_seenFileStamp != seen && !records->requery())
        return; // the table is unreadable now; the next store tells why
    FindRecordForSelectedDate();
}

void Form7::rememberDiaryFileStamp()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    const QFileInfo file(records ? records->path() : QString());
    m_seenFileStamp = {file.size(), file.lastModified()};
}

bool Form7::leaveWithoutSaving(const QString& failure)
{
    platform::MessageRequest question;
    question.text = ErrorText(failure) + QStringLiteral("\r\n\r\n") +
                    QStringLiteral("Rozepsaný záznam nelze uložit. Mám se přesto vypnout?");
    question.title = MessageTitle(QStringLiteral("Ukončení!"));
    question.buttons = platform::MessageButtons::YesNo;
    question.icon = platform::MessageIcon::Exclamation;
    return platform::dialogs().message(question) == platform::MessageAnswer::Yes;
}

void Form7::endSession()
{
    m_endingSession = true;
    close();
}

void Form7::storeForSessionEnd()
{
    storePlacement();
    storePendingRecord();
}

// The position and the toolbar window's visibility. A minimised window is stored where
// it stands when restored (some window systems report a position far off the screen
// while it is minimised).
void Form7::storePlacement()
{
    const double dpi = platform::windowSystem().logicalDpi(this);
    const QPoint where = isMinimized() && m_normalPosition ? *m_normalPosition : pos();
    keys::MainTop.write(numberToSetting(platform::pixelsToTwips(where.y(), dpi)));
    keys::MainLeft.write(numberToSetting(platform::pixelsToTwips(where.x(), dpi)));
    const FTool* tool = WindowRegistry::instance().find<FTool>();
    keys::ToolBarShown.write(boolToSetting(tool && tool->isVisible()));
}

void Form7::closeEvent(QCloseEvent* event)
{
    // The placement is stored before any question.
    storePlacement();

    if (askBeforeExit == 1 && !m_endingSession) {
        platform::MessageRequest question;
        if (spreadsheetHandOver == 1) {
            question.text = QStringLiteral("Pro možnost editace souboru Deník.dbf") + QStringLiteral("\r\n") +
                            QStringLiteral("je nutné vypnout Almarin. Mám se vypnout?");
            question.title = MessageTitle(QStringLiteral("Přechod do Excelu!"));
        } else {
            question.text = QStringLiteral("Opravdu se mám vypnout?");
            question.title = MessageTitle(QStringLiteral("Ukončení!"));
        }
        spreadsheetHandOver = 0;
        question.buttons = platform::MessageButtons::YesNo;
        question.icon = platform::MessageIcon::Question;
        if (platform::dialogs().message(question) != platform::MessageAnswer::Yes) {
            event->ignore();
            return;
        }
    }

    // The pending edit of the current record is stored now. When that fails the user is
    // asked once whether to end without it; "No" keeps the window with the text in it.
    QString failure;
    m_closingFailure = &failure;
    const bool stored = storePendingRecord();
    m_closingFailure = nullptr;
    if (!stored && !m_endingSession && !leaveWithoutSaving(failure)) {
        event->ignore();
        return;
    }
    if (!stored)
        recordSet()->cancelUpdate();

    event->accept();
    Timer1->stop();
    Timer2->stop();
    // The program ends once the window has closed; no other window's unload step runs.
    QTimer::singleShot(0, this, [this] {
        if (endProgram)
            endProgram();
    });
}

} // namespace almarin
