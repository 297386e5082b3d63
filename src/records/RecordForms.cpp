/*
 * Helpers that the car record windows share to read controls, lay out caption panels and run
 * lookup picks. The pick helpers open a TFrmSeek, run it modally and copy the picked row's cells
 * into the caller's edits through SeekCell. A picked row is recognised only by the
 * TFrmSeek::Picked result. The control bundles come from the header's structs: BrokerControls and
 * CarDataControls are filled from a window's ui through their of() templates. The customer helper
 * hands the owner's controls to SaveMasterCustomer.
 */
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
    // Each cast is tried in turn, so any QLineEdit subclass gives its text, and a control of none
    // of the four kinds gives an empty string.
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
    // The caller's flag carries the state between calls, so only the first call with a given flag
    // centres the dialog and returns true.
    if (*shown)
        return false;
    *shown = true;
    Controls::centreOnMainWindow(dialog);
    return true;
}

void PlaceFromRight(const QWidget *panel, std::initializer_list<QWidget *> controls)
{
    // The first control's right edge sits 6 px inside the panel. Each later one ends 4 px left of
    // the previous control's x. For example, with a panel 300 wide and widths 80 and 60, the x
    // values are 214 and then 150.
    int right = panel->width() - 6;
    for (QWidget *control : controls) {
        control->move(right - control->width(), control->y());
        right = control->x() - 4;
    }
}

void FitCaptionButtons(const QWidget *panel, std::initializer_list<QWidget *> buttons)
{
    for (QWidget *button : buttons) {
        // The buttons are resized before they are placed, because PlaceFromRight reads each
        // button's new width.
        button->resize(button->sizeHint().width(), panel->height() - 8);
        button->move(button->x(), 4);
    }
    PlaceFromRight(panel, buttons);
}

void FillStaffLists(std::initializer_list<QComboBox *> names, std::initializer_list<QComboBox *> numbers)
{
    const MainSearchFields search = MainSearch();
    // The loop runs over the names. value(i) gives an empty number when empNos is shorter, so the
    // number lists keep the same row count as the name lists.
    for (qsizetype i = 0; i < search.empNames.size(); ++i) {
        for (QComboBox *list : names)
            list->addItem(search.empNames.at(i));
        for (QComboBox *list : numbers)
            list->addItem(search.empNos.value(i));
    }
    // Adding items can select the first one, so every name list is reset to show no choice.
    for (QComboBox *list : names)
        list->setCurrentIndex(-1);
}

QString SeekCell(const TFrmSeek &seek, const char *field)
{
    const int col = seek.getSeekCol(QString::fromLatin1(field));
    // A column index of 0 or below counts as absent and gives an empty string. Otherwise the cell
    // is read from the grid's current row.
    return col > 0 ? seek.SGGrid()->cells(col, seek.SGGrid()->row()) : QString();
}

bool PickCodeAndName(QWidget *parent, const Dealer &dealer, const QString &title, const QString &key,
                     QLineEdit *code, const char *codeField, QLineEdit *name, const char *nameField)
{
    TFrmSeek seek(dealer, parent);
    seek.setWindowTitle(title);
    seek.SeekName()->setText(key);
    // Any result other than Picked, such as a cancel, clears both edits, so stale code and name
    // never stay paired.
    if (seek.exec() != TFrmSeek::Picked) {
        code->clear();
        name->clear();
        return false;
    }
    code->setText(SeekCell(seek, codeField));
    name->setText(SeekCell(seek, nameField));
    return true;
}

int PickBrokerShop(QWidget *parent, const Dealer &dealer, const BrokerControls &broker)
{
    TFrmSeek seek(dealer, parent);
    // The branch and complex filters are cleared and only dealers in the State "영업" are listed
    // before the dialog runs.
    seek.ssBranchNo.clear();
    seek.ssDanjiNo.clear();
    seek.SeekShopCondition.State = QStringLiteral("영업");
    seek.setWindowTitle(QStringLiteral("상사검색"));
    seek.SeekName()->setText(broker.shopName->text());
    const int result = seek.exec();
    // When nothing is picked, the broker controls stay as they were, unlike PickCodeAndName, which
    // clears them.
    if (result != TFrmSeek::Picked)
        return result;
    broker.shopNo->setText(SeekCell(seek, "ShopNo"));
    broker.shopName->setText(SeekCell(seek, "ShopName"));
    broker.saleInfo->setText(
        OutShopInfo(SeekCell(seek, "Area"), SeekCell(seek, "ShortName"), SeekCell(seek, "ShopName")));
    broker.empName->setFocus();
    return result;
}

void PutBrokerPick(const BrokerControls &broker, const TFrmSeek &seek)
{
    broker.shopName->setText(SeekCell(seek, "ShopName"));
    broker.shopNo->setText(SeekCell(seek, "ShopNo"));
    broker.empName->setText(SeekCell(seek, "EmpName"));
    broker.empNo->setText(SeekCell(seek, "EmpNo"));
    broker.saleInfo->setText(OutShopEmpInfo(SeekCell(seek, "Area"), SeekCell(seek, "ShortName"),
                                            SeekCell(seek, "ShopName"), SeekCell(seek, "EmpName"),
                                            SeekCell(seek, "LicenseNo"), SeekCell(seek, "MobileNum")));
}

int PickRegisterCarName(QWidget *parent, const Dealer &dealer, const RegisterCarNameControls &controls,
                        const QString &name, const QString &etc)
{
    TFrmSeek seek(dealer, parent);
    seek.setWindowTitle(QStringLiteral("등록증차명조회"));
    seek.SeekName()->setText(name);
    seek.SeekEtc()->setText(etc);
    const int result = seek.exec();
    if (result != TFrmSeek::Picked)
        return result;
    // Each pair links an edit to the column it takes. A null edit is skipped, so callers may leave
    // out numcc.
    const std::pair<QLineEdit *, const char *> fills[] = {{controls.jesiModelCode, "JesiModelCode"},
                                                          {controls.carCode, "CarCode"},
                                                          {controls.carName, "CarName"},
                                                          {controls.carKind, "CarKind"},
                                                          {controls.numcc, "Numcc"}};
    for (const auto &[edit, field] : fills) {
        if (edit)
            edit->setText(SeekCell(seek, field));
    }
    // The model name is filled from JesiModelName only for a row whose CarKind is "화물", and only
    // when that edit was given.
    if (controls.modelName && SeekCell(seek, "CarKind") == QStringLiteral("화물"))
        controls.modelName->setText(SeekCell(seek, "JesiModelName"));
    return result;
}

CarDataRequest CarDataRequestOf(const CarDataControls &c)
{
    CarDataRequest request;
    // Plain texts come from ShownText, while the model year, mileage and day inputs go through
    // GetControlValue.
    request.oldCarNo = ShownText(c.oldCarNo);
    request.frameNo = ShownText(c.frameNo);
    request.jesiModelName = ShownText(c.jesiModelName);
    request.carType = ShownText(c.carType);
    request.yymm = GetControlValue(c.yymm);
    request.color = ShownText(c.color);
    request.km = GetControlValue(c.km);
    request.firstDay = GetControlValue(c.firstDay);
    request.checkStartDay = GetControlValue(c.checkStartDay);
    request.checkEndDay = GetControlValue(c.checkEndDay);
    return request;
}

void PutCarNames(const CarDataControls &c, const CarDataReply &reply)
{
    c.carName->setText(reply.modelName);
    c.carCode->setText(reply.modelNo);
    c.modelName->setText(reply.seriesName1);
    c.modelCode->setText(reply.seriesNo1);
    c.gradeName->setText(reply.seriesName2);
    c.gradeCode->setText(reply.seriesNo2);
}

// Only the owner's texts are copied. juminNo arrives already prepared by the caller and is passed
// as given. Whatever SaveMasterCustomer returns becomes the result.
QString RegisterPartyCustomer(SqlQuery &query, const CustomerParty &party, const QString &showEmpNo,
                              const QString &juminNo, const QString &dealType, const Dealer &dealer)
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
    return SaveMasterCustomer(query, c, dealer);
}
