#pragma once

#include <QLabel>

// A text label that reports the left button's presses and clicks (a caption the clerk clicks to
// pick or look up what stands beside it).
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent = nullptr);

signals:
    // The left button went down on the label (not the second press of a double click).
    void pressed();
    // The left button went up after a press on the label.
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
