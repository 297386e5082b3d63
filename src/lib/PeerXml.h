#pragma once

#include <QString>
#include <QXmlStreamReader>

// Reading the XML replies of the peers (address search, register relay, inspection records): no DTD,
// no entity reference beyond the predefined ones, no element nested deeper than MaxDepth. A reply
// that breaks a rule ends as an error of the reader (hasError()), never by recursion.
class PeerXmlReader
{
public:
    // Deeper than any reply of the peers; a deeper one is refused.
    static constexpr int MaxDepth = 32;

    explicit PeerXmlReader(const QString &text) : m_xml(text) {}
    explicit PeerXmlReader(const QByteArray &data) : m_xml(data) {}

    // The next token, as QXmlStreamReader::readNext; a DTD, an entity reference or a start element
    // nested deeper than MaxDepth raises the error and ends the reading.
    QXmlStreamReader::TokenType readNext();
    // The next start element inside the current element; false at its end element (or an error).
    bool readNextStartElement();
    // Reads to the end element of the current start element.
    void skipCurrentElement();
    // The character data of the current start element and of every element inside it, read up to
    // its end element.
    QString readElementText();

    // The nesting of the current token: 1 inside the document element.
    int depth() const { return m_depth; }
    bool atEnd() const { return m_xml.atEnd(); }
    bool hasError() const { return m_xml.hasError(); }
    QString errorString() const { return m_xml.errorString(); }
    QXmlStreamReader &xml() { return m_xml; }

private:
    QXmlStreamReader m_xml;
    int m_depth = 0;
};
