#pragma once

#include "lookups/RegisterLookupForm.h"

#include <QDate>
#include <memory>

namespace Ui {
class TFrmWonbu;
}

// "상세원부조회": a car's full record of the national register through the relay, logged and charged
// per attempt, with the register-based car record, the prints and the tax-base, spec and recall
// lookups.
class TFrmWonbu : public TRegisterLookupForm
{
    Q_OBJECT

public:
    // Its form name, under which the main window opens it (TFrmMain::Open).
    static constexpr char FormName[] = "FrmWonbu";

    explicit TFrmWonbu(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmWonbu() override;

    // The point balance shown in LPoint and TotalPoint.
    void SetPointBalance(qint64 balance) override;

    // Also hides "대장원부상태 등록".
    void BtnNewClick() override;
    void WonbuGoJesiClick();
    void PriceSeekClick();
    void BtnSpecClick();
    void BtnRecallClick();
    void SGMasterDblClick();

private:
    void FormCreate();
    void lookUp(bool byVin) override;
    void clearResults();
    void showRecord(const RegisterRelay::Reply &reply, bool found);
    void logAttempt(bool byVin, const QString &bigo, const QHash<QString, QVariant> &more);
    void bookPoints();

    std::unique_ptr<Ui::TFrmWonbu> ui;
};

extern TFrmWonbu *FrmWonbu;
