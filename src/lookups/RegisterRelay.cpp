/*
 * Talks to the relay pages of the vehicle register and turns their XML replies into a Reply.
 * exchange builds the page URL from the relay host setting and pagePath, then POSTs the eight form
 * fields from requestFields with EUC-KR encoding. decodeReply picks the text encoding. readReply
 * parses the text into a tree of Node elements, reads the record level's fields, decides the
 * outcome and, for usable records, collects history rows. askToll uses the same form posting and
 * decoding against another page and keeps only a Y or N answer. The message functions give the
 * fixed texts of each outcome.
 */
#include "lookups/RegisterRelay.h"

#include "lib/PeerXml.h"
#include "platform/AppConfig.h"
#include "platform/Codepage.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <memory>
#include <vector>

namespace RegisterRelay {

namespace {

// Caps the history rows read from one reply, whatever counts the reply claims.
constexpr int MaxHistory = 100;

// An element of the reply: its name, its own character data and its child elements in order.
struct Node
{
    QString name;
    QString text;
    // Children own their nodes and keep document order, which the positional at() lookups depend
    // on.
    std::vector<std::unique_ptr<Node>> children;

    // Bounds-checked child by position. Out of range, negative included, gives nullptr, so chained
    // lookups stop cleanly on a short reply.
    const Node *at(int position) const
    {
        return position >= 0 && position < int(children.size()) ? children[size_t(position)].get() : nullptr;
    }
    // The first child with that name; later children of the same name are not reached here.
    const Node *named(const QString &childName) const
    {
        for (const auto &c : children) {
            if (c->name == childName)
                return c.get();
        }
        return nullptr;
    }
    QString textOf(const QString &childName) const
    {
        const Node *c = named(childName);
        return c ? c->text : QString();
    }
};

// Parses the reply into elements; no DTD, no entity beyond the predefined ones.
std::unique_ptr<Node> parse(const QString &text, QString *error)
{
    PeerXmlReader xml(text);
    std::unique_ptr<Node> root;
    // open is the stack of elements not yet closed; its top receives new children and character
    // data.
    std::vector<Node *> open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<Node>();
            node->name = xml.xml().name().toString();
            Node *raw = node.get();
            // With no open element the node becomes the root; otherwise it is appended to the
            // innermost open element.
            if (open.empty())
                root = std::move(node);
            else
                open.back()->children.push_back(std::move(node));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Character data is appended, so text split over several tokens joins up; whitespace
            // between child elements also lands in the parent's text.
            if (!open.empty())
                open.back()->text += xml.xml().text();
            break;
        default:
            break;
        }
    }
    // A reader error discards the partial tree; the error text goes to the caller for the
    // bad-reply message.
    if (xml.hasError()) {
        *error = xml.errorString();
        return nullptr;
    }
    if (!root) {
        *error = QStringLiteral("no document element");
        return nullptr;
    }
    return root;
}

HistoryRow historyRow(const Node &row, bool custody)
{
    HistoryRow r;
    r.gubun = row.textOf(QStringLiteral("GUBUN_NM"));
    // A longer REGIST_DE keeps only its first 8 characters; a 14-character value becomes 8.
    r.registDay = row.textOf(QStringLiteral("REGIST_DE")).left(8);
    r.manageNo = row.textOf(QStringLiteral("MANAGE_NO"));
    r.dtls1 = row.textOf(QStringLiteral("DTLS1"));
    r.dtls2 = row.textOf(QStringLiteral("DTLS2"));
    r.dtls3 = row.textOf(QStringLiteral("DTLS3"));
    // In a custody row, blanks are removed from the number and the three detail texts; gubun and
    // the day stay as read.
    if (custody) {
        for (QString *s : {&r.manageNo, &r.dtls1, &r.dtls2, &r.dtls3})
            s->remove(QLatin1Char(' '));
    }
    return r;
}

QList<HistoryRow> readHistory(Kind kind, const Node *level, const Reply &reply)
{
    QList<HistoryRow> rows;
    // The row count is the sum of the two counts, capped at MaxHistory; counts that are not
    // numbers add 0.
    const qint64 n = std::min<qint64>(countOf(reply.field(QStringLiteral("MRTG_CO"))) +
                                          countOf(reply.field(QStringLiteral("SEIZR_CO"))),
                                      MaxHistory);
    if (n <= 0 || !level)
        return rows;
    // In simple replies the rows start at child 2, in detailed ones at 0. For example, counts 2
    // and 1 give n = 3, read at positions 2 to 4 (simple) or 0 to 2 (detailed).
    const int first = kind == Kind::Simple ? 2 : 0;
    int position = first;
    for (; position < first + n; ++position) {
        const Node *row = level->at(position);
        // A reply with fewer rows than its counts returns the rows read so far and skips the
        // custody row.
        if (!row)
            return rows;
        rows.append(historyRow(*row, false));
    }
    // One further row after the counted ones is read as a custody row, but only when the cap was
    // not reached and the reply text contains that word anywhere.
    if (n < MaxHistory && reply.text.contains(QStringLiteral("영치"))) {
        if (const Node *row = level->at(position))
            rows.append(historyRow(*row, true));
    }
    return rows;
}

QString charsetOf(const QByteArray &contentType)
{
    // Takes the Content-Type's charset parameter, quoted or not, lower-cased: "text/xml;
    // charset=EUC-KR" gives "euc-kr".
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9_.:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

QString declaredEncoding(const QByteArray &body)
{
    // Only the first 200 bytes are searched, and only an XML declaration at the very start, after
    // optional blanks, counts.
    static const QRegularExpression re(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(body.left(200)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

QString decodeAs(const QString &charset, const QByteArray &body)
{
    static const QStringList korean = {QStringLiteral("euc-kr"),     QStringLiteral("euckr"),
                                       QStringLiteral("cp949"),      QStringLiteral("ks_c_5601-1987"),
                                       QStringLiteral("uhc"),        QStringLiteral("x-windows-949"),
                                       QStringLiteral("windows-949")};
    // Each listed Korean alias decodes as code page 949 through Codepage.
    if (korean.contains(charset))
        return Codepage::fromCp949(body);
    // Other named charsets go through QStringDecoder. An empty or UTF-8 name, or a name the
    // decoder does not know, falls back to UTF-8.
    if (!charset.isEmpty() && charset != QLatin1String("utf-8") && charset != QLatin1String("utf8")) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

} // namespace

QString Reply::field(const QString &name) const
{
    const QString value = fields.value(name);
    // Only these two names turn a missing or empty value into "0"; any other name gives the stored
    // text or empty.
    if (value.isEmpty() && (name == QLatin1String("CTPRVN_CODE") || name == QLatin1String("TKCAR_PSCAP_CO")))
        return QStringLiteral("0");
    return value;
}

QString pagePath(Kind kind, const QString &govNo)
{
    // Associations 90 and 30 use the test pages for both kinds, and 99 only for detailed lookups:
    // Simple with 99 gives "simple_w.php?", Detailed with 99 gives "new_basic_w_test.php?".
    const bool test = govNo == QLatin1String("90") || govNo == QLatin1String("30") ||
                      (kind == Kind::Detailed && govNo == QLatin1String("99"));
    if (kind == Kind::Detailed)
        return test ? QStringLiteral("new_basic_w_test.php?") : QStringLiteral("new_basic_w.php?");
    return test ? QStringLiteral("simple_w_test.php?") : QStringLiteral("simple_w.php?");
}

Http::FormFields requestFields(const Request &request)
{
    // Plate and VIN are trimmed; the last two fields go out empty.
    return {{QStringLiteral("CHARGER_ID"), request.shopNo},
            {QStringLiteral("CHARGER_NM"), request.shopName},
            {QStringLiteral("CHARGER_IP_ADRES"), request.outIp},
            {QStringLiteral("VHRNO"), request.plate.trimmed()},
            {QStringLiteral("VIN"), request.vin.trimmed()},
            {QStringLiteral("ENTNUM"), request.permitNo},
            {QStringLiteral("EMPLY_IDNTFC_CARD_NO"), QString()},
            {QStringLiteral("ENCKEY"), QString()}};
}

QString decodeReply(const QByteArray &body, const QByteArray &contentType)
{
    // The header's charset wins; the declaration is read only when the header names none.
    QString charset = charsetOf(contentType);
    if (charset.isEmpty())
        charset = declaredEncoding(body);
    return decodeAs(charset, body);
}

Reply readReply(Kind kind, const QString &text)
{
    Reply reply;
    reply.text = text;
    // A detailed reply containing "Error" anywhere counts as a transport failure, before any
    // parsing.
    if (kind == Kind::Detailed && text.contains(QStringLiteral("Error"))) {
        reply.outcome = Outcome::Transport;
        return reply;
    }
    // BadReply stays the outcome for each early return until the record level is found.
    reply.outcome = Outcome::BadReply;
    const std::unique_ptr<Node> root = parse(text, &reply.error);
    if (!root)
        return reply;
    // The tree path is fixed by position. Data is the root's first child's first child, result is
    // data's first child, and record is result's third child. History rows sit under data's second
    // child.
    const Node *data = root->at(0) ? root->at(0)->at(0) : nullptr;
    const Node *result = data ? data->at(0) : nullptr;
    const Node *record = result ? result->at(2) : nullptr;
    if (!record) {
        reply.error = QStringLiteral("no result or record level");
        return reply;
    }
    for (const auto &c : record->children) {
        // When element names repeat, the first one read is kept.
        if (!reply.fields.contains(c->name))
            reply.fields.insert(c->name, c->text);
    }
    reply.linkDetail = result->textOf(QStringLiteral("CNTC_RESULT_DTLS"));
    reply.code = reply.field(QStringLiteral("PROCESS_IMPRTY_RESN_CODE"));
    reply.detail = reply.field(QStringLiteral("PROCESS_IMPRTY_RESN_DTLS"));
    reply.resultLevelCode = result->textOf(QStringLiteral("PROCESS_IMPRTY_RESN_CODE"));
    // A link code other than MSG50000 wins over the record code. After it come 01, 02, then any
    // code other than 00, including an empty one, as a register failure, and finally 00 as found.
    if (result->textOf(QStringLiteral("CNTC_RESULT_CODE")) != QLatin1String("MSG50000"))
        reply.outcome = Outcome::Link;
    else if (reply.code == QLatin1String("01"))
        reply.outcome = Outcome::NoResult;
    else if (reply.code == QLatin1String("02"))
        reply.outcome = Outcome::Deregistered;
    else if (reply.code != QLatin1String("00"))
        reply.outcome = Outcome::RegisterFailure;
    else
        reply.outcome = Outcome::Found;
    // History is read for found records, and for deregistered ones only in detailed lookups.
    if (reply.outcome == Outcome::Found || (kind == Kind::Detailed && reply.outcome == Outcome::Deregistered))
        reply.history = readHistory(kind, data->at(1), reply);
    return reply;
}

Reply exchange(Kind kind, const QString &govNo, const Request &request)
{
    QString base = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("relay")).trimmed();
    // Trailing slashes are dropped, so joining with '/' gives a single separator.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    Reply reply;
    // A missing relay setting is logged and returned as a bad reply whose error names the setting;
    // no request is made.
    if (base.isEmpty()) {
        Http::logFailure(QStringLiteral("register lookup relay"), base, {});
        reply.outcome = Outcome::BadReply;
        reply.error = QStringLiteral("pelmora.conf [hosts] relay");
        return reply;
    }
    Http::Options options;
    options.contentEncoding = QByteArrayLiteral("euc-kr");
    const QString url = base + QLatin1Char('/') + pagePath(kind, govNo);
    const Http::Result result = Http::postForm(url, requestFields(request), options);
    // A failed POST leaves the outcome at its default, Transport, and keeps the HTTP error.
    if (!result.ok) {
        Http::logFailure(QStringLiteral("register lookup relay"), url, result);
        reply.error = result.error;
        return reply;
    }
    return readReply(kind, decodeReply(result.body, result.header("Content-Type")));
}

QString regionName(const QString &code)
{
    bool ok = false;
    // The code is trimmed and read as a number, so " 11" and "011" both match 11. The "0" that
    // field() gives for an empty code falls to the default, empty.
    const int n = code.trimmed().toInt(&ok);
    if (!ok)
        return {};
    switch (n) {
    case 11:
        return QStringLiteral("서울");
    case 26:
        return QStringLiteral("부산");
    case 27:
        return QStringLiteral("대구");
    case 28:
        return QStringLiteral("인천");
    case 29:
        return QStringLiteral("광주");
    case 30:
        return QStringLiteral("대전");
    case 31:
        return QStringLiteral("울산");
    case 36:
        return QStringLiteral("세종");
    case 41:
        return QStringLiteral("경기");
    case 42:
        return QStringLiteral("강원");
    case 43:
        return QStringLiteral("충북");
    case 44:
        return QStringLiteral("충남");
    case 45:
        return QStringLiteral("전북");
    case 46:
        return QStringLiteral("전남");
    case 47:
        return QStringLiteral("경북");
    case 48:
        return QStringLiteral("경남");
    case 50:
        return QStringLiteral("제주");
    default:
        return {};
    }
}

QString tollAnswer(const QString &text)
{
    // The answer is the single character two places after the first colon (past ": "), or at index
    // 1 when there is no colon: "result: Y" gives "Y", "[N]" gives "N". Anything other than Y or N
    // gives empty.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString c = text.mid(colon < 0 ? 1 : colon + 2, 1);
    return c == QLatin1String("Y") || c == QLatin1String("N") ? c : QString();
}

QString askToll(const QString &plate)
{
    const QString url = Http::hostUrl(Http::Host::Api, u"hipass.php?");
    // With no API host URL there is no request and the answer is empty.
    if (url.isEmpty())
        return {};
    Http::Options options;
    options.contentEncoding = QByteArrayLiteral("euc-kr");
    // The plate is sent in both form fields.
    const Http::Result result = Http::postForm(
        url, {{QStringLiteral("wOldCarNo"), plate}, {QStringLiteral("wAppName"), plate}}, options);
    if (!result.ok)
        return {};
    return tollAnswer(decodeReply(result.body, result.header("Content-Type")));
}

QString transportCaption()
{
    return QStringLiteral("연계오류");
}

QString transportMessage()
{
    return QStringLiteral("교통안전공단 네트워크가 지연됩니다.\r\r잠시 후 이용하세요!");
}

QString linkMessage(const QString &detail)
{
    return MessageWith(QStringLiteral("국토부 연계 실패하였습니다..(%1)"), {detail});
}

QString noResultMessage(const QString &detail)
{
    return MessageWith(
        QStringLiteral("조회된 결과가 없습니다..차량번호나 차대번호를 확인해 주세요..\r\r메세지(%1)"),
        {detail});
}

QString registerFailureMessage()
{
    return QStringLiteral("원부조회 서비스가 실패 하였습니다..잠시후 시도해 주세요");
}

QString foundMessage()
{
    return QStringLiteral("원부 조회 완료");
}

QString badReplyMessage(const QString &error)
{
    return MessageWith(QStringLiteral("원부조회 응답을 읽을 수 없습니다..잠시후 시도해 주세요\r\r(%1)"),
                       {error});
}

qint64 countOf(const QString &text)
{
    return WholeNumber(text);
}

} // namespace RegisterRelay
