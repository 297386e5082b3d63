#pragma once

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class TFrmSetup;
}

// First-run configuration: the association and the dealer code of a new installation go into the
// settings key; then the program has to be started again.
class TFrmSetup : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSetup(QWidget *parent = nullptr);
    ~TFrmSetup() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct GovEntry
    {
        QString govNo;
        QString url;
        QString id;
        QString pass; // association password part: never shown, never logged
    };

    void FormCreate();
    void GovNameChange(int index);
    // Looks the dealer code up within the chosen association; true when it was found.
    bool ShopNoExit();
    void BtnOkClick();
    void BtnCloseClick();

    const std::unique_ptr<Ui::TFrmSetup> ui;
    QList<GovEntry> m_govs;
    bool m_checking = false;
};

// Shows TFrmSetup modally for the start-up. Every way out of it ends the program (a registration asks
// the user to start it again), so the result is never mrOk.
int RunSetup();
