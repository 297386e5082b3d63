/*
 * A caption bar built on QLabel that can drag the window or MDI sub-window it stands in, and that
 * moves its own text clear of the child controls it holds. A press either hands a system move to
 * the window or records the sub-window and the cursor's offset from it. Moves then follow the
 * cursor until a release clears that record. Each added child gets this panel as its event filter.
 * Its geometry changes, together with the panel's own resize, font change and child removals,
 * re-run placeText, which sets the contents margins.
 */
#include "widgets/CaptionPanel.h"

#include <QChildEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QWindow>

#include <algorithm>

CaptionPanel::CaptionPanel(QWidget *parent) : QLabel(parent), Control(this)
{
    setAlignment(Qt::AlignCenter);
}

void CaptionPanel::replaceWindowCaption()
{
    // Without its frame the window has no title bar of its own, so the panel's press is the only
    // way left to drag it.
    window()->setWindowFlag(Qt::FramelessWindowHint);
    m_movesWindow = true;
}

void CaptionPanel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    // A system move needs a native window, which exists only once the window has been created;
    // until then a press here does nothing.
    if (m_movesWindow && event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    // QWidget's default double-click handler calls mousePressEvent with a MouseButtonDblClick
    // event, and the type check keeps that second press from starting a sub-window drag.
    if (m_movesSubWindow && event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
        QWidget *w = parentWidget();
        // Walks up to the nearest QMdiSubWindow ancestor; with none, w ends null and nothing is
        // recorded.
        while (w && !qobject_cast<QMdiSubWindow *>(w))
            w = w->parentWidget();
        auto *sub = static_cast<QMdiSubWindow *>(w);
        if (sub && !sub->isMaximized()) {
            m_dragged = sub;
            // Only the difference matters, so global and parent coordinates can be mixed: cursor
            // (500,300) with the sub-window at (120,80) gives an offset of (380,220), and a cursor
            // at (510,305) then puts it at (130,85).
            m_dragOffset = event->globalPosition().toPoint() - sub->pos();
        }
    }
}

void CaptionPanel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    // m_dragged is a QPointer, so a sub-window closed mid-drag reads as null and is not touched.
    if (m_dragged && (event->buttons() & Qt::LeftButton))
        m_dragged->move(event->globalPosition().toPoint() - m_dragOffset);
}

void CaptionPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    m_dragged = nullptr;
}

void CaptionPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit mouseDoubleClicked(event);
}

void CaptionPanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    emit resized();
    placeText();
}

bool CaptionPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            w->installEventFilter(this);
    } else if (event->type() == QEvent::ChildRemoved || event->type() == QEvent::FontChange) {
        // A removed child frees the columns it covered; a new font changes the text's size.
        placeText();
    }
    return QLabel::event(event);
}

bool CaptionPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        placeText();
        break;
    default:
        break;
    }
    // Returns the base result, so the watched child still gets every event.
    return QLabel::eventFilter(watched, event);
}

void CaptionPanel::placeText()
{
    QList<QPair<int, int>> taken; // the columns the shown controls cover
    for (const QObject *o : children()) {
        auto *w = qobject_cast<const QWidget *>(o);
        if (w && !w->isWindow() && !w->isHidden())
            taken.append({w->x(), w->x() + w->width()});
    }
    const QSize text(fontMetrics().horizontalAdvance(this->text()), fontMetrics().height());
    // Where the alignment would put the text with no margins, which is the place it takes when
    // nothing covers it.
    const QRect natural = QStyle::alignedRect(layoutDirection(), alignment(), text, rect());
    const bool covered = std::any_of(taken.begin(), taken.end(), [&natural](const QPair<int, int> &c) {
        // The test looks only at horizontal overlap: text at [100,159] and a control spanning
        // [150,180) count as covered.
        return c.first < natural.right() && c.second > natural.left();
    });
    if (!covered) {
        setContentsMargins(0, 0, 0, 0);
        return;
    }
    std::sort(taken.begin(), taken.end());
    // The sweep keeps in left the right edge reached so far. With a width of 300 and controls
    // [0,40), [30,80), [200,260), the widest gap is [80,200); the tail of 40 columns is narrower.
    int left = 0, bestLeft = 0, bestRight = 0;
    for (const auto &[from, to] : taken) {
        if (from - left > bestRight - bestLeft)
            bestLeft = left, bestRight = from;
        left = std::max(left, to);
    }
    if (width() - left > bestRight - bestLeft)
        bestLeft = left, bestRight = width();
    // No stretch holds it: the caption stays behind the controls, as designed.
    if (bestRight - bestLeft < text.width()) {
        setContentsMargins(0, 0, 0, 0);
        return;
    }
    // Margins of 80 and 100 in that example shrink the contents to the gap, and the alignment then
    // centres the text inside it.
    setContentsMargins(bestLeft, 0, width() - bestRight, 0);
}
