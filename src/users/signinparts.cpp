/*
 * Provides the building blocks shared by the sign-in and new-user windows: font and icon,
 * label-and-box rows, the OK/cancel row, password masking, select-all on focus and the
 * store-failure message. The row helpers take the window from the layout's parentWidget. So a
 * layout must already sit inside the window before rows are added, which is why ILogin adds its
 * grid to the window's layout first.
 */
#include "users/signinparts.h"

#include "core/messages.h"
#include "platform/dialogs.h"
#include "platform/services.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace almarin {

void ApplySignInLook(QWidget* window)
{
    window->setFont(QFont(QStringLiteral("Comic Sans MS"), 9));
    // The program's own icon; the new-user window then takes the settings dialog's.
    window->setWindowIcon(QApplication::windowIcon());
}

QLineEdit* AddTextRow(QGridLayout* grid, QLabel*& label, const char* name, const QString& caption)
{
    QWidget* window = grid->parentWidget();
    // The current row count serves as the next free row, so successive calls stack the rows in
    // call order.
    const int row = grid->rowCount();
    auto* box = new QLineEdit(window);
    box->setObjectName(QString::fromUtf8(name));
    label = new QLabel(caption, window);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

void AddButtonRow(QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel, const QString& cancelCaption)
{
    QWidget* window = layout->parentWidget();
    ok = new QPushButton(QStringLiteral("OK"), window);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    cancel = new QPushButton(cancelCaption, window);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // With autoDefault off, focusing Storno does not make it the default, so Enter still triggers
    // OK.
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

void MaskPassword(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void SelectWholeText(QLineEdit* box)
{
    box->setSelection(0, int(box->text().size()));
    // A click that gives the focus places the cursor after FocusIn and drops the selection, so the
    // zero-delay timer selects again once that has happened. The hasFocus check skips a box the
    // user has already left, and the timer is bound to the box, so it does not fire after the box
    // is gone.
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus())
            box->setSelection(0, int(box->text().size()));
    });
}

void ShowStoreFailure()
{
    platform::MessageRequest request;
    // ErrorText adds the general error wording around the reason given here.
    request.text = ErrorText(QStringLiteral("Nastavení nelze uložit."));
    request.title = MessageTitle(QStringLiteral("Chyba!"));
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Critical;
    platform::dialogs().message(request);
}

} // namespace almarin
