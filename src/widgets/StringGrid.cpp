/*
 * A read-only text grid that addresses every cell as (column, row), with row 0 and column 0
 * holding the header texts. StringGridModel keeps all texts, header ones included, in one flat
 * list whose stride and stored rows may exceed the shown size, and maps grid coordinates to model
 * indexes shifted by one. The two StringGridHeader views take their thickness from row 0's height
 * and column 0's width. StringGridDelegate hands painting to paintCell, which either calls a user
 * handler or draws aligned, elided text and records the elided cells. Widths live in m_widths per
 * grid column, and alignments are keyed with the row in the upper 32 bits. beginUpdate/endUpdate
 * batch change notices, and a dragged header section moves the cells instead of the picture.
 */
#include "widgets/StringGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>

namespace {

// Decodes UTF-8 whose characters take one to three bytes each, as QString::fromUtf8 does, into out
// (room for in.size() units) and returns the end of the text written; nullptr for a text that
// QString::fromUtf8 treats otherwise (a leading byte order mark, a character beyond U+FFFF, a broken
// or overlong sequence, an encoded surrogate).
char16_t *decodeBmpUtf8(QByteArrayView in, char16_t *out)
{
    const auto *s = reinterpret_cast<const uchar *>(in.data());
    const auto *const end = s + in.size();
    if (end - s >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return nullptr;
    const auto continuation = [](uchar b) { return (b & 0xC0) == 0x80; };
    while (s < end) {
        // Eight ASCII bytes at a time.
        quint64 word;
        // The mask keeps each byte's top bit: zero means all eight bytes are ASCII and are widened
        // one by one; the loop stops at a block holding a non-ASCII byte or when fewer than eight
        // bytes remain.
        while (end - s >= 8 && (std::memcpy(&word, s, 8), (word & 0x8080808080808080u) == 0)) {
            for (int i = 0; i < 8; ++i)
                out[i] = s[i];
            out += 8;
            s += 8;
        }
        if (s == end)
            break;
        const uchar b = *s;
        if (b < 0x80) {
            *out++ = b;
            ++s;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // Lead bytes 0xC2 to 0xDF start two-byte sequences; 0xC0 and 0xC1 could only start
            // overlong forms and fall to the final rejection.
            if (end - s < 2 || !continuation(s[1]))
                return nullptr;
            *out++ = char16_t(((b & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else if ((b & 0xF0) == 0xE0) {
            if (end - s < 3 || !continuation(s[1]) || !continuation(s[2]))
                return nullptr;
            // Example: E2 82 AC gives (2 << 12) | (2 << 6) | 0x2C = 0x20AC.
            const char16_t c = char16_t(((b & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
            // A value below 0x800 had a shorter encoding (overlong); surrogate values are refused
            // and left to QString::fromUtf8.
            if (c < 0x800 || QChar::isSurrogate(c))
                return nullptr;
            *out++ = c;
            s += 3;
        } else {
            // Stray continuation bytes, 0xC0, 0xC1 and any lead of 0xF0 or above end here.
            return nullptr;
        }
    }
    // Every character takes at least as many bytes as the one unit it writes, so the output never
    // exceeds in.size() units.
    return out;
}

// text = QString::fromUtf8(utf8), written into text's own buffer when it has one of the right size
// (as after a fill of the same rows) or room enough.
void assignUtf8(QString &text, QByteArrayView utf8)
{
    // Cell texts are short; a longer one is decoded by QString::fromUtf8 itself.
    constexpr qsizetype Room = 256;
    // 256 units suffice for any input of up to 256 bytes, because decoding never writes more units
    // than it reads bytes.
    char16_t units[Room];
    const char16_t *end = utf8.size() <= Room ? decodeBmpUtf8(utf8, units) : nullptr;
    const qsizetype size = end ? end - units : 0;
    // Size 0 covers a refused decode as well as empty input; either way QString::fromUtf8 makes
    // the result.
    if (size == 0) {
        text = QString::fromUtf8(utf8);
        return;
    }
    // Resizing only on a length change keeps the current buffer, so same-length rewrites reuse it;
    // data() detaches a shared buffer before writing.
    if (text.size() != size)
        text.resize(size);
    std::memcpy(text.data(), units, size_t(size) * sizeof(char16_t));
}

} // namespace

// The grid's cells in one flat store, row by row. Model row r and column c are grid row r + 1 and
// column c + 1; row 0 and column 0 of the grid are the headers' texts.
class StringGridModel : public QAbstractTableModel
{
public:
    explicit StringGridModel(StringGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // m_rows and m_cols include the header row and column, so the model shows one fewer of each; a
    // grid with one row has no data rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows - 1; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_cols - 1;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // View index (r, c) is grid cell (c + 1, r + 1); cell and cellAlignment take the column
        // first.
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        switch (role) {
        case Qt::DisplayRole:
            return cell(col, row);
        case Qt::TextAlignmentRole: {
            const Qt::Alignment alignment = m_grid->cellAlignment(col, row);
            // No stored alignment yields an empty QVariant, so the view uses its default.
            return alignment == Qt::Alignment() ? QVariant() : QVariant::fromValue(alignment);
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Horizontal section s is grid cell (s + 1, 0), vertical section s is (0, s + 1).
        const int col = orientation == Qt::Horizontal ? section + 1 : 0;
        const int row = orientation == Qt::Horizontal ? 0 : section + 1;
        if (role == Qt::DisplayRole)
            return cell(col, row);
        if (role == Qt::TextAlignmentRole && m_grid->cellAlignment(col, row) != Qt::Alignment())
            return QVariant::fromValue(m_grid->cellAlignment(col, row));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // No editable flag is given, so cells cannot be edited in place.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QString cell(int col, int row) const
    {
        // Bounds are the stored size, not the shown one, so texts written beyond the shown rows or
        // columns can still be read back.
        if (col < 0 || row < 0 || col >= m_stride || row >= m_storedRows)
            return {};
        return m_cells.at(qsizetype(row) * m_stride + col);
    }

    template<typename Text> void setCell(int col, int row, Text &&text)
    {
        if (col < 0 || row < 0)
            return;
        // slot grows the store first, so a text written outside the shown area is kept until the
        // grid grows to show it.
        QString &cell = slot(col, row);
        // A header text written again as it is (the row numbers of every fill) changes nothing.
        if ((row == 0 || col == 0) && cell == text)
            return;
        // An rvalue QString is moved in; a const reference is copied.
        cell = std::forward<Text>(text);
        written(col, row);
    }

    // setCell(cols[i], row, QString::fromUtf8(texts[i])) for each i whose column is not negative, in that
    // order; a data cell's text is decoded into the cell's own buffer, so that a fill over earlier rows
    // allocates nothing where the old text was as long.
    void setRowUtf8(int row, std::span<const int> cols, std::span<const QByteArrayView> texts)
    {
        const int last = cols.empty() ? -1 : *std::max_element(cols.begin(), cols.end());
        // The header row, negative rows and an empty or all-negative column list take the plain
        // per-cell path.
        if (row <= 0 || last < 0) {
            for (std::size_t i = 0; i < cols.size(); ++i)
                setCell(cols[i], row, QString::fromUtf8(texts[i]));
            return;
        }
        // Growing the store once for the widest column keeps the line pointer taken next valid for
        // the whole loop.
        slot(last, row);
        QString *line = m_cells.data() + qsizetype(row) * m_stride;
        // first starts past every shown column and shownLast at 0, so shownLast still 0 afterwards
        // means no shown data column was written.
        int first = m_cols, shownLast = 0; // the shown data columns written
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const int col = cols[i];
            // Column 0 is the row header, so it goes through setCell for its equality check and
            // header notice.
            if (col == 0) {
                setCell(0, row, QString::fromUtf8(texts[i]));
            } else if (col > 0) {
                // Written straight into the store, bypassing setCell's per-cell notice; one notice
                // covers the whole span below.
                assignUtf8(line[col], texts[i]);
                if (col < m_cols)
                    first = qMin(first, col), shownLast = qMax(shownLast, col);
            }
        }
        // Rows beyond the shown count are stored without a notice, as written() does for single
        // cells.
        if (shownLast == 0 || row >= m_rows)
            return;
        // The notice spans the first to the last shown column written, so unwritten columns
        // between them are reported as changed too.
        if (m_updating > 0)
            m_dirty |= DirtyCells;
        else
            emit dataChanged(index(row - 1, first - 1), index(row - 1, shownLast - 1), {Qt::DisplayRole});
    }

    int cols() const { return m_cols; }
    int rows() const { return m_rows; }
    int storedCols() const { return m_stride; }

    void setCols(int count)
    {
        // At least the header column always remains.
        count = qMax(1, count);
        if (count == m_cols)
            return;
        // The store is widened before the views hear of the new columns, so cell() can answer for
        // them during the insertion.
        if (count > m_stride)
            widen(count);
        if (count > m_cols) {
            // Model columns m_cols - 1 to count - 2 are the new grid columns; for example, going
            // from 5 to 7 inserts model columns 4 and 5.
            beginInsertColumns({}, m_cols - 1, count - 2);
            m_cols = count;
            endInsertColumns();
        } else {
            // The stride is not reduced, so texts of removed columns stay stored and show again if
            // the count grows back.
            beginRemoveColumns({}, count - 1, m_cols - 2);
            m_cols = count;
            endRemoveColumns();
        }
    }

    // Rows beyond a smaller count are discarded; added rows start empty.
    void setRows(int count)
    {
        count = qMax(1, count);
        if (count == m_rows)
            return;
        if (count > m_rows) {
            beginInsertRows({}, m_rows - 1, count - 2);
            // Rows already stored beyond the shown count keep their texts when the grid grows over
            // them.
            if (count > m_storedRows) {
                m_storedRows = count;
                m_cells.resize(qsizetype(m_storedRows) * m_stride);
            }
            m_rows = count;
            endInsertRows();
        } else {
            beginRemoveRows({}, count - 1, m_rows - 2);
            m_rows = count;
            // Unlike columns, removed rows are cut from the store, so their texts are lost.
            m_storedRows = count;
            m_cells.resize(qsizetype(m_storedRows) * m_stride);
            endRemoveRows();
        }
    }

    // Moves the cells of column from to column to; the columns between shift by one.
    void moveCells(int from, int to)
    {
        // Example with from 2 and to 4: each row's cells 2, 3, 4 become the old 3, 4, 2, so column
        // 2's text lands in column 4 and the others shift left.
        const int needed = qMax(from, to) + 1;
        if (needed > m_stride)
            widen(needed);
        // Row 0 is included, so a column's header text moves with its cells.
        for (int r = 0; r < m_storedRows; ++r) {
            QString *line = m_cells.data() + qsizetype(r) * m_stride;
            if (from < to)
                std::rotate(line + from, line + from + 1, line + to + 1);
            else
                std::rotate(line + to, line + from, line + from + 1);
        }
        // The notices go out at once, even inside beginUpdate/endUpdate.
        refreshAll();
    }

    void beginUpdate() { ++m_updating; }
    void endUpdate()
    {
        // Nested updates count down; only the outermost endUpdate with something written emits,
        // and an unmatched endUpdate does nothing.
        if (m_updating == 0 || --m_updating > 0 || !m_dirty)
            return;
        const int dirty = m_dirty;
        m_dirty = 0;
        refresh(dirty);
    }

    void refreshAll() { refresh(DirtyCells | DirtyColumnHeads | DirtyRowHeads); }

private:
    // The cell's place in the store, grown to hold it.
    QString &slot(int col, int row)
    {
        // Growing by at least half the stride spares repeated writes to ever higher columns from
        // copying the store each time: 5 becomes 7, then 10.
        if (col >= m_stride)
            widen(qMax(col + 1, m_stride + m_stride / 2));
        if (row >= m_storedRows) {
            m_storedRows = row + 1;
            m_cells.resize(qsizetype(m_storedRows) * m_stride);
        }
        // The reference stays valid only until the store is next resized or widened.
        return m_cells[qsizetype(row) * m_stride + col];
    }

    // Tells the views of a written cell, or within an update notes the part it belongs to.
    void written(int col, int row)
    {
        // Cells outside the shown rows or columns send no notice; views read them once setCols or
        // setRows reveal them.
        if (col >= m_cols || row >= m_rows)
            return;
        // The corner cell (0, 0) marks no part and sends no notice.
        if (m_updating > 0) {
            // Within an update only the parts written to are refreshed at its end.
            m_dirty |= row == 0 ? (col > 0 ? DirtyColumnHeads : 0) : col == 0 ? DirtyRowHeads : DirtyCells;
            return;
        }
        if (row == 0 && col > 0)
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        else if (col == 0 && row > 0)
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        else if (row > 0 && col > 0)
            emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1), {Qt::DisplayRole});
    }

    enum Dirty
    {
        DirtyCells = 1,
        DirtyColumnHeads = 2,
        DirtyRowHeads = 4
    };

    // Each part is announced as one range over all shown rows or columns.
    void refresh(int parts)
    {
        if ((parts & DirtyCells) && m_rows > 1 && m_cols > 1)
            emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2), {Qt::DisplayRole});
        if ((parts & DirtyColumnHeads) && m_cols > 1)
            emit headerDataChanged(Qt::Horizontal, 0, m_cols - 2);
        if ((parts & DirtyRowHeads) && m_rows > 1)
            emit headerDataChanged(Qt::Vertical, 0, m_rows - 2);
    }

    void widen(int stride)
    {
        // Texts are moved row by row into the new stride, keeping their grid coordinates; the
        // added columns start empty.
        QList<QString> cells(qsizetype(m_storedRows) * stride);
        for (int r = 0; r < m_storedRows; ++r)
            for (int c = 0; c < m_stride; ++c)
                cells[qsizetype(r) * stride + c] = std::move(m_cells[qsizetype(r) * m_stride + c]);
        m_cells = std::move(cells);
        m_stride = stride;
    }

    StringGrid *m_grid;
    // The defaults make a 5 × 5 grid including headers, that is 4 × 4 data cells, with a store of
    // exactly that size.
    QList<QString> m_cells = QList<QString>(25);
    int m_stride = 5;
    int m_storedRows = 5;
    int m_cols = 5;
    int m_rows = 5;
    int m_updating = 0;
    int m_dirty = 0; // the Dirty parts written to within the update
};

// A header whose thickness is the grid's row 0 height or column 0 width, not the style's guess.
class StringGridHeader : public QHeaderView
{
public:
    StringGridHeader(Qt::Orientation orientation, StringGrid *grid)
        : QHeaderView(orientation, grid), m_grid(grid)
    {}

    void setThickness(int thickness)
    {
        m_thickness = thickness;
        updateGeometry();
        // The table's own geometry depends on its headers' hints, so it is asked to recompute as
        // well.
        if (auto *view = qobject_cast<QTableView *>(parentWidget()))
            view->updateGeometry();
    }
    int thickness() const { return m_thickness; }

    QSize sizeHint() const override
    {
        // Only the thickness replaces QHeaderView's hint; the length along the sections stays its
        // own.
        QSize size = QHeaderView::sizeHint();
        if (orientation() == Qt::Horizontal)
            size.setHeight(m_thickness);
        else
            size.setWidth(m_thickness);
        return size;
    }

protected:
    // The style elides a title wider than the section less its margins; note the cells it shortens.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        const QString title =
            model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        if (title.isEmpty())
            return;
        // Only the width is measured, for vertical headers too, against the section less the
        // header margin on both sides.
        const int room = rect.width() - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        if (fontMetrics().horizontalAdvance(title) > room) {
            // Logical section s is grid column s + 1 in row 0, or grid row s + 1 in column 0.
            if (orientation() == Qt::Horizontal)
                m_grid->noteElided(logicalIndex + 1, 0);
            else
                m_grid->noteElided(0, logicalIndex + 1);
        }
    }

private:
    StringGrid *m_grid;
    int m_thickness = 24;
};

class StringGridDelegate : public QStyledItemDelegate
{
public:
    explicit StringGridDelegate(StringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_grid->paintCell(painter, option, index);
    }

private:
    StringGrid *m_grid;
};

StringGrid::StringGrid(QWidget *parent)
    : QTableView(parent), m_model(new StringGridModel(this)),
      m_top(new StringGridHeader(Qt::Horizontal, this)), m_left(new StringGridHeader(Qt::Vertical, this))
{
    setHorizontalHeader(m_top);
    setVerticalHeader(m_left);
    setModel(m_model);
    setItemDelegate(new StringGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // The corner button would select every cell; grid row 0 and column 0 are header texts, not a
    // selection control.
    setCornerButtonEnabled(false);

    m_top->setHighlightSections(false);
    // A minimum of 1 lets very small widths and heights apply; a width of 0 hides a column
    // instead.
    m_top->setMinimumSectionSize(1);
    m_top->setDefaultSectionSize(m_defaultColWidth);
    m_top->setSectionResizeMode(QHeaderView::Interactive);
    m_top->setSectionsClickable(true);
    // The column header's thickness is grid row 0's height.
    m_top->setThickness(m_defaultRowHeight);
    m_left->setHighlightSections(false);
    m_left->setMinimumSectionSize(1);
    m_left->setDefaultSectionSize(m_defaultRowHeight);
    // Row heights change only through setRowHeights and setDefaultRowHeight, not by dragging.
    m_left->setSectionResizeMode(QHeaderView::Fixed);
    m_left->setDefaultAlignment(Qt::AlignCenter);

    // One width per grid column, index 0 being the row header's width.
    m_widths = QList<int>(m_model->cols(), m_defaultColWidth);
    for (int c = 0; c < m_widths.size(); ++c)
        applyColumnWidth(c);

    // The filter on the header's viewport carries the column-swapping drag while m_columnSwapping
    // is set.
    m_top->viewport()->installEventFilter(this);
    connect(m_top, &QHeaderView::sectionMoved, this, &StringGrid::onSectionMoved);
    connect(m_top, &QHeaderView::sectionResized, this, &StringGrid::onSectionResized);
    // Header clicks report row 0 or column 0; cell clicks shift model indexes by one into grid
    // coordinates.
    connect(m_top, &QHeaderView::sectionClicked, this,
            [this](int section) { emit cellClicked(section + 1, 0); });
    connect(m_left, &QHeaderView::sectionClicked, this,
            [this](int section) { emit cellClicked(0, section + 1); });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { emit cellClicked(index.column() + 1, index.row() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        emit cellDoubleClicked(index.column() + 1, index.row() + 1);
    });
}

StringGrid::~StringGrid() = default;

QString StringGrid::cells(int col, int row) const
{
    return m_model->cell(col, row);
}

void StringGrid::setCells(int col, int row, const QString &text)
{
    m_model->setCell(col, row, text);
}

void StringGrid::setCells(int col, int row, QString &&text)
{
    m_model->setCell(col, row, std::move(text));
}

void StringGrid::setRowUtf8(int row, std::span<const int> cols, std::span<const QByteArrayView> texts)
{
    Q_ASSERT(cols.size() == texts.size());
    m_model->setRowUtf8(row, cols, texts);
}

int StringGrid::colCount() const
{
    return m_model->cols();
}

void StringGrid::setColCount(int count)
{
    count = qMax(1, count);
    const int old = m_model->cols();
    if (count == old)
        return;
    m_model->setCols(count);
    // New columns take the default width; removed columns lose their widths while the model keeps
    // their texts.
    m_widths.resize(count, m_defaultColWidth);
    for (int c = old; c < count; ++c)
        applyColumnWidth(c);
}

int StringGrid::rowCount() const
{
    return m_model->rows();
}

void StringGrid::setRowCount(int count)
{
    count = qMax(1, count);
    if (count == m_model->rows())
        return;
    const bool shrinking = count < m_model->rows();
    m_model->setRows(count);
    // Height and alignment records of removed rows are dropped as the model drops their texts.
    if (shrinking)
        dropStylesFromRow(count);
}

void StringGrid::dropStylesFromRow(int row)
{
    m_customHeights.removeIf([row](int r) { return r >= row; });
    // Alignment keys hold the row in their upper 32 bits.
    const auto beyond = [row](const auto &it) { return int(it.key() >> 32) >= row; };
    m_alignments.removeIf(beyond);
}

int StringGrid::col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : fixedCols();
}

void StringGrid::setCol(int col)
{
    // The current row is kept; an index outside the data cells, header row or column included, is
    // ignored.
    const QModelIndex index = m_model->index(row() - 1, col - 1);
    if (index.isValid())
        setCurrentIndex(index);
}

int StringGrid::row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : fixedRows();
}

void StringGrid::setRow(int row)
{
    const QModelIndex index = m_model->index(row - 1, col() - 1);
    if (index.isValid())
        setCurrentIndex(index);
}

int StringGrid::colWidths(int col) const
{
    return col >= 0 && col < m_widths.size() ? m_widths.at(col) : 0;
}

void StringGrid::setColWidths(int col, int width)
{
    if (col < 0 || col >= m_widths.size())
        return;
    // Negative widths become 0, which hides the column.
    m_widths[col] = qMax(0, width);
    applyColumnWidth(col);
}

void StringGrid::setDefaultColWidth(int width)
{
    m_defaultColWidth = qMax(0, width);
    // The header's default section size is held at 1 or more, while m_widths may hold 0 for hidden
    // columns.
    m_top->setDefaultSectionSize(qMax(1, m_defaultColWidth));
    for (int c = 0; c < m_widths.size(); ++c) {
        m_widths[c] = m_defaultColWidth;
        applyColumnWidth(c);
    }
}

void StringGrid::applyColumnWidth(int col)
{
    const int width = m_widths.at(col);
    // Grid column 0 is the row header: its width is the vertical header's thickness, and 0 hides
    // the header.
    if (col == 0) {
        m_left->setThickness(width);
        m_left->setVisible(width > 0);
        return;
    }
    // The flag tells onSectionResized that this resize comes from m_widths and must not be written
    // back.
    m_applyingWidth = true;
    if (width > 0) {
        m_top->showSection(col - 1);
        m_top->resizeSection(col - 1, width);
    } else {
        m_top->hideSection(col - 1);
    }
    m_applyingWidth = false;
}

void StringGrid::onSectionResized(int logical, int, int newSize)
{
    // A width the user dragged; hiding and our own changes are already in m_widths.
    if (m_applyingWidth || newSize == 0 || logical + 1 >= m_widths.size())
        return;
    m_widths[logical + 1] = newSize;
}

int StringGrid::rowHeights(int row) const
{
    // Row 0 is the column header, whose height is its thickness, not a section size.
    if (row == 0)
        return m_top->thickness();
    if (row < 0 || row >= rowCount())
        return 0;
    return m_left->sectionSize(row - 1);
}

void StringGrid::setRowHeights(int row, int height)
{
    height = qMax(0, height);
    if (row == 0) {
        m_top->setThickness(height);
        m_top->setVisible(height > 0);
        return;
    }
    if (row < 0 || row >= rowCount())
        return;
    m_left->resizeSection(row - 1, height);
    // Only heights other than the default are remembered, so setDefaultRowHeight knows which
    // sections to reset.
    if (height == m_defaultRowHeight)
        m_customHeights.remove(row);
    else
        m_customHeights.insert(row);
}

void StringGrid::setDefaultRowHeight(int height)
{
    m_defaultRowHeight = qMax(1, height);
    m_left->setDefaultSectionSize(m_defaultRowHeight);
    // Custom heights go back to the new default and are forgotten; other rows follow the header's
    // default section size.
    for (int row : std::as_const(m_customHeights))
        m_left->resizeSection(row - 1, m_defaultRowHeight);
    m_customHeights.clear();
}

Qt::Alignment StringGrid::cellAlignment(int col, int row) const
{
    return m_alignments.value(key(col, row));
}

void StringGrid::setCellAlignment(int col, int row, Qt::Alignment alignment)
{
    if (col < 0 || row < 0)
        return;
    // An empty alignment removes the entry, so the model answers no alignment and views use their
    // default.
    if (alignment == Qt::Alignment())
        m_alignments.remove(key(col, row));
    else
        m_alignments.insert(key(col, row), alignment);
    // Header cells are refreshed through header change notices; data cells and the corner by
    // repainting the viewport.
    if (row == 0 && col > 0)
        emit m_model->headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    else if (col == 0 && row > 0)
        emit m_model->headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else
        viewport()->update();
}

void StringGrid::beginUpdate()
{
    m_model->beginUpdate();
}

void StringGrid::endUpdate()
{
    m_model->endUpdate();
}

void StringGrid::setDrawCellHandler(DrawCellHandler handler)
{
    m_drawCell = std::move(handler);
    viewport()->update();
}

void StringGrid::invalidate()
{
    // Repaints the cells and both headers without any model notice.
    viewport()->update();
    m_top->viewport()->update();
    m_left->viewport()->update();
}

void StringGrid::noteElided(int col, int row)
{
    // Each cell is collected once until clearElidedCells; paintCell and the headers add cells as
    // they paint them, so only painted cells appear.
    m_elided.insert(key(col, row));
}

QList<QPoint> StringGrid::elidedCells() const
{
    QList<QPoint> cells;
    cells.reserve(m_elided.size());
    // Keys decode to the column in the low 32 bits and the row in the high 32 bits.
    for (const quint64 k : m_elided)
        cells.append(QPoint(int(k & 0xffffffffu), int(k >> 32)));
    // Ordered by row, then column: (3, 1) comes before (1, 2), which comes before (2, 2).
    std::sort(cells.begin(), cells.end(), [](const QPoint &a, const QPoint &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    return cells;
}

void StringGrid::clearElidedCells()
{
    m_elided.clear();
}

void StringGrid::setColor(const QColor &color)
{
    m_color = color;
    viewport()->update();
}

bool StringGrid::mouseToCell(const QPoint &pos, int *col, int *row) const
{
    int c = -1;
    int r = -1;
    // pos is in the grid's coordinates, like the headers' geometry; cells are tested in viewport
    // coordinates.
    const QPoint inViewport = viewport()->mapFrom(this, pos);
    // Headers are tested first; the corner lies in neither header nor the viewport, so it yields
    // false.
    if (m_top->isVisible() && m_top->geometry().contains(pos)) {
        r = 0;
        const int section = m_top->logicalIndexAt(m_top->mapFrom(this, pos));
        c = section < 0 ? -1 : section + 1;
    } else if (m_left->isVisible() && m_left->geometry().contains(pos)) {
        c = 0;
        const int section = m_left->logicalIndexAt(m_left->mapFrom(this, pos));
        r = section < 0 ? -1 : section + 1;
    } else if (viewport()->rect().contains(inViewport)) {
        const QModelIndex index = indexAt(inViewport);
        if (index.isValid()) {
            c = index.column() + 1;
            r = index.row() + 1;
        }
    }
    // The out-parameters are written only on success.
    if (c < 0 || r < 0)
        return false;
    *col = c;
    *row = r;
    return true;
}

QRect StringGrid::cellRect(int col, int row) const
{
    // Header cells have no model index, so row 0 or column 0 gives an empty rectangle.
    return visualRect(m_model->index(row - 1, col - 1));
}

void StringGrid::setColumnMoving(bool on)
{
    m_columnMoving = on;
    m_top->setSectionsMovable(on);
}

void StringGrid::onSectionMoved(int, int oldVisual, int newVisual)
{
    // moveSection below emits sectionMoved again; the flag stops that nested call.
    if (m_revertingMove)
        return;
    // The header only moved the picture; put it back and move the cells instead, so that column
    // numbers keep meaning what the grid shows.
    m_revertingMove = true;
    m_top->moveSection(newVisual, oldVisual);
    m_revertingMove = false;
    // Visual positions equal logical ones here because every header move is undone, so visual n is
    // grid column n + 1.
    const int from = oldVisual + 1;
    const int to = newVisual + 1;
    moveColumn(from, to);
    emit columnMoved(from, to);
}

void StringGrid::moveColumn(int fromIndex, int toIndex)
{
    // Column 0, the row header, and columns outside the grid are never moved.
    if (fromIndex < 1 || toIndex < 1 || fromIndex >= colCount() || toIndex >= colCount() ||
        fromIndex == toIndex)
        return;
    m_model->moveCells(fromIndex, toIndex);
    // QList::move mirrors the rotation of the cells, so each width stays with its column.
    m_widths.move(fromIndex, toIndex);
    const int low = qMin(fromIndex, toIndex);
    const int high = qMax(fromIndex, toIndex);
    // A column's index after the move: with from 2 and to 4, column 2 becomes 4, columns 3 and 4
    // become 2 and 3, and the rest stay.
    const auto newColumn = [&](int c) {
        if (c == fromIndex)
            return toIndex;
        if (c < low || c > high)
            return c;
        return fromIndex < toIndex ? c - 1 : c + 1;
    };
    // Rebuilding into a fresh container keeps moved keys from colliding with ones not yet moved.
    const auto remap = [&](auto &styles) {
        std::remove_reference_t<decltype(styles)> moved;
        for (auto it = styles.cbegin(); it != styles.cend(); ++it)
            moved.insert(key(newColumn(int(it.key() & 0xffffffffu)), int(it.key() >> 32)), it.value());
        styles = std::move(moved);
    };
    remap(m_alignments);
    // Only columns between the two ends changed place, so only their widths are reapplied to the
    // header.
    for (int c = low; c <= high; ++c)
        applyColumnWidth(c);
    invalidate();
}

void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        emit cellSelected(current.column() + 1, current.row() + 1);
}

bool StringGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only the column header's viewport is handled, and only while swapping is on; everything else
    // goes to the table.
    if (watched != m_top->viewport() || !m_columnSwapping)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *me = static_cast<const QMouseEvent *>(event);
        const int col = m_top->logicalIndexAt(me->position().toPoint());
        // A left press over a section whose logical index is above 0 arms a drag; any other press
        // leaves m_swapFrom at 0.
        m_swapFrom = me->button() == Qt::LeftButton && col > 0 ? col : 0;
        m_swapStart = me->position().toPoint();
        m_swapDragging = false;
        break;
    }
    case QEvent::MouseMove: {
        const auto *me = static_cast<const QMouseEvent *>(event);
        // The drag begins after 10 pixels of Manhattan distance; from then on, moves are kept from
        // the header so it neither resizes nor moves sections.
        if (m_swapFrom > 0 && (me->position().toPoint() - m_swapStart).manhattanLength() >= 10)
            m_swapDragging = true;
        if (m_swapDragging) {
            const int col = m_top->logicalIndexAt(me->position().toPoint());
            m_swapTo = col > 0 ? col : 0;
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // A release always ends the gesture; only a drag that ends over a section emits
        // columnsSwapped, and that release is kept from the header.
        const bool drop = m_swapDragging && m_swapTo > 0;
        const int from = m_swapFrom, to = m_swapTo;
        m_swapFrom = 0;
        m_swapDragging = false;
        if (drop) {
            emit columnsSwapped(from, to);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    // The signal goes out before the table's own handling of the press.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            emit cellRightClicked(index.column() + 1, index.row() + 1);
    }
    QTableView::mousePressEvent(event);
}

void StringGrid::paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    GridDrawState state;
    if (option.state & QStyle::State_Selected)
        state |= gdSelected;
    if (option.state & QStyle::State_HasFocus)
        state |= gdFocused;

    painter->save();
    // Clipping keeps any drawing, a handler's included, inside the cell.
    painter->setClipRect(option.rect);
    painter->setFont(font());
    // Font, brush and pen are prepared for the handler too, which reaches the painter through
    // m_canvas only during its call.
    painter->setBrush(m_color);
    painter->setPen(palette().color(QPalette::Text));
    if (m_drawCell) {
        m_canvas = painter;
        m_drawCell(col, row, option.rect, state);
        m_canvas = nullptr;
    } else {
        if (state & gdSelected) {
            painter->setBrush(palette().color(QPalette::Highlight));
            painter->setPen(palette().color(QPalette::HighlightedText));
        }
        painter->fillRect(option.rect, painter->brush());
        Qt::Alignment alignment = cellAlignment(col, row);
        // Missing parts default to left and vertically centred; AlignRight alone becomes
        // AlignRight | AlignVCenter.
        if (!(alignment & Qt::AlignHorizontal_Mask))
            alignment |= Qt::AlignLeft;
        if (!(alignment & Qt::AlignVertical_Mask))
            alignment |= Qt::AlignVCenter;
        // A 4-pixel margin on each side; text wider than what remains is elided and the cell
        // noted.
        const QRect room = option.rect.adjusted(4, 0, -4, 0);
        QString shown = cells(col, row);
        const QFontMetrics metrics = painter->fontMetrics();
        if (!shown.isEmpty() && metrics.horizontalAdvance(shown) > room.width()) {
            shown = metrics.elidedText(shown, CellElideMode, room.width());
            noteElided(col, row);
        }
        painter->drawText(room, int(alignment), shown);
    }
    // Restoring undoes the clip, font, brush and pen before the next cell.
    painter->restore();
}
