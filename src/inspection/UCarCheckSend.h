#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmCarcheckSend;
}
class WebPane;

// "성능점검 연계 전송": the exchange window of an inspection record, opened modally by the entry
// window's "연계 Data 전송" with the record's keys in its hidden edits.
class TFrmCarcheckSend : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmCarcheckSend(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmCarcheckSend() override;

    void FormShow();
    void BtnExitClick();
    // "전송하기": sends the stored record of CarCheckNo to the safety authority.
    void BtnCarCheckSendClick();
    // "연계정보(점검기록부) 불러오기": fetches the record of CarCheckNo from the agencies' services.
    void CarCheckGetClick();
    // "저장"/"수정": imports the fetched record with its valuation.
    void BtnSaveClick();
    // The form, which the entry window fills with the record's keys.
    Ui::TFrmCarcheckSend &Form();
    // The record page's browser.
    WebPane *WB1() const { return m_wb1; }
    // The resend code of the send (key UPD_CODE): "N" from every show on.
    QString UpdCode() const { return m_updCode; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void PCaptionResize();

    const std::unique_ptr<Ui::TFrmCarcheckSend> ui;
    WebPane *m_wb1 = nullptr;
    QString m_updCode;
};

extern TFrmCarcheckSend *FrmCarcheckSend;
