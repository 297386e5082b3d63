#pragma once

#include "data/Dealer.h"
#include "lib/GridRoutines.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class Report;
class SqlQuery;

namespace Ui {
class TFrmDocMail;
}

// "공문공지": the association's letters and notices addressed to the current dealer. Opening one marks
// it read and prints it; attachments are downloaded from the association's server. The window stays
// open while anything is unread.
class TFrmDocMail : public QDialog, public DealerView
{
    Q_OBJECT

public:
    enum Column
    {
        ColNo,
        ColMailID,
        ColReadYn,
        ColYY,
        ColDocGbn,
        ColExecDay,
        ColDocTitle,
        ColRecv,
        ColAddFile,
        ColDocNo,
        ColGroupName,
        ColReceiver,
        ColumnCount
    };

    explicit TFrmDocMail(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmDocMail() override;

    // Shows the window modally (the open one when there is one), at geometry when it is valid.
    static void Run(QWidget *parent, const Dealer &dealer, const QRect &geometry = {});

    void BtnSeekClick();
    void BtnReadClick();
    void BtnAddFileClick();
    void BtnExitClick();
    // Escape asks as the exit button does.
    void reject() override;

    // Lines the letter prints for a text of lines lines: the text padded with empty lines so that the
    // sender block ends at the foot of a page.
    static int LetterLineCount(int lines);
    // The document number line: the pattern up to its first "####", the year and the number.
    static QString DocNoText(const QString &pattern, const QString &yy, const QString &docNo);
    // The lines of a notice's text (CR LF, LF or CR breaks; a final break opens no new line).
    static QStringList ContentLines(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state);
    void SGMasterClick(int col, int row);
    void printNotice(int row);
    void printLetter(int row, const QString &mailId);
    // A [Name] of both reports: "Content" by its line, a column of the row by its field name.
    std::optional<QString> rowValue(const QString &name, int gridRow, int line) const;
    void showReport(Report &report);

    const std::unique_ptr<Ui::TFrmDocMail> ui;
    std::array<TGridValue, ColumnCount> m_columns;
    int m_selectRow = 0;
    QStringList m_lines;
};

extern TFrmDocMail *FrmDocMail;
