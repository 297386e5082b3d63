#pragma once

#include "lookups/RegisterLookupForm.h"

#include <QDate>
#include <memory>

namespace Ui {
class TFrmWonbuSe;
}

// "간편원부조회": the seizures and mortgages of a car's register record, its model year and the toll
// answer; no points, each register answer logged.
class TFrmWonbuSe : public TRegisterLookupForm
{
    Q_OBJECT

public:
    // Its form name, under which the main window opens it (TFrmMain::Open).
    static constexpr char FormName[] = "FrmWonbuSe";

    explicit TFrmWonbuSe(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmWonbuSe() override;

private:
    void FormCreate();
    void lookUp(bool byVin) override;
    void logAnswer(const QString &takeYn, const QString &bigo, const QHash<QString, QVariant> &more);

    std::unique_ptr<Ui::TFrmWonbuSe> ui;
};

extern TFrmWonbuSe *FrmWonbuSe;
