#pragma once

#include <QPagedPaintDevice>
#include <QString>
#include <memory>

namespace almarin::platform {

// The default printer. A print job paints on the device that begin() returns and
// calls finish(); tests print into a PDF file instead.
class Printer
{
  public:
    virtual ~Printer() = default;
    virtual QString defaultPrinterName() const = 0;
    // A device ready to paint the first page on, or null when no printer can be had.
    virtual QPagedPaintDevice* begin(const QString& documentName) = 0;
    virtual bool finish() = 0;
};

class SystemPrinter : public Printer
{
  public:
    SystemPrinter();
    ~SystemPrinter() override;
    QString defaultPrinterName() const override;
    QPagedPaintDevice* begin(const QString& documentName) override;
    bool finish() override;

  private:
    struct Job;
    std::unique_ptr<Job> m_job;
};

// A print into a PDF file that the user chose (for a desk without a printer): the same
// pages as on paper, A4 at 600 dots per inch, written page by page.
class PdfFile
{
  public:
    PdfFile();
    ~PdfFile();
    // A device ready to paint the first page on, or null when the file cannot be made.
    QPagedPaintDevice* begin(const QString& path, const QString& documentName);
    // False when the file was not written.
    bool finish();

  private:
    struct Job;
    std::unique_ptr<Job> m_job;
};

// Prints every job into a PDF file of its own in a folder; keeps the names of the jobs.
class PdfPrinter : public Printer
{
  public:
    explicit PdfPrinter(QString folder, QString printerName = QStringLiteral("PDF"));
    ~PdfPrinter() override;
    QString defaultPrinterName() const override { return m_name; }
    QPagedPaintDevice* begin(const QString& documentName) override;
    bool finish() override;
    QStringList printedFiles;
    QStringList documentNames;

  private:
    struct Job;
    QString m_folder;
    QString m_name;
    std::unique_ptr<Job> m_job;
};

} // namespace almarin::platform
