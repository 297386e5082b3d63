/*
 * Parses the maker's spec, price and recall JSON replies into plain structs and formats their
 * values for display. Each read function first requires the text to be a JSON object, then checks
 * the reply's result code and required fields before it fills the struct. found is set only after
 * every check has passed. Values go through jsonText, which turns any JSON value into text without
 * double quotes. The recall reply is stripped of markup by cleanRecall before it is parsed.
 */
#include "lookups/CarInfoReplies.h"

#include "records/RecordRoutines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cmath>

namespace CarInfo {

namespace {
// Fills object only when the whole text parses to a JSON object. Arrays, scalars and bad JSON give
// false and leave object untouched.
bool objectOf(const QString &text, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    *object = doc.object();
    return true;
}

bool hasAll(const QJsonObject &o, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (!o.contains(QLatin1String(n)))
            return false;
    }
    return true;
}

bool isOne(const QJsonValue &v)
{
    // Only the JSON number 1 counts; the string "1" does not.
    return v.isDouble() && v.toDouble() == 1.0;
}
} // namespace

QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().remove(QLatin1Char('"'));
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers whose size is below 2^53 are written as integers, so 12.0 gives "12".
        // Every other number is written with 17 significant digits.
        if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Array:
        // Arrays and objects become compact JSON with every double quote removed, including the
        // quotes around keys.
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact))
            .remove(QLatin1Char('"'));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact))
            .remove(QLatin1Char('"'));
    default:
        return {};
    }
}

QString specKm(const QString &km)
{
    if (km == QLatin1String("Km"))
        return QStringLiteral("0");
    return QString(km).remove(QStringLiteral("Km"));
}

QString manWon(const QString &won)
{
    // The last four characters are dropped, so "35000000" gives "3500만원". A text of four
    // characters or fewer gives only the suffix.
    return won.left(std::max<qsizetype>(0, won.size() - 4)) + QStringLiteral("만원");
}

SpecReply readSpec(const QString &text)
{
    // When any check fails, the reply is returned with found false, and any fields already read
    // stay filled.
    SpecReply reply;
    QJsonObject o;
    if (!objectOf(text, &o) || !isOne(o.value(QLatin1String("rst_code"))) ||
        !hasAll(o, {"carName", "carPrice", "ts_key", "modelList"}) ||
        !o.value(QLatin1String("modelList")).isArray())
        return reply;
    reply.carName = jsonText(o.value(QLatin1String("carName")));
    reply.carPrice = jsonText(o.value(QLatin1String("carPrice")));
    reply.tsKey = jsonText(o.value(QLatin1String("ts_key")));
    // Each model with a non-empty seriesList replaces series, so only the rows of the last such
    // model remain.
    for (const QJsonValue &model : o.value(QLatin1String("modelList")).toArray()) {
        const QJsonArray list = model.toObject().value(QLatin1String("seriesList")).toArray();
        if (list.isEmpty())
            continue;
        QList<Series> rows;
        for (const QJsonValue &s : list) {
            const QJsonObject e = s.toObject();
            // A single series missing a field ends the whole read and leaves found false.
            if (!hasAll(e, {"seriesNo", "seriesTitle", "seriesName", "newPrice"}))
                return reply;
            rows.append({jsonText(e.value(QLatin1String("seriesNo"))),
                         jsonText(e.value(QLatin1String("seriesTitle"))),
                         jsonText(e.value(QLatin1String("seriesName"))),
                         jsonText(e.value(QLatin1String("newPrice")))});
        }
        reply.series = rows;
    }
    reply.found = true;
    return reply;
}

PriceReply readPrice(const QString &text)
{
    PriceReply reply;
    QJsonObject o;
    if (!objectOf(text, &o))
        return reply;
    // parsed marks a reply that was a JSON object, even when its rst_code or its fields fail the
    // next check.
    reply.parsed = true;
    if (!isOne(o.value(QLatin1String("rst_code"))) || !hasAll(o, {"newPrice", "stdOptList", "selOptList"}))
        return reply;
    reply.newPrice = jsonText(o.value(QLatin1String("newPrice")));
    // stdOptList and selOptList are only checked for presence. A value that is not an array yields
    // no rows, and a missing optName or optPrice gives empty text.
    for (const QJsonValue &v : o.value(QLatin1String("stdOptList")).toArray())
        reply.standard << jsonText(v.toObject().value(QLatin1String("optName")));
    for (const QJsonValue &v : o.value(QLatin1String("selOptList")).toArray()) {
        const QJsonObject e = v.toObject();
        reply.options.append(
            {jsonText(e.value(QLatin1String("optName"))), jsonText(e.value(QLatin1String("optPrice")))});
    }
    reply.found = true;
    return reply;
}

qint64 totalPrice(const QString &base, const QStringList &optionPrices, const QList<bool> &ticked)
{
    qint64 total = WholeNumber(base);
    // The loop stops at the shorter of the two lists, so extra ticks or extra prices are ignored.
    for (int i = 0; i < ticked.size() && i < optionPrices.size(); ++i) {
        if (ticked[i])
            total += WholeNumber(optionPrices[i]);
    }
    return total;
}

QString cleanRecall(QString text)
{
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\\'));
    // Markup tags, entity fragments and every semicolon are removed before parsing.
    for (const char *s : {"<p>", "<br>", "</p>", "<b>", "&lt", "&gt", ";", "&nbsp", "</b>", "#9"})
        text.remove(QString::fromLatin1(s));
    const qsizetype end = text.indexOf(QStringLiteral("}]}"));
    // The text is cut just after the first "}]}"; when there is none, only its first two
    // characters are kept.
    text = end < 0 ? text.left(2) : text.left(end + 3);
    // Double quotes around style values and before ">" become single quotes, so they no longer end
    // the JSON strings early.
    text.replace(QStringLiteral("style=\""), QStringLiteral("style='"));
    text.replace(QStringLiteral("\">"), QStringLiteral("' >"));
    return text;
}

RecallReply readRecall(const QString &rawText)
{
    RecallReply reply;
    QJsonObject o;
    if (!objectOf(cleanRecall(rawText), &o))
        return reply;
    const QJsonValue code = o.value(QLatin1String("RESULT_CODE"));
    // RESULT_CODE must be the string "0000", and resultList must be an array.
    if (!code.isString() || code.toString() != QLatin1String("0000") ||
        !o.value(QLatin1String("resultList")).isArray())
        return reply;
    for (const QJsonValue &v : o.value(QLatin1String("resultList")).toArray()) {
        const QJsonObject e = v.toObject();
        if (!hasAll(e, {"refUrl", "recallFromDt", "recallTitle", "faultInformation", "recallYn"}))
            return reply;
        // The first three fields are read only as strings, so a value that is not a string gives
        // empty text. The last two go through jsonText.
        reply.rows.append({e.value(QLatin1String("refUrl")).toString().remove(QLatin1Char('"')),
                           e.value(QLatin1String("recallFromDt")).toString().remove(QLatin1Char('"')),
                           e.value(QLatin1String("recallTitle")).toString().remove(QLatin1Char('"')),
                           jsonText(e.value(QLatin1String("faultInformation"))),
                           jsonText(e.value(QLatin1String("recallYn")))});
    }
    reply.found = true;
    return reply;
}

bool isWebAddress(const QString &url)
{
    // StrictMode rejects a malformed address instead of correcting it. A host is required, so
    // "http:" on its own fails.
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    return u.isValid() && !u.host().isEmpty() &&
           (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"));
}

} // namespace CarInfo
