/*
 * Shows a prepared report in a modal dialog: a toolbar of buttons placed at fixed positions, a
 * page spin box, a zoom list and, when the report asks for it, a printer button, above a scroll
 * area whose label holds one page rendered as an image. Every kind of navigation goes through
 * showPage, which clamps the index, updates the spin box without feeding back into itself and
 * re-renders. Zoom changes re-render the page, and so do resizes while the page is fitted to the
 * width. Printing and the printer button pass the report and its prepared pages to the functions
 * declared in ReportOutput.h.
 */
#include "report/ReportPreview.h"

#include "platform/Dialogs.h"
#include "report/ReportOutput.h"
#include "report/ReportRenderer.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int ToolbarHeight = 32;
constexpr int TitleBarAllowance = 40;
constexpr int ButtonTop = 4;
constexpr int ButtonHeight = 24;
// The place of the printer button on the toolbar, as every report window gives it.
constexpr int PrinterChangeLeft = 650;
constexpr int PrinterChangeWidth = 72;
// The entries line up with the zoom list's items by index. Entry 0 is the zoom of 0, which
// renderPage takes as fitting the page to the window's width.
constexpr double ZoomSteps[] = {0, 0.5, 0.75, 1.0, 1.5, 2.0};
} // namespace

ReportPreview::ReportPreview(Report &report, const PreparedReport &prepared, QWidget *parent)
    : QDialog(parent), m_report(report), m_prepared(prepared)
{
    setWindowTitle(QStringLiteral("미리보기 - %1").arg(prepared.title));
    setModal(true);
    // The designed size, within the screen less the title bar (a 1366 x 768 screen is lower).
    const QScreen *shown = parent ? parent->screen() : screen();
    // For example, an available area of 1366 x 728 less the 40-pixel allowance gives 1366 x 688,
    // so the dialog opens at 1000 x 688.
    resize(QSize(1000, 800).boundedTo(shown->availableGeometry().size() - QSize(0, TitleBarAllowance)));

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("toolbarWidget"));
    m_toolbar->setFixedHeight(ToolbarHeight);

    QPushButton *printButton = addButton(QStringLiteral("인쇄"), QStringLiteral("printButton"), 4, 60);
    QPushButton *firstButton = addButton(QStringLiteral("처음"), QStringLiteral("firstPageButton"), 72, 48);
    QPushButton *previousButton =
        addButton(QStringLiteral("이전"), QStringLiteral("previousPageButton"), 122, 48);
    m_pageSpinBox = new QSpinBox(m_toolbar);
    m_pageSpinBox->setObjectName(QStringLiteral("pageSpinBox"));
    m_pageSpinBox->setGeometry(174, ButtonTop, 60, ButtonHeight);
    // The floor of 1 keeps the range valid for a report with no pages; the label then reads "/ 0".
    m_pageSpinBox->setRange(1, std::max(pageCount(), 1));
    m_pageCountLabel = new QLabel(QStringLiteral("/ %1").arg(pageCount()), m_toolbar);
    m_pageCountLabel->setObjectName(QStringLiteral("pageCountLabel"));
    m_pageCountLabel->setGeometry(238, ButtonTop, 52, ButtonHeight);
    QPushButton *nextButton = addButton(QStringLiteral("다음"), QStringLiteral("nextPageButton"), 292, 48);
    QPushButton *lastButton = addButton(QStringLiteral("마지막"), QStringLiteral("lastPageButton"), 342, 56);
    m_zoomComboBox = new QComboBox(m_toolbar);
    m_zoomComboBox->setObjectName(QStringLiteral("zoomComboBox"));
    m_zoomComboBox->addItems({QStringLiteral("페이지 폭"), QStringLiteral("50%"), QStringLiteral("75%"),
                              QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    m_zoomComboBox->setGeometry(408, ButtonTop, 96, ButtonHeight);
    QPushButton *closeButton = addButton(QStringLiteral("닫기"), QStringLiteral("closeButton"), 512, 60);
    QPushButton *printerChangeButton = nullptr;
    // The button exists only on request. Its pointer stays null otherwise, which is why its
    // connection below is guarded.
    if (report.hasPrinterChangeButton())
        printerChangeButton = addButton(QStringLiteral("프린터변경"), QStringLiteral("printerChangeButton"),
                                        PrinterChangeLeft, PrinterChangeWidth);

    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("pageScrollArea"));
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    m_scrollArea->setWidget(m_pageLabel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_scrollArea, 1);

    // The first page is rendered before the signals are connected. The zoom is still 0, so the
    // page is fitted to the width that resize gave above.
    showPage(0);

    connect(printButton, &QPushButton::clicked, this, &ReportPreview::printClick);
    connect(firstButton, &QPushButton::clicked, this, [this]() { showPage(0); });
    connect(previousButton, &QPushButton::clicked, this, [this]() { showPage(m_page - 1); });
    connect(nextButton, &QPushButton::clicked, this, [this]() { showPage(m_page + 1); });
    connect(lastButton, &QPushButton::clicked, this, [this]() { showPage(pageCount() - 1); });
    // The spin box counts from 1 and pages count from 0.
    connect(m_pageSpinBox, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    connect(m_zoomComboBox, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    if (printerChangeButton)
        connect(printerChangeButton, &QPushButton::clicked, this, &ReportPreview::PrinterChangeClick);
}

ReportPreview::~ReportPreview() = default;

QPushButton *ReportPreview::addButton(const QString &caption, const QString &objectName, int left, int width)
{
    auto *button = new QPushButton(caption, m_toolbar);
    button->setObjectName(objectName);
    // A QPushButton in a QDialog is auto-default by default, so Enter, for example in the spin
    // box, would press it. Turning this off keeps Enter from printing or closing.
    button->setAutoDefault(false);
    button->setGeometry(left, ButtonTop, width, ButtonHeight);
    return button;
}

void ReportPreview::showPage(int page)
{
    // The upper bound stays at 0 or above, so clamp's bounds remain ordered with zero pages. With
    // 5 pages, "next" from page 4 asks for 5 and stays at 4, and "previous" from 0 asks for -1 and
    // stays at 0.
    m_page = std::clamp(page, 0, std::max(pageCount() - 1, 0));
    {
        // Without the blocker, setValue would emit valueChanged and re-enter showPage.
        const QSignalBlocker blocker(m_pageSpinBox);
        m_pageSpinBox->setValue(m_page + 1);
    }
    renderPage();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = zoom;
    renderPage();
}

void ReportPreview::zoomChosen(int index)
{
    // The combo box reports -1 when it has no current item; that index is ignored.
    if (index >= 0 && index < int(std::size(ZoomSteps)))
        setZoom(ZoomSteps[index]);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the fitted width depends on the window's size; fixed zooms keep their image.
    if (m_zoom == 0)
        renderPage();
}

void ReportPreview::renderPage()
{
    // With no pages the label stays blank, while m_page is still clamped to 0.
    if (m_prepared.pages.isEmpty())
        return;
    const double screenDpi = logicalDpiX();
    // For example, 96 dpi at 1.5 renders at 144 dpi.
    double dpi = screenDpi * m_zoom;
    if (m_zoom == 0) {
        const double widthMm = m_prepared.page.size().width();
        // The scroll area spans the dialog; its viewport may not have its size yet while resizing.
        const int available = width() - 2 * m_scrollArea->frameWidth() -
                              style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollArea) - 16;
        // For example, a 210 mm page with 900 pixels available gives 900 / 8.27 ≈ 109 dpi. The
        // 100-pixel floor keeps the dpi positive when the window is very narrow.
        dpi = std::max(available, 100) / (widthMm / 25.4);
    }
    const QImage image = RenderReportPage(m_prepared, m_page, dpi);
    // The label is sized to the image so that the scroll area scrolls whenever the page exceeds
    // the viewport.
    m_pageLabel->setPixmap(QPixmap::fromImage(image));
    m_pageLabel->resize(image.size());
}

void ReportPreview::printClick()
{
    QString error;
    // The options are read on every click, so a choice made through the printer button applies to
    // the next print.
    if (!PrintPreparedReport(m_prepared, m_report.printOptions(), this, &error))
        StyledShowMessage(MessageValue(error));
}

void ReportPreview::PrinterChangeClick()
{
    ::PrinterChangeClick(m_report, pageCount(), this);
}
