#pragma once

#include <QString>
#include <initializer_list>

class QComboBox;
class QLineEdit;
class QWidget;
class SqlQuery;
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
bool PickCodeAndName(QWidget *parent, const QString &title, const QString &key, QLineEdit *code,
                     const char *codeField, QLineEdit *name, const char *nameField);

// The dealer pick "상사검색" of the brokering dealer (dealers in business, by form's OutShopName): a
// picked row fills OutShopNo, OutShopName and OutSaleInfo (as OutShopInfo writes it) and moves the
// focus to OutEmpName. Gives the pick's result (TFrmSeek::Result).
int PickBrokerShop(QWidget *form);

// A row of the pick "사원전체조회" into form's brokering dealer and employee: OutShopName, OutShopNo,
// OutEmpName, OutEmpNo and OutSaleInfo (as OutShopEmpInfo writes it).
void PutBrokerPick(QWidget *form, const TFrmSeek &seek);

// The registration-name pick "등록증차명조회" for name (etc the lookup's second criterion): a picked
// row fills form's JesiModelCode, CarCode, CarName, CarKind and Numcc, and with freightModelName a
// freight car's ModelName from its JesiModelName. Gives the pick's result (TFrmSeek::Result).
int PickRegisterCarName(QWidget *form, const QString &name, const QString &etc, bool freightModelName);

// The car-data request from form's controls: the texts of OldCarNo, FrameNo, JesiModelName, CarType
// and Color, the values of YYMM, Km, FirstDay, CheckStartDay and CheckEndDay.
CarDataRequest CarDataRequestOf(const QWidget *form);
// A single car's names and codes into form's CarName, CarCode, ModelName, ModelCode, GradeName and
// GradeCode.
void PutCarNames(QWidget *form, const CarDataReply &reply);

// Registers party's customer through SP_JH_SaleCustomSave on query, with the staff number showEmpNo,
// the enciphered number juminNo and dealType ("판매" or "구매"); the new customer number. Throws
// SqlError.
QString RegisterPartyCustomer(SqlQuery &query, const CustomerParty &party, const QString &showEmpNo,
                              const QString &juminNo, const QString &dealType);
