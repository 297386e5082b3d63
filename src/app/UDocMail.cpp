/*
 * Lists the association's letters and notices for the dealer in the SGMaster grid and opens the
 * chosen one as a report preview. Reading a row marks it read, loads its text into m_lines and
 * prints the letter layout for 공문 rows and the notice layout otherwise. The report takes each
 * field from rowValue, which reads the grid row and, for letters, the letter-head query.
 * FrmDocMail keeps one window at a time. Closing is refused while the server reports unread mail.
 */
#include "app/UDocMail.h"
#include "app/UDocMailQueries.h"
#include "ui_UDocMail.h"

#include "app/UFileUpDown.h"
#include "app/UGJPrint.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "report/Report.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

// The open window. The constructor sets it and the window's own destructor clears it; Run raises
// this window instead of opening a second one.
TFrmDocMail *FrmDocMail = nullptr;

namespace {

// Report geometry given in screen pixels (96 per inch), in mm.
constexpr double px(double pixels)
{
    return pixels * 25.4 / 96.0;
}

// A DocGbn cell with this text selects the letter layout.
const QString GongMun = QStringLiteral("공문");

// The notice list's columns; the fill records their fields (the report reads the row by them).
constexpr GridColumn NoticeColumns[] = {
    {TFrmDocMail::ColNo, {}, {}, 30, gvRight},
    {TFrmDocMail::ColMailID, {}, u"일련번호", 80, gvCenter},
    {TFrmDocMail::ColReadYn, {}, u"확인여부", 80, gvCenter},
    {TFrmDocMail::ColYY, {}, u"년도", 70},
    {TFrmDocMail::ColDocGbn, {}, u"구분", 70, gvCenter},
    {TFrmDocMail::ColExecDay, {}, u"수신일", 120, gvCenter, gvDate},
    {TFrmDocMail::ColDocTitle, {}, u"제목", 420},
    {TFrmDocMail::ColRecv, {}, u"수신처", 170},
    {TFrmDocMail::ColAddFile, {}, u"첨부파일", 420},
    {TFrmDocMail::ColDocNo, {}, u"DocNo", 0},
    {TFrmDocMail::ColGroupName, {}, u"GroupName", 0},
    {TFrmDocMail::ColReceiver, {}, u"하단수신처", 0},
};
static_assert(GridColumnsCover(NoticeColumns, TFrmDocMail::ColumnCount));

// The approval box of the notice and the letter.
const QStringList ApprovalBox = {QStringLiteral("Shape1"), QStringLiteral("Line3"),  QStringLiteral("Line4"),
                                 QStringLiteral("Line5"),  QStringLiteral("Memo22"), QStringLiteral("Memo23"),
                                 QStringLiteral("Memo24")};

// Turns on every object of the approval box. Notices do this for association 14, and letters for
// 14 and 99.
void showApprovalBox(Report &report)
{
    for (const QString &name : ApprovalBox)
        report.object(name).setVisible(true);
}

// "YYYYMMDD" digits as "YYYY-MM-DD".
QString dayText(const QString &cell)
{
    // Non-digits are dropped first, so 'YYYY.MM.DD' and 'YYYYMMDD' both give 'YYYY-MM-DD'. No
    // digits give an empty result, and fewer than eight give short parts, so '1234' gives
    // '1234--'.
    QString digits = cell;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digits.isEmpty())
        return {};
    return digits.mid(0, 4) + QLatin1Char('-') + digits.mid(4, 2) + QLatin1Char('-') + digits.mid(6, 2);
}

} // namespace

TFrmDocMail::TFrmDocMail(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmDocMail)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmDocMail"));
    setWindowFlag(Qt::FramelessWindowHint);
    FrmDocMail = this;

    SetGridColumns(m_columns, NoticeColumns);
    InitGridColumns(ui->SGMaster, m_columns, ColumnCount);
    // The grid holds one empty row until showEvent runs the first search.
    ClearGridToOneRow(ui->SGMaster);
    // Index 0 searches every kind, because BtnSeekClick passes no kind text for it.
    ui->DocGbn->setItemIndex(0);

    // The main window's notice alarm rests while the notices are open.
    if (FrmMain) {
        // The alarm is stopped and its label hidden here. BtnExitClick hides the label again when
        // everything is read.
        FrmMain->TmAlarm()->stop();
        FrmMain->AlarmLabel()->hide();
    }

    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGMasterDrawCell(col, row, rect, state);
    });
    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmDocMail::BtnSeekClick);
    ConnectAction(ui->BtnRead, &QPushButton::clicked, this, &TFrmDocMail::BtnReadClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmDocMail::BtnExitClick);
    ConnectAction(ui->BtnAddFile, &QPushButton::clicked, this, &TFrmDocMail::BtnAddFileClick);
    ConnectAction(ui->DocGbn, &RadioGroup::itemIndexChanged, this, &TFrmDocMail::BtnSeekClick);
    ConnectAction(ui->SGMaster, &StringGrid::cellClicked, this, &TFrmDocMail::SGMasterClick);
    // A click and a keyboard selection both move the highlight and update the attachment button.
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this, &TFrmDocMail::SGMasterClick);
    ConnectAction(ui->SGMaster, &StringGrid::cellDoubleClicked, this, &TFrmDocMail::BtnReadClick);
    ui->PCaption->setMovesWindow(true);
}

TFrmDocMail::~TFrmDocMail()
{
    if (FrmDocMail == this)
        FrmDocMail = nullptr;
}

// Runs the window modally. If one is already open, that window is brought forward instead.
void TFrmDocMail::Run(QWidget *parent, const Dealer &dealer, const QRect &geometry)
{
    if (FrmDocMail) {
        FrmDocMail->raise();
        FrmDocMail->activateWindow();
        return;
    }
    // A valid geometry keeps its top-left and grows to at least the design size: 800×600 asked of
    // a 1000×700 design shows as 1000×700.
    TFrmDocMail window(dealer, parent);
    // Never smaller than its design: a screen without the room caps it as it is shown.
    if (geometry.isValid())
        window.setGeometry(QRect(geometry.topLeft(), geometry.size().expandedTo(window.size())));
    window.exec();
}

void TFrmDocMail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    BtnSeekClick();
}

void TFrmDocMail::BtnSeekClick()
{
    RunAction(this, [&] {
        SqlQuery &q = DM->QryGov;
        // Only the digits of ExecDay are sent, so separators in the edit do not matter. An empty
        // edit sends an empty day.
        QString day = GetControlValue(ui->ExecDay);
        day.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        DocMailQueries::PrepareMailSearch(q, dealer().shopNo, dealer().govSubNo,
                                          ui->DocGbn->itemIndex() > 0 ? ui->DocGbn->selectedText()
                                                                      : QString(),
                                          ui->DocTitle->text().trimmed(), day);
        FillGridFromDataSet(ui->SGMaster, q, 1, m_columns);
        q.close();
    });
    // These steps run outside RunAction, so a failed search also drops the highlight and hides the
    // attachment button.
    m_selectRow = 0;
    ui->BtnAddFile->hide();
    ui->SGMaster->invalidate();
}

void TFrmDocMail::SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state)
{
    QPainter *canvas = ui->SGMaster->canvas();
    // The highlighted row is painted in the tooltip colour and unread rows (ReadYn N) in red,
    // before the shared cell drawing.
    canvas->setBrush(row == m_selectRow ? palette().color(QPalette::ToolTipBase) : QColor(Qt::white));
    if (ui->SGMaster->cells(ColReadYn, row) == QLatin1String("N"))
        canvas->setPen(QColor(Qt::red));
    DrawGridCell(ui->SGMaster, col, row, rect, state, m_columns);
}

void TFrmDocMail::SGMasterClick(int, int row)
{
    m_selectRow = row;
    ui->SGMaster->invalidate();
    // The attachment button shows only for a row that has a file name.
    ui->BtnAddFile->setVisible(!ui->SGMaster->cells(ColAddFile, row).isEmpty());
}

// Turns CRLF and lone CR into LF, splits, and drops one trailing empty line. 'a\r\nb\r\n' gives
// two lines, and empty text gives none.
QStringList TFrmDocMail::ContentLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Report rows for a letter, from its count of content lines. Fewer than 38 give 38, 38 to 52 give
// 103, and multiples of 51 stay as they are. Otherwise e = (lines - 52) % 65 pads to lines + 51 -
// e, or to lines + 116 - e when e exceeds 51. So 60 gives 103 and 104 gives 168.
int TFrmDocMail::LetterLineCount(int lines)
{
    if (lines < 38)
        return 38;
    if (lines < 53)
        return 103;
    if (lines % 51 == 0)
        return lines;
    const int e = (lines - 52) % 65;
    return e <= 51 ? lines + 51 - e : lines + 116 - e;
}

QString TFrmDocMail::DocNoText(const QString &pattern, const QString &yy, const QString &docNo)
{
    // The pattern up to '####', or the whole pattern when it has none, followed by ' yy - docNo
    // 호'. 'ABC####', '24' and '7' give 'ABC 24 - 7 호'.
    const qsizetype mark = pattern.indexOf(QLatin1String("####"));
    const QString head = mark < 0 ? pattern : pattern.left(mark);
    return head + QLatin1Char(' ') + yy + QStringLiteral(" - ") + docNo + QStringLiteral(" 호");
}

// Content gives the line-th content line, which is empty past the end. Other names read the
// same-named column of gridRow, and names ending in Day are formatted by dayText. An empty or
// unknown name gives nullopt, so the caller can look elsewhere.
std::optional<QString> TFrmDocMail::rowValue(const QString &name, int gridRow, int line) const
{
    if (name == QLatin1String("Content"))
        return m_lines.value(line);
    const int col = name.isEmpty() ? 0 : FindGridColumn(m_columns, name);
    if (col <= 0)
        return std::nullopt;
    const QString cell = ui->SGMaster->cells(col, gridRow);
    if (name.endsWith(QLatin1String("Day")))
        return dayText(cell);
    return cell;
}

void TFrmDocMail::BtnReadClick()
{
    const int row = ui->SGMaster->row();
    const QString mailId = ui->SGMaster->cells(ColMailID, row);
    // A row with no mail ID, such as the empty starting row, does nothing.
    if (mailId.isEmpty())
        return;
    RunAction(this, [&] {
        SqlQuery &q = DM->QryGov_Tmp;
        // Only unread rows are marked, so reading a row again writes nothing.
        if (ui->SGMaster->cells(ColReadYn, row) == QLatin1String("N")) {
            DocMailQueries::MarkRead(q, dealer().shopNo, mailId.toInt());
        }
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("SELECT Content FROM TBL_JH_DocMail WHERE MailID = :MailID"));
        q.bind(QStringLiteral("MailID"), mailId.toInt());
        q.open();
        const QString content = q.isEmpty() ? QString() : q.str(QStringLiteral("Content"));
        q.close();
        ui->Content->setText(content);
        m_lines = ContentLines(content);

        if (ui->SGMaster->cells(ColDocGbn, row) == GongMun)
            printLetter(row, mailId);
        else
            printNotice(row);
    });
    // The search after reading refreshes ReadYn in the grid, and it runs even when reading failed.
    BtnSeekClick();
}

void TFrmDocMail::showReport(Report &report)
{
    // Previews on the default printer; if the preview fails, its error text is shown.
    report.selectDefaultPrinter();
    QString error;
    if (!report.preview(this, &error))
        StyledShowMessage(MessageValue(error), 4);
}

void TFrmDocMail::printNotice(int row)
{
    Report report(Report::resourcePath(QStringLiteral("RepGonji")));
    report.setRowCount(int(m_lines.size()));
    if (dealer().govNo == QLatin1String("14"))
        showApprovalBox(report);
    report.object(QStringLiteral("GovName")).setText(dealer().govName);
    report.setValueCallback([this, row](const QString &name, int line) { return rowValue(name, row, line); });
    showReport(report);
}

void TFrmDocMail::printLetter(int row, const QString &mailId)
{
    Report report(Report::resourcePath(QStringLiteral("RepGonMun")));
    report.setRowCount(LetterLineCount(int(m_lines.size())));

    SqlQuery &head = DM->QryGov_Tmp;
    DocMailQueries::OpenLetterHead(head, mailId.toInt());
    // Without a letter head no letter is shown, though the mail has already been marked read.
    if (head.isEmpty()) {
        head.close();
        return;
    }
    report.setPictureData(QStringLiteral("Stamp"), head.value(QStringLiteral("DocStamp")).toByteArray());
    const QByteArray logo = head.value(QStringLiteral("DocLogo")).toByteArray();
    report.setPictureData(QStringLiteral("Logo"), logo);
    // With a logo and a GovTitle shorter than 14 characters, the logo overlaps the title's left
    // edge by 20 pixels: its left becomes the title's left minus its width plus px(20).
    if (!logo.isEmpty() && head.str(QStringLiteral("GovTitle")).size() < 14) {
        ReportObject &logoObject = report.object(QStringLiteral("Logo"));
        logoObject.setLeft(report.object(QStringLiteral("GovTitle")).left() - logoObject.width() + px(20));
    }
    if (dealer().govNo == QLatin1String("14") || dealer().govNo == QLatin1String("99"))
        showApprovalBox(report);
    ReportObject &govName = report.object(QStringLiteral("PsGovName"));
    ReportObject &chairMan = report.object(QStringLiteral("PsChairMan"));
    // Association 12 enlarges the name and the chairman to size 25. Association 11 widens both to
    // 650 pixels, centres them and moves the stamp.
    if (dealer().govNo == QLatin1String("12")) {
        govName.setFontSize(25);
        chairMan.setFontSize(25);
    } else if (dealer().govNo == QLatin1String("11")) {
        for (ReportObject *o : {&govName, &chairMan}) {
            o->setWidth(px(650));
            o->setAlignment((o->alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter);
        }
        report.object(QStringLiteral("Stamp")).setLeft(px(450));
    }
    // Without a chairman, the name fills the block alone: it moves up 20 pixels, becomes 50 pixels
    // high, is centred vertically and set to size 20.
    if (head.str(QStringLiteral("PsChairMan")).isEmpty()) {
        chairMan.setVisible(false);
        govName.setTop(govName.top() - px(20));
        govName.setHeight(px(50));
        govName.setAlignment((govName.alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter);
        govName.setFontSize(20);
    }

    const QStringList headFields = head.fieldNames();
    // The callback holds head by reference, so head must stay open through the preview and closes
    // only after showReport. Grid and content values come first, then head fields. DocNoType is
    // built from the row's year and number.
    report.setValueCallback(
        [this, row, &head, headFields](const QString &name, int line) -> std::optional<QString> {
            if (auto value = rowValue(name, row, line))
                return value;
            if (!headFields.contains(name))
                return std::nullopt;
            if (name == QLatin1String("DocNoType"))
                return DocNoText(head.str(name), ui->SGMaster->cells(ColYY, row),
                                 ui->SGMaster->cells(ColDocNo, row));
            return head.str(name);
        });
    showReport(report);
    head.close();
}

void TFrmDocMail::BtnExitClick()
{
    int letters = 0;
    int notices = 0;
    const bool read = RunAction(this, [&] {
        SqlQuery &q = DM->QryGov_Tmp;
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("CALL SP_JH_DocReadCheck(:ShopNo)"));
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.open();
        if (!q.isEmpty()) {
            letters = q.value(0).toInt();
            notices = q.value(1).toInt();
        }
        q.close();
    });
    // Without the server the check cannot be made: the failure is shown and the window closes, so
    // that it does not hold the program.
    if (!read) {
        done(mrCancel);
        return;
    }
    // The window closes with mrOk only when nothing is unread. Otherwise the message shows, the
    // list refreshes and the window stays open.
    if (letters + notices <= 0) {
        if (FrmMain) {
            FrmMain->AlarmLabel()->hide();
        }
        done(mrOk);
        return;
    }
    StyledShowMessage(QStringLiteral(" 읽지 않은 문서 공문 : ") + QString::number(letters) +
                          QStringLiteral(" 건,\r\r                      공지 : ") + QString::number(notices) +
                          QStringLiteral(" 건,\r\r     이 있습니다.. 다 읽으시고 종료 하십시요 !!!.."),
                      4);
    BtnSeekClick();
}

void TFrmDocMail::reject()
{
    // Escape and any other reject go through the same unread check, so they cannot dismiss the
    // window while mail is unread.
    BtnExitClick();
}

void TFrmDocMail::BtnAddFileClick()
{
    const int row = ui->SGMaster->row();
    const QString fileName = ui->SGMaster->cells(ColAddFile, row);
    if (fileName.isEmpty())
        return;
    // The name comes from the association's server: it must stay inside the attachment folder.
    if (!TFrmFileUpDown::IsPlainFileName(fileName)) {
        StyledShowMessage(QStringLiteral("첨부파일 이름이 올바르지 않아 내려 받을 수 없습니다.\r\r") +
                              MessageValue(fileName),
                          4);
        return;
    }
    const QString localFile = TFrmFileUpDown::AttachmentFolder() + fileName;
    // This is set before the existing-file check, so it is set even when no transfer follows.
    gFileMode = QStringLiteral("Down");
    // An existing copy is opened for association 80. Other associations delete it, so the next
    // press downloads the file again.
    if (QFileInfo::exists(localFile)) {
        if (dealer().govNo == QLatin1String("80"))
            Desktop::openFile(localFile);
        else
            QFile::remove(localFile);
        return;
    }
    if (!AskConfirm(QStringLiteral("내려받기 확인인"),
                    QStringLiteral("첨부된 파일을 내려 받습니다.  진행하시겠습니까?")))
        return;
    TFrmFileUpDown transfer(dealer(), this);
    transfer.setWindowTitle(QStringLiteral("첨부 화일을 내려 받습니다."));
    transfer.PaperFileName()->setText(fileName);
    // The file is opened only when the transfer ends with mrOk and the file is there.
    if (transfer.exec() == mrOk && QFileInfo::exists(localFile))
        Desktop::openFile(localFile);
}
