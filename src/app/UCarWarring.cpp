/*
 * A dialog that shows the long-unsold car text in its CarList edit. SetCarList fills it, CarList
 * reads it back and OK accepts the dialog.
 */
#include "app/UCarWarring.h"
#include "lib/ActionGuard.h"
#include "ui_UCarWarring.h"

TFrmCarWarring::TFrmCarWarring(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmCarWarring)
{
    ui->setupUi(this);
    ui->PCaption->replaceWindowCaption();
    ConnectAction(ui->BtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmCarWarring::~TFrmCarWarring() = default;

void TFrmCarWarring::SetCarList(const QString &text)
{
    ui->CarList->setPlainText(text);
}
QString TFrmCarWarring::CarList() const
{
    return ui->CarList->toPlainText();
}
