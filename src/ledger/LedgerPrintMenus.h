#pragma once

class QAbstractButton;
class QAction;
class QMenu;
class TFrmSaleShop;
struct LedgerSelection;

// The ledger's two print menus: PmStatePrt ("현황": search lists, display cards, deadline lists) and
// PmDaejangPrt ("대장인쇄": statutory ledgers, sale-report data). Fills the window's two menus with every
// item, named as the window names them (N1, N84, N85, N8, N17, MenuItem2, N25, ...); the window's own
// item excel1 (EXCEL1), when given, keeps its handler and goes after N1. The items of prints not built
// yet are disabled.
void BuildLedgerPrintMenus(TFrmSaleShop *ledger, QMenu *pmStatePrt, QMenu *pmDaejangPrt,
                           QAction *excel1 = nullptr);

// What the prints read of the window and the main window's search panel, at the moment a print is chosen.
LedgerSelection ReadLedgerSelection(TFrmSaleShop *ledger);

// Pops the menu up at the mouse when the left button is released over the button (the other buttons do
// nothing). The button's clicked() is left alone, so the caller connects nothing else to it.
void AttachLedgerPrintMenu(QAbstractButton *button, QMenu *menu);
