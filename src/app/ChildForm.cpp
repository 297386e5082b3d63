#include "app/ChildForm.h"

#include "widgets/CaptionPanel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

TChildForm::TChildForm(const Dealer &loggedIn, QWidget *parent) : QWidget(parent), DealerView(loggedIn) {}

void TChildForm::PrepareValues(const QHash<QString, QString> &values)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        QWidget *control = findChild<QWidget *>(it.key());
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(it.value());
        else if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(it.value());
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setCurrentText(it.value());
    }
}

::CaptionPanel *TChildForm::CaptionPanel() const
{
    return findChild<::CaptionPanel *>();
}

void TChildForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A window inside its tab frame closes the frame too, so that window and tab go together (when the
    // frame is the one closing, its close is already under way and this does nothing).
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
}
