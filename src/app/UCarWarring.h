#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmCarWarring;
}

// Lists the cars presented long ago and still unsold.
class TFrmCarWarring : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCarWarring(QWidget *parent = nullptr);
    ~TFrmCarWarring() override;
    void SetCarList(const QString &text);
    QString CarList() const;

private:
    const std::unique_ptr<Ui::TFrmCarWarring> ui;
};
