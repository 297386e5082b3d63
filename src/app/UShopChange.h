#pragma once

#include <QDialog>

// The dealer switch's dialog; it needs the pick list, which is not there yet.
class TFrmShopChange : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmShopChange(QWidget *parent = nullptr) : QDialog(parent) {}
    static bool PickListAvailable() { return false; }
};
