#include "widgets/Composition.h"

#include "widgets/Control.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
Q_LOGGING_CATEGORY(lcComposition, "pelmora.composition", QtWarningMsg)

// How long after the focus moved the engine's second commit may still come.
constexpr qint64 EchoWithinMs = 2000;

// A text control of the kit, or a part of one (an editable combo's edit).
bool isKitControl(const QObject *o)
{
    if (!o || !o->isWidgetType())
        return false;
    for (auto *w = static_cast<const QWidget *>(o); w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto *control = dynamic_cast<const Control *>(w); control && !control->isContainer())
            return true;
    }
    return false;
}

// A commit of text alone: nothing composed, nothing replaced.
bool commitsOnly(const QInputMethodEvent *e, const QString &text)
{
    return e->commitString() == text && e->preeditString().isEmpty() && e->replacementLength() == 0;
}

class CompositionGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod)
            return inputMethod(watched, static_cast<QInputMethodEvent *>(event));
        if (event->type() == QEvent::FocusOut)
            focusOut(watched, static_cast<QFocusEvent *>(event));
        return false;
    }

private:
    // True when the event is the second commit of a syllable the focus took away: it is dropped.
    bool inputMethod(QObject *target, QInputMethodEvent *e)
    {
        if (m_left) {
            const bool fresh = m_since.elapsed() < EchoWithinMs;
            const bool same = fresh && commitsOnly(e, m_text);
            if (same && m_firstPending) {
                m_firstPending = false;
                if (target != m_left) {
                    // The syllable was typed in the box left: it goes there, not into this one (and the
                    // engine's second commit, should it come, is still kept out).
                    const QPointer<QObject> left = m_left;
                    m_left = nullptr;
                    QInputMethodEvent moved;
                    moved.setCommitString(m_text);
                    QCoreApplication::sendEvent(left, &moved);
                    m_left = left;
                    return true;
                }
                return false;
            }
            const bool echo = same && target != m_left;
            m_left = nullptr;
            if (echo) {
                qCDebug(lcComposition).noquote() << "second commit of" << m_text << "kept out";
                return true;
            }
        }
        track(target, e);
        return false;
    }

    // The composition of the kit's controls: what is composed in which, and a commit that ends it.
    void track(QObject *target, const QInputMethodEvent *e)
    {
        if (!isKitControl(target))
            return;
        if (!e->preeditString().isEmpty()) {
            m_composer = target;
            m_preedit = e->preeditString();
            return;
        }
        if (target != m_composer)
            return;
        m_composer = nullptr;
        if (e->commitString().isEmpty())
            return;
        // A commit as the focus leaves comes just before the focus-out, in the same turn of the loop.
        m_committed = target;
        m_commit = e->commitString();
        QTimer::singleShot(0, this, [this] { m_committed = nullptr; });
    }

    void focusOut(QObject *watched, const QFocusEvent *e)
    {
        if (!Controls::leavesForControl(e))
            return;
        if (watched == m_composer && !m_preedit.isEmpty()) {
            // Still composing: the input method commits it (once into this box) after the focus left.
            arm(watched, m_preedit, true);
            m_composer = nullptr;
        } else if (watched == m_committed) {
            arm(watched, m_commit, false);
            m_committed = nullptr;
        }
    }

    void arm(QObject *left, const QString &text, bool firstPending)
    {
        m_left = left;
        m_text = text;
        m_firstPending = firstPending;
        m_since.start();
    }

    QPointer<QObject> m_composer;
    QString m_preedit;
    QPointer<QObject> m_committed;
    QString m_commit;
    // The box the focus left with a syllable, the syllable, and whether its first commit is to come.
    QPointer<QObject> m_left;
    QString m_text;
    bool m_firstPending = false;
    QElapsedTimer m_since;
};

} // namespace

void Composition::install()
{
    // One per application object (it goes with it).
    static QPointer<CompositionGuard> guard;
    if (guard || !QCoreApplication::instance())
        return;
    guard = new CompositionGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}
