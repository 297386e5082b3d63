#pragma once

#include <QDialog>

// Stands in for the login dialog until the main window exists: shows who would log in.
class TFrmLoginStandIn : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLoginStandIn(QWidget *parent = nullptr);
};
