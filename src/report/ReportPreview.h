#pragma once

#include "report/Report.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;

// The modal preview of a prepared report: page navigation, zoom, print, and the "프린터변경" button.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    ReportPreview(Report &report, const PreparedReport &prepared, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const { return int(m_prepared.pages.size()); }
    // The page shown, from 0.
    int currentPage() const { return m_page; }
    void showPage(int page);
    // Scale against the page at the screen's resolution; 0 fits the page's width into the window.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Prints with the report's print options; a failure is shown as a message.
    void printClick();
    // Lets the user choose printer, copies and page range for the print button.
    void PrinterChangeClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *addButton(const QString &caption, const QString &objectName, int left, int width);
    void zoomChosen(int index);
    void renderPage();

    Report &m_report;
    PreparedReport m_prepared;
    int m_page = 0;
    double m_zoom = 0;
    QWidget *m_toolbar = nullptr;
    QSpinBox *m_pageSpinBox = nullptr;
    QLabel *m_pageCountLabel = nullptr;
    QComboBox *m_zoomComboBox = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QLabel *m_pageLabel = nullptr;
};
