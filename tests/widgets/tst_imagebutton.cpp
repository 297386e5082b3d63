/*
 * TImageButton shows one of four pictures (up, over, down or disable), chosen by its draw state.
 * Enter, leave and mouse events move it between those states, and setButtonEnabled forces the
 * disable state or leaves it. init builds a fresh 8x8 button for every test with four solid
 * pixmaps of different colours, so the shown picture can be identified by comparing images.
 * enter() and leave() send events directly, because the button is never shown.
 */
#include "widgets/ImageButton.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// The picture button's states and pictures.
class TestImageButton : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test function, so each test starts with a new, enabled button
    // in the up state.
    void init();
    void mouseSequence();
    void disabledShowsDisablePictureAndIgnoresMouse();
    void pictureSetWhileInOtherState();

private:
    void enter();
    void leave();
    // Each picture is one solid colour, which makes it identifiable by an image comparison.
    static QPixmap solid(QColor c);
    std::unique_ptr<TImageButton> m_button;
    QPixmap m_up, m_down, m_over, m_disable;
};

QPixmap TestImageButton::solid(QColor c)
{
    QPixmap p(8, 8);
    p.fill(c);
    return p;
}

void TestImageButton::init()
{
    m_up = solid(Qt::white);
    m_down = solid(Qt::black);
    m_over = solid(Qt::yellow);
    m_disable = solid(Qt::gray);
    m_button = std::make_unique<TImageButton>();
    m_button->resize(8, 8);
    m_button->setPictureUp(m_up);
    m_button->setPictureDown(m_down);
    m_button->setPictureOver(m_over);
    m_button->setPictureDisable(m_disable);
}

void TestImageButton::enter()
{
    // The enter point (2,2) lies inside the 8x8 button.
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(m_button.get(), &e);
}

void TestImageButton::leave()
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(m_button.get(), &e);
}

void TestImageButton::mouseSequence()
{
    QCOMPARE(m_button->drawState(), TImageButton::dtUp);
    // QPixmap has no equality operator, so pictures are compared as QImage.
    QCOMPARE(m_button->shownPicture().toImage(), m_up.toImage());
    QSignalSpy clicks(m_button.get(), &TImageButton::clicked);
    enter();
    QCOMPARE(m_button->drawState(), TImageButton::dtOver);
    QCOMPARE(m_button->shownPicture().toImage(), m_over.toImage());
    QTest::mousePress(m_button.get(), Qt::LeftButton, {}, QPoint(2, 2));
    // The down picture shows while the button is pressed, even though the state was over before
    // the press.
    QCOMPARE(m_button->shownPicture().toImage(), m_down.toImage());
    QTest::mouseRelease(m_button.get(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(clicks.count(), 1);
    // After a click the up picture shows, though the mouse is still over the button.
    QCOMPARE(m_button->shownPicture().toImage(), m_up.toImage());
    leave();
    // After leaving, the state is up; entering again shows the over picture, so the up picture
    // after the click did not persist.
    QCOMPARE(m_button->drawState(), TImageButton::dtUp);
    enter();
    QCOMPARE(m_button->shownPicture().toImage(), m_over.toImage());
}

void TestImageButton::disabledShowsDisablePictureAndIgnoresMouse()
{
    enter();
    // Disabling while the mouse is over gives dtDisable regardless of hover.
    m_button->setButtonEnabled(false);
    QCOMPARE(m_button->drawState(), TImageButton::dtDisable);
    QCOMPARE(m_button->shownPicture().toImage(), m_disable.toImage());
    QSignalSpy clicks(m_button.get(), &TImageButton::clicked);
    // The click, leave and enter below are all ignored while disabled: no clicked signal, and the
    // picture does not change.
    QTest::mouseClick(m_button.get(), Qt::LeftButton, {}, QPoint(2, 2));
    leave();
    enter();
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(m_button->shownPicture().toImage(), m_disable.toImage());
    m_button->setButtonEnabled(true);
    // Re-enabling returns to dtUp, not dtOver, even though the last event was an enter.
    QCOMPARE(m_button->drawState(), TImageButton::dtUp);
    QCOMPARE(m_button->shownPicture().toImage(), m_up.toImage());
}

void TestImageButton::pictureSetWhileInOtherState()
{
    m_button->setButtonEnabled(false);
    const QPixmap newUp = solid(Qt::green);
    m_button->setPictureUp(newUp);
    QCOMPARE(m_button->shownPicture().toImage(), m_disable.toImage()); // stored, not shown
    m_button->setButtonEnabled(true);
    QCOMPARE(m_button->shownPicture().toImage(), newUp.toImage());
    const QPixmap newDisable = solid(Qt::red);
    // Changing the disable picture while enabled does not change the up picture that is shown.
    m_button->setPictureDisable(newDisable);
    QCOMPARE(m_button->shownPicture().toImage(), newUp.toImage());
    m_button->setButtonEnabled(false);
    QCOMPARE(m_button->shownPicture().toImage(), newDisable.toImage());
}

QTEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
