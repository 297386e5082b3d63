// Another window's control found by its name.
#include <QLineEdit>

QLineEdit *PlateEdit(QWidget *ledger)
{
    return ledger->findChild<QLineEdit *>("OldCarNo");
}
