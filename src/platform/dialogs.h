#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace almarin::platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest
{
    QString text;
    QString title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    int defaultButton = 0; // 0 = first button, 1 = second, ...
};

struct InputRequest
{
    QString prompt;
    QString title;
    QString defaultText;
};

struct FileRequest
{
    QString title;
    // A filter in the "description|patterns|description|patterns|" form; read by the seam.
    QString filter;
    QString initialFileName; // full path or bare name; may be empty
    QString initialFolder;
};

// Every modal question the program asks goes through here.
class Dialogs
{
  public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer message(const MessageRequest& request) = 0;
    // The typed text, or no value when the user cancelled.
    virtual std::optional<QString> input(const InputRequest& request) = 0;
    // The chosen file's full path, or no value when the user cancelled.
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    // The full path to write to, or no value when the user cancelled. An existing file
    // is only chosen after the user agreed to replace it.
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    virtual std::optional<QColor> colour(const QColor& initial) = 0;
    virtual std::optional<QFont> font(const QFont& initial) = 0;
};

// The real dialogs, on top of the active window.
class WidgetDialogs : public Dialogs
{
  public:
    MessageAnswer message(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<QColor> colour(const QColor& initial) override;
    std::optional<QFont> font(const QFont& initial) override;
};

// Answers from queues that a test fills in, and a record of everything that was asked.
// With an empty queue a message gets its default button, every other dialog a cancel.
class ScriptedDialogs : public Dialogs
{
  public:
    MessageAnswer message(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<QColor> colour(const QColor& initial) override;
    std::optional<QFont> font(const QFont& initial) override;

    std::deque<MessageAnswer> messageAnswers;
    std::deque<std::optional<QString>> saveFileAnswers;
    std::vector<FileRequest> saveFiles;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<std::optional<QFont>> fontAnswers;

    std::vector<MessageRequest> messages;
    std::vector<InputRequest> inputs;
    std::vector<FileRequest> files;
    std::vector<QColor> colours;
    std::vector<QFont> fonts;
};

// Splits a "description|patterns|..." filter into the name filters of a file dialog
// ("Aplikace (*.exe) |*.exe| Všechny soubory (*.*)|*.*|" → two entries).
QStringList nameFiltersFrom(const QString& filter);

} // namespace almarin::platform
