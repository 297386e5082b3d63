#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

struct Dealer;
class SqlQuery;

// One car record as the documents read it: the columns of the record query in their order (repeats
// kept) with their texts (NULL as empty).
struct DocumentRecord
{
    QStringList names;
    QStringList values;
    // The values as read (pictures as their bytes).
    QVariantList raw;

    bool isEmpty() const { return names.isEmpty(); }
    int size() const { return int(names.size()); }
    // The first column of that name (ignoring case); empty when there is none.
    QString value(const QString &name) const;
    QVariant rawValue(const QString &name) const;
    // The first row of the query; empty when it has none.
    static DocumentRecord fromQuery(const SqlQuery &query);
};

// The presentation number the record query reads: the purchase record OldGoodNo while RGPtnGbn is
// shown on item 0, else the window's GoodNo.
QString RecordGoodNo(bool ptnShown, int ptnIndex, const QString &goodNo, const QString &oldGoodNo);
// The second record query's: also OldGoodNo when the window's SaleDay is empty and OldGoodNo is not.
QString SecondRecordGoodNo(bool ptnShown, int ptnIndex, const QString &saleDay, const QString &goodNo,
                           const QString &oldGoodNo);

// Opens on query the car record of the dealer (its number in its association) with ledger number
// baseNo and presentation number goodNo: the car record with the dealer's profile (association 12: as its
// dated copy had it on the deal's day), the association's document row and the responsible employee
// (SaleEmpNo, else ShowEmpNo, else 1; a missing employee leaves only its columns empty). Every value
// is bound. Database errors pass through.
void OpenRecordQuery(SqlQuery &query, const Dealer &dealer, const QString &baseNo, const QString &goodNo);
// The same record for the presentation forms, with the dealer's business type and item.
void OpenSecondRecordQuery(SqlQuery &query, const Dealer &dealer, const QString &baseNo,
                           const QString &goodNo);
// The usage-log row of dealer shopNo's transfer application print ("신고양식", "이전등록신청서").
void WriteDocumentLog(SqlQuery &query, const QString &shopNo);
