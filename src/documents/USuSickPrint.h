#pragma once

#include "data/Dealer.h"
#include "documents/DocumentRecord.h"

#include <QDialog>
#include <QHash>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TFrmSuSickPrint;
}
class QAction;
class QCheckBox;
class QMenu;
class Report;

// The document printing window "신고서식출력": the dealer ticks documents and prints them blank (opened
// from the main menu) or filled from one car record (opened from the ledger). The visibility of
// CBDaeri tells the two modes apart. The ticks of the document boxes are the whole state of a print
// run: each document unticks its box once it has gone out.
class TFrmSuSickPrint : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmSuSickPrint(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmSuSickPrint() override;

    // Blank mode, as the main menu's "신고서출력" opens it (not shown yet).
    static TFrmSuSickPrint *CreateBlank(QWidget *parent, const Dealer &dealer);
    // Record mode on the ledger row whose cells are given by column name (BaseNo, GoodNo, OldGoodNo,
    // OldCarNo, SaleDay, SaleAmt, ShowDay, ShowAmt, OldShowDay, OldShowAmt, OldSaleDay, OldSaleAmt,
    // JesiModelName, RegGbn, State); not shown yet.
    static TFrmSuSickPrint *CreateForRecord(QWidget *parent, const Dealer &dealer,
                                            const QHash<QString, QString> &row);

    bool IsRecordMode() const;
    // "YYYYMMDD" of the day the window was created.
    QString TodayText() const { return m_today; }
    // The car record the last activation of "인쇄" read (record mode).
    const DocumentRecord &Record() const { return m_record; }
    QMenu *PM() const { return m_pm; }
    QMenu *PMYangdo() const { return m_pmYangdo; }

    // "종료": keeps the agent (record mode) and the output choice, then closes.
    void BtnExitClick();
    // The step before a print run, as a mouse release on "인쇄" (and space or enter) runs it: the usage
    // log and the record queries in record mode, then the menus PM and PMYangdo. False when the record
    // could not be read (said in a message); *menuShown tells whether a menu was popped up.
    bool BtnPrintMouseUp(bool *menuShown = nullptr);
    // An activation of "인쇄": the step above, then the print run unless a menu showed.
    void ActivatePrint();
    // The print run over the ticked documents. A run asked for while one runs waits for it to end.
    void BtnPrintClick();

    // PM: "전   체", "대   전", "내   용", "공  통" / "대  전" (N7, N8).
    void N1Click();
    void N2Click();
    void N5Click(QAction *sender);
    void N7Click(QAction *sender);
    // PMYangdo: "전  체" / "내  용" (MenuItem1, N3) and "신양식전체" / "신양식내용" (MenuItem2, N6).
    void MenuItem1Click(QAction *sender);
    void MenuItem2Click(QAction *sender);

    void CBDaeriClick();
    void LYangdoClick();
    void RGPtnGbnClick();
    void PCaptionResize();
    // "세금계산서": the tax invoice's group in the taller window.
    void BtnTaxClick();

    // Pops up a menu at a point and returns the chosen command (nullptr: closed without a choice);
    // tests install one that answers from a script. nullptr restores QMenu::exec.
    using MenuChooser = std::function<QAction *(QMenu *menu, const QPoint &at)>;
    static void SetMenuChooser(MenuChooser chooser);
    // Where the menus appear: the cursor position at the first pop-up of the program run.
    static QPoint MenuPoint();
    static void ResetMenuPoint();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Step;
    void FormShow();
    void buildMenus();
    void runPass();
    void stepYijeon();
    // The sale contract: its checks (which may stop the run), its report and copies.
    void stepYangdo();
    void stepYangdoBlank();
    void stepRegiSingo();
    void stepYangdoHang();
    // Prints the first of CBYijeon and CBRegiSingo that is ticked (whole form or content only) and
    // unticks it.
    void printFirstOfPM(bool contentOnly, QAction *sender = nullptr);
    // Pops up a menu; the chosen command runs queued, after the pop-up has closed.
    void popUp(QMenu *menu);
    void runCommand(QAction *action);
    bool readRecord();
    // The boxes of the contract step.
    QList<QCheckBox *> contractBoxes() const;
    // Fills nothing more: the report to the preview or the printer as RGPrt says. Throws
    // DocumentError naming the document when it cannot go out.
    void emitReport(Report &report, const QString &document);
    // The same with the printer and print dialog the report has.
    void emitReportAsSet(Report &report, const QString &document);
    // One form of a step: its report, filled by fill from the record in record mode, emitted as
    // document; then box unticked.
    void printForm(const QString &reportName, QCheckBox *box, const QString &document,
                   const std::function<void(Report &)> &fill);

    // The transfer registration application and the acquisition-tax report.
    QString yijeonReportName() const;
    void printYijeon(const QString &reportName);
    void printYijeonDJ(const QString &reportName);
    void printRegiSingo(bool contentOnly);
    // The power of attorney for the transfer.
    void printYangdoHang(bool contentOnly);
    void printYangdoHangNew(bool contentOnly);
    // The declarations and powers of attorney of the deal (Declarations.h): the step of each of their boxes.
    void printDeclaration(QCheckBox *box);
    // The forms around a presented car, the receipts, the tax invoice and the car receipt (both modes).
    void stepJesiCfm();
    void stepDemoUse();
    void stepWonbuMedo();
    void stepWonbuMesu();
    void stepReturn();
    void stepAlSunCancel();
    void stepReceiptMesu();
    void stepReceiptMedo();
    void stepTax();
    void stepCarReceipt();

    const std::unique_ptr<Ui::TFrmSuSickPrint> ui;
    QString m_today;
    DocumentRecord m_record;
    DocumentRecord m_secondRecord;
    QMenu *m_pm = nullptr;
    QMenu *m_pmYangdo = nullptr;
    QMenu *m_n5Menu = nullptr;
    QAction *N1 = nullptr, *N5 = nullptr, *N7 = nullptr, *N8 = nullptr, *N2 = nullptr;
    QAction *MenuItem1 = nullptr, *N3 = nullptr, *N4 = nullptr, *MenuItem2 = nullptr, *N6 = nullptr;
    bool m_running = false;
    bool m_runAsked = false;
    bool m_yangdoMenuShown = false;
};

extern TFrmSuSickPrint *FrmSuSickPrint;

// The openers: blank mode from the main menu, record mode from the ledger's "신고양식" and
// "양식출력" on its selected row (cells by column name). Both show the window modally.
void OpenSuSickPrintBlank(QWidget *parent, const Dealer &dealer);
void OpenSuSickPrintForRecord(QWidget *parent, const Dealer &dealer, const QHash<QString, QString> &row);
