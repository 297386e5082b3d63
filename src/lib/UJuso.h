#pragma once

#include "lib/GridRoutines.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <memory>

class Edit;
class QPushButton;

namespace Ui {
class TFrmJuso;
}

// The address search: asks the maker's address service for a typed lot-number or road-name
// address, 100 results a page, and hands back the picked road-name address. exec() gives 1 when an
// address was picked (the result fields are then set), 2 when the window was closed.
class TFrmJuso : public QDialog
{
    Q_OBJECT

public:
    // The address grid's columns, from column 0.
    enum Column
    {
        ColNo,
        ColZip,
        ColArea,
        ColLotNo,
        ColRoad1,
        ColRoad2,
        ColRoadCode,
        ColumnCount
    };

    explicit TFrmJuso(QWidget *parent = nullptr);
    ~TFrmJuso() override;

    void reject() override;
    // True when the last search could not reach the address service or read its reply.
    bool searchFailed() const { return m_failed; }

    // The search text; preset before showing, the search runs as soon as the dialog shows.
    Edit *RodAddr() const;
    StringGrid *SGGrid() const;

    QString Juso1;    // roadAddrPart1
    QString Juso2;    // roadAddrPart2
    QString Juso3;    // zipNo
    QString Juso4;    // siNm sggNm emdNm liNm
    QString LawCode1; // rnMgtSn

    void BtnSeekClick();
    void BtnPgFirstClick();
    void BtnPrevClick();
    void BtnNextClick();
    void BtnPgEndClick();
    void PageButtonClick(int index);
    void BtnApplyClick();
    void BtnExitClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class PageRule
    {
        NewSearch,
        First,
        PrevBlock,
        NextBlock,
        Last,
        Button
    };
    void Search(PageRule rule, int buttonPage = 0);
    void ShowPageButtons(int page, int pages);
    void setButtonColor(QPushButton *button, const QColor &color);

    const std::unique_ptr<Ui::TFrmJuso> ui;
    QList<QPushButton *> m_pageButtons;
    std::array<TGridValue, 7> m_columns;
    bool m_failed = false;
};
