/*
 * Builds the ledger window's two print menus and the selection every print reads. item adds a
 * named QAction that runs its handler through ConnectAction, or a disabled one when there is no
 * handler. printItem wraps a print so ReadLedgerSelection reads the window only when the item
 * fires, so each print sees the grid and search panel as they are at that moment.
 * BuildLedgerPrintMenus clears and fills the state menu, then appends the ledger groups and the
 * state and manager lists to the ledger menu.
 */
#include "ledger/LedgerPrintMenus.h"

#include "app/UMain.h"
#include "ledger/LedgerContractLists.h"
#include "ledger/LedgerDeadlineLists.h"
#include "ledger/LedgerManageLists.h"
#include "ledger/LedgerPerformance.h"
#include "ledger/LedgerPeriodPurchases.h"
#include "ledger/LedgerPrints.h"
#include "ledger/LedgerSaleReport.h"
#include "ledger/LedgerStateLists.h"
#include "ledger/LedgerStatutory.h"
#include "ledger/USaleShop.h"
#include "lib/ActionGuard.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <functional>
#include <tuple>

namespace {

// The action is parented to menu, which owns it. Its object name is the window's item name. A null
// handler leaves the item disabled; the "<상사관리자용>" caption line uses this.
QAction *item(QMenu *menu, const char *name, const QString &caption, TFrmSaleShop *ledger,
              std::function<void()> handler)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    menu->addAction(action);
    if (handler)
        ConnectAction(action, &QAction::triggered, ledger, handler);
    else
        action->setEnabled(false);
    return action;
}

// A print's item: the window is read into a selection when the item is chosen.
QAction *printItem(QMenu *menu, const char *name, const QString &caption, TFrmSaleShop *ledger,
                   std::function<void(const LedgerSelection &)> print)
{
    // Copies the window pointer and the print into the handler, so the selection is read at the
    // moment of the click, not when the menu is built.
    return item(menu, name, caption, ledger, [ledger, print]() { print(ReadLedgerSelection(ledger)); });
}

// The caption of a list's screen item, or of its sheet item.
QString screenOrSheet(bool screen)
{
    // "화면" for a screen item, "엑셀" for a sheet item.
    return screen ? QStringLiteral("화면") : QStringLiteral("엑셀");
}

// The sub-menu itself is named name plus "Menu", while its menu action carries name. For "N5", the
// menu is "N5Menu" and the action is "N5", the same as a plain item.
QMenu *submenu(QMenu *menu, const char *name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
    sub->menuAction()->setObjectName(QLatin1String(name));
    return sub;
}

// The search-state print menu: lists of the search, periods, the contract ledger, deadline lists.
void buildStateMenu(TFrmSaleShop *ledger, QMenu *pmStatePrt, QAction *excel1)
{
    // Iterates a copy of the action list while removing. The removed actions are only detached, so
    // excel1 can be added back after N1.
    const QList<QAction *> existing = pmStatePrt->actions();
    for (QAction *a : existing)
        pmStatePrt->removeAction(a);

    printItem(pmStatePrt, "N1", QStringLiteral("조회리스트"), ledger,
              [](const LedgerSelection &selection) { LedgerPrintSeekList(selection, false); });
    // excel1 keeps the handler the window gave it.
    if (excel1)
        pmStatePrt->addAction(excel1);
    printItem(pmStatePrt, "N84", QStringLiteral("조회리스트[조합확인]"), ledger,
              [](const LedgerSelection &selection) { LedgerPrintSeekList(selection, true); });
    printItem(pmStatePrt, "N85", QStringLiteral("조회리스트 상품용 표지"), ledger,
              [](const LedgerSelection &selection) { LedgerPrintDisplayCards(selection); });
    pmStatePrt->addSeparator();
    // N3 and N83 refill the ledger grid instead of printing, so they use item and read no
    // selection.
    item(pmStatePrt, "N3", QStringLiteral("기간내 매입차량조회"), ledger,
         [ledger]() { LedgerListPeriodPurchases(ledger, false); });
    item(pmStatePrt, "N83", QStringLiteral("기간내계산서발급차량조회"), ledger,
         [ledger]() { LedgerListPeriodPurchases(ledger, true); });
    {
        QMenu *n5 = submenu(pmStatePrt, "N5", QStringLiteral("계약수불(사용)대장"));
        printItem(n5, "N6", QStringLiteral("화면"), ledger,
                  [](const LedgerSelection &selection) { LedgerPrintSubulList(selection, false); });
        printItem(n5, "EXCEL2", QStringLiteral("EXCEL"), ledger,
                  [](const LedgerSelection &selection) { LedgerPrintSubulList(selection, true); });
    }
    pmStatePrt->addSeparator();
    // The four deadline lists share one print and tell themselves apart by item name, captured as
    // a QString.
    for (const auto &[name, caption] :
         {std::pair{"N8", "검사기간 만료차량"}, std::pair{"N9", "등록/취득세 추징차량"},
          std::pair{"N41", "성능점검후120일도래"}, std::pair{"N121", "제시후120일도래차량"}}) {
        const QString itemName = QLatin1String(name);
        printItem(
            pmStatePrt, name, QString::fromUtf8(caption), ledger,
            [itemName](const LedgerSelection &selection) { LedgerPrintDeadlineList(selection, itemName); });
    }
}

// The statutory ledgers, the sale reports and the sales performance.
void buildLedgerMenu(TFrmSaleShop *ledger, QMenu *pmDaejangPrt)
{
    // Each item of the 매매관리대장 sub-menu passes its own name to LedgerPrintStatutory. MenuItem2
    // reaches the same print from the top level.
    QMenu *ledgers = submenu(pmDaejangPrt, "MenuItem1", QStringLiteral("매매관리대장"));
    for (const auto &[name, caption] :
         {std::pair{"N17", "대장(전소유자)"}, std::pair{"N18", "전체"}, std::pair{"N20", "매입매출"},
          std::pair{"N21", "매출"}, std::pair{"N22", "알선"}, std::pair{"N23", "매입"},
          std::pair{"N24", "매입제외"}, std::pair{"Excel3", "전체MinExcel"}}) {
        const QString itemName = QLatin1String(name);
        printItem(
            ledgers, name, QString::fromUtf8(caption), ledger,
            [itemName](const LedgerSelection &selection) { LedgerPrintStatutory(selection, itemName); });
    }
    printItem(pmDaejangPrt, "MenuItem2", QStringLiteral("신고기록대장"), ledger,
              [](const LedgerSelection &selection) {
                  LedgerPrintStatutory(selection, QStringLiteral("MenuItem2"));
              });
    QMenu *saleReport = submenu(pmDaejangPrt, "MenuItem3", QStringLiteral("판매신고자료"));
    for (const auto &[name, caption] :
         {std::pair{"N25", "화면(세무서용)"}, std::pair{"N26", "화면(상사관리용)"}, std::pair{"N27", ""},
          std::pair{"N28", "엑셀(세무서용)"}, std::pair{"N29", "엑셀(상사관리용)"}}) {
        // N27 is a separator that keeps the window's name, not a print.
        if (QLatin1String(name) == QLatin1String("N27")) {
            saleReport->addSeparator()->setObjectName(QStringLiteral("N27"));
            continue;
        }
        const QString itemName = QLatin1String(name);
        printItem(
            saleReport, name, QString::fromUtf8(caption), ledger,
            [itemName](const LedgerSelection &selection) { LedgerPrintSaleReport(selection, itemName); });
    }
    // One sub-menu per list, in the order PerformanceLists returns, each with a screen item and a
    // sheet item.
    QMenu *performance = submenu(pmDaejangPrt, "MenuItem4", QStringLiteral("판매실적현황"));
    int listCount = 0;
    const PerformanceList *lists = PerformanceLists(&listCount);
    for (int i = 0; i < listCount; ++i) {
        // A separator named N33 goes before each brokered list whose predecessor is not brokered.
        if (i > 0 && lists[i].brokered && !lists[i - 1].brokered)
            performance->addSeparator()->setObjectName(QStringLiteral("N33"));
        QMenu *group = submenu(performance, lists[i].group, QString::fromUtf8(lists[i].caption));
        for (const char *name : {lists[i].screenItem, lists[i].sheetItem}) {
            const QString itemName = QLatin1String(name);
            // The comparison is of pointers, not texts. It holds because name is read from that
            // same field.
            printItem(group, name, screenOrSheet(name == lists[i].screenItem), ledger,
                      [itemName](const LedgerSelection &selection) {
                          LedgerPrintPerformance(selection, itemName);
                      });
        }
    }
}

// The stock, scrap and export lists, the dealer manager's lists and the plates.
void buildStateAndManagerLists(TFrmSaleShop *ledger, QMenu *pmDaejangPrt)
{
    // Stock, scrap and export lists: each sub-menu holds a screen item and a sheet item, and both
    // call LedgerPrintStateList with their own name.
    for (const auto &[group, caption, screen, sheet] :
         {std::tuple{"MenuItem6", "재고현황", "MenuItem7", "MenuItem8"},
          std::tuple{"MenuItem9", "폐차현황", "N50", "N51"},
          std::tuple{"MenuItem10", "수출현황", "N52", "N53"}}) {
        QMenu *sub = submenu(pmDaejangPrt, group, QString::fromUtf8(caption));
        for (const char *name : {screen, sheet}) {
            const QString itemName = QLatin1String(name);
            printItem(
                sub, name, screenOrSheet(name == screen), ledger,
                [itemName](const LedgerSelection &selection) { LedgerPrintStateList(selection, itemName); });
        }
    }
    pmDaejangPrt->addSeparator();
    // A disabled caption line heading the manager's lists.
    item(pmDaejangPrt, "MenuItem12", QStringLiteral("<상사관리자용>"), ledger, nullptr);
    // Each manager group adds, after its screen and sheet items, a third "조합화면" item that calls
    // LedgerPrintJohapList with its own name.
    for (const auto &[group, caption, screen, sheet, johap] :
         {std::tuple{"MenuItem13", "매입천체", "N54", "N55", "N56"},
          std::tuple{"MenuItem14", "매출전체", "N57", "N58", "N59"},
          std::tuple{"N11", "알선전체", "N60", "N61", "N62"},
          std::tuple{"N12", "매출/알선", "N63", "N64", "N65"},
          std::tuple{"N13", "매입/매출", "N66", "N67", "N68"},
          std::tuple{"N14", "매입[제시]기준", "N69", "N70", "N71"}}) {
        QMenu *sub = submenu(pmDaejangPrt, group, QString::fromUtf8(caption));
        for (const char *name : {screen, sheet}) {
            const QString itemName = QLatin1String(name);
            printItem(
                sub, name, screenOrSheet(name == screen), ledger,
                [itemName](const LedgerSelection &selection) { LedgerPrintManageList(selection, itemName); });
        }
        const QString johapName = QLatin1String(johap);
        printItem(
            sub, johap, QStringLiteral("조합화면"), ledger,
            [johapName](const LedgerSelection &selection) { LedgerPrintJohapList(selection, johapName); });
    }
    // The flag given to LedgerPrintPlateList is false for the screen item and true for the sheet
    // item.
    QMenu *plates = submenu(pmDaejangPrt, "N16", QStringLiteral("번호판보관대장"));
    printItem(plates, "N72", QStringLiteral("화면"), ledger,
              [](const LedgerSelection &selection) { LedgerPrintPlateList(selection, false); });
    printItem(plates, "N73", QStringLiteral("엑셀"), ledger,
              [](const LedgerSelection &selection) { LedgerPrintPlateList(selection, true); });
}

} // namespace

// Copies what the prints need: the dealer, both radio groups' index and text, the count text, the
// main window's trimmed period and employee name, the column table's field names, and each grid
// row from 1. Each row keeps all SaleShopColumnCount cells, column 0 included. The owner and
// showQueryText hold the window pointer, so the selection is used only while the window lives.
LedgerSelection ReadLedgerSelection(TFrmSaleShop *ledger)
{
    LedgerSelection selection;
    selection.dealer = ledger->dealer();
    selection.stateIndex = ledger->RGSeekGbn()->itemIndex();
    selection.stateText = ledger->RGSeekGbn()->selectedText();
    selection.detailIndex = ledger->RGDetailGbn()->itemIndex();
    selection.detailText = ledger->RGDetailGbn()->selectedText();
    selection.seekCount = ledger->SeekCount()->text();
    selection.period = MainSearchPeriod();
    selection.employee = MainSearch().empName.trimmed();
    const SaleShopColumns &columns = ledger->Columns();
    for (const TGridValue &column : columns)
        selection.rows.fields << column.FieldName;
    const StringGrid *grid = ledger->SGMaster();
    for (int r = 1; r < grid->rowCount(); ++r) {
        QStringList cells;
        cells.reserve(SaleShopColumnCount);
        for (int c = 0; c < SaleShopColumnCount; ++c)
            cells << grid->cells(c, r);
        selection.rows.rows << cells;
    }
    // Turns the grid row into an index into rows, so grid row 1 becomes 0.
    selection.selectedRow = ledger->SelectedRow() - 1;
    selection.owner = ledger;
    selection.showQueryText = [ledger](const QString &text) { ledger->ShowQueryText(text); };
    return selection;
}

// The state menu is cleared first. The ledger groups, then the state and manager lists, are
// appended to pmDaejangPrt in that order.
void BuildLedgerPrintMenus(TFrmSaleShop *ledger, QMenu *pmStatePrt, QMenu *pmDaejangPrt, QAction *excel1)
{
    buildStateMenu(ledger, pmStatePrt, excel1);
    buildLedgerMenu(ledger, pmDaejangPrt);
    buildStateAndManagerLists(ledger, pmDaejangPrt);
}

// Connects only to clicked; popup returns at once and leaves the menu open.
void AttachLedgerPrintMenu(QAbstractButton *button, QMenu *menu)
{
    // The menu opens where the button was let go, as a click ends.
    ConnectAction(button, &QAbstractButton::clicked, button, [menu]() { menu->popup(QCursor::pos()); });
}
