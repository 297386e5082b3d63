#pragma once

#include "platform/Http.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The fetch of an inspection record from the agencies' record services: the services asked in turn
// until one holds the record, which source answered and which record page shows it.
namespace CarCheckFetch {

// pelmora.conf [carcheck] (base URLs: scheme, host, port) and [hosts] api for the maker's pages.
// api_key and partner_key are secrets: never shown or logged.
struct Settings
{
    QString agency;         // the agency whose numbers begin 67 or 69, record service and viewer
    QString data;           // the inspection-record data service
    QString dataViewer;     // its record page
    QString partnerA;       // partner A's record services
    QString partnerAViewer; // partner A's record pages
    QString partnerB;
    QString partnerBViewer;
    QString partnerC;
    QString partnerCViewer;
    QString checkViewer; // the 성능체크 agency's record page
    QString api;         // the maker's API host
    QString apiKey;
    QString partnerKey;
    qint64 partnerOffset = 0;
    QString nsContract;
    QString nsInstance;
};
Settings LoadSettings();

// Partner A's 10-character record key: characters 7-8, 3-6, 1-2 and 9-10 of the number joined, plus
// the offset, padded with "0" to 10. Empty when the number holds anything but digits.
QString PartnerKey(const QString &number, qint64 offset);

// Blanks and control characters removed from both ends.
QString TrimReply(const QString &reply);
// Whether a reply holds no record.
bool IsMiss(const QString &reply);
// A record number that can be asked for: digits only once trimmed.
bool IsAskable(const QString &number);

// Where a hit's record page is shown.
enum class PageKind
{
    Embedded, // in the window's browser
    System,   // in the system browser, the reply shown in the memo
    None      // no page (the register rewrite of source "4")
};

struct Outcome
{
    bool failed = false; // a request failed: the chain stopped, nothing kept
    bool hit = false;    // reply holds a record
    QString reply;       // the last reply (empty after a failure)
    QString tableGbn;    // as the last service that answered set it (unchanged when none did)
    QString ciwYN;       // likewise; cleared at the start
    PageKind page = PageKind::Embedded;
    QUrl pageUrl; // empty when there is no page
};

// One GET; the real one is Http::get.
using Getter = std::function<Http::Result(const QString &url)>;

// Asks the services in order for number (already trimmed, digits only). tableGbn is the window's
// source number before the fetch.
Outcome Run(const QString &number, const QString &tableGbn, const Settings &settings, const Getter &get);

// The maker's list reply (source "4") as a single-record document with the root Register.
QString RegisterDocument(const QString &reply, const QString &nsContract, const QString &nsInstance);

} // namespace CarCheckFetch
