/*
 * Collects a new installation's association and dealer code, checks the code first against the
 * local data and then against the association server, and writes the connection values and dealer
 * details into the settings key. The constructor fills the association list from TBL_GovInfo.
 * Choosing an association copies its number, URL, id and password into the form. Leaving the
 * dealer code field, or pressing Enter in it, looks the code up, and OK connects, confirms the
 * code and writes the key. m_checking keeps a second lookup from starting while one is under way.
 */
#include "app/USetup.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/WindowInput.h"
#include "platform/Dialogs.h"
#include "platform/SettingsKey.h"
#include "ui_USetup.h"
#include "widgets/Edit.h"

#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSysInfo>

namespace {
const QString NoAssociation = QStringLiteral("조합 서버에 연결 되지 않았습니다.");
const QString NotRegistered = QStringLiteral("등록된 상사가 아닙니다. 상사코드를 확인해주세요.");
const QString ConnectFailed = QStringLiteral("조합 서버에 연결이 되지 않습니다. !\r\r프로그램 설치를 다시 "
                                             "하시십시요!\r\r프로그램을 종료합니다");
const QString Registered =
    QStringLiteral("설치 완료 되었습니다. ,\r\r프로그램을 재시작 하세요. \r\r프로그램을 "
                   "종료합니다 ");
const QString KeyNotWritten = QStringLiteral("설정을 저장하지 못했습니다.\r\r");

} // namespace

TFrmSetup::TFrmSetup(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrmSetup>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmSetup"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    FormCreate();

    // The dealer code is looked up on leaving it; Enter looks it up and moves on when it was found.
    ConnectAction(ui->ShopNo, &Edit::exited, this, [this]() {
        // The flag skips this lookup when ShopNoExit is already running, for example when a focus
        // change during its message box ends the edit again.
        if (!m_checking)
            ShopNoExit();
    });
    WindowKeys keys;
    keys.enterRuns = {{ui->ShopNo, [this]() {
                           // Enter moves on only when the code was found; otherwise focus stays in
                           // the field for a correction.
                           if (!m_checking && ShopNoExit())
                               focusNextChild();
                       }}};
    InstallWindowKeys(this, keys);

    ConnectAction(ui->GovName, qOverload<int>(&QComboBox::currentIndexChanged), this,
                  &TFrmSetup::GovNameChange);
    ConnectAction(ui->BtnOk, &QPushButton::clicked, this, &TFrmSetup::BtnOkClick);
    ConnectAction(ui->BtnClose, &QPushButton::clicked, this, &TFrmSetup::BtnCloseClick);
}

TFrmSetup::~TFrmSetup() = default;

void TFrmSetup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TFrmSetup::FormCreate()
{
    ui->ShopShortName->clear();
    const QString host = QSysInfo::machineHostName();
    ui->ComName->setText(host.isEmpty() ? QStringLiteral("N/A") : host);

    // The blocker lasts to the end of the method, so clear, addItem and the final
    // setCurrentIndex(-1) never fire GovNameChange, and the copied fields stay empty until the
    // user picks.
    const QSignalBlocker block(ui->GovName);
    ui->GovName->clear();
    m_govs.clear();
    // Without the data module the list stays empty, but the form still shows.
    if (!DM)
        return;
    RunAction(this, [&] {
        SqlQuery &q = DM->QryData;
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("SELECT GovNo, GovShortName, GovServerURL, GovID, GovPass FROM TBL_GovInfo"));
        q.addSql(QStringLiteral(" WHERE UseYN = :UseYN ORDER BY GovShortName"));
        q.bind(QStringLiteral("UseYN"), QStringLiteral("Y"));
        q.open();
        // m_govs grows in the same order as the combo items, so a combo index is also an index
        // into m_govs.
        for (q.first(); !q.eof(); q.next()) {
            ui->GovName->addItem(q.str(QStringLiteral("GovShortName")));
            m_govs.append({q.str(QStringLiteral("GovNo")), q.str(QStringLiteral("GovServerURL")),
                           q.str(QStringLiteral("GovID")), q.str(QStringLiteral("GovPass"))});
        }
    });
    // Nothing is preselected, so the user must choose an association.
    ui->GovName->setCurrentIndex(-1);
}

void TFrmSetup::GovNameChange(int index)
{
    // Index -1 (a cleared selection) or an index out of range leaves the fields as they are.
    if (index < 0 || index >= m_govs.size())
        return;
    const GovEntry &g = m_govs.at(index);
    ui->GovNo->setText(g.govNo);
    ui->GovURL->setText(g.url);
    ui->GovID->setText(g.id);
    ui->GovPass->setText(g.pass);
    ui->ShopNo->setFocus();
}

bool TFrmSetup::ShopNoExit()
{
    m_checking = true;
    bool found = false;
    // GovNo stays empty until an association has been chosen, so no query is made then and focus
    // goes back to the association list.
    if (ui->GovNo->text().isEmpty()) {
        StyledShowMessage(NoAssociation, 4);
        ui->GovName->setFocus();
    } else {
        RunAction(this, [&] {
            SqlQuery &q = DM->QryData;
            q.close();
            q.clearSql();
            q.addSql(QStringLiteral("SELECT ShopShortName FROM TBL_ShopInfo"));
            q.addSql(QStringLiteral(" WHERE GovNo = :GovNo AND ShopNo = :ShopNo"));
            q.bind(QStringLiteral("GovNo"), ui->GovNo->text());
            q.bind(QStringLiteral("ShopNo"), ui->ShopNo->text());
            q.open();
            // found stays false when RunAction stops the query with an error.
            found = !q.isEmpty();
            if (found) {
                ui->ShopShortName->setText(q.str(QStringLiteral("ShopShortName")));
            } else {
                StyledShowMessage(NotRegistered, 4);
                ui->ShopNo->selectAll();
            }
        });
    }
    m_checking = false;
    return found;
}

void TFrmSetup::BtnOkClick()
{
    // Stops while a required field is still empty.
    if (!CheckRequiredInputs(this, 0, 0))
        return;
    SetDealerGovId(ui->GovID->text());
    gGovPass = ui->GovPass->text();
    bool connected = false;
    if (DM) {
        DM->FDGov.close();
        // The second attempt runs only when the first one fails; two failures close the dialog
        // with mrAbort.
        connected = DM->FDGovConnect() || DM->FDGovConnect();
    }
    if (!connected) {
        StyledShowMessage(ConnectFailed, 4);
        done(mrAbort);
        return;
    }

    QString prgId;
    QString shortName;
    bool registered = false;
    // This lookup asks the association server (QryGov) rather than the local data (QryData) that
    // ShopNoExit used, and takes the program id and the short name from there.
    RunAction(this, [&] {
        SqlQuery &q = DM->QryGov;
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("SELECT PrgID, ShopShortName FROM TBL_JH_ShopInfo WHERE ShopNo = :ShopNo"));
        q.bind(QStringLiteral("ShopNo"), ui->ShopNo->text());
        q.open();
        if (q.isEmpty()) {
            // Without its row the installation would start unconfigured; the user corrects the code.
            StyledShowMessage(NotRegistered, 4);
            ui->ShopNo->setFocus();
            ui->ShopNo->selectAll();
            return;
        }
        prgId = q.str(QStringLiteral("PrgID"));
        shortName = q.str(QStringLiteral("ShopShortName"));
        registered = true;
    });
    // A query error or a missing row leaves the dialog open for another try.
    if (!registered)
        return;

    // The key is written only after both checks have passed; if it cannot be opened, the message
    // shows its file path, escaped for the styled text.
    SettingsKey key;
    if (!key.openOrCreate()) {
        StyledShowMessage(KeyNotWritten + SettingsKey::filePath().toHtmlEscaped());
        return;
    }
    key.writeString(QStringLiteral("GU"), ui->GovURL->text());
    key.writeString(QStringLiteral("GI"), ui->GovID->text());
    key.writeString(QStringLiteral("GP"), ui->GovPass->text());
    key.writeString(QStringLiteral("SC"), ui->ShopNo->text());
    key.writeString(QStringLiteral("CN"), ui->ComName->text());
    key.writeString(QStringLiteral("SN"), shortName);
    key.writeString(QStringLiteral("PID"), prgId);
    key.close();

    setResult(mrOk);
    StyledShowMessage(Registered, 4);
    // mrOk closes the dialog, but RunSetup still returns mrAbort.
    done(mrOk);
}

void TFrmSetup::BtnCloseClick()
{
    done(mrCancel);
}

int RunSetup()
{
    TFrmSetup dlg;
    dlg.exec();
    return mrAbort;
}
