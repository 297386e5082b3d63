/*
 * Parses the two request-body encodings the server leaves alone. Url-encoded text becomes ordered
 * name/value pairs, and value returns the first match. Multipart bodies become parts, each holding
 * its disposition name, an optional file name, a content type and its raw bytes. parseMultipart
 * reads its boundary through headerParameter, which also pulls name and filename out of each
 * part's Content-Disposition line.
 */
#include "FormData.h"

namespace {

// A parameter of a header value such as `form-data; name="a"; filename="b"`.
bool headerParameter(const QByteArray &header, const QByteArray &name, QByteArray *value)
{
    qsizetype pos = 0;
    while (pos < header.size()) {
        qsizetype end = pos;
        bool quoted = false;
        // Only a ';' outside double quotes ends an item, so `filename="a;b"` stays one item.
        while (end < header.size() && (quoted || header.at(end) != ';')) {
            if (header.at(end) == '"')
                quoted = !quoted;
            ++end;
        }
        const QByteArray item = header.mid(pos, end - pos).trimmed();
        const qsizetype eq = item.indexOf('=');
        // eq > 0 skips items with no '=' or an empty name, such as the leading `form-data`. Names
        // match case-insensitively, and the first match wins.
        if (eq > 0 && item.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            QByteArray v = item.mid(eq + 1).trimmed();
            // Surrounding quotes are dropped and \" becomes ", but other backslash escapes stay as
            // written.
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2).replace("\\\"", "\"");
            *value = v;
            return true;
        }
        pos = end + 1;
    }
    return false;
}

} // namespace

namespace FormData {

Fields parseUrlEncoded(const QByteArray &text)
{
    Fields fields;
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        // A pair with no '=' gives its name with an empty value.
        QByteArray name = eq < 0 ? pair : pair.left(eq);
        QByteArray val = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // '+' becomes a blank before percent-decoding, so "%2B" still yields a literal '+'.
        name.replace('+', ' ');
        val.replace('+', ' ');
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(val))});
    }
    return fields;
}

QString value(const Fields &fields, const QString &name)
{
    for (const auto &[n, v] : fields) {
        if (n == name)
            return v;
    }
    return {};
}

bool parseMultipart(const QByteArray &contentType, const QByteArray &body, QList<Part> *parts)
{
    QByteArray boundary;
    if (!headerParameter(contentType, QByteArrayLiteral("boundary"), &boundary) || boundary.isEmpty())
        return false;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return false;
    // Parts are cleared only once the first delimiter is found, and a later failure leaves the
    // parts already appended.
    parts->clear();
    while (true) {
        pos += delimiter.size();
        // A delimiter followed by "--" closes the body with success; anything but CRLF after a
        // delimiter is a failure.
        if (body.mid(pos, 2) == "--")
            return true;
        if (body.mid(pos, 2) != "\r\n")
            return false;
        pos += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            return false;
        Part part;
        // Header lines are split at '\n', and trimming drops their '\r'.
        for (const QByteArray &line : body.mid(pos, headerEnd - pos).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray val = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                QByteArray v;
                if (headerParameter(val, QByteArrayLiteral("name"), &v))
                    part.name = QString::fromUtf8(v);
                if (headerParameter(val, QByteArrayLiteral("filename"), &v)) {
                    part.hasFileName = true;
                    part.fileName = QString::fromUtf8(v);
                }
            } else if (name == "content-type") {
                part.contentType = val;
            }
        }
        const qsizetype dataStart = headerEnd + 4;
        // The CRLF before the next delimiter belongs to the delimiter, not the data; next + 2 puts
        // pos at that delimiter for the next pass.
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0)
            return false;
        part.data = body.mid(dataStart, next - dataStart);
        parts->append(part);
        pos = next + 2;
    }
}

} // namespace FormData
