/*
 * Wraps QXmlStreamReader so that every token passes through readNext. readNext refuses DTDs and
 * entity references and keeps m_depth. The other readers are loops over readNext, so the depth
 * stays right whichever one a caller mixes in.
 */
#include "lib/PeerXml.h"

QXmlStreamReader::TokenType PeerXmlReader::readNext()
{
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    switch (token) {
    case QXmlStreamReader::DTD:
        m_xml.raiseError(QStringLiteral("DTD not accepted"));
        return QXmlStreamReader::Invalid;
    case QXmlStreamReader::EntityReference:
        m_xml.raiseError(QStringLiteral("entity not accepted"));
        return QXmlStreamReader::Invalid;
    case QXmlStreamReader::StartElement:
        // The depth rises before the check, so the document element is at 1 and a start element at
        // 33 is refused.
        if (++m_depth > MaxDepth) {
            m_xml.raiseError(QStringLiteral("nested too deep"));
            return QXmlStreamReader::Invalid;
        }
        break;
    case QXmlStreamReader::EndElement:
        // After an end element, depth() is the depth outside the element that ended.
        --m_depth;
        break;
    default:
        break;
    }
    return token;
}

bool PeerXmlReader::readNextStartElement()
{
    while (readNext() != QXmlStreamReader::Invalid) {
        if (m_xml.isEndElement())
            return false;
        if (m_xml.isStartElement())
            return true;
    }
    return false;
}

void PeerXmlReader::skipCurrentElement()
{
    // end is the depth outside the current element; the loop stops when its end element brings the
    // depth back there, or at an error.
    const int end = m_depth - 1;
    while (m_depth > end && readNext() != QXmlStreamReader::Invalid) {
    }
}

QString PeerXmlReader::readElementText()
{
    QString text;
    if (!m_xml.isStartElement())
        return text;
    const int end = m_depth - 1;
    while (m_depth > end) {
        const QXmlStreamReader::TokenType token = readNext();
        if (token == QXmlStreamReader::Invalid)
            break;
        if (token == QXmlStreamReader::Characters)
            text += m_xml.text();
    }
    return text;
}
