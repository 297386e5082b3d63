/*
 * Holds one print of a report template and lays it out into pages. The fill calls edit the
 * report's own layout and collect errors instead of failing. prepare() refuses while any error is
 * recorded. Otherwise it copies the report and hands the copy to Preparer. Preparer walks the
 * master-data rows, runs the row and value callbacks, and places title, header, row and footer
 * bands into PreparedPages with the page margins added.
 */
#include "report/Report.h"

#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "report/ReportRenderer.h"

const ReportObject *PreparedPage::find(const QString &name) const
{
    // A linear scan in item order, so among several items of one name the one placed earliest
    // wins.
    for (const ReportObject &item : items) {
        if (item.name().compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

QList<const ReportObject *> PreparedPage::findAll(const QString &name) const
{
    QList<const ReportObject *> found;
    for (const ReportObject &item : items) {
        if (item.name().compare(name, Qt::CaseInsensitive) == 0)
            found.append(&item);
    }
    return found;
}

Report::Report(const QString &templatePath)
{
    QString error;
    // On a failed load m_layout keeps its default value and the reason becomes the first error, so
    // prepare() refuses this report.
    if (auto layout = ReportLayout::load(templatePath, &error))
        m_layout = *layout;
    else
        addError(error);
    m_options.printerName = m_layout.printerName();
}

Report::Report(const ReportLayout &layout) : m_layout(layout)
{
    m_options.printerName = m_layout.printerName();
}

QString Report::title() const
{
    return m_layout.title().isEmpty() ? m_layout.name() : m_layout.title();
}

QString Report::resourcePath(const QString &reportName)
{
    return QStringLiteral(":/reports/") + reportName + QStringLiteral(".xml");
}

void Report::addError(const QString &message)
{
    // Duplicates are dropped, so a missing name that is set many times shows once in
    // errorString().
    if (!m_errors.contains(message))
        m_errors.append(message);
}

ReportObject &Report::object(const QString &name)
{
    if (ReportObject *found = m_layout.findObject(name))
        return *found;
    addError(QStringLiteral("보고서 %1에 개체 %2이(가) 없습니다.").arg(m_layout.name(), name));
    m_missingObject = ReportObject(ReportObjectKind::Text, name);
    return m_missingObject;
}

ReportBand &Report::band(const QString &name)
{
    if (ReportBand *found = m_layout.findBand(name))
        return *found;
    addError(QStringLiteral("보고서 %1에 띠 %2이(가) 없습니다.").arg(m_layout.name(), name));
    m_missingBand = ReportBand(ReportBandKind::MasterData, name, 0);
    return m_missingBand;
}

void Report::setVisibleByKind(ReportObjectKinds kinds, bool visible)
{
    for (ReportBand &b : m_layout.bands()) {
        for (ReportObject &o : b.objects()) {
            if (kinds.testFlag(o.kind()))
                o.setVisible(visible);
        }
    }
}

void Report::setRowCount(int rows)
{
    for (ReportBand &b : m_layout.bands()) {
        // Only the first master-data band changes; later master bands keep their template rows.
        if (b.kind() == ReportBandKind::MasterData) {
            b.setRowCount(rows);
            return;
        }
    }
    // Without a master band the error blocks prepare(), so the requested rows are not silently
    // dropped.
    addError(QStringLiteral("보고서 %1에 자료 띠가 없습니다.").arg(m_layout.name()));
}

bool Report::putPicture(const QString &objectName, const std::function<bool(QImage *, QString *)> &read)
{
    // Looked up before reading, so a missing name is recorded even when the bytes are bad.
    ReportObject &target = object(objectName);
    QImage image;
    QString error;
    // On a read failure the target keeps its old picture.
    if (!read(&image, &error)) {
        addError(QStringLiteral("보고서 %1, 그림 %2: %3").arg(m_layout.name(), objectName, error));
        return false;
    }
    target.setPicture(image);
    return m_layout.findObject(objectName) != nullptr;
}

bool Report::setPictureData(const QString &objectName, const QByteArray &data)
{
    // Empty data reads as success with a null image, which clears the picture.
    return putPicture(objectName, [&data](QImage *image, QString *error) {
        return ReportImageFromData(data, image, error);
    });
}

void Report::selectDefaultPrinter()
{
    m_options.printerName = ReportPrinterName(GetDefaultPrinterDevice());
    m_options.showPrintDialog = false;
}

namespace {

// Lays one report out, page by page, on a working copy of the report.
class Preparer
{
public:
    // The clock is read once, so every [Date] and [Time] of one preparation shows the same
    // instant.
    explicit Preparer(Report &work) : m_work(work), m_now(Clock::now()) {}
    std::optional<PreparedReport> run(QString *error);

private:
    double bottomLimit() const;
    double columnFooterHeight() const;
    void startPage();
    void finishPage();
    void placeBand(const ReportBand &band, double top, int row);
    QString fillFields(const ReportObject &object, int row);
    bool failed() const { return !m_error.isEmpty() || m_work.hasErrors(); }

    Report &m_work;
    QDateTime m_now;
    QString m_error;
    PreparedReport m_result;
    PreparedPage m_page;
    // Top of the next band on the current page, measured from the paper's top edge.
    double m_y = 0;
    // The row handed to title and header bands (-1 while no visible master band has rows);
    // m_lastRow is the last placed row, which the footers get.
    int m_nextRow = -1;
    int m_lastRow = -1;
    bool m_pageHasRows = false;
};

std::optional<PreparedReport> Preparer::run(QString *error)
{
    m_result.name = m_work.name();
    m_result.title = m_work.title();
    const QList<ReportBand> &bands = m_work.layout().bands();
    // Starting at 0 lets the first page's title and headers see row 0 instead of -1.
    for (const ReportBand &b : bands) {
        if (b.kind() == ReportBandKind::MasterData && b.isVisible() && b.rowCount() > 0) {
            m_nextRow = 0;
            break;
        }
    }
    startPage();
    // Master bands run in template order, each printing all its rows before the next starts;
    // startPage and finishPage place the other kinds.
    for (qsizetype i = 0; i < bands.size() && !failed(); ++i) {
        if (bands[i].kind() != ReportBandKind::MasterData)
            continue;
        const int rows = bands[i].rowCount();
        for (int row = 0; row < rows && !failed(); ++row) {
            // Set before the callback and any page break, so the headers of a new page get the row
            // that opens it.
            m_nextRow = row;
            if (m_work.rowCallback())
                m_work.rowCallback()(m_work, row);
            // The callback may have changed the band; read it again.
            const ReportBand &band = m_work.layout().bands()[i];
            if (!band.isVisible() || failed())
                continue;
            // A break happens only once the page has a row, so a band taller than the free space
            // still prints once on a fresh page. Room for the column footers is kept. Example:
            // limit 272, m_y 260, band 8, footers 5: 273 > 272, so the row moves to the next page.
            if (m_pageHasRows && m_y + band.height() + columnFooterHeight() > bottomLimit() + 1e-6) {
                finishPage();
                startPage();
            }
            placeBand(band, m_y, row);
            m_y += band.height();
            m_lastRow = row;
            m_pageHasRows = true;
        }
    }
    // After a failure the page is not finished and nothing is returned, so no partial report comes
    // out.
    if (!failed())
        finishPage();
    if (failed()) {
        if (error)
            *error = m_error.isEmpty() ? m_work.errorString() : m_error;
        return std::nullopt;
    }
    m_result.page = m_work.layout().page();
    return m_result;
}

double Preparer::bottomLimit() const
{
    const ReportPageSetup &setup = m_work.layout().page();
    // Paper height in the set orientation, less the bottom margin and every visible page footer.
    // Example: 297, margin 10, footer 15 gives 272.
    double limit = setup.size().height() - setup.margins().bottom();
    for (const ReportBand &b : m_work.layout().bands()) {
        if (b.kind() == ReportBandKind::PageFooter && b.isVisible())
            limit -= b.height();
    }
    return limit;
}

double Preparer::columnFooterHeight() const
{
    // Summed over all visible column footers, since finishPage stacks them all below the last row.
    double height = 0;
    for (const ReportBand &b : m_work.layout().bands()) {
        if (b.kind() == ReportBandKind::ColumnFooter && b.isVisible())
            height += b.height();
    }
    return height;
}

void Preparer::startPage()
{
    m_page = PreparedPage();
    m_pageHasRows = false;
    m_y = m_work.layout().page().margins().top();
    // The page counts as first while no page has been appended, so report titles print once, above
    // the page headers, whatever their template order.
    const bool firstPage = m_result.pages.isEmpty();
    for (const ReportBand &b : m_work.layout().bands()) {
        if (b.kind() == ReportBandKind::ReportTitle && firstPage && b.isVisible()) {
            placeBand(b, m_y, m_nextRow);
            m_y += b.height();
        }
    }
    for (const ReportBand &b : m_work.layout().bands()) {
        if (b.kind() == ReportBandKind::PageHeader && b.isVisible()) {
            placeBand(b, m_y, m_nextRow);
            m_y += b.height();
        }
    }
}

void Preparer::finishPage()
{
    // Column footers follow directly under the last row, while page footers hang from bottomLimit
    // and so end at the bottom margin.
    for (const ReportBand &b : m_work.layout().bands()) {
        if (b.kind() == ReportBandKind::ColumnFooter && b.isVisible()) {
            placeBand(b, m_y, m_lastRow);
            m_y += b.height();
        }
    }
    double y = bottomLimit();
    for (const ReportBand &b : m_work.layout().bands()) {
        if (b.kind() == ReportBandKind::PageFooter && b.isVisible()) {
            placeBand(b, y, m_lastRow);
            y += b.height();
        }
    }
    m_result.pages.append(m_page);
}

void Preparer::placeBand(const ReportBand &band, double top, int row)
{
    // Object geometry is relative to its band; adding the left margin and the band top gives paper
    // coordinates.
    const double left = m_work.layout().page().margins().left();
    for (const ReportObject &object : band.objects()) {
        // Once a field fails, the remaining objects are skipped and run() discards the page.
        if (!object.isVisible() || failed())
            continue;
        // A copy, so the template object keeps its [Name] fields for later rows and pages.
        ReportObject item = object;
        item.setGeometry(object.geometry().translated(left, top));
        if (object.kind() == ReportObjectKind::Text || object.kind() == ReportObjectKind::RichText)
            item.setText(fillFields(object, row));
        FitReportText(item);
        m_page.items.append(item);
    }
}

QString Preparer::fillFields(const ReportObject &object, int row)
{
    // Scans for '[' and the first ']' after it. An unclosed '[' and the rest are kept as written,
    // and "[]" stays literal. A name may contain '[': "[a[b]" asks for "a[b".
    const QString text = object.text();
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (open < 0 || close < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        const QString name = text.mid(open + 1, close - open - 1);
        if (name.isEmpty()) {
            out += QStringLiteral("[]");
            pos = close + 1;
            continue;
        }
        // The value callback is asked first, so it can override Page#, Date and Time.
        std::optional<QString> value;
        if (m_work.valueCallback())
            value = m_work.valueCallback()(name, row);
        if (!value) {
            // Finished pages plus one, which is the page being built: 2 on the second page.
            if (name == QLatin1String("Page#"))
                value = QString::number(m_result.pages.size() + 1);
            else if (name == QLatin1String("Date"))
                value = m_now.date().toString(QStringLiteral("yyyy-MM-dd"));
            else if (name == QLatin1String("Time"))
                value = m_now.time().toString(QStringLiteral("HH:mm:ss"));
        }
        if (!value) {
            // Setting m_error makes failed() true; the partly filled text returned here is thrown
            // away with the page.
            m_error = QStringLiteral("보고서 %1, 개체 %2: 항목 [%3]의 값이 없습니다.")
                          .arg(m_work.name(),
                               object.name().isEmpty() ? QStringLiteral("(이름 없음)") : object.name(), name);
            return out;
        }
        out += *value;
        pos = close + 1;
    }
    return out;
}

} // namespace

std::optional<PreparedReport> Report::prepare(QString *error) const
{
    // Refused before any layout work.
    if (hasErrors()) {
        if (error)
            *error = errorString();
        return std::nullopt;
    }
    // A working copy keeps the row callback's changes and the page state inside this call, which
    // is what lets prepare() be const.
    Report work = *this;
    Preparer preparer(work);
    return preparer.run(error);
}
