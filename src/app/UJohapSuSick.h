#pragma once

#include "app/ChildForm.h"

#include <QUrl>
#include <memory>

class WebPane;

namespace Ui {
class TFrmJohapSuSick;
}

// "조합 관련서식": the association's folder of forms and documents on the download host, in the
// embedded browser.
class TFrmJohapSuSick : public TChildForm
{
    Q_OBJECT

public:
    explicit TFrmJohapSuSick(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmJohapSuSick() override;

    WebPane *WB1() const { return m_wb1; }
    // The designed size: the browser has no size of its own before a page is loaded.
    QSize sizeHint() const override { return {1000, 700}; }

    // The document folder of an association: fixed for 14, 16, 12 and 13, from pelmora.conf
    // [johapdoc] folder_<no> for 10, 31, 45, 80 and 11; empty for any other.
    static QString FolderName(const QString &govNo);
    // The folder's address on the download host; empty when there is none.
    static QUrl FolderUrl(const QString &govNo);

    void BtnRefreshClick();
    void BtnExitClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placeButtons();

    const std::unique_ptr<Ui::TFrmJohapSuSick> ui;
    WebPane *m_wb1;
};

extern TFrmJohapSuSick *FrmJohapSuSick;
