#include "records/RecordForms.h"

#include "app/UMain.h"
#include "lib/FormRoutines.h"
#include "lib/USeek.h"
#include "records/CarData.h"
#include "records/CustomerPick.h"
#include "records/UMasterQueries.h"
#include "records/USaleRules.h"
#include "widgets/Control.h"
#include "widgets/Edit.h"
#include "widgets/MemoEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>

QString ShownText(const QWidget *control)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *group = qobject_cast<const RadioGroup *>(control))
        return group->selectedText();
    return QString();
}

bool FirstShown(QWidget *dialog, bool *shown)
{
    if (*shown)
        return false;
    *shown = true;
    Controls::centreOnMainWindow(dialog);
    return true;
}

void PlaceFromRight(const QWidget *panel, std::initializer_list<QWidget *> controls)
{
    int right = panel->width() - 6;
    for (QWidget *control : controls) {
        control->move(right - control->width(), control->y());
        right = control->x() - 4;
    }
}

void FitCaptionButtons(const QWidget *panel, std::initializer_list<QWidget *> buttons)
{
    for (QWidget *button : buttons) {
        button->resize(button->sizeHint().width(), panel->height() - 8);
        button->move(button->x(), 4);
    }
    PlaceFromRight(panel, buttons);
}

void FillStaffLists(std::initializer_list<QComboBox *> names, std::initializer_list<QComboBox *> numbers)
{
    if (FrmMain) {
        const QComboBox *staffNames = FrmMain->EmpNameList();
        const QComboBox *staffNos = FrmMain->EmpNoList();
        for (int i = 0; i < staffNames->count(); ++i) {
            for (QComboBox *list : names)
                list->addItem(staffNames->itemText(i));
            for (QComboBox *list : numbers)
                list->addItem(staffNos->itemText(i));
        }
    }
    for (QComboBox *list : names)
        list->setCurrentIndex(-1);
}

QString SeekCell(const TFrmSeek &seek, const char *field)
{
    const int col = seek.getSeekCol(QString::fromLatin1(field));
    return col > 0 ? seek.SGGrid()->cells(col, seek.SGGrid()->row()) : QString();
}

bool PickCodeAndName(QWidget *parent, const QString &title, const QString &key, QLineEdit *code,
                     const char *codeField, QLineEdit *name, const char *nameField)
{
    TFrmSeek seek(parent);
    seek.setWindowTitle(title);
    seek.SeekName()->setText(key);
    if (seek.exec() != TFrmSeek::Picked) {
        code->clear();
        name->clear();
        return false;
    }
    code->setText(SeekCell(seek, codeField));
    name->setText(SeekCell(seek, nameField));
    return true;
}

namespace {
void putText(QWidget *form, const char *name, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(Controls::find(form, QString::fromLatin1(name))))
        edit->setText(text);
}

QString valueOf(const QWidget *form, const char *name)
{
    const QWidget *control = Controls::find(form, QString::fromLatin1(name));
    return control ? GetControlValue(control) : QString();
}
} // namespace

int PickBrokerShop(QWidget *form)
{
    TFrmSeek seek(form);
    seek.ssBranchNo.clear();
    seek.ssDanjiNo.clear();
    seek.SeekShopCondition.State = QStringLiteral("영업");
    seek.setWindowTitle(QStringLiteral("상사검색"));
    seek.SeekName()->setText(ShownText(Controls::find(form, QStringLiteral("OutShopName"))));
    const int result = seek.exec();
    if (result != TFrmSeek::Picked)
        return result;
    putText(form, "OutShopNo", SeekCell(seek, "ShopNo"));
    putText(form, "OutShopName", SeekCell(seek, "ShopName"));
    if (auto *info = qobject_cast<MemoEdit *>(Controls::find(form, QStringLiteral("OutSaleInfo"))))
        info->setText(
            OutShopInfo(SeekCell(seek, "Area"), SeekCell(seek, "ShortName"), SeekCell(seek, "ShopName")));
    if (QWidget *next = Controls::find(form, QStringLiteral("OutEmpName")))
        next->setFocus();
    return result;
}

void PutBrokerPick(QWidget *form, const TFrmSeek &seek)
{
    static const std::pair<const char *, const char *> fills[] = {{"OutShopName", "ShopName"},
                                                                  {"OutShopNo", "ShopNo"},
                                                                  {"OutEmpName", "EmpName"},
                                                                  {"OutEmpNo", "EmpNo"}};
    for (const auto &[control, field] : fills)
        putText(form, control, SeekCell(seek, field));
    if (auto *info = qobject_cast<MemoEdit *>(Controls::find(form, QStringLiteral("OutSaleInfo"))))
        info->setText(OutShopEmpInfo(SeekCell(seek, "Area"), SeekCell(seek, "ShortName"),
                                     SeekCell(seek, "ShopName"), SeekCell(seek, "EmpName"),
                                     SeekCell(seek, "LicenseNo"), SeekCell(seek, "MobileNum")));
}

int PickRegisterCarName(QWidget *form, const QString &name, const QString &etc, bool freightModelName)
{
    TFrmSeek seek(form);
    seek.setWindowTitle(QStringLiteral("등록증차명조회"));
    seek.SeekName()->setText(name);
    seek.SeekEtc()->setText(etc);
    const int result = seek.exec();
    if (result != TFrmSeek::Picked)
        return result;
    for (const char *field : {"JesiModelCode", "CarCode", "CarName", "CarKind", "Numcc"})
        putText(form, field, SeekCell(seek, field));
    if (freightModelName && SeekCell(seek, "CarKind") == QStringLiteral("화물"))
        putText(form, "ModelName", SeekCell(seek, "JesiModelName"));
    return result;
}

CarDataRequest CarDataRequestOf(const QWidget *form)
{
    const auto text = [form](const char *name) {
        return ShownText(Controls::find(form, QString::fromLatin1(name)));
    };
    CarDataRequest request;
    request.oldCarNo = text("OldCarNo");
    request.frameNo = text("FrameNo");
    request.jesiModelName = text("JesiModelName");
    request.carType = text("CarType");
    request.yymm = valueOf(form, "YYMM");
    request.color = text("Color");
    request.km = valueOf(form, "Km");
    request.firstDay = valueOf(form, "FirstDay");
    request.checkStartDay = valueOf(form, "CheckStartDay");
    request.checkEndDay = valueOf(form, "CheckEndDay");
    return request;
}

void PutCarNames(QWidget *form, const CarDataReply &reply)
{
    putText(form, "CarName", reply.modelName);
    putText(form, "CarCode", reply.modelNo);
    putText(form, "ModelName", reply.seriesName1);
    putText(form, "ModelCode", reply.seriesNo1);
    putText(form, "GradeName", reply.seriesName2);
    putText(form, "GradeCode", reply.seriesNo2);
}

QString RegisterPartyCustomer(SqlQuery &query, const CustomerParty &party, const QString &showEmpNo,
                              const QString &juminNo, const QString &dealType)
{
    MasterCustomer c;
    c.showEmpNo = showEmpNo;
    c.customNo = party.customerNo->text();
    c.customName = party.name->text();
    c.customGbn = party.gbn->currentText();
    c.juminNo = juminNo;
    c.tel = party.tel->text();
    c.zip = party.zip->text();
    c.zipAddr = party.zipAddr->text();
    c.addr = party.addr->text();
    c.lawCode = party.lawCode->text();
    c.dealType = dealType;
    return SaveMasterCustomer(query, c);
}
