#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class CarOptionPanel;
class RadioGroup;
class WebPane;

namespace Ui {
class TOnCarBase;
}

// The listing editor "매물수정": one listing's advertised data (car name, model, grade, colour, gearbox,
// fuel, mileage, price, accident history, seizures, mortgages, tax arrears, options, one-line advert,
// listing on or off) and the photo page of the photo host. Two borderless modal twins share this form:
// TFrmPhotoSave (after an intake, before a dealer purchase) and TFrmOnCarIn (the listing ledger).
class TOnCarBase : public QDialog, public DealerView
{
    Q_OBJECT

public:
    ~TOnCarBase() override;

    // The openers' fill: each value goes to the control of its name (column names of the listing and
    // of the car record); a SagoMemo of "무사고" ticks CBSago; the options are ticked from CarOption by
    // code number ("001" and "1" alike; a "1" at a position without an option is ignored), all of
    // them when CarDetailOption is "풀옵션".
    void FillListing(const QHash<QString, QString> &values);

    // "저장(F1)": the car-code check, the question, SP_JH_OnCarInSave; result 1 after a save.
    void BtnSaveClick();
    // The picks of "광고차명", "모델명" and "등급".
    void LCarNameMouseDown();
    void LModelNameMouseDown();
    void LGradeNameMouseDown();

    // The option count: the rows of common-code group 021, or the highest code when that is larger.
    int OptionCount() const;
    // The address the photo page was sent to on showing (empty while the key pieces are unset).
    QUrl PhotoPageAddress() const { return m_photoUrl; }
    // The listing's DemoYN choice, which some associations keep fixed.
    RadioGroup *DemoYN() const;

protected:
    enum class Twin
    {
        PhotoSave,
        OnCarIn
    };
    TOnCarBase(const Dealer &dealer, Twin twin, QWidget *parent);

    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void connectControls();
    void CarOptionChanged(int row);
    void PCaptionResize();
    void TPager1Change();
    void AfterSave();
    // The photo page's load: a failed one (no answer, an error status) says so on the photo page.
    void PhotoPageLoaded(bool ok);
    void ShowPhotoFailure(const QString &text);

    const Twin m_twin;
    const std::unique_ptr<Ui::TOnCarBase> ui;
    WebPane *m_wb1 = nullptr;
    WebPane *m_wvBrowser1 = nullptr;
    QUrl m_photoUrl;
    std::unique_ptr<CarOptionPanel> m_options;
    bool m_optionsFilling = false;
    bool m_shown = false;
};

// The values every opener fills the editor with: dealer's car record (by goodNo, or when
// it is empty by the listing demoNo) with BaseNo, FirstDay, CheckStartDay, CheckEndday, OldCarNo,
// JesiModelCode, JesiModelName, CarCheckNo, State as sState, the catalogue codes and names and, as WKm,
// the mileage of the dealer's newest register lookup of the car's plate or VIN; then the listing's
// columns over them. nullopt when the listing is not a live listing of dealer or has no car record.
// Database errors pass through.
std::optional<QHash<QString, QString>> ReadListingEditorValues(const QString &demoNo, const QString &goodNo,
                                                               const Dealer &dealer);
