/*
 * PrintWithQuestion asks first, then prints on the default printer or, when there is none, into a
 * PDF file the user names. The lines are built only after the user has agreed. Failures are shown
 * as an error box; success shows the printing notice naming the printer or file.
 */
#include "tables/printjob.h"

#include "core/messages.h"
#include "app/startup.h"
#include "app/windowregistry.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "tables/ftisk.h"
#include "tables/pagepainter.h"

#include <QDir>
#include <QStandardPaths>

namespace almarin {

namespace {

bool askToPrint(const QString& device)
{
    platform::MessageRequest question;
    question.text = QStringLiteral("Mám vytisknout záznami na:") + QStringLiteral("\r\n") + device;
    question.title = QStringLiteral("Tisk!");
    question.buttons = platform::MessageButtons::YesNo;
    question.icon = platform::MessageIcon::Question;
    question.defaultButton = 1;
    return platform::dialogs().message(question) == platform::MessageAnswer::Yes;
}

std::optional<QString> askForPdfFile(const QString& fileTitle)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    platform::FileRequest request;
    request.title = QStringLiteral("Uložit tisk jako PDF");
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf|");
    request.initialFolder = documents;
    // The suggested name is the title, a space, today's date as yyyy-MM-dd and ".pdf", placed in
    // the documents folder.
    request.initialFileName = QDir(documents).filePath(
        fileTitle + QLatin1Char(' ') + platform::clock().today().toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral(".pdf"));
    return platform::dialogs().saveFile(request);
}

void showPrintError(const QString& description)
{
    platform::MessageRequest message;
    message.text = ErrorText(description);
    message.title = MessageTitle(QStringLiteral("Chyba!"));
    message.icon = platform::MessageIcon::Critical;
    platform::dialogs().message(message);
}

bool printOnPrinter(const QStringList& lines, const QString& documentName, QString* error)
{
    platform::Printer& printer = platform::printer();
    const bool painted = PaintPages(printer.begin(documentName), lines, error);
    // finish runs even when painting failed, so the printer job is always closed. The acceptance
    // message is used only when painting itself succeeded.
    const bool accepted = printer.finish();
    if (painted && !accepted)
        *error = QStringLiteral("Tiskárna tisk nepřijala.");
    return painted && accepted;
}

bool printIntoFile(const QStringList& lines, const QString& path, const QString& documentName, QString* error)
{
    platform::PdfFile file;
    QPagedPaintDevice* device = file.begin(path, documentName);
    const bool painted = PaintPages(device, lines, error);
    const bool written = file.finish();
    // With a null device, PaintPages already wrote its own message; it is replaced here by the
    // file message.
    if (!device || (painted && !written))
        *error = QStringLiteral("Soubor %1 nelze zapsat.").arg(QDir::toNativeSeparators(path));
    return device && painted && written;
}

} // namespace

bool PrintWithQuestion(const std::function<std::optional<QStringList>()>& buildLines,
                       const QString& fileTitle)
{
    const QString printerName = platform::printer().defaultPrinterName();
    // An empty default printer name means the print goes into a PDF file.
    const bool intoFile = printerName.isEmpty();
    if (!askToPrint(intoFile ? kPdfDeviceName : printerName))
        return false;
    std::optional<QString> path;
    // Cancelling the file dialog ends the print without a message.
    if (intoFile && !(path = askForPdfFile(fileTitle)))
        return false;
    const std::optional<QStringList> lines = buildLines();
    // If the builder gives no lines, the print ends here without a message from this function.
    if (!lines)
        return false;
    QString error;
    const bool printed = intoFile ? printIntoFile(*lines, *path, fileTitle, &error)
                                  : printOnPrinter(*lines, fileTitle, &error);
    if (!printed) {
        showPrintError(error);
        return false;
    }
    // The notice window comes from the registry and names the device before it is shown.
    WindowRegistry::instance().get<Ftisk>().setDeviceName(intoFile ? QDir::toNativeSeparators(*path)
                                                                   : printerName);
    ShowPrintingNotice<Ftisk>();
    return true;
}

} // namespace almarin
