// The key, focus and mouse events of the main window's controls: Esc closes the window,
// the record text counts its characters, every control writes its hint into the status
// bar, and the passive surfaces open the popup menus.

#include "mainwindow/form7.h"

#include "mainwindow/statusbar.h"
#include "platform/monthcalendar.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

namespace almarin {

namespace {

const QString kKeyboardHint = QStringLiteral("Aktivovány tyto funkce klávesnice:");

// True when a key press is the shortcut of one of the window's menu items.
bool isMenuShortcut(const QWidget* window, const QKeyEvent* key)
{
    const QKeySequence pressed(key->keyCombination());
    const auto actions = window->findChildren<QAction*>();
    for (const QAction* action : actions) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;
    }
    return false;
}

} // namespace

bool Form7::hintFor(QObject* watched, bool childUnderMouse)
{
    struct Hint
    {
        QObject* control;
        const char* text;
    };
    const Hint hints[] = {
        {Command1, "Záznam pro dnešní den."},         {Command2, "Skok na další den."},
        {Command3, "Skok na předchozí den."},         {Command4, "Vyvolá tabulku záznamů. (Ctrl+B)"},
        {Command5, "Vytvoří nový záznam. (Ctrl+N)"},  {Command6, "Vymaže zobrazený záznam. (Shift+Del)"},
        {Check1, "Nastaví písmo Deníku na tučné."},   {Check2, "Aktivuje upozornění."},
        {Check3, "Nastaví písmo Deníku na kurziva."}, {Label1, "Svátek pro tento den."},
    };
    for (const Hint& hint : hints) {
        if (watched == hint.control) {
            setHint(QString::fromUtf8(hint.text));
            return true;
        }
    }
    const bool keyboardSurface = watched == centralWidget() || watched == Frame1 || watched == Image1 ||
                                 watched == Label2 || watched == StatusBar1 ||
                                 (watched->parent() == StatusBar1 && watched->isWidgetType());
    if (keyboardSurface) {
        // A move that a control inside the surface passed on is that control's, not the
        // surface's.
        if (childUnderMouse)
            return false;
        setHint(kKeyboardHint);
        return true;
    }
    if (watched == txtFields[1]) {
        setHint(characterCounter());
        txtFields[1]->setToolTip(txtFields[1]->text());
        return true;
    }
    if (watched == txtFields[0]) {
        txtFields[1]->setToolTip(txtFields[1]->text());
        return true;
    }
    return false;
}

bool Form7::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool closesOnEsc = watched == Command1 || watched == Command2 || watched == Command3 ||
                                 watched == Command4 || watched == Check1 || watched == Check3;
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && closesOnEsc) {
            close();
            return true;
        }
        break;
    }
    case QEvent::ShortcutOverride:
        // The menu shortcuts come first, also in the record boxes (Shift+Del deletes the
        // record, it does not cut the text).
        if ((watched == txtFields[0] || watched == txtFields[1]) &&
            isMenuShortcut(this, static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyRelease:
        if (watched == txtFields[1])
            setHint(characterCounter());
        break;
    case QEvent::FocusIn:
        if (watched == txtFields[0])
            txtFields_GotFocus(0);
        else if (watched == txtFields[1])
            txtFields_GotFocus(1);
        break;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* surface = qobject_cast<QWidget*>(watched);
        const QWidget* child = surface ? surface->childAt(mouse->position().toPoint()) : nullptr;
        hintFor(watched, child != nullptr && child != Image2);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that a control inside a frame passed on is no press on the frame.
        const auto* surface = qobject_cast<QWidget*>(watched);
        const QWidget* child = surface ? surface->childAt(mouse->position().toPoint()) : nullptr;
        if (child && child != Image2)
            break;
        if (mouse->button() != Qt::LeftButton && popupFor(watched, mouse->button()))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == Label5 && Label5->rect().contains(mouse->position().toPoint()))
                Label5_Click();
            else if (watched == centralWidget())
                Form_Click();
        }
        break;
    }
    case QEvent::Resize:
        if (watched == centralWidget())
            placeBackgroundPicture();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace almarin
