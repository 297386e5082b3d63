/*
 * A dialog for the dealer's sales-ledger settings: the four fee amounts, the VAT rate and the
 * ledger password. The constructor wires the edits and buttons, then FormCreate loads the stored
 * values through ReadSaleMgSettings. A stored password never appears in the field: a placeholder
 * stands in, the stored value sits in m_storedPass, and m_passEdited records whether the user
 * typed. BtnSaveClick validates the rate, asks for confirmation, and passes the fees, the rate and
 * PasswordToStore to SaveSaleMgSettings.
 */
#include "sales/USaleMgSetup.h"
#include "ui_USaleMgSetup.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/PasswordHash.h"
#include "sales/USaleMgQueries.h"

#include <QRegularExpression>

#include <array>
#include <utility>

TFrmSaleMgSetup *FrmSaleMgSetup = nullptr;

namespace {
// Stands in the masked field for a stored password, which never leaves the table.
const QString StoredPlaceholder = QStringLiteral("********");
// The rate the procedure takes: a percentage of up to three digits and two decimals.
const QString RateRefused =
    QStringLiteral("차주/판매자 납입부가세 율에는 소숫점 2자리까지의 숫자만 입력할 수 있습니다.(예:12.53)");
} // namespace

TFrmSaleMgSetup::TFrmSaleMgSetup(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmSaleMgSetup)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmSaleMgSetup"));
    ui->PCaption->replaceWindowCaption();
    // The global points at the newest instance; the destructor clears it only while it still
    // points here.
    FrmSaleMgSetup = this;
    for (QLineEdit *edit :
         {static_cast<QLineEdit *>(ui->SaleMgPass), static_cast<QLineEdit *>(ui->ShopParkAmt),
          static_cast<QLineEdit *>(ui->ShopCommi), static_cast<QLineEdit *>(ui->CustRegiAmt),
          static_cast<QLineEdit *>(ui->MeipRegiAmt), static_cast<QLineEdit *>(ui->SaleVatRate)})
        SelectAllOnClick(edit);
    // This pattern also accepts partial input such as "12." while typing, so BtnSaveClick checks
    // the rate again with a stricter pattern.
    RestrictInput(ui->SaleVatRate, QStringLiteral("([0-9]{1,3}(\\.[0-9]{0,2})?)?"), RateRefused);
    // textEdited fires only on user edits, not on setText, so writing the placeholder in
    // FormCreate does not count as editing the password.
    ConnectAction(ui->SaleMgPass, &QLineEdit::textEdited, this, [this] { m_passEdited = true; });
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmSaleMgSetup::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmSaleMgSetup::BtnExitClick);
    FormCreate();
}

TFrmSaleMgSetup::~TFrmSaleMgSetup()
{
    if (FrmSaleMgSetup == this)
        FrmSaleMgSetup = nullptr;
}

void TFrmSaleMgSetup::FormCreate()
{
    // The fee edits and their columns.
    const std::array<std::pair<QLineEdit *, QLatin1String>, 4> fees = {
        {{ui->ShopParkAmt, QLatin1String("ShopParkAmt")},
         {ui->ShopCommi, QLatin1String("ShopCommi")},
         {ui->CustRegiAmt, QLatin1String("CustRegiAmt")},
         {ui->MeipRegiAmt, QLatin1String("MeipRegiAmt")}}};
    // These zeros stay when no settings are stored, because the action returns early on nullopt.
    for (const auto &fee : fees)
        fee.first->setText(QStringLiteral("0"));
    RunAction(this, [this, &fees] {
        BusyCursor busy;
        const std::optional<QHash<QString, QString>> stored = ReadSaleMgSettings(DM->FDGov, dealer().shopNo);
        if (!stored)
            return;
        for (const auto &[edit, column] : fees)
            edit->setText(stored->value(column).trimmed());
        // The rate without the column's trailing zeros ("12.50" -> "12.5", "0.00" -> "0").
        QString rate = stored->value(QStringLiteral("SaleVatRate")).trimmed();
        // Zeros are trimmed only after a decimal point, so "120" stays "120"; "0.00" loses its
        // zeros to "0." and then its point, giving "0".
        if (rate.contains(QLatin1Char('.'))) {
            while (rate.endsWith(QLatin1Char('0')))
                rate.chop(1);
            if (rate.endsWith(QLatin1Char('.')))
                rate.chop(1);
        }
        ui->SaleVatRate->setText(rate);
        m_storedPass = stored->value(QStringLiteral("SaleMgPass"));
        // The placeholder appears only when a password is stored; with none stored the field stays
        // empty.
        ui->SaleMgPass->setText(m_storedPass.isEmpty() ? QString() : StoredPlaceholder);
    });
    // An immediate save after loading therefore passes m_storedPass back unchanged.
    m_passEdited = false;
}

QString TFrmSaleMgSetup::PasswordToStore() const
{
    // Unedited, the field may hold only the placeholder, so the stored value is returned and the
    // placeholder is never saved.
    if (!m_passEdited)
        return m_storedPass;
    const QString typed = ui->SaleMgPass->text();
    return typed.isEmpty() ? QString() : HashSaleMgPass(typed);
}

void TFrmSaleMgSetup::BtnSaveClick()
{
    const QString rate = ui->SaleVatRate->text().trimmed();
    // A rate left unfinished ("12.") or given by the program is checked as the procedure checks it.
    static const QRegularExpression wholeRate(QStringLiteral("^([0-9]{1,3}(\\.[0-9]{1,2})?)?$"));
    // Here a point needs at least one digit after it, so "12." is refused; an empty rate passes
    // and is sent as 0.
    if (!wholeRate.match(rate).hasMatch()) {
        StyledShowMessage(RateRefused, 4);
        ui->SaleVatRate->setFocus();
        return;
    }
    if (!AskConfirm(QStringLiteral("저장 확인"), QStringLiteral("판매관리 환경설정을 저장 하시겠습니까?")))
        return;
    const bool ok = RunAction(
        this,
        [&] {
            BusyCursor busy;
            QList<std::pair<QString, QString>> fees;
            // Each fee's objectName serves as its column name, matching the names FormCreate
            // reads.
            for (QWidget *edit :
                 {static_cast<QWidget *>(ui->ShopParkAmt), static_cast<QWidget *>(ui->ShopCommi),
                  static_cast<QWidget *>(ui->CustRegiAmt), static_cast<QWidget *>(ui->MeipRegiAmt)})
                fees.append({edit->objectName(), GetControlValue(edit)});
            SaveSaleMgSettings(DM->QryGov_Tmp, dealer().shopNo, PasswordToStore(), fees,
                               rate.isEmpty() ? QVariant(0) : QVariant(rate));
        },
        QStringLiteral("저장에 실패하였습니다..잠시후 다시시도해 보세요...."));
    // On failure the dialog stays open with its input intact.
    if (!ok)
        return;
    StyledShowMessage(QStringLiteral("성공적으로 저장되었습니다.."), 4);
    accept();
}

void TFrmSaleMgSetup::BtnExitClick()
{
    if (AskConfirm(QStringLiteral("종료 확인"), QStringLiteral("판매관리 환경설정을 종료 하시겠습니까?")))
        reject();
}
