/*
 * Turns a prepared report into output: a print job, a PDF file, or a preview window. Printing goes
 * through a replaceable PrintSystem, whose built-in version wraps QPrinter, QPrintDialog and
 * QPrinterInfo, and an installed ReportOutputHandler can take over preview and print once the
 * report is prepared. PrintPreparedReport may run the print dialog, resolves the printer name and
 * builds the page order, then opens the printer or, when no printer can be used, offers to save a
 * PDF instead. Every PDF passes through writePdf, which prepares the file for its owner before
 * painting and restricts it afterwards. The folder of a PDF saved through PrintPagesToPdf is kept
 * between runs and seeds the next suggested path.
 */
#include "report/ReportOutput.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/OwnerOnly.h"
#include "platform/SystemInfo.h"
#include "platform/UserFolders.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// What a title bar takes beside the caption: the window's icon and buttons.
constexpr int CaptionButtonsWidth = 140;

// The system's printers through CUPS.
class SystemPrintSystem : public PrintSystem
{
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    bool serviceAnswers() const override { return PrintServiceAnswers(); }

    // Seeds a QPrinter from setup, runs the dialog, and copies the choices back into setup only
    // when the dialog is accepted; on cancel setup is left as it was. A non-empty outputFile
    // switches the printer to PDF output before the dialog opens, which is how the no-printer
    // notice steers the user toward a file. On return outputFile is empty unless PDF output was
    // chosen, so callers can tell a file from a printer by its emptiness.
    bool execPrintDialog(PrintDialogSetup &setup, QWidget *parent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        if (!setup.printerName.isEmpty())
            printer.setPrinterName(setup.printerName);
        printer.setCopyCount(setup.copies);
        printer.setFromTo(setup.fromPage, setup.toPage);
        printer.setPrintRange(setup.pageRange ? QPrinter::PageRange : QPrinter::AllPages);
        if (!setup.outputFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(setup.outputFile);
        }
        QPrintDialog dialog(&printer, parent);
        // Bounds the page-range inputs, for example 1 to 3 for a three-page report.
        dialog.setMinMax(setup.minPage, setup.maxPage);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
        if (!setup.notice.isEmpty()) {
            const QString caption =
                QStringLiteral("인쇄 - %1: PDF 파일로 저장할 수 있습니다").arg(setup.notice);
            dialog.setWindowTitle(caption);
            // Wide enough for the caption to be read whole in the title bar, with room for its buttons.
            dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(caption) + CaptionButtonsWidth);
        }
        if (dialog.exec() != QDialog::Accepted)
            return false;
        setup.outputFile =
            printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        setup.printerName = printer.printerName();
        setup.copies = printer.copyCount();
        setup.pageRange = printer.printRange() == QPrinter::PageRange;
        setup.fromPage = printer.fromPage();
        setup.toPage = printer.toPage();
        return true;
    }

    // Returns null with a reason when the system does not know the printer or the printer rejects
    // the layout. Full-page mode puts the painter's origin at the paper's corner, which matches
    // the coordinates of prepared pages. The copy count is 1 because copies are passed to
    // ReportPageOrder instead.
    std::unique_ptr<QPagedPaintDevice> openPrinter(const QString &printerName, const QString &jobName,
                                                   const QPageLayout &layout, QString *error) override
    {
        if (QPrinterInfo::printerInfo(printerName).isNull()) {
            if (error)
                *error = QStringLiteral("프린터 \"%1\"을(를) 찾을 수 없습니다.").arg(printerName);
            return nullptr;
        }
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(printerName);
        printer->setDocName(jobName);
        printer->setFullPage(true);
        printer->setCopyCount(1);
        if (!printer->isValid() || !printer->setPageLayout(layout)) {
            if (error)
                *error = QStringLiteral("프린터 \"%1\"에 인쇄할 수 없습니다.").arg(printerName);
            return nullptr;
        }
        return printer;
    }
};

// A reference to a function-local static, so the setters can assign through it; null means the
// built-in system is used.
PrintSystem *&installedPrintSystem()
{
    static PrintSystem *system = nullptr;
    return system;
}

ReportOutputHandler *&installedOutputHandler()
{
    static ReportOutputHandler *handler = nullptr;
    return handler;
}

// An empty name or "Default" in any letter case stands for the system's default printer.
bool isDefaultName(const QString &printerName)
{
    return printerName.isEmpty() || printerName.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Returns the previous system so the caller can put it back; passing null restores the built-in
// one.
PrintSystem *SetPrintSystem(PrintSystem *system)
{
    PrintSystem *previous = installedPrintSystem();
    installedPrintSystem() = system;
    return previous;
}

// The built-in system is created on first use and is returned whenever none is installed.
PrintSystem &CurrentPrintSystem()
{
    static SystemPrintSystem real;
    return installedPrintSystem() ? *installedPrintSystem() : real;
}

ReportOutputHandler *SetReportOutputHandler(ReportOutputHandler *handler)
{
    ReportOutputHandler *previous = installedOutputHandler();
    installedOutputHandler() = handler;
    return previous;
}

QString ReportDefaultPrinterName()
{
    return ReportPrinterName(GetDefaultPrinterDevice());
}

namespace {
// The folder of the last PDF file saved, kept in the user's state folder for the next run.
QString lastPdfFolderFile()
{
    return UserFolders::programState() + QStringLiteral("/last-pdf-folder");
}

// Gives an empty string when the file cannot be opened; only the first line, at most 4096 bytes,
// is read and trimmed.
QString lastPdfFolder()
{
    QFile file(lastPdfFolderFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(4096)).trimmed();
}

// Does nothing when the state folder cannot be made the owner's or the file cannot be restricted.
// QSaveFile replaces the old file only on commit, so a failed write leaves the previous folder in
// place.
void keepPdfFolder(const QString &folder)
{
    if (!OwnerOnly::makeOwnFolder(UserFolders::programState()))
        return;
    QSaveFile file(lastPdfFolderFile());
    if (file.open(QIODevice::WriteOnly) && OwnerOnly::restrictFile(file)) {
        file.write(folder.toUtf8() + '\n');
        file.commit();
    }
}

// Where a PDF of prepared starts out: the last folder, else the documents folder, else home, under the
// report's title and the time.
QString suggestedPdfPath(const PreparedReport &prepared)
{
    // Each fallback is taken when the folder is empty or is not an existing directory.
    QString folder = lastPdfFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // An empty title stem becomes "출력"; the time stamp appended to it gives saves made in
    // different seconds different names.
    const QString title = FileNames::titleStem(prepared.title);
    const QString name = title.isEmpty() ? QStringLiteral("출력") : title;
    return QDir(folder).filePath(name + Clock::now().toString(QStringLiteral("_yyyyMMdd_HHmmss")) +
                                 QStringLiteral(".pdf"));
}

QString withPdfSuffix(const QString &path)
{
    // "a.PDF" is kept as it is, while "a" becomes "a.pdf".
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
}

// The pages of order painted into a PDF file that device (QPrinter or QPdfWriter) writes at path, the
// file for its user alone from its first byte.
bool writePdf(const PreparedReport &prepared, const QList<int> &order, QPagedPaintDevice &device,
              const QString &path, QString *error)
{
    // This generic reason is shown when prepareFile or restrictFile fails, since neither sets why.
    // The steps short-circuit in order: the file is prepared before painting and restricted only
    // after painting succeeds.
    QString why = QStringLiteral("파일을 만들 수 없습니다.");
    if (OwnerOnly::prepareFile(path) && PaintReportPages(prepared, order, device, &why) &&
        OwnerOnly::restrictFile(path))
        return true;
    if (error)
        *error = QStringLiteral("PDF 파일 %1을(를) 쓸 수 없습니다: %2").arg(path, why);
    return false;
}

const QString NoPrinterInstalled = QStringLiteral("설치된 프린터가 없습니다");
const QString ServiceDown = QStringLiteral("인쇄 서비스(CUPS)가 응답하지 않습니다");

// Why the system offers no printer: the service does not answer, or none is installed.
QString noPrinterNotice(const PrintSystem &system)
{
    // Tells "none installed" apart from "the service is down", because an empty printer list looks
    // the same in both cases.
    return system.serviceAnswers() ? NoPrinterInstalled : ServiceDown;
}
} // namespace

// Returns an empty path when the user declines or cancels the file dialog; callers treat that as a
// choice not to save. The chosen name always ends in .pdf.
QString OfferPdfFile(const PreparedReport &prepared, QWidget *parent, const QString &reason)
{
    if (ShowYesNoDialog(QStringLiteral("인쇄"),
                        MessageValue(reason) +
                            QStringLiteral("\r\r출력물을 PDF 파일로 저장하시겠습니까?\r"
                                           "(저장한 파일은 프린터가 있는 컴퓨터에서 인쇄할 수 있습니다.)"),
                        QStringLiteral("취소"), QStringLiteral("PDF로 저장")) != mrYes)
        return {};
    const QString chosen =
        QFileDialog::getSaveFileName(parent, QStringLiteral("PDF 파일로 저장"), suggestedPdfPath(prepared),
                                     QStringLiteral("PDF 파일 (*.pdf)"));
    if (chosen.isEmpty())
        return {};
    return withPdfSuffix(chosen);
}

// The folder is remembered only after the whole PDF has been written.
bool PrintPagesToPdf(const PreparedReport &prepared, const QList<int> &order, const QString &path,
                     QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QStringLiteral("Pelmora"));
    printer.setDocName(prepared.title);
    printer.setFullPage(true);
    printer.setPageLayout(prepared.page.pageLayout());
    if (!writePdf(prepared, order, printer, path, error))
        return false;
    keepPdfFolder(QFileInfo(path).absolutePath());
    return true;
}

namespace {
// The printer, copies and pages chosen in the print dialog.
void takeDialogChoice(const PrintDialogSetup &setup, ReportPrintOptions *options)
{
    options->printerName = setup.printerName;
    options->copies = setup.copies;
    options->pageNumbers =
        setup.pageRange ? QStringLiteral("%1-%2").arg(setup.fromPage).arg(setup.toPage) : QString();
}
} // namespace

// Returns true both on success and when the user cancels at any step; false means failure and sets
// error.
bool PrintPreparedReport(const PreparedReport &prepared, const ReportPrintOptions &options, QWidget *parent,
                         QString *error)
{
    PrintSystem &system = CurrentPrintSystem();
    const int pageCount = int(prepared.pages.size());
    ReportPrintOptions job = options;
    // Why no printer can be used, when the system lists none.
    const QString notice = system.printerNames().isEmpty() ? noPrinterNotice(system) : QString();
    QString pdfFile;
    if (job.showPrintDialog) {
        PrintDialogSetup setup;
        setup.printerName = isDefaultName(job.printerName) ? ReportDefaultPrinterName() : job.printerName;
        setup.copies = std::max(job.copies, 1);
        // Clamped to at least 1 so the dialog's range stays valid for a report with no pages.
        setup.toPage = setup.maxPage = std::max(pageCount, 1);
        if (!notice.isEmpty()) {
            setup.outputFile = suggestedPdfPath(prepared);
            setup.notice = notice;
        }
        // A cancelled dialog counts as done, not as an error.
        if (!system.execPrintDialog(setup, parent))
            return true;
        takeDialogChoice(setup, &job);
        pdfFile = setup.outputFile.isEmpty() ? QString() : withPdfSuffix(setup.outputFile);
    }
    // Resolved again after the dialog, which may have changed the name; this is empty when the
    // system has no default printer.
    const QString printerName = isDefaultName(job.printerName) ? ReportDefaultPrinterName() : job.printerName;
    // The order is checked before any device is opened, so bad page numbers fail without touching
    // the printer.
    const auto order = ReportPageOrder(job.pageNumbers, pageCount, job.copies, error);
    if (!order)
        return false;
    std::unique_ptr<QPagedPaintDevice> device;
    if (pdfFile.isEmpty()) {
        QString unusable;
        // With no name and printers installed, the missing default is an error; with no printers
        // at all, the notice becomes the reason for offering a PDF.
        if (printerName.isEmpty()) {
            if (notice.isEmpty()) {
                if (error)
                    *error = QStringLiteral("기본 프린터가 설정되어 있지 않습니다.");
                return false;
            }
            unusable = notice + QLatin1Char('.');
        } else if (notice == ServiceDown) {
            unusable =
                QStringLiteral("%1: 프린터 \"%2\"에 인쇄할 수 없습니다.").arg(ServiceDown, printerName);
        } else {
            device = system.openPrinter(printerName, prepared.title, prepared.page.pageLayout(), &unusable);
        }
        // Any printer that cannot be used turns into a PDF offer, and the reason it gives is shown
        // to the user.
        if (!device) {
            pdfFile = OfferPdfFile(prepared, parent, unusable);
            if (pdfFile.isEmpty())
                return true;
        }
    }
    if (!pdfFile.isEmpty()) {
        if (!PrintPagesToPdf(prepared, *order, pdfFile, error))
            return false;
        StyledShowMessage(MessageWith(QStringLiteral("PDF 파일로 저장하였습니다.\r%1"), {pdfFile}));
        return true;
    }
    QString paintError;
    // Reached only with an open device, because every path without one either sets pdfFile or
    // returns.
    if (!PaintReportPages(prepared, *order, *device, &paintError)) {
        if (error)
            *error = QStringLiteral("프린터 \"%1\": %2").arg(printerName, paintError);
        return false;
    }
    return true;
}

// Changes the printer, copies and pages kept in the report's options without printing anything. A
// stored name is offered only while it is still listed; otherwise the default is preselected. The
// range starts as all pages, so pageNumbers is cleared unless the user picks a range.
bool PrinterChangeClick(Report &report, int preparedPages, QWidget *parent)
{
    PrintSystem &system = CurrentPrintSystem();
    ReportPrintOptions &options = report.printOptions();
    PrintDialogSetup setup;
    const QStringList printers = system.printerNames();
    setup.printerName =
        printers.contains(options.printerName) ? options.printerName : ReportDefaultPrinterName();
    setup.fromPage = setup.minPage = 1;
    setup.toPage = setup.maxPage = std::max(preparedPages, 1);
    setup.pageRange = false;
    if (!system.execPrintDialog(setup, parent))
        return false;
    takeDialogChoice(setup, &options);
    return true;
}

namespace {
// Lays report out and hands the pages to the installed output handler for action, else to output.
bool outputPrepared(Report &report, ReportOutputHandler::Action action, QString *error,
                    const std::function<bool(const PreparedReport &)> &output)
{
    // The report is prepared before the handler is asked, so a handler and the default output see
    // the same pages.
    const auto prepared = report.prepare(error);
    if (!prepared)
        return false;
    if (ReportOutputHandler *handler = installedOutputHandler())
        return handler->handle(action, report, *prepared, error);
    return output(*prepared);
}
} // namespace

// Runs modally and returns true once the preview closes, unless a handler decides otherwise.
bool Report::preview(QWidget *parent, QString *error)
{
    return outputPrepared(*this, ReportOutputHandler::Action::Preview, error,
                          [&](const PreparedReport &prepared) {
                              ReportPreview preview(*this, prepared, parent);
                              preview.exec();
                              return true;
                          });
}

bool Report::print(QWidget *parent, QString *error)
{
    return outputPrepared(*this, ReportOutputHandler::Action::Print, error,
                          [&](const PreparedReport &prepared) {
                              return PrintPreparedReport(prepared, m_options, parent, error);
                          });
}

// Skips the output handler and every dialog. It writes each page once in its prepared order and
// does not remember the folder.
bool Report::exportPdf(const QString &path, QString *error) const
{
    const auto prepared = prepare(error);
    if (!prepared)
        return false;
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Pelmora"));
    writer.setTitle(prepared->title);
    writer.setPageLayout(prepared->page.pageLayout());
    QList<int> order;
    for (int i = 0; i < prepared->pages.size(); ++i)
        order.append(i);
    return writePdf(*prepared, order, writer, path, error);
}
