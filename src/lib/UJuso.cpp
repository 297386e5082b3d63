/*
 * Address search dialog. Search posts the typed keyword to juso.php twice: first for the header's
 * code and total, then for one page of at most 100 addresses. parseReply streams each reply
 * through PeerXmlReader into a JusoReply, and fillAddresses writes its addresses into the Columns
 * grid. The page buttons show the block of ten pages that holds the current page, and each click
 * runs Search again with its PageRule. Applying a row copies its cells into the Juso fields and
 * closes with mrOk.
 */
#include "lib/UJuso.h"
#include "platform/BusyCursor.h"
#include "ui_UJuso.h"
#include "widgets/Control.h"

#include "lib/ActionGuard.h"
#include "lib/PeerXml.h"
#include "lib/WindowInput.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace {

// This is the page size the page counts use; the request URL's countPerPage=100 must match it.
constexpr int PageSize = 100;
// ShowPageButtons places button i at x = i*30 - 29, so the first two buttons sit at 1 and 31.
constexpr int PageButtonWidth = 30;

using enum TFrmJuso::Column;

// The address columns: the reply's field each shows, title, width, alignment, format, longest value.
constexpr GridColumn Columns[] = {
    {ColNo, {}, {}, 30},
    {ColZip, u"zipNo", u"우편번호", 60, gvCenter, gvNormal, GridSample::ZipCode},
    {ColArea, {}, u"우편주소", 250, gvLeft, gvNormal, GridSample::Address},
    {ColLotNo, {}, u"번지", 80},
    {ColRoad1, u"roadAddrPart1", u"도로명주소", 300, gvLeft, gvNormal, GridSample::Address},
    {ColRoad2, u"roadAddrPart2", u"동/대량배달처명", 150},
    {ColRoadCode, u"rnMgtSn", u"도로코드", 0},
};
// The build fails unless the table lists every Column in enum order from 0.
static_assert(GridColumnsCover(Columns, ColumnCount));

const QString NoSearchText = QStringLiteral("검색할 주소를 입력해 주세요..");
const QString SearchFailed = QStringLiteral("주소를 검색할수 없습니다..확인 후 다시 조회해 주세요..");

// The elements of one header or address, the first of each name.
using JusoFields = QHash<QString, QString>;

// One page of the address service: the header's codes and the address elements that follow it.
struct JusoReply
{
    QString errorCode;
    QString totalCount;
    // Holds at most PageSize entries; addresses after that are read but dropped.
    QList<JusoFields> addresses;
};

// More matches than the service could ever hold; a larger count is not believed.
constexpr qint64 MaxTotalCount = 10000000;

// Reads the reply as a stream, keeping at most one page of addresses; false for anything that is not
// a well-formed reply of the service (a DTD, too deep a nesting, no header).
bool parseReply(const QByteArray &body, JusoReply *reply)
{
    PeerXmlReader xml(body);
    int rootChildren = 0;
    JusoFields header;
    JusoFields *current = nullptr;
    QString fieldName;
    QString fieldText;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const int depth = xml.depth();
        // depth is read after readNext. For a start element it is the element's own depth, and
        // after an end element it is the depth outside it. So 2 is a child of the root and 3 is a
        // field of that child.
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (depth == 2) {
                // The first root child is the header. The next 100 become addresses, and current
                // is null for any after that, so their fields are ignored.
                if (rootChildren++ == 0) {
                    current = &header;
                } else if (reply->addresses.size() < PageSize) {
                    reply->addresses.append(JusoFields());
                    current = &reply->addresses.last();
                } else {
                    current = nullptr;
                }
            } else if (depth == 3) {
                fieldName = xml.xml().name().toString();
                fieldText.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            // Text at depth 3 or deeper goes into the open field, including the text of elements
            // nested inside it.
            if (depth >= 3 && current)
                fieldText += xml.xml().text();
            break;
        // A field is kept only when its name is new to the current element, so the first of a
        // repeated name wins.
        case QXmlStreamReader::EndElement:
            // The depth of the element that ends.
            if (depth + 1 == 3 && current && !current->contains(fieldName))
                current->insert(fieldName, fieldText);
            else if (depth + 1 == 2)
                current = nullptr;
            break;
        default:
            break;
        }
    }
    // A reader error, including a breach of PeerXmlReader's rules, or a reply without any root
    // child is refused.
    if (xml.hasError() || rootChildren == 0)
        return false;
    reply->errorCode = header.value(QStringLiteral("errorCode"));
    reply->totalCount = header.value(QStringLiteral("totalCount"));
    return true;
}

const QString LogWhat = QStringLiteral("address search");

// A reply that was read but refuses the search, in the program's log.
void logRefusal(const QString &url, const QString &why)
{
    // ok is set because the reply did arrive; why alone says what was wrong with it.
    Http::Result read;
    read.ok = true;
    Http::logFailure(LogWhat, url, read, why);
}

// POST juso.php; false when no readable XML reply arrived, and the failure is in the program's log.
// An empty page asks for the total only.
bool requestPage(const QString &keyword, const QString &page, JusoReply *reply, QString *url)
{
    const QString base = Http::hostUrl(Http::Host::Api, u"juso.php");
    *url = base.isEmpty()
               ? QString()
               : base + QStringLiteral("?currentPage=") + page + QStringLiteral("&countPerPage=100&");
    // An empty host base gives an empty url, which is logged without a result and treated as a
    // failed request.
    if (url->isEmpty()) {
        Http::logFailure(LogWhat, QString(), {});
        return false;
    }
    Http::Options options;
    options.contentEncoding = QByteArrayLiteral("euc-kr");
    options.followRedirects = false;
    const Http::Result result = Http::postForm(*url, {{QStringLiteral("keyword"), keyword}}, options);
    if (!result.ok) {
        Http::logFailure(LogWhat, *url, result);
        return false;
    }
    if (!parseReply(result.body, reply)) {
        Http::logFailure(LogWhat, *url, result, QStringLiteral("the reply is not the service's XML"));
        return false;
    }
    return true;
}

// The header's number of matches: empty counts as 0; false for a text that is no count in range.
bool totalCountOf(const QString &text, qint64 *total)
{
    // Blanks around the count are ignored, so " 250 " gives 250; "-1", "1e3" and 10000001 are
    // refused.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *total = 0;
        return true;
    }
    bool ok = false;
    *total = t.toLongLong(&ok);
    // The bound keeps the count within int, the type Search narrows it to.
    return ok && *total >= 0 && *total <= MaxTotalCount;
}

QString field(const JusoFields &address, const char *name)
{
    return address.value(QLatin1String(name));
}

// The first rows of the reply's addresses, one a grid row, the first selected.
void fillAddresses(StringGrid *grid, const JusoReply &reply, int rows)
{
    grid->setRowCount(rows + 1);
    grid->beginUpdate();
    for (int r = 1; r <= rows; ++r) {
        const JusoFields &a = reply.addresses.at(r - 1);
        QString area =
            field(a, "siNm") + u' ' + field(a, "sggNm") + u' ' + field(a, "emdNm") + u' ' + field(a, "liNm");
        QString lotNo = field(a, "lnbrMnnm");
        const QString subNo = field(a, "lnbrSlno");
        // A sub-number of "0" means none: main 123 with sub 0 shows "123", and with sub 4 shows
        // "123-4".
        if (subNo != u"0")
            lotNo += u'-' + subNo;
        grid->setCells(ColNo, r, QString::number(r));
        grid->setCells(ColZip, r, field(a, "zipNo"));
        grid->setCells(ColArea, r, area);
        grid->setCells(ColLotNo, r, lotNo);
        grid->setCells(ColRoad1, r, field(a, "roadAddrPart1"));
        grid->setCells(ColRoad2, r, field(a, "roadAddrPart2"));
        grid->setCells(ColRoadCode, r, field(a, "rnMgtSn"));
    }
    grid->endUpdate();
    grid->setRow(1);
}

} // namespace

TFrmJuso::TFrmJuso(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmJuso)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    m_pageButtons = {ui->P1, ui->P2, ui->P3, ui->P4, ui->P5, ui->P6, ui->P7, ui->P8, ui->P9, ui->P10};
    // Enter on the list applies the row.
    WindowKeys keys;
    keys.enterRuns = {{ui->SGGrid, [this]() { BtnApplyClick(); }}};
    InstallWindowKeys(this, keys);
    // Cells are drawn with m_columns, the table that showEvent lays out.
    ui->SGGrid->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        DrawGridCell(ui->SGGrid, col, row, rect, state, m_columns);
    });

    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmJuso::BtnSeekClick);
    ConnectAction(ui->RodAddr, &QLineEdit::returnPressed, this, &TFrmJuso::BtnSeekClick);
    ConnectAction(ui->BtnPgFirst, &QPushButton::clicked, this, &TFrmJuso::BtnPgFirstClick);
    ConnectAction(ui->BtnPrev, &QPushButton::clicked, this, &TFrmJuso::BtnPrevClick);
    ConnectAction(ui->BtnNext, &QPushButton::clicked, this, &TFrmJuso::BtnNextClick);
    ConnectAction(ui->BtnPgEnd, &QPushButton::clicked, this, &TFrmJuso::BtnPgEndClick);
    for (int i = 0; i < m_pageButtons.size(); ++i)
        ConnectAction(m_pageButtons.at(i), &QPushButton::clicked, this, [this, i]() { PageButtonClick(i); });
    ConnectAction(ui->SGGrid, &StringGrid::cellDoubleClicked, this, &TFrmJuso::BtnApplyClick);
    ConnectAction(ui->BtnApply, &QPushButton::clicked, this, &TFrmJuso::BtnApplyClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmJuso::BtnExitClick);
    ui->PCaption->setMovesWindow(true);
}

TFrmJuso::~TFrmJuso() = default;

Edit *TFrmJuso::RodAddr() const
{
    return ui->RodAddr;
}
StringGrid *TFrmJuso::SGGrid() const
{
    return ui->SGGrid;
}

void TFrmJuso::reject()
{
    done(mrCancel);
}

void TFrmJuso::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Controls::centreOnMainWindow(this);
    // The table is reset and laid out again on each show, before any automatic search.
    m_columns.fill(TGridValue{});
    SetGridColumns(m_columns, Columns);
    InitGridColumns(ui->SGGrid, m_columns, int(m_columns.size()));
    ClearGridToOneRow(ui->SGGrid);
    // A keyword typed in beforehand is searched once the show finishes, through the event loop.
    if (!ui->RodAddr->text().isEmpty())
        QTimer::singleShot(0, this, &TFrmJuso::BtnSeekClick);
}

void TFrmJuso::BtnSeekClick()
{
    Search(PageRule::NewSearch);
}
void TFrmJuso::BtnPgFirstClick()
{
    Search(PageRule::First);
}
void TFrmJuso::BtnPrevClick()
{
    Search(PageRule::PrevBlock);
}
void TFrmJuso::BtnNextClick()
{
    Search(PageRule::NextBlock);
}
void TFrmJuso::BtnPgEndClick()
{
    Search(PageRule::Last);
}

void TFrmJuso::PageButtonClick(int index)
{
    // The button's text is its page number; for example, the fourth button of the block 11 to 20
    // reads 14.
    Search(PageRule::Button, m_pageButtons.at(index)->text().toInt());
}

void TFrmJuso::setButtonColor(QPushButton *button, const QColor &color)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
}

void TFrmJuso::Search(PageRule rule, int buttonPage)
{
    StringGrid *grid = ui->SGGrid;
    m_failed = false;
    // m_failed and the grid are reset first, so a refused keyword or a failed request leaves one
    // empty row.
    ClearGridToOneRow(grid);
    const QString keyword = ui->RodAddr->text();
    if (keyword.isEmpty()) {
        StyledShowMessage(NoSearchText, 4);
        ui->RodAddr->setFocus();
        return;
    }
    // Read before the buttons change, this is the first page of the block that PrevBlock and
    // NextBlock move from; a text that is not a number gives 0.
    const int firstOnButtons = ui->P1->text().toInt();
    for (QPushButton *button : std::as_const(m_pageButtons)) {
        setButtonColor(button, Qt::black);
        if (rule == PageRule::NewSearch) {
            button->setEnabled(false);
            button->setVisible(false);
        }
    }
    if (rule == PageRule::NewSearch)
        ui->TotalPageCnt->clear();

    BusyCursor busy;
    // fail sets m_failed, tells the user, and gives the focus back to the keyword.
    const auto fail = [&]() {
        m_failed = true;
        StyledShowMessage(SearchFailed, 4);
        grid->setRow(1);
        ui->RodAddr->setFocus();
    };
    JusoReply first;
    QString url;
    // The request without a page reads only the header's code and total.
    if (!requestPage(keyword, QString(), &first, &url)) {
        fail();
        return;
    }
    if (first.errorCode != u"0") {
        // The service's code, its letters and digits only: a reply writes no line of its own.
        QString code;
        // The first 20 characters are kept without any non-ASCII character or punctuation, so "E
        // 01;" logs as E01.
        for (const QChar ch : first.errorCode.left(20))
            if (ch.isLetterOrNumber() && ch.unicode() < 0x80)
                code += ch;
        logRefusal(url, QStringLiteral("errorCode ") + code);
        fail();
        return;
    }
    // The arrows are enabled again only by ShowPageButtons, so a search that turns out empty or
    // refused from here on leaves them off.
    for (QPushButton *arrow : {ui->BtnPgFirst, ui->BtnPrev, ui->BtnNext, ui->BtnPgEnd})
        arrow->setEnabled(false);
    qint64 totalCount = 0;
    if (!totalCountOf(first.totalCount, &totalCount)) {
        logRefusal(url, QStringLiteral("totalCount is no count"));
        fail();
        return;
    }
    // totalCountOf caps the count at 10000000, so narrowing it to int cannot overflow.
    const int total = int(totalCount);
    if (total == 0) {
        grid->setFocus();
        return;
    }

    // Ceiling division: 300 matches give 3 pages and 301 give 4.
    const int pages = (total + PageSize - 1) / PageSize;
    ui->TotalPageCnt->setText(QString::number(pages));
    int page = 1;
    switch (rule) {
    case PageRule::NewSearch:
    case PageRule::First:
        page = 1;
        break;
    case PageRule::PrevBlock:
        // From a block starting at 21, (20/10)*10 - 9 = 11, the first page of the block before.
        // From the first block this gives -9, which the clamp turns into 1.
        page = ((firstOnButtons - 1) / 10) * 10 - 9;
        break;
    case PageRule::NextBlock:
        page = ((firstOnButtons - 1) / 10) * 10 + 11;
        break;
    case PageRule::Last:
        page = pages;
        break;
    case PageRule::Button:
        page = buttonPage;
        break;
    }
    // Any rule's page, including a button number beyond a smaller new total, is clamped to
    // 1..pages.
    page = qBound(1, page, pages);
    ui->PageNum->setText(QString::number(page));
    ShowPageButtons(page, pages);

    JusoReply reply;
    if (!requestPage(keyword, QString::number(page), &reply, &url)) {
        fail();
        return;
    }
    // The last page holds the remainder: 250 matches on page 3 give 250 - 200 = 50 rows. Every
    // other page gives 100.
    const int pageRows = page * PageSize > total ? total - (page - 1) * PageSize : PageSize;
    // A page shorter than the header announces shows the addresses it holds.
    const int rows = int(qMin<qsizetype>(pageRows, reply.addresses.size()));
    if (rows > 0)
        fillAddresses(grid, reply, rows);
    grid->setFocus();
}

void TFrmJuso::ShowPageButtons(int page, int pages)
{
    // base is the page just before the block: page 14 gives base 10, so the buttons read 11 to 20.
    const int base = ((page - 1) / 10) * 10;
    // A last block shows only its own pages: with 23 pages, page 21 shows 3 buttons.
    const int shown = qMin(10, pages - base);
    for (int i = 1; i <= int(m_pageButtons.size()); ++i) {
        QPushButton *button = m_pageButtons.at(i - 1);
        if (i > shown) {
            button->setVisible(false);
            continue;
        }
        const int number = base + i;
        button->setText(QString::number(number));
        button->setGeometry(i * PageButtonWidth - 29, 0, PageButtonWidth, button->height());
        button->setVisible(true);
        button->setEnabled(number != page);
        if (number == page)
            setButtonColor(button, Qt::red);
    }
    // First and Prev have a block to go back to from page 11 onward.
    if (page > 10) {
        ui->BtnPgFirst->setEnabled(true);
        ui->BtnPrev->setEnabled(true);
    }
    // Next and End need a page beyond this block: base 10 with 21 pages enables them.
    if (base + 10 < pages) {
        ui->BtnNext->setEnabled(true);
        ui->BtnPgEnd->setEnabled(true);
    }
}

void TFrmJuso::BtnApplyClick()
{
    const StringGrid *grid = ui->SGGrid;
    const int row = grid->row();
    // A row without a zip code, such as the single empty row, is not applied.
    if (row < 1 || row >= grid->rowCount() || grid->cells(ColZip, row).isEmpty())
        return;
    Juso1 = grid->cells(ColRoad1, row);
    Juso2 = grid->cells(ColRoad2, row);
    Juso3 = grid->cells(ColZip, row);
    Juso4 = grid->cells(ColArea, row);
    LawCode1 = grid->cells(ColRoadCode, row);
    done(mrOk);
}

void TFrmJuso::BtnExitClick()
{
    done(mrCancel);
}
