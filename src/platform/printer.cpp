/*
 * Provides three paged output targets that share a begin/finish pattern. begin drops any previous
 * job, creates a paint device owned by the object, and returns a pointer that stays valid until
 * finish or the next begin; finish ends the job and reports success. SystemPrinter prints to the
 * system's default printer, PdfFile writes one A4 PDF to a given path, and PdfPrinter writes
 * numbered PDFs into a folder, recording each file and document name.
 */
#include "platform/printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace almarin::platform {

struct SystemPrinter::Job
{
    QPrinter printer{QPrinter::HighResolution};
};

SystemPrinter::SystemPrinter() = default;
SystemPrinter::~SystemPrinter() = default;

QString SystemPrinter::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

QPagedPaintDevice* SystemPrinter::begin(const QString& documentName)
{
    // The old job is dropped even when this begin fails, so a device from an earlier call is gone
    // either way.
    m_job.reset();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer there is no job, and the result is null.
    if (info.isNull())
        return nullptr;
    auto job = std::make_unique<Job>();
    job->printer.setPrinterName(info.printerName());
    job->printer.setDocName(documentName);
    if (!job->printer.isValid())
        return nullptr;
    m_job = std::move(job);
    return &m_job->printer;
}

// The pages go to the printer when the painter on the device ends; the job is over
// here. A painter still open on the device must have ended before this call.
bool SystemPrinter::finish()
{
    if (!m_job)
        return false;
    // Any state other than Error or Aborted counts as success.
    const bool ok = m_job->printer.printerState() != QPrinter::Error &&
                    m_job->printer.printerState() != QPrinter::Aborted;
    // Destroying the QPrinter ends the job.
    m_job.reset();
    return ok;
}

struct PdfFile::Job
{
    explicit Job(const QString& path) : writer(path), file(path) {}
    QPdfWriter writer;
    QString file;
};

PdfFile::PdfFile() = default;
PdfFile::~PdfFile() = default;

QPagedPaintDevice* PdfFile::begin(const QString& path, const QString& documentName)
{
    m_job.reset();
    const QFileInfo info(path);
    // The folder must already exist; unlike PdfPrinter, this does not create it.
    if (!info.absoluteDir().exists())
        return nullptr;
    auto job = std::make_unique<Job>(path);
    job->writer.setTitle(documentName);
    job->writer.setCreator(QStringLiteral("Almarin"));
    job->writer.setPageSize(QPageSize(QPageSize::A4));
    // A4 at 600 dots per inch.
    job->writer.setResolution(600);
    m_job = std::move(job);
    return &m_job->writer;
}

bool PdfFile::finish()
{
    if (!m_job)
        return false;
    const QString file = m_job->file;
    // The writer is destroyed before the size is read; a missing or empty file gives false.
    m_job.reset();
    return QFileInfo(file).size() > 0;
}

struct PdfPrinter::Job
{
    explicit Job(const QString& path) : writer(path), file(path) {}
    QPdfWriter writer;
    QString file;
};

PdfPrinter::PdfPrinter(QString folder, QString printerName)
    : m_folder(std::move(folder)), m_name(std::move(printerName))
{}

PdfPrinter::~PdfPrinter() = default;

QPagedPaintDevice* PdfPrinter::begin(const QString& documentName)
{
    m_job.reset();
    if (!QDir().mkpath(m_folder))
        return nullptr;
    const QString file = QDir(m_folder).filePath(
        QStringLiteral("job-%1.pdf").arg(printedFiles.size() + 1, 3, 10, QLatin1Char('0')));
    auto job = std::make_unique<Job>(file);
    job->writer.setTitle(documentName);
    job->writer.setCreator(QStringLiteral("Almarin"));
    job->writer.setPageSize(QPageSize(QPageSize::A4));
    job->writer.setResolution(600);
    m_job = std::move(job);
    // The file and name are recorded at begin, whether or not finish later succeeds.
    printedFiles << file;
    documentNames << documentName;
    return &m_job->writer;
}

bool PdfPrinter::finish()
{
    if (!m_job)
        return false;
    const QString file = m_job->file;
    m_job.reset();
    // As in PdfFile, only a non-empty file counts as printed.
    return QFileInfo(file).size() > 0;
}

} // namespace almarin::platform
