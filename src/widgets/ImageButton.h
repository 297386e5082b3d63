/*
 * Declares a label-based picture button that keeps four pictures, an enabled flag and a draw
 * state. The setters, the mouse handlers and MouseLeave all switch between the pictures through
 * one private show call, which also records the picture shown.
 */
#pragma once

#include <QLabel>
#include <QPixmap>

// A picture button: swaps between its pictures as the mouse moves over it, presses it and leaves it.
class TImageButton : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ isButtonEnabled WRITE setButtonEnabled)

public:
    // While enabled, dtDisable also marks a released button that is showing its up picture, so
    // drawState alone cannot tell a disabled button apart from one just released.
    enum TDrawType
    {
        dtDisable,
        dtDown,
        dtOver,
        dtUp
    };

    explicit TImageButton(QWidget *parent = nullptr);

    QPixmap PictureUp() const { return m_up; }
    QPixmap PictureDown() const { return m_down; }
    QPixmap PictureOver() const { return m_over; }
    QPixmap PictureDisable() const { return m_disable; }
    void setPictureUp(const QPixmap &p);
    void setPictureDown(const QPixmap &p);
    void setPictureOver(const QPixmap &p);
    void setPictureDisable(const QPixmap &p);

    bool isButtonEnabled() const { return m_enabled; }
    void setButtonEnabled(bool enabled);
    TDrawType drawState() const { return m_state; }
    // The picture shown now.
    QPixmap shownPicture() const { return m_shown; }

    // leaveEvent calls this too. It returns an enabled button to its up picture unless the state
    // is already dtUp.
    void MouseLeave();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void show(TDrawType state, const QPixmap &picture);
    // m_shown stays null until a setter or an event calls show, so a new button shows nothing
    // until then.
    QPixmap m_up, m_down, m_over, m_disable, m_shown;
    TDrawType m_state = dtUp;
    // Kept beside QWidget's enabled flag, and setButtonEnabled sets both.
    bool m_enabled = true;
};
