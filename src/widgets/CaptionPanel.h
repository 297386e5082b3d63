#pragma once

#include "widgets/Control.h"

#include <QLabel>
#include <QPointer>

class QMdiSubWindow;

// A panel showing a caption (text() is the caption, centred by default) on its Color; it may hold
// controls of its own (declare it a container in the .ui's <customwidget>). When those would cover
// the caption, the caption moves into the widest stretch of the panel that no control covers.
class CaptionPanel : public QLabel, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    explicit CaptionPanel(QWidget *parent = nullptr);

    bool isContainer() const override { return true; }
    // A left press drags the borderless window the panel stands in (a dialog's caption).
    void setMovesWindow(bool moves) { m_movesWindow = moves; }
    // A left press drags the MDI sub-window the panel stands in (a child window's caption), unless
    // that is maximized.
    void setMovesSubWindow(bool moves) { m_movesSubWindow = moves; }
    // The panel in place of the caption bar of the window it stands in: the window loses its frame and
    // the panel drags it.
    void replaceWindowCaption();

signals:
    void mouseDoubleClicked(QMouseEvent *event);
    void resized();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeText();

    bool m_movesWindow = false;
    bool m_movesSubWindow = false;
    QPointer<QMdiSubWindow> m_dragged;
    QPoint m_dragOffset;
    void applyColor(const QColor &color) override { applyWindowColor(color); }
};
