#pragma once

#include "report/Report.h"

#include <QImage>
#include <QList>
#include <optional>

class QPagedPaintDevice;
class QPainter;

// Paints one prepared page in device pixels: origin at the paper's top-left corner, dotsPerMm device
// pixels to the millimetre. Fonts follow the device's resolution, so the painter must not be scaled.
void PaintReportPage(QPainter &painter, const PreparedPage &page, double dotsPerMm);

// Shrinks the font of a filled text object whose text is wider (or, wrapped, taller) than its box, in
// steps of a quarter point down to its minFontSize (or the layer's SmallestReportFontSize), so that it
// fits if it can; a wrapping text wraps within the box. Other objects, and texts that fit, stay as they
// are.
void FitReportText(ReportObject &object);

// The text flags a text object is painted with: its alignment and wrapping, and for a wrapping text whose
// words do not fit its box at its font, line breaks between any two characters.
int ReportTextFlags(const ReportObject &object);

// The pages to print, as indexes into the prepared pages, in print order: each copy in full before the
// next. pageNumbers such as "2-3" or "1,3-5" (empty: all pages); numbers past the last page are dropped.
// nullopt and the reason when the text is not a page list or no page remains.
std::optional<QList<int>> ReportPageOrder(const QString &pageNumbers, int pageCount, int copies,
                                          QString *error);

// Paints the pages in order onto a printer or PDF writer whose page layout is already set.
bool PaintReportPages(const PreparedReport &prepared, const QList<int> &order, QPagedPaintDevice &device,
                      QString *error);

// One page as an image at dpi dots per inch (white paper).
QImage RenderReportPage(const PreparedReport &prepared, int page, double dpi);
