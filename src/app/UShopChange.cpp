/*
 * Lets the user pick another dealer by name through the dealer search dialog. On a pick, it makes
 * that dealer the current one through SetDealerShopNo and accepts. The OK button and Enter in the
 * name field run the search only when the name was edited, while a press on the name label runs it
 * at once. The hidden ShopNo field holds the picked number.
 */
#include "app/UShopChange.h"
#include "ui_UShopChange.h"

#include "data/Context.h"
#include "lib/ActionGuard.h"
#include "lib/USeek.h"
#include "platform/Dialogs.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"

#include <QShowEvent>

TFrmShopChange::TFrmShopChange(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmShopChange)
{
    ui->setupUi(this);
    ui->PCaption->replaceWindowCaption();
    ui->ShopNo->hide();
    ui->ShopName->setAttribute(Qt::WA_InputMethodEnabled);
    ConnectAction(ui->LShopName, &Label::pressed, this, &TFrmShopChange::LShopNameMouseDown);
    ConnectAction(ui->BtnOk, &QPushButton::clicked, this, &TFrmShopChange::BtnOkClick);
    ConnectAction(ui->ShopName, &QLineEdit::returnPressed, this, &TFrmShopChange::BtnOkClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmShopChange::~TFrmShopChange() = default;

// A fixed list, built on the first call, that is handed to the search as
// SeekShopCondition.ExcludedShopNos.
const QStringList &TFrmShopChange::ExcludedShopNos()
{
    static const QStringList numbers{
        QStringLiteral("140579"), QStringLiteral("140571"), QStringLiteral("140556"),
        QStringLiteral("140567"), QStringLiteral("140575"), QStringLiteral("140581"),
        QStringLiteral("140548"), QStringLiteral("140576"), QStringLiteral("140536"),
        QStringLiteral("140515"), QStringLiteral("140582")};
    return numbers;
}

void TFrmShopChange::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->ShopName->setFocus();
}

void TFrmShopChange::BtnOkClick()
{
    if (ui->ShopName->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("검색할 상사를 입력해 주세요.."), 4);
        ui->ShopName->setFocus();
        return;
    }
    // Only an edited name starts a search. A failed search clears the flag, so OK does nothing
    // more until the name is changed again.
    if (ui->ShopName->isModified())
        LShopNameMouseDown();
}

void TFrmShopChange::LShopNameMouseDown()
{
    if (ui->ShopName->text().isEmpty())
        return;
    int result = 0;
    QString pickedNo, pickedName;
    const bool looked = RunAction(this, [&] {
        TFrmSeek seek(dealer(), this);
        seek.setWindowTitle(QStringLiteral("상사검색"));
        seek.SeekName()->setText(ui->ShopName->text());
        // The search is limited to the current dealer's complex, to dealers in the state "영업", and
        // to numbers outside the excluded list.
        seek.ssDanjiNo = dealer().danjiNo;
        seek.SeekShopCondition.State = QStringLiteral("영업");
        seek.SeekShopCondition.ExcludedShopNos = ExcludedShopNos();
        result = seek.exec();
        // Row 0 is the grid's header, so a pick needs a selected data row at index 1 or higher.
        if (result == TFrmSeek::Picked && seek.SGGrid()->row() >= 1) {
            const int row = seek.SGGrid()->row();
            pickedNo = seek.SGGrid()->cells(seek.getSeekCol(QStringLiteral("ShopNo")), row);
            pickedName = seek.SGGrid()->cells(seek.getSeekCol(QStringLiteral("ShopName")), row);
        }
    });
    if (!looked)
        return;
    if (result == TFrmSeek::Picked && !pickedNo.isEmpty()) {
        ui->ShopNo->setText(pickedNo);
        ui->ShopName->setText(pickedName);
        SetDealerShopNo(pickedNo);
        accept();
        return;
    }
    // Every outcome other than a pick empties both fields and puts focus back in the name for
    // another try.
    if (result == TFrmSeek::NotFound || ui->ShopNo->text().isEmpty())
        StyledShowMessage(QStringLiteral("상사명이 바르지 않습니다 ! , 확인하세요"), 4);
    ui->ShopNo->clear();
    ui->ShopName->clear();
    ui->ShopName->setModified(false);
    ui->ShopName->setFocus();
}
