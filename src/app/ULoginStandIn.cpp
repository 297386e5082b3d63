/*
 * Builds a read-only dialog that shows the program version, the association's name read from
 * TBL_GovInfo for gGovID, the dealer's short name with its number, and the computer's name. The
 * dialog's only button is Close, so it always ends rejected.
 */
#include "app/ULoginStandIn.h"

#include "data/Context.h"
#include "data/UDM.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

TFrmLoginStandIn::TFrmLoginStandIn(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("로그인"));
    QString govName;
    try {
        // DM->QryData is shared with other code, so it is closed and its SQL cleared before this
        // statement is set.
        DM->QryData.close();
        DM->QryData.clearSql();
        DM->QryData.addSql(QStringLiteral("SELECT GovName FROM TBL_GovInfo WHERE GovID = :GovID"));
        DM->QryData.bind(QStringLiteral("GovID"), gGovID);
        DM->QryData.open();
        // No row for gGovID leaves govName empty, and the label shows blank.
        if (!DM->QryData.isEmpty())
            govName = DM->QryData.str(QStringLiteral("GovName"));
    } catch (const SqlError &) {
        // A failed query also blanks the name; the dialog is still built.
        govName.clear();
    }
    auto *form = new QFormLayout(this);
    auto *version =
        new QLabel(QStringLiteral("매매관리시스템[Ver. %1]").arg(QStringLiteral(PELMORA_VERSION)), this);
    version->setObjectName(QStringLiteral("LVer"));
    form->addRow(version);
    auto *gov = new QLabel(govName, this);
    gov->setObjectName(QStringLiteral("LGovName"));
    form->addRow(gov);
    auto *shop = new QLabel(gShopShortName + QStringLiteral(" (") + gShopNo + QLatin1Char(')'), this);
    shop->setObjectName(QStringLiteral("EShopShortName"));
    form->addRow(QStringLiteral("상사"), shop);
    auto *computer = new QLabel(gComName, this);
    computer->setObjectName(QStringLiteral("ComputerName"));
    form->addRow(QStringLiteral("컴퓨터"), computer);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("loginButtons"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
