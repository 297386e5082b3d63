#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/MemoEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The input method of the clerks' desktop (ibus with its Hangul engine) as the program sees it: a
// syllable composes in the box; when the focus leaves that box the plugin commits it, and the engine
// commits it once more a moment later, into the box that has the focus by then. Where the plugin
// commits: into the box left before its focus-out ("before") or after it ("after"), into the box that
// has the focus by then ("next"), or not at all ("none").
class IbusStandIn : public QObject
{
public:
    explicit IbusStandIn(const QString &plugin) : m_plugin(plugin) { qApp->installEventFilter(this); }

    // Composes syllable in the box that has the focus.
    void compose(const QString &syllable)
    {
        m_box = QApplication::focusWidget();
        m_syllable = syllable;
        QInputMethodEvent event(syllable, {});
        QCoreApplication::sendEvent(m_box, &event);
    }
    // The syllable finished in its box, as the next key does.
    void commit()
    {
        send(m_box, m_syllable);
        m_box = nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || watched != m_box || !m_box)
            return false;
        const QPointer<QWidget> box = m_box;
        const QString syllable = m_syllable;
        m_box = nullptr;
        if (m_plugin == u"before")
            send(box, syllable);
        else if (m_plugin == u"after")
            QTimer::singleShot(0, this, [box, syllable] { send(box, syllable); });
        else if (m_plugin == u"next")
            QTimer::singleShot(0, this, [syllable] { send(QGuiApplication::focusObject(), syllable); });
        QTimer::singleShot(0, this, [syllable] { send(QGuiApplication::focusObject(), syllable); });
        return false;
    }

private:
    static void send(QObject *to, const QString &syllable)
    {
        if (!to)
            return;
        QInputMethodEvent event;
        event.setCommitString(syllable);
        QCoreApplication::sendEvent(to, &event);
    }

    QString m_plugin;
    QPointer<QWidget> m_box;
    QString m_syllable;
};

QString textOf(QWidget *box)
{
    if (auto *memo = qobject_cast<MemoEdit *>(box))
        return memo->text();
    if (auto *combo = qobject_cast<ComboBox *>(box))
        return combo->currentText();
    return static_cast<Edit *>(box)->text();
}

QWidget *makeBox(const QString &kind, QWidget *parent)
{
    if (kind == u"memo")
        return new MemoEdit(parent);
    if (kind == u"combo") {
        auto *combo = new ComboBox(parent);
        combo->setEditable(true);
        return combo;
    }
    return new Edit(parent);
}

} // namespace

// A syllable composing at the end of one box and a click into another: the syllable stays whole in
// the first box, once, and the second box gets nothing of it.
class TestComposition : public QObject
{
    Q_OBJECT

private slots:
    void clickIntoAnotherBox_data();
    void clickIntoAnotherBox();
};

void TestComposition::clickIntoAnotherBox_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("plugin");
    const QList<std::pair<const char *, const char *>> pairs = {
        {"edit", "edit"}, {"edit", "memo"}, {"memo", "edit"}, {"edit", "combo"}, {"combo", "edit"}};
    for (const auto &[from, to] : pairs) {
        for (const char *plugin : {"before", "after", "next", "none"})
            QTest::addRow("%s to %s, plugin %s, then the engine", from, to, plugin) << from << to << plugin;
    }
}

void TestComposition::clickIntoAnotherBox()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, plugin);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QWidget *address = makeBox(from, &window);
    QWidget *carName = makeBox(to, &window);
    layout->addWidget(address);
    layout->addWidget(carName);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    IbusStandIn input(plugin);

    QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(8, 8));
    QTRY_VERIFY(address->hasFocus() || address->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("202"));
    input.compose(QStringLiteral("한"));
    QTest::mouseClick(carName, Qt::LeftButton, {}, QPoint(8, 8));
    QTRY_VERIFY(carName->hasFocus() || carName->isAncestorOf(QApplication::focusWidget()));
    // Every message the input method sends has come.
    QTest::qWait(50);
    QCOMPARE(textOf(address), QStringLiteral("202한"));
    QCOMPARE(textOf(carName), QString());

    // The next syllable typed in the second box, the same one too, is its own.
    input.compose(QStringLiteral("한"));
    input.commit();
    QTest::qWait(50);
    QCOMPARE(textOf(carName), QStringLiteral("한"));
    QCOMPARE(textOf(address), QStringLiteral("202한"));
}

QTEST_MAIN(TestComposition)
#include "tst_composition.moc"
