#pragma once

#include "report/ReportModel.h"

#include <QDateTime>
#include <QImage>
#include <functional>
#include <optional>

class QWidget;

// One printed page: its visible objects with their geometry relative to the paper's top-left corner
// and their [Name] fields filled in.
struct PreparedPage
{
    QList<ReportObject> items;

    // The first item of that name (ignoring case), nullptr when the page has none.
    const ReportObject *find(const QString &name) const;
    // Every item of that name, in print order (one per row of a master band).
    QList<const ReportObject *> findAll(const QString &name) const;
};

// A report laid out into pages, as the preview shows it and the printer prints it.
struct PreparedReport
{
    QString name;
    // The title the clerk sees (Report::title()).
    QString title;
    ReportPageSetup page;
    QList<PreparedPage> pages;
};

// How a report prints.
struct ReportPrintOptions
{
    // Empty or "Default": the system's default printer.
    QString printerName;
    int copies = 1;
    // Pages to print, such as "2-3" or "1,3-4"; empty prints all.
    QString pageNumbers;
    // Ask with the print dialog when printing.
    bool showPrintDialog = true;
};

// One print of a report template. Each print builds its own Report from the template, so nothing one
// print sets (texts, visibility, geometry, fonts, printer options) reaches the next. The calls that fill
// it never fail outright: a missing name or a bad picture is recorded, and the output calls then refuse
// with that reason, so nothing is half printed.
class Report
{
public:
    // Answers one [Name] field for a row (the master row being printed; in the other bands the row the
    // report stands at; -1 when there are no rows). nullopt leaves the name to the report's own fields
    // [Page#], [Date] and [Time].
    using ValueCallback = std::function<std::optional<QString>(const QString &name, int row)>;
    // Runs before each master row is laid out, on the report being prepared (changes last for the
    // following rows of that preparation only).
    using RowCallback = std::function<void(Report &report, int row)>;

    // A fresh copy of the template at path (a file or a resource ":/..."). A template that fails to
    // load leaves the report empty with the reason as its error.
    explicit Report(const QString &templatePath);
    explicit Report(const ReportLayout &layout);
    // The template a folder compiles in from its reports/ folder, by report name ("RepGJPrint").
    static QString resourcePath(const QString &reportName);

    QString name() const { return m_layout.name(); }
    // The document's title for the clerk: the template's title, else its name.
    QString title() const;
    bool hasErrors() const { return !m_errors.isEmpty(); }
    // The load and fill errors, one a line.
    QString errorString() const { return m_errors.join(QLatin1Char('\n')); }

    ReportLayout &layout() { return m_layout; }
    const ReportLayout &layout() const { return m_layout; }
    ReportPageSetup &page() { return m_layout.page(); }

    // The object of that name, ignoring case. A missing name is recorded as an error and a stand-in
    // is returned, so that the caller's chain of settings cannot crash.
    ReportObject &object(const QString &name);
    // nullptr when there is no such object (nothing recorded).
    ReportObject *findObject(const QString &name) { return m_layout.findObject(name); }
    // The band of that name, ignoring case; a missing name is recorded as for object().
    ReportBand &band(const QString &name);
    // Shows or hides every object of the given kinds.
    void setVisibleByKind(ReportObjectKinds kinds, bool visible);
    // Rows of the first master-data band.
    void setRowCount(int rows);
    // The picture of an object from database bytes (BMP or JPEG; empty or NULL clears it). False and a
    // recorded error when the bytes are no image or the object is missing.
    bool setPictureData(const QString &objectName, const QByteArray &data);

    void setValueCallback(ValueCallback callback) { m_valueCallback = std::move(callback); }
    void setRowCallback(RowCallback callback) { m_rowCallback = std::move(callback); }
    const ValueCallback &valueCallback() const { return m_valueCallback; }
    const RowCallback &rowCallback() const { return m_rowCallback; }

    ReportPrintOptions &printOptions() { return m_options; }
    const ReportPrintOptions &printOptions() const { return m_options; }
    // The usual printer choice: the default printer's name (up to its first ","), print dialog off.
    void selectDefaultPrinter();
    // Whether the preview offers the "프린터변경" button (on unless a report goes without it).
    bool hasPrinterChangeButton() const { return m_printerChangeButton; }
    void setPrinterChangeButton(bool shown) { m_printerChangeButton = shown; }

    // Lays the report out into pages; nullopt and the reason when it has errors or a field has no value.
    std::optional<PreparedReport> prepare(QString *error = nullptr) const;

    // Output; false and the reason when nothing could be shown or printed.
    // The modal preview, from which the user prints.
    bool preview(QWidget *parent, QString *error = nullptr);
    // Straight to the printer of the print options (through the print dialog when it is on).
    bool print(QWidget *parent, QString *error = nullptr);
    // All pages once into a PDF file.
    bool exportPdf(const QString &path, QString *error = nullptr) const;

private:
    void addError(const QString &message);
    // The picture of an object as read reads it (false and the reason when it cannot).
    bool putPicture(const QString &objectName, const std::function<bool(QImage *, QString *)> &read);

    ReportLayout m_layout;
    QStringList m_errors;
    ValueCallback m_valueCallback;
    RowCallback m_rowCallback;
    ReportPrintOptions m_options;
    bool m_printerChangeButton = true;
    ReportObject m_missingObject;
    ReportBand m_missingBand;
};
