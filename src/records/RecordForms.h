#pragma once

#include <QString>
#include <initializer_list>

class QComboBox;
class QLineEdit;
class QObject;
class QPushButton;
class MemoEdit;
class QWidget;
class SqlQuery;
struct Dealer;
class TFrmSeek;
struct CustomerParty;
struct CarDataReply;
struct CarDataRequest;

// Form pieces shared by the car record windows.

// The text a control shows: an edit's text, a combo's current text, a memo's plain text, a radio
// group's selected caption; empty for any other control.
QString ShownText(const QWidget *control);

// True on the first showing of a record dialog, which centres it on the main window; *shown keeps
// that it was shown.
bool FirstShown(QWidget *dialog, bool *shown);

// Places controls leftwards from the right edge of panel: the first 6 px in from the edge, each next
// one 4 px left of the one before; their heights and vertical places stay.
void PlaceFromRight(const QWidget *panel, std::initializer_list<QWidget *> controls);

// The caption buttons of a small record dialog, right to left: each as wide as it wants and as high
// as panel less 8 px, 4 px from its top, placed as PlaceFromRight places them.
void FitCaptionButtons(const QWidget *panel, std::initializer_list<QWidget *> buttons);

// Fills the name lists and the number lists with the main window's staff, names and numbers in step,
// and leaves every name list without a choice.
void FillStaffLists(std::initializer_list<QComboBox *> names,
                    std::initializer_list<QComboBox *> numbers = {});

// The picked row's value of field; empty when the lookup has no such column.
QString SeekCell(const TFrmSeek &seek, const char *field);

// The pick titled title for key: a picked row fills code and name from its codeField and nameField,
// anything else clears both. True on a pick.
bool PickCodeAndName(QWidget *parent, const Dealer &dealer, const QString &title, const QString &key,
                     QLineEdit *code, const char *codeField, QLineEdit *name, const char *nameField);

// The brokering dealer's and employee's controls of a deal window.
struct BrokerControls
{
    QLineEdit *shopName = nullptr;
    QLineEdit *shopNo = nullptr;
    QLineEdit *empName = nullptr;
    QLineEdit *empNo = nullptr;
    MemoEdit *saleInfo = nullptr;

    template<typename Ui> static BrokerControls of(Ui *ui)
    {
        return {ui->OutShopName, ui->OutShopNo, ui->OutEmpName, ui->OutEmpNo, ui->OutSaleInfo};
    }
};

// The dealer pick "상사검색" of the brokering dealer (dealers in business, by the dealer's name as
// typed) over parent: a picked row fills the dealer's number, name and saleInfo (as OutShopInfo writes
// it) and moves the focus to the employee's name. Gives the pick's result (TFrmSeek::Result).
int PickBrokerShop(QWidget *parent, const Dealer &dealer, const BrokerControls &broker);

// A row of the pick "사원전체조회" into the brokering dealer and employee: names, numbers and saleInfo
// (as OutShopEmpInfo writes it).
void PutBrokerPick(const BrokerControls &broker, const TFrmSeek &seek);

// What the registration-name pick fills; numcc and modelName may be null.
struct RegisterCarNameControls
{
    QLineEdit *jesiModelCode = nullptr;
    QLineEdit *carCode = nullptr;
    QLineEdit *carName = nullptr;
    QLineEdit *carKind = nullptr;
    QLineEdit *numcc = nullptr;
    // A freight car's model name, from the pick's JesiModelName.
    QLineEdit *modelName = nullptr;
};

// The registration-name pick "등록증차명조회" for name (etc the lookup's second criterion) over
// parent: a picked row fills the controls from its JesiModelCode, CarCode, CarName, CarKind and Numcc.
// Gives the pick's result (TFrmSeek::Result).
int PickRegisterCarName(QWidget *parent, const Dealer &dealer, const RegisterCarNameControls &controls,
                        const QString &name, const QString &etc);

// The controls of the car-data request and of the names of its reply.
struct CarDataControls
{
    QLineEdit *oldCarNo = nullptr;
    QLineEdit *frameNo = nullptr;
    QLineEdit *jesiModelName = nullptr;
    QLineEdit *carType = nullptr;
    QComboBox *color = nullptr;
    QLineEdit *yymm = nullptr;
    QLineEdit *km = nullptr;
    QLineEdit *firstDay = nullptr;
    QLineEdit *checkStartDay = nullptr;
    QLineEdit *checkEndDay = nullptr;
    QLineEdit *carName = nullptr;
    QLineEdit *carCode = nullptr;
    QLineEdit *modelName = nullptr;
    QLineEdit *modelCode = nullptr;
    QLineEdit *gradeName = nullptr;
    QLineEdit *gradeCode = nullptr;

    template<typename Ui> static CarDataControls of(Ui *ui)
    {
        return {ui->OldCarNo,  ui->FrameNo,   ui->JesiModelName, ui->CarType,     ui->Color,   ui->YYMM,
                ui->Km,        ui->FirstDay,  ui->CheckStartDay, ui->CheckEndDay, ui->CarName, ui->CarCode,
                ui->ModelName, ui->ModelCode, ui->GradeName,     ui->GradeCode};
    }
};

// The car-data request: the texts of the plate, VIN, registration name, car type and colour, the values
// (GetControlValue) of the model year, mileage, first registration and inspection period.
CarDataRequest CarDataRequestOf(const CarDataControls &controls);
// A single car's names and codes into the car, model and grade names and codes.
void PutCarNames(const CarDataControls &controls, const CarDataReply &reply);

// Registers party's customer of dealer through SP_JH_SaleCustomSave on query, with the staff number
// showEmpNo, the enciphered number juminNo and dealType ("판매" or "구매"); the new customer number.
// Throws SqlError.
QString RegisterPartyCustomer(SqlQuery &query, const CustomerParty &party, const QString &showEmpNo,
                              const QString &juminNo, const QString &dealType, const Dealer &dealer);
