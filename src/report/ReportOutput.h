#pragma once

#include "report/Report.h"

#include <QPageLayout>
#include <QStringList>
#include <memory>

class QPagedPaintDevice;
class QWidget;

// What the print dialog is preset with, and on OK what the user chose.
struct PrintDialogSetup
{
    QString printerName;
    int copies = 1;
    int fromPage = 1;
    int toPage = 1;
    int minPage = 1;
    int maxPage = 1;
    // True when the user chose a page range, false for all pages.
    bool pageRange = false;
    // Qt's print to file: preset, the dialog opens on it with this file; on OK, the PDF file the user
    // chose in place of a printer (empty: a printer).
    QString outputFile;
    // Preset with outputFile: why no printer can be used ("설치된 프린터가 없습니다"), for the dialog to say.
    QString notice;
};

// The system's printers: their list, the print dialog and print jobs. Tests install one that prints to
// PDF files and answers the dialog from a script.
class PrintSystem
{
public:
    virtual ~PrintSystem() = default;
    virtual QStringList printerNames() const = 0;
    // False when the print service does not answer: the printers set up are out of reach.
    virtual bool serviceAnswers() const = 0;
    // Shows the print dialog preset with setup; true on OK, with setup holding the choice.
    virtual bool execPrintDialog(PrintDialogSetup &setup, QWidget *parent) = 0;
    // A print job named jobName on the named printer with the page layout set, or nullptr and the
    // reason. The job is sent when the painter on the device ends.
    virtual std::unique_ptr<QPagedPaintDevice> openPrinter(const QString &printerName, const QString &jobName,
                                                           const QPageLayout &layout, QString *error) = 0;
};

// Installs a print system (nullptr restores the real one); returns the previous one.
PrintSystem *SetPrintSystem(PrintSystem *system);
PrintSystem &CurrentPrintSystem();

// Takes the place of a report's preview or print; tests install one to read what was filled.
class ReportOutputHandler
{
public:
    enum class Action
    {
        Preview,
        Print
    };
    virtual ~ReportOutputHandler() = default;
    // The result and error stand for those of the preview or print call.
    virtual bool handle(Action action, Report &report, const PreparedReport &prepared, QString *error) = 0;
};

// Installs an output handler (nullptr restores the real preview and printing); returns the previous one.
ReportOutputHandler *SetReportOutputHandler(ReportOutputHandler *handler);

// The default printer's name: the default device entry up to its first ",".
QString ReportDefaultPrinterName();

// Prints prepared pages with the options: through the print dialog when it is on (cancel prints
// nothing and is no error), on the named or else the default printer, copies and page numbers applied,
// as a job named by the report's title. Where no printer can be used (none is installed, the print
// service does not answer, the printer cannot be opened) the pages are offered as a PDF file instead:
// the print dialog opens on its print to file, and without the dialog the user is told why and picks
// the file (OfferPdfFile).
bool PrintPreparedReport(const PreparedReport &prepared, const ReportPrintOptions &options, QWidget *parent,
                         QString *error);

// Where no printer can be used: says why (reason, plain text), offers saving the pages as a PDF file and lets
// the user choose it (starting in the folder of the last PDF saved, else the documents folder, under the
// report's title and the time). The file's path, or empty when the user declined.
QString OfferPdfFile(const PreparedReport &prepared, QWidget *parent, const QString &reason);
// Prints the pages of order (ReportPageOrder) into a PDF file through Qt's print to file; the file is
// its user's alone (OwnerOnly) and carries the report's title.
bool PrintPagesToPdf(const PreparedReport &prepared, const QList<int> &order, const QString &path,
                     QString *error);

// The preview's "프린터변경" button: the print dialog preset with the report's printer (the default printer
// when the system has no printer of that name) and pages 1 to preparedPages; on OK the report takes
// the chosen printer, the copies and the page numbers ("%d-%d" of a chosen range, else empty). Prints
// nothing. Returns true on OK; cancelling changes nothing.
bool PrinterChangeClick(Report &report, int preparedPages, QWidget *parent);
