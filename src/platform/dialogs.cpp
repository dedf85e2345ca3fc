/*
 * Puts the program's modal questions on screen with Qt widgets, or answers them from queues in
 * tests. WidgetDialogs builds message boxes from the program's own captions and button sets, turns
 * stored filters into Qt name filters, and picks a start path for file dialogs; a cancel gives no
 * value. ScriptedDialogs records each request and pops the next queued answer. It shares
 * defaultAnswer with the real message box, so both agree when nothing is queued.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace almarin::platform {

namespace {

// Captions are set on each button explicitly instead of using Qt's standard buttons.
const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("Storno");
const QString kYes = QStringLiteral("Ano");
const QString kNo = QStringLiteral("Ne");

// Buttons are listed in the order they appear and are counted by defaultButton; an out-of-range
// enum value falls back to a lone OK.
std::vector<MessageAnswer> answersOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return {MessageAnswer::Ok};
    case MessageButtons::OkCancel:
        return {MessageAnswer::Ok, MessageAnswer::Cancel};
    case MessageButtons::YesNo:
        return {MessageAnswer::Yes, MessageAnswer::No};
    case MessageButtons::YesNoCancel:
        return {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    }
    return {MessageAnswer::Ok};
}

// The button that a message answers when the user presses Enter without moving.
MessageAnswer defaultAnswer(const MessageRequest& request)
{
    const auto answers = answersOf(request.buttons);
    // An index outside the button list falls back to the first button, e.g. defaultButton 2 with
    // YesNo gives Yes.
    const bool inRange = request.defaultButton >= 0 && request.defaultButton < int(answers.size());
    return answers[inRange ? std::size_t(request.defaultButton) : 0];
}

// Esc and the title bar's close button: Cancel where there is one, otherwise the
// answer that changes least (OK of a plain message, No of a yes/no question).
MessageAnswer escapeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

// Exclamation maps to Qt's Warning icon; an unknown value shows no icon.
QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Pairs each answer with its caption and the Qt role that places it in the box's button row.
std::pair<QString, QMessageBox::ButtonRole> buttonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return {kOk, QMessageBox::AcceptRole};
    case MessageAnswer::Cancel:
        return {kCancel, QMessageBox::RejectRole};
    case MessageAnswer::Yes:
        return {kYes, QMessageBox::YesRole};
    case MessageAnswer::No:
        return {kNo, QMessageBox::NoRole};
    }
    return {kOk, QMessageBox::AcceptRole};
}

// Dialogs sit over whichever window is active; with none active they have no parent.
QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

// Where an open-file dialog starts: the initial file name, in its own folder when that
// exists here, else in the initial folder. Backslashes count as separators too, so that
// a stored Windows path keeps its file name.
QString startPath(const FileRequest& request)
{
    QString name = request.initialFileName;
    QStringList folders;
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0) {
        folders << name.left(cut + 1);
        name = name.mid(cut + 1);
    }
    folders << request.initialFolder;
    QString folder;
    for (const QString& candidate : folders) {
        // Folders are tested with forward slashes and the first that exists wins, so a stored
        // folder missing on this machine is passed over.
        if (!candidate.isEmpty() && QFileInfo(QDir::fromNativeSeparators(candidate)).isDir()) {
            folder = QDir::fromNativeSeparators(candidate);
            break;
        }
    }
    // With no file name the dialog starts in the folder itself, or with an empty path when no
    // folder exists.
    if (name.isEmpty())
        return folder;
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

// Pops the next queued answer. An empty queue gives no value, which reads as a cancel, and so does
// a queued empty optional.
template <class T> std::optional<T> takeFront(std::deque<std::optional<T>>& queue)
{
    std::optional<T> answer;
    if (!queue.empty()) {
        answer.swap(queue.front());
        queue.pop_front();
    }
    return answer;
}

} // namespace

QStringList nameFiltersFrom(const QString& filter)
{
    // A description of its own may carry a pattern list in brackets ("Obrázek JPG a GIF
    // (*.jpg,*.gif)"); the dialog reads its patterns from the brackets, so they are
    // replaced by the pattern part, blank-separated.
    static const QRegularExpression trailingBrackets(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // Parts pair up as description then patterns; a trailing odd part, such as the empty one after
    // a final bar, is ignored.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'))) {
            if (!pattern.trimmed().isEmpty())
                patterns << pattern.trimmed();
        }
        // A pair with neither a description nor patterns, such as blanks between bars, is dropped.
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        // "Obrázek JPG a GIF (*.jpg,*.gif)" with patterns *.jpg;*.gif becomes "Obrázek JPG a GIF
        // (*.jpg *.gif)". An empty description becomes the pattern list itself.
        description.remove(trailingBrackets);
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

MessageAnswer WidgetDialogs::message(const MessageRequest& request)
{
    // Starting with NoButton lets each button be added below with the program's caption and role.
    QMessageBox box(boxIcon(request.icon), request.title, request.text, QMessageBox::NoButton,
                    dialogParent());
    const auto answers = answersOf(request.buttons);
    const MessageAnswer preferred = defaultAnswer(request);
    std::vector<std::pair<QAbstractButton*, MessageAnswer>> buttons;
    for (const MessageAnswer answer : answers) {
        const auto [text, role] = buttonOf(answer);
        QPushButton* button = box.addButton(text, role);
        buttons.emplace_back(button, answer);
        if (answer == preferred)
            box.setDefaultButton(button);
        // Marking this button lets the box report it as clicked when it is dismissed without a
        // choice.
        if (answer == escapeAnswer(request.buttons))
            box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, answer] : buttons) {
        if (box.clickedButton() == button)
            return answer;
    }
    // If none of the added buttons was clicked, the escape answer is reported.
    return escapeAnswer(request.buttons);
}

std::optional<QString> WidgetDialogs::input(const InputRequest& request)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.defaultText);
    dialog.setOkButtonText(kOk);
    dialog.setCancelButtonText(kCancel);
    // Cancel and closing both give no value; an accepted empty text is still a value.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> WidgetDialogs::openFile(const FileRequest& request)
{
    const QString title = request.title.isEmpty() ? QStringLiteral("Otevřít") : request.title;
    const QString chosen =
        QFileDialog::getOpenFileName(dialogParent(), title, startPath(request),
                                     nameFiltersFrom(request.filter).join(QStringLiteral(";;")));
    // Qt returns an empty path on cancel; a chosen path is handed back with native separators,
    // which are backslashes on Windows.
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen);
}

std::optional<QString> WidgetDialogs::saveFile(const FileRequest& request)
{
    const QString title = request.title.isEmpty() ? QStringLiteral("Uložit jako") : request.title;
    const QString chosen =
        QFileDialog::getSaveFileName(dialogParent(), title, startPath(request),
                                     nameFiltersFrom(request.filter).join(QStringLiteral(";;")));
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen);
}

std::optional<QColor> WidgetDialogs::colour(const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, dialogParent(), QStringLiteral("Barva"));
    // getColor gives an invalid colour when cancelled, and that is read as no choice.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QFont> WidgetDialogs::font(const QFont& initial)
{
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, initial, dialogParent(), QStringLiteral("Písmo"));
    // The font is taken only when the dialog reports acceptance, because a cancelled dialog still
    // returns a font.
    if (!accepted)
        return std::nullopt;
    return chosen;
}

MessageAnswer ScriptedDialogs::message(const MessageRequest& request)
{
    messages.push_back(request);
    // With nothing queued, the message takes its default button, the same rule the real box uses
    // for Enter.
    if (messageAnswers.empty())
        return defaultAnswer(request);
    const MessageAnswer answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::input(const InputRequest& request)
{
    inputs.push_back(request);
    return takeFront(inputAnswers);
}

std::optional<QString> ScriptedDialogs::openFile(const FileRequest& request)
{
    files.push_back(request);
    return takeFront(fileAnswers);
}

std::optional<QString> ScriptedDialogs::saveFile(const FileRequest& request)
{
    // Save requests are recorded and answered apart from open requests, so a test can script both.
    saveFiles.push_back(request);
    return takeFront(saveFileAnswers);
}

std::optional<QColor> ScriptedDialogs::colour(const QColor& initial)
{
    colours.push_back(initial);
    return takeFront(colourAnswers);
}

std::optional<QFont> ScriptedDialogs::font(const QFont& initial)
{
    fonts.push_back(initial);
    return takeFront(fontAnswers);
}

} // namespace almarin::platform
