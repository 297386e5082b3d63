/*
 * Builds the chain of record services to ask for an inspection number, runs it, and picks the page
 * that shows a found record. LoadSettings reads the base URLs and keys. Run takes them with a
 * Getter and asks stepsFor's services in order through it. It stops at the first reply that IsMiss
 * does not reject and carries that step's TableGbn, ciwYN and mark into choosePage. A step whose
 * base URL is unset or whose request fails ends the whole chain as failed. RegisterDocument
 * rewrites one source's list reply into a single-record document.
 */
#include "inspection/CarCheckFetch.h"

#include "platform/AppConfig.h"
#include "platform/Codepage.h"

namespace CarCheckFetch {

namespace {

QString setting(const char *key)
{
    // Every key here is read from the carcheck group, and surrounding blanks are dropped so a
    // padded entry still joins cleanly.
    return AppConfig::value(QStringLiteral("carcheck"), QLatin1String(key)).trimmed();
}

QString enc(const QString &text)
{
    // UTF-8 percent-encoding of one path or query piece. Only unreserved characters stay as they
    // are, so a number or key holding & or / cannot split the URL.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// base (scheme, host, port) joined with a path that begins with "/"; empty when base is not set.
QString join(const QString &base, const QString &pathAndQuery)
{
    // An unset base gives an empty URL, which Run treats as a failed request instead of asking a
    // relative path.
    if (base.isEmpty())
        return QString();
    QString b = base;
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return b + pathAndQuery;
}

// How a step affects the page chosen for a hit. Keep leaves the current mark, PartnerA and
// PartnerC set it once the step has answered, and Clear resets it before the step is asked.
enum class Mark
{
    Keep,
    PartnerA,
    PartnerC,
    Clear // cleared before the request
};

// One request of the chain: its URL (empty when the service's base is unset), whether the reply is
// CP949 rather than UTF-8, and the TableGbn and ciwYN the outcome takes when this step answers.
struct Step
{
    QString url;
    bool cp949;
    QString tableGbn;
    QString ciwYN; // null: unchanged
    Mark mark;
};

// The data service's single URL shape. Only p_cd differs between the steps that use it (1 to 5),
// and each of those steps files its answer under a different TableGbn.
QString dataUrl(const Settings &s, int pcd, const QString &n)
{
    return join(s.data, QStringLiteral("/api/outxmldata?api_key=%1&p_cd=%2&check_no=%3")
                            .arg(enc(s.apiKey), QString::number(pcd), enc(n)));
}

} // namespace

Settings LoadSettings()
{
    Settings s;
    s.agency = setting("agency_url");
    s.data = setting("data_url");
    s.dataViewer = setting("data_viewer_url");
    s.partnerA = setting("partner_a_url");
    s.partnerAViewer = setting("partner_a_viewer_url");
    s.partnerB = setting("partner_b_url");
    s.partnerBViewer = setting("partner_b_viewer_url");
    s.partnerC = setting("partner_c_url");
    s.partnerCViewer = setting("partner_c_viewer_url");
    s.checkViewer = setting("check_viewer_url");
    // The maker's host is the one value taken from the hosts group instead of carcheck.
    s.api = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("api")).trimmed();
    s.apiKey = setting("api_key");
    s.partnerKey = setting("partner_key");
    // A missing or non-numeric offset reads as 0, leaving the key as the plain rearranged digits.
    s.partnerOffset = setting("partner_offset").toLongLong();
    s.nsContract = setting("ns_contract");
    s.nsInstance = setting("ns_instance");
    return s;
}

QString PartnerKey(const QString &number, qint64 offset)
{
    // Only the first ten characters count; a shorter number gives shorter pieces and so a shorter
    // joined string before padding.
    const QString n = number.left(10);
    if (!IsAskable(n))
        return QString();
    // Worked example: "1234567890" gives "78" + "3456" + "12" + "90" = "7834561290"; with offset 5
    // the key is "7834561295".
    const QString joined = n.mid(6, 2) + n.mid(2, 4) + n.mid(0, 2) + n.mid(8, 2);
    bool ok = false;
    const qint64 value = joined.toLongLong(&ok);
    if (!ok)
        return QString();
    // Padding restores leading zeros lost by the integer conversion, so a joined "0034561290"
    // comes back as 34561290 and is padded again to "0034561290". rightJustified does not
    // truncate, so a sum past ten digits gives a longer key.
    return QString::number(value + offset).rightJustified(10, QLatin1Char('0'));
}

QString TrimReply(const QString &reply)
{
    qsizetype start = 0;
    qsizetype end = reply.size();
    // Every character at or below U+0020 counts, so CR, LF, tabs and NUL at either end are
    // removed, while non-ASCII spaces stay.
    while (start < end && reply.at(start).unicode() <= 0x20)
        ++start;
    while (end > start && reply.at(end - 1).unicode() <= 0x20)
        --end;
    return reply.mid(start, end - start);
}

bool IsMiss(const QString &r)
{
    // An empty reply, or the bare empty list followed by its status text, counts as no record.
    if (r.isEmpty() || r == QLatin1String("<List/>200"))
        return true;
    // The text after the first tag; without the tag, from the 7th character.
    const auto after = [&r](const QString &tag, int length) {
        // When the tag is absent the check reads from index 6, so a reply whose 7th and 8th
        // characters are "-1" also counts as a miss.
        const qsizetype at = r.indexOf(tag);
        return r.mid(at >= 0 ? at + tag.size() : 6, length);
    };
    // Three miss forms: "<Error>-1", "<error>-1" and an empty "<error></error>". Any other reply
    // counts as a hit.
    return after(QStringLiteral("<Error>"), 2) == QLatin1String("-1") ||
           after(QStringLiteral("<error>"), 2) == QLatin1String("-1") ||
           after(QStringLiteral("<error>"), 8) == QLatin1String("</error>");
}

bool IsAskable(const QString &number)
{
    if (number.isEmpty())
        return false;
    // Only ASCII 0 to 9 pass, because the comparison is by code point, which rejects full-width
    // and other Unicode digits; an empty number fails.
    for (QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace {

// The services asked in turn for an inspection number, each with the table it fills and the pages it marks.
QList<Step> stepsFor(const QString &n, const Settings &s)
{
    // The key is empty for a non-digit number, which leaves partner A's URLs ending at their path
    // prefix.
    const QString key = PartnerKey(n, s.partnerOffset);
    const QString y = QStringLiteral("Y");
    const QString no = QStringLiteral("N");

    QList<Step> steps;
    // Numbers beginning 67 or 69 first try two CP949 sources filed under TableGbn 3; every number
    // then goes through the same eleven steps.
    if (n.startsWith(QLatin1String("67")) || n.startsWith(QLatin1String("69"))) {
        steps.append({join(s.agency, QStringLiteral("/office/rest/extchannel/OUT9003?CHECK_NO=") + enc(n)),
                      true, QStringLiteral("3"), no, Mark::Keep});
        steps.append({dataUrl(s, 4, n), true, QStringLiteral("3"), y, Mark::Keep});
    }
    // ciwYN is left null here, so a hit from this step keeps whatever an earlier step set, or the
    // empty default.
    steps.append({dataUrl(s, 2, n), false, QStringLiteral("5"), QString(), Mark::Keep});
    steps.append({dataUrl(s, 5, n), false, QStringLiteral("6"), y, Mark::Keep});
    steps.append({dataUrl(s, 1, n), false, QStringLiteral("9"), no, Mark::Keep});
    steps.append({join(s.partnerA, QStringLiteral("/api/checkpaper/assoc/data/12/") + key), false,
                  QStringLiteral("9"), no, Mark::PartnerA});
    steps.append({dataUrl(s, 3, n), false, QStringLiteral("2"), y, Mark::Keep});
    steps.append({join(s.partnerB, QStringLiteral("/api/checkpaper/data/%1?json=0").arg(enc(n))), false,
                  QStringLiteral("2"), no, Mark::Keep});
    steps.append({join(s.partnerA, QStringLiteral("/api/checkpaper/assoc/data/4/") + key), false,
                  QStringLiteral("6"), no, Mark::PartnerA});
    steps.append({join(s.partnerC, QStringLiteral("/car/checkbook_group_xml.php?partnerKey=%1&checkSrno=%2")
                                       .arg(enc(s.partnerKey), enc(n))),
                  false, QStringLiteral("6"), no, Mark::PartnerC});
    // This step and the two after it reset the mark. Their tables (10, 4 and 8) choose a page
    // without it, and the "C" here never matches "Y".
    steps.append({join(s.partnerA, QStringLiteral("/api/checkpaper/iw/data/") + key), false,
                  QStringLiteral("10"), QStringLiteral("C"), Mark::Clear});
    steps.append({join(s.api, QStringLiteral("/carcheck/sk_carcheck.php?wCarCheckNo=") + enc(n)), false,
                  QStringLiteral("4"), no, Mark::Clear});
    steps.append({join(s.api, QStringLiteral("/carcheck/ck_carcheck.php?wCarCheckNo=") + enc(n)), false,
                  QStringLiteral("8"), no, Mark::Clear});
    return steps;
}

// The page that shows the record found: the data viewer, the issuer's own or none.
void choosePage(Outcome &out, const QString &n, const Settings &s, Mark mark)
{
    const QString y = QStringLiteral("Y");
    const QString &t = out.tableGbn;
    // Only "Y" sends tables 2, 3 and 6 to the data viewer; "N", "C" or empty take the issuer's own
    // page.
    const bool data = out.ciwYN == y;
    const QUrl dataPage(join(s.dataViewer, QStringLiteral("/view/carinfo?check_no=") + enc(n)));
    const QUrl partnerAPage(
        join(s.partnerAViewer, QStringLiteral("/Service/JohabCheckPaper?checkNo=") + enc(n)));
    // Partner B's viewer wants the number dashed 2-2-6, so "1234567890" becomes
    // checkNo=12-34-567890. A TableGbn outside these branches leaves the page Embedded with an
    // empty URL.
    if (t == QLatin1String("2")) {
        if (data) {
            out.pageUrl = dataPage;
        } else {
            out.page = PageKind::System;
            out.pageUrl =
                QUrl(join(s.partnerBViewer, QStringLiteral("/Service/CheckPaper?checkNo=%1-%2-%3")
                                                .arg(enc(n.mid(0, 2)), enc(n.mid(2, 2)), enc(n.mid(4, 6)))));
        }
    } else if (t == QLatin1String("3")) {
        if (data) {
            out.pageUrl = dataPage;
        } else {
            out.page = PageKind::System;
            out.pageUrl =
                QUrl(join(s.agency, QStringLiteral("/office/rest/extservice/OUT4511?CHECK_NO=") + enc(n)));
        }
    } else if (t == QLatin1String("4")) {
        // No page at all, and pageUrl stays empty.
        out.page = PageKind::None;
    } else if (t == QLatin1String("5")) {
        out.pageUrl = dataPage;
    } else if (t == QLatin1String("6")) {
        if (data)
            out.pageUrl = dataPage;
        else if (mark == Mark::PartnerC)
            out.pageUrl =
                QUrl(join(s.partnerCViewer, QStringLiteral("/car/checkbook_group.php?checkSrno=") + enc(n)));
        else
            out.pageUrl = partnerAPage;
    } else if (t == QLatin1String("8")) {
        out.pageUrl = QUrl(join(s.checkViewer, QStringLiteral("/ipe/ipe_car.php?CHECK_NO=") + enc(n)));
    } else if (t == QLatin1String("9")) {
        // Table 9 answered by partner A uses partner A's page; answered by the data service, with
        // the mark still Clear, it uses the data viewer.
        out.pageUrl = mark == Mark::PartnerA ? partnerAPage : dataPage;
    } else if (t == QLatin1String("10")) {
        out.pageUrl =
            QUrl(join(s.partnerAViewer, QStringLiteral("/Service/IWJohabCheckPaper?checkNo=") + enc(n)));
    }
}

} // namespace

Outcome Run(const QString &n, const QString &tableGbn, const Settings &s, const Getter &get)
{
    Outcome out;
    // Seeded with the window's value, so a chain that fails at its first step still reports it.
    // Each answering step overwrites it, so a full miss ends with the last step's "8".
    out.tableGbn = tableGbn;
    const QList<Step> steps = stepsFor(n, s);

    // The mark starts Clear, so a hit before any partner step sends table 9 to the data viewer.
    Mark mark = Mark::Clear;
    QString reply;
    for (const Step &step : steps) {
        // This is checked before each request. The empty starting reply is a miss, so the first
        // step is always reached, and the loop stops right after the first hit.
        if (!IsMiss(reply))
            break;
        if (step.mark == Mark::Clear)
            mark = Mark::Clear;
        // An unset base ends the chain as failed even if later services could answer; reply and
        // hit then stay empty and false.
        if (step.url.isEmpty()) {
            out.failed = true;
            return out;
        }
        const Http::Result r = get(step.url);
        if (!r.ok) {
            out.failed = true;
            return out;
        }
        // The step chooses the decoding, then TrimReply strips the padding so IsMiss compares the
        // exact text.
        reply = TrimReply(step.cp949 ? Codepage::fromCp949(r.body) : QString::fromUtf8(r.body));
        out.tableGbn = step.tableGbn;
        if (!step.ciwYN.isNull())
            out.ciwYN = step.ciwYN;
        // A partner step sets the mark even when it misses, and a later Keep step that hits still
        // carries it; only a Clear step drops it.
        if (step.mark == Mark::PartnerA || step.mark == Mark::PartnerC)
            mark = step.mark;
    }
    out.reply = reply;
    // On a miss the outcome keeps the reply and the last step's table but gets no page URL.
    out.hit = !IsMiss(reply);
    if (!out.hit)
        return out;

    choosePage(out, n, s, mark);
    return out;
}

QString RegisterDocument(const QString &reply, const QString &nsContract, const QString &nsInstance)
{
    QString text = reply;
    // "</List>200" is removed before the bare "</List>", so the status text after the list's close
    // goes with it instead of being left as text.
    text.remove(QStringLiteral("<List>"));
    text.remove(QStringLiteral("</List>200"));
    text.remove(QStringLiteral("</List>"));
    text.replace(QStringLiteral("</item>"), QStringLiteral("</Register>"));
    // The namespace values are HTML-escaped so a quote in the configuration cannot end the
    // attribute early.
    text.replace(QStringLiteral("<item>"), QStringLiteral("<Register xmlns=\"%1\" xmlns:i=\"%2\">")
                                               .arg(nsContract.toHtmlEscaped(), nsInstance.toHtmlEscaped()));
    // The declaration names ISO-8859-1 whatever the text holds; Read in CarCheckImport drops a
    // leading declaration before it parses.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + text;
}

} // namespace CarCheckFetch
