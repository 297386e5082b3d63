/*
 * A label that holds a picture. Its picture accessors work on QLabel's pixmap, and its
 * double-click handler raises doubleClicked.
 */
#pragma once

#include "widgets/Control.h"

#include <QLabel>
#include <QPixmap>

// A picture box.
class Image : public QLabel, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    explicit Image(QWidget *parent = nullptr);

    QPixmap picture() const { return pixmap(); }
    void setPicture(const QPixmap &picture) { setPixmap(picture); }
    // Reads false when no pixmap was ever set and after clearPicture, since pixmap() is then null.
    bool hasPicture() const { return !pixmap().isNull(); }
    void clearPicture() { clear(); }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
