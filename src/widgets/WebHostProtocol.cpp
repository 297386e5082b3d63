/*
 * Turns the protocol's messages into single text lines and back. Encoding visits the variant,
 * starts the line with the alternative's word and lets the message's fields() hand each field to a
 * Writer, which appends it after a blank. Decoding splits the line on blanks, picks the
 * alternative whose word matches the first field, and lets the same fields() fill it through a
 * Reader that checks each field and that none is left over. A line that fails yields nullopt and
 * is logged by its word and length only. takeLines cuts complete lines out of a receive buffer and
 * leaves a partial line there for the next read.
 */
#include "widgets/WebHostProtocol.h"

#include "platform/ProgramLog.h"

#include <climits>
#include <utility>

namespace WebHostProtocol {
namespace {

QByteArray textField(const QByteArray &bytes)
{
    // An empty text becomes "-" so that no field is ever empty and the line keeps its count of
    // blank-separated fields; base64 holds no blank and no ',', so a text never splits a field or
    // a list item. Example: "ab" is written as "YWI=".
    return bytes.isEmpty() ? QByteArray("-") : bytes.toBase64();
}

// Writes each field after the word, a blank before each.
struct Writer
{
    QByteArray line;
    // Numbers go as decimal digits, e.g. -5 is written as " -5".
    void operator()(int v) { line += ' ' + QByteArray::number(v); }
    void operator()(qint64 v) { line += ' ' + QByteArray::number(v); }
    void operator()(quint64 v) { line += ' ' + QByteArray::number(v); }
    // Only "1" and "0" are written, the only two fields the Reader takes for a bool.
    void operator()(bool v) { line += v ? " 1" : " 0"; }
    void operator()(const QString &v) { line += ' ' + textField(v.toUtf8()); }
    void operator()(const QUrl &v) { line += ' ' + textField(v.toEncoded()); }
    void operator()(const QStringList &v)
    {
        QList<QByteArray> items;
        for (const QString &item : v)
            items.append(textField(item.toUtf8()));
        // An empty list is written as "-", the same mark as an empty text, so the field is never
        // empty.
        line += ' ' + (items.isEmpty() ? QByteArray("-") : items.join(','));
    }
};

bool fromText(const QByteArray &field, QByteArray &bytes)
{
    // "-" stands for the empty text.
    if (field == "-") {
        bytes.clear();
        return true;
    }
    // With AbortOnBase64DecodingErrors, bad base64 gives no value instead of the characters being
    // skipped, so the field is refused.
    const auto decoded = QByteArray::fromBase64Encoding(field, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    bytes = *decoded;
    // A field that decodes to nothing is refused: the empty text must arrive as "-".
    return !bytes.isEmpty();
}

// Reads the fields in turn; ok() once every field read well and none is left over.
class Reader
{
public:
    explicit Reader(QList<QByteArray> fields) : m_fields(std::move(fields)) {}
    // The field is read as qint64 and then range-checked, so "3000000000" parses but exceeds
    // INT_MAX and makes the line malformed.
    void operator()(int &v) { v = int(number(INT_MIN, INT_MAX)); }
    void operator()(qint64 &v) { v = number(LLONG_MIN, LLONG_MAX); }
    void operator()(quint64 &v)
    {
        bool ok = false;
        v = next().toULongLong(&ok);
        m_ok = m_ok && ok;
    }
    void operator()(bool &v)
    {
        const QByteArray f = next();
        // Any other field marks the line bad; v is still set, but ok() will be false.
        m_ok = m_ok && (f == "0" || f == "1");
        v = f == "1";
    }
    void operator()(QString &v)
    {
        QByteArray bytes;
        m_ok = m_ok && fromText(next(), bytes);
        v = QString::fromUtf8(bytes);
    }
    void operator()(QUrl &v)
    {
        QByteArray bytes;
        m_ok = m_ok && fromText(next(), bytes);
        v = QUrl::fromEncoded(bytes);
    }
    void operator()(QStringList &v)
    {
        v.clear();
        const QByteArray f = next();
        if (f == "-")
            return;
        for (const QByteArray &item : f.split(',')) {
            QByteArray bytes;
            m_ok = m_ok && fromText(item, bytes);
            v.append(QString::fromUtf8(bytes));
        }
    }
    // Leftover fields also fail: a line with one field too many is malformed even if every
    // expected field read well.
    bool ok() const { return m_ok && m_next == m_fields.size(); }

private:
    QByteArray next()
    {
        // Reading past the last field fails the line. m_ok never turns true again, so the later
        // fields are still consumed but cannot undo an earlier failure.
        if (m_next >= m_fields.size()) {
            m_ok = false;
            return {};
        }
        const QByteArray f = m_fields[m_next++];
        // An empty field, from two blanks in a row, is refused.
        m_ok = m_ok && !f.isEmpty();
        return f;
    }
    qint64 number(qint64 low, qint64 high)
    {
        bool ok = false;
        const qint64 v = next().toLongLong(&ok);
        m_ok = m_ok && ok && v >= low && v <= high;
        return v;
    }

    QList<QByteArray> m_fields;
    qsizetype m_next = 0;
    bool m_ok = true;
};

template<class Variant> QByteArray encodeAny(const Variant &message)
{
    return std::visit(
        [](auto m) {
            // The alternative is taken by value because fields() is not a const member; the
            // Writer's line starts with the word.
            Writer writer{m.word};
            m.fields(writer);
            return writer.line;
        },
        message);
}

// The alternative of Variant whose word the line starts with, its fields read from the rest.
template<class Variant, std::size_t... I>
std::optional<Variant> decodeAny(const QByteArray &line, const char *end, std::index_sequence<I...>)
{
    // An empty line still splits into one empty field, so takeFirst has something to take and the
    // empty word matches no message.
    QList<QByteArray> fields = line.split(' ');
    const QByteArray word = fields.takeFirst();
    std::optional<Variant> found;
    bool known = false;
    const auto tryOne = [&](auto m) {
        // Each alternative is default-built and compared by word; once one matches, no later
        // alternative is tried, and only a line that reads well through the Reader sets found.
        if (known || word != decltype(m)::word)
            return;
        known = true;
        Reader reader(fields);
        m.fields(reader);
        if (reader.ok())
            found = m;
    };
    (tryOne(std::variant_alternative_t<I, Variant>{}), ...);
    if (!found) {
        // Only the word and the length: a line may carry an address or a script.
        ProgramLog::write(QStringLiteral("web page host: %1 line %2 from the %3 (%4 bytes)")
                              .arg(known ? QStringLiteral("malformed") : QStringLiteral("unknown"),
                                   QString::fromLatin1(word.left(16).toPercentEncoding()), QLatin1String(end))
                              .arg(line.size()));
    }
    return found;
}

} // namespace

QByteArray encode(const ToHost &message)
{
    return encodeAny(message);
}

QByteArray encode(const FromHost &message)
{
    return encodeAny(message);
}

std::optional<ToHost> decodeToHost(const QByteArray &line)
{
    // "program" and "host" name the sender in the log line.
    return decodeAny<ToHost>(line, "program", std::make_index_sequence<std::variant_size_v<ToHost>>());
}

std::optional<FromHost> decodeFromHost(const QByteArray &line)
{
    return decodeAny<FromHost>(line, "host", std::make_index_sequence<std::variant_size_v<FromHost>>());
}

QList<QByteArray> takeLines(QByteArray &buffer)
{
    QList<QByteArray> lines;
    qsizetype end;
    // Example: "a\nb\nc" yields "a" and "b" and leaves "c" in buffer; only '\n' is removed, so a
    // '\r' before it stays on the line.
    while ((end = buffer.indexOf('\n')) >= 0) {
        lines.append(buffer.left(end));
        buffer.remove(0, end + 1);
    }
    return lines;
}

} // namespace WebHostProtocol
