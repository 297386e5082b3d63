#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QFlags>
#include <QHash>
#include <QPoint>
#include <QSet>
#include <QTableView>
#include <functional>
#include <span>

class StringGridModel;
class StringGridHeader;

// How a cell is being drawn, as a draw handler sees it.
enum GridDrawFlag
{
    gdSelected = 0x1,
    gdFocused = 0x2,
    gdFixed = 0x4
};
Q_DECLARE_FLAGS(GridDrawState, GridDrawFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridDrawState)

// A grid of texts addressed by column and row. Row 0 holds the titles and column 0 the row numbers
// (one fixed row and one fixed column); a column of width 0 is hidden but keeps its cells. Cells may
// be written beyond the column count: they are kept, only not shown. A draw handler may paint each
// data cell on canvas().
class StringGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(int colCount READ colCount WRITE setColCount)
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int defaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(int defaultColWidth READ defaultColWidth WRITE setDefaultColWidth)
    Q_PROPERTY(bool columnMoving READ columnMoving WRITE setColumnMoving)

public:
    // Called for every data cell being painted; canvas() is set up with the cell's brush, font and
    // text colour. Without a handler the raw text is drawn.
    using DrawCellHandler = std::function<void(int col, int row, const QRect &rect, GridDrawState state)>;

    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    QString cells(int col, int row) const;
    void setCells(int col, int row, const QString &text);
    void setCells(int col, int row, QString &&text);
    // setCells(cols[i], row, QString::fromUtf8(texts[i])) for each i whose column is not negative, in
    // that order, each text decoded into the cell's own buffer where it can be; outside an update the
    // written cells of a data row are announced together.
    void setRowUtf8(int row, std::span<const int> cols, std::span<const QByteArrayView> texts);

    int colCount() const;
    void setColCount(int count);
    int rowCount() const;
    void setRowCount(int count);
    int fixedCols() const { return 1; }
    int fixedRows() const { return 1; }

    // The current cell (data cells only; 1, 1 when there is none).
    int col() const;
    void setCol(int col);
    int row() const;
    void setRow(int row);

    int colWidths(int col) const;
    void setColWidths(int col, int width);
    int defaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int width);
    int rowHeights(int row) const;
    void setRowHeights(int row, int height);
    int defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height);

    // Per-cell alignment.
    Qt::Alignment cellAlignment(int col, int row) const;
    void setCellAlignment(int col, int row, Qt::Alignment alignment);

    // Between these, cell writes are not announced one by one; the view refreshes once at the end.
    void beginUpdate();
    void endUpdate();

    void setDrawCellHandler(DrawCellHandler handler);
    // The painter of the cell being drawn; nullptr outside a draw handler.
    QPainter *canvas() const { return m_canvas; }
    // Repaints every cell (for handlers that colour by a remembered row).
    void invalidate();

    // A text too wide for its cell is drawn shortened with "…"; the grid remembers which cells (header
    // and row-number cells included) were drawn so, until the next clear.
    static constexpr Qt::TextElideMode CellElideMode = Qt::ElideRight;
    void noteElided(int col, int row);
    QList<QPoint> elidedCells() const;
    void clearElidedCells();

    // Column and row under a point in the grid's coordinates, headers included; false outside cells.
    bool mouseToCell(const QPoint &pos, int *col, int *row) const;
    // The rectangle of a data cell in viewport coordinates.
    QRect cellRect(int col, int row) const;

    // Lets the user drag data columns to another place; the cells move with the column.
    bool columnMoving() const { return m_columnMoving; }
    void setColumnMoving(bool on);
    void moveColumn(int fromIndex, int toIndex);
    // Lets the user drag a data column's header onto another data column's header (the drag begins
    // 10 px from the press): columnsSwapped reports the two; the grid itself moves nothing.
    void setColumnSwapping(bool on) { m_columnSwapping = on; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString hint() const { return m_hint; }
    void setHint(const QString &hint) { m_hint = hint; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void cellSelected(int col, int row);
    void cellClicked(int col, int row);
    void cellDoubleClicked(int col, int row);
    void cellRightClicked(int col, int row);
    void columnMoved(int fromIndex, int toIndex);
    void columnsSwapped(int from, int to);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class StringGridDelegate;
    void paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    void applyColumnWidth(int col);
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    void onSectionResized(int logical, int oldSize, int newSize);
    static quint64 key(int col, int row) { return (quint64(quint32(row)) << 32) | quint32(col); }
    void dropStylesFromRow(int row);

    StringGridModel *m_model;
    StringGridHeader *m_top;
    StringGridHeader *m_left;
    QList<int> m_widths; // per column; 0 hides it
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    QSet<int> m_customHeights; // data rows with a height of their own
    QHash<quint64, Qt::Alignment> m_alignments;
    QSet<quint64> m_elided;
    DrawCellHandler m_drawCell;
    QPainter *m_canvas = nullptr;
    bool m_columnMoving = false;
    // A header drag of setColumnSwapping: the column it began on, where the press was, whether it
    // went far enough, the column under it.
    bool m_columnSwapping = false;
    int m_swapFrom = 0;
    QPoint m_swapStart;
    bool m_swapDragging = false;
    int m_swapTo = 0;
    bool m_revertingMove = false;
    bool m_applyingWidth = false;
    int m_tag = 0;
    QString m_hint;
    QColor m_color = Qt::white;
};
