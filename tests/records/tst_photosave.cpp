/*
 * Checks the OnCar rules used when a listing's photos are saved. PhotoKey is the lowercase-free
 * hex MD5 of the demo number, word, day as yyyyMMdd, separator, shop number and employee number
 * joined in that order. The key is empty when the word or separator is missing, and
 * PhotoKeyFromSettings takes both from the "photo" settings. PhotoPageUrl puts a page under
 * car_admin with exactly four encoded query items, and is empty without a host or key.
 * CarCodeAccepted rejects the code "0" except for a register state. The cases share only kDay and
 * the key helper.
 */
#include "platform/AppConfig.h"
#include "records/UOnCarRules.h"

#include <QCryptographicHash>
#include <QTest>
#include <QUrlQuery>

// The listing editors' rules: the photo pages' key and address, the car-code rule of the save.
class TestPhotoSave : public QObject
{
    Q_OBJECT

private slots:
    void keyIsTheDigestOfItsPiecesInOrder();
    void keyChanges_data();
    void keyChanges();
    void noKeyWithoutTheFixedPieces_data();
    void noKeyWithoutTheFixedPieces();
    void keyFromTheSettings();
    void pageAddress();
    void pageAddressNeedsHostAndKey();
    void carCode_data();
    void carCode();
};

namespace {

// A fixed day keeps the digest input known: 2026-03-04 enters the key as "20260304".
const QDate kDay(2026, 3, 4);

// Fixes the word and separator so the cases vary only the four per-listing pieces.
QString key(const QString &demoNo, const QDate &day, const QString &shopNo, const QString &empNo)
{
    return OnCar::PhotoKey(demoNo, QStringLiteral("WORDS"), day, QStringLiteral("##"), shopNo, empNo);
}

} // namespace

void TestPhotoSave::keyIsTheDigestOfItsPiecesInOrder()
{
    // Built independently of PhotoKey: "1234" + "WORDS" + "20260304" + "##" + "1001" + "7", with
    // nothing added between the pieces.
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("1234WORDS20260304##10017"), QCryptographicHash::Md5)
            .toHex());
    QCOMPARE(key(QStringLiteral("1234"), kDay, QStringLiteral("1001"), QStringLiteral("7")), expected);
    // An MD5 digest is 16 bytes, so its hex form is 32 characters.
    QCOMPARE(expected.size(), 32);
}

void TestPhotoSave::keyChanges_data()
{
    QTest::addColumn<QString>("demoNo");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("shopNo");
    QTest::addColumn<QString>("empNo");
    QTest::addColumn<bool>("same");
    // Each later row changes exactly one piece of the base, so only this row may give the same
    // key.
    QTest::newRow("same inputs, same day") << "1234" << kDay << "1001"
                                           << "7" << true;
    QTest::newRow("another listing") << "1235" << kDay << "1001"
                                     << "7" << false;
    QTest::newRow("another dealer") << "1234" << kDay << "1002"
                                    << "7" << false;
    QTest::newRow("another employee") << "1234" << kDay << "1001"
                                      << "8" << false;
    // The next day enters as "20260305", so a key is valid for one day only.
    QTest::newRow("the next day") << "1234" << kDay.addDays(1) << "1001"
                                  << "7" << false;
}

void TestPhotoSave::keyChanges()
{
    QFETCH(QString, demoNo);
    QFETCH(QDate, day);
    QFETCH(QString, shopNo);
    QFETCH(QString, empNo);
    QFETCH(bool, same);
    const QString base = key(QStringLiteral("1234"), kDay, QStringLiteral("1001"), QStringLiteral("7"));
    QCOMPARE(key(demoNo, day, shopNo, empNo) == base, same);
}

void TestPhotoSave::noKeyWithoutTheFixedPieces_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("separator");
    // An empty word or separator gives an empty key, not a digest of the remaining pieces.
    QTest::newRow("no word") << ""
                             << "##";
    QTest::newRow("no separator") << "WORDS"
                                  << "";
    QTest::newRow("neither") << ""
                             << "";
}

void TestPhotoSave::noKeyWithoutTheFixedPieces()
{
    QFETCH(QString, word);
    QFETCH(QString, separator);
    QVERIFY(OnCar::PhotoKey(QStringLiteral("1234"), word, kDay, separator, QStringLiteral("1001"),
                            QStringLiteral("7"))
                .isEmpty());
}

void TestPhotoSave::keyFromTheSettings()
{
    // Both fixed pieces are read from the "photo" section under these two names.
    AppConfig::setValue(QStringLiteral("photo"), QStringLiteral("key_word"), QStringLiteral("WORDS"));
    AppConfig::setValue(QStringLiteral("photo"), QStringLiteral("key_separator"), QStringLiteral("##"));
    QCOMPARE(OnCar::PhotoKeyFromSettings(QStringLiteral("1234"), kDay, QStringLiteral("1001"),
                                         QStringLiteral("7")),
             key(QStringLiteral("1234"), kDay, QStringLiteral("1001"), QStringLiteral("7")));
    // Clearing the separator alone is enough to get an empty key, as in
    // noKeyWithoutTheFixedPieces.
    AppConfig::setValue(QStringLiteral("photo"), QStringLiteral("key_separator"), QString());
    QVERIFY(
        OnCar::PhotoKeyFromSettings(QStringLiteral("1234"), kDay, QStringLiteral("1001"), QStringLiteral("7"))
            .isEmpty());
}

void TestPhotoSave::pageAddress()
{
    // The host ends with a slash here and not below; both give a single slash before car_admin.
    const QUrl url = OnCar::PhotoPageUrl(QStringLiteral("https://photo.example/"),
                                         QStringLiteral("cs_photo_up.html"), QStringLiteral("1234"),
                                         QStringLiteral("1001"), QStringLiteral("7"), QStringLiteral("abc"));
    QCOMPARE(
        url.toString(QUrl::FullyEncoded),
        QStringLiteral(
            "https://photo.example/car_admin/cs_photo_up.html?wDemoNo=1234&wShopNo=1001&wEmpNo=7&wKey=abc"));
    // A value cannot add or replace a field of the request.
    const QUrl odd = OnCar::PhotoPageUrl(
        QStringLiteral("https://photo.example"), QStringLiteral("cs_photo_muti_up.html"),
        QStringLiteral("1234"), QStringLiteral("1001"), QStringLiteral("7&wKey=x"), QStringLiteral("abc"));
    QCOMPARE(odd.path(), QStringLiteral("/car_admin/cs_photo_muti_up.html"));
    const QUrlQuery query(odd);
    // The "&wKey=x" stays encoded inside wEmpNo, so there is no fifth item.
    QCOMPARE(query.queryItems().size(), 4);
    QCOMPARE(query.queryItemValue(QStringLiteral("wEmpNo"), QUrl::FullyDecoded), QStringLiteral("7&wKey=x"));
    // The real key is not replaced by the one smuggled in the employee number.
    QCOMPARE(query.queryItemValue(QStringLiteral("wKey")), QStringLiteral("abc"));
}

void TestPhotoSave::pageAddressNeedsHostAndKey()
{
    // An empty host gives an empty URL rather than a relative one.
    QVERIFY(OnCar::PhotoPageUrl(QString(), QStringLiteral("cs_photo_up.html"), QStringLiteral("1"),
                                QStringLiteral("1001"), QStringLiteral("7"), QStringLiteral("abc"))
                .isEmpty());
    // An empty key also gives an empty URL.
    QVERIFY(OnCar::PhotoPageUrl(QStringLiteral("https://photo.example"), QStringLiteral("cs_photo_up.html"),
                                QStringLiteral("1"), QStringLiteral("1001"), QStringLiteral("7"), QString())
                .isEmpty());
}

void TestPhotoSave::carCode_data()
{
    QTest::addColumn<QString>("carCode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("accepted");
    // Only "0" in state 제시 is refused; 원부 accepts it, and a blank code passes.
    QTest::newRow("code given") << "101"
                                << "제시" << true;
    QTest::newRow("no code") << "0"
                             << "제시" << false;
    QTest::newRow("no code, register record") << "0"
                                              << "원부" << true;
    QTest::newRow("blank passes") << ""
                                  << "제시" << true;
}

void TestPhotoSave::carCode()
{
    QFETCH(QString, carCode);
    QFETCH(QString, state);
    QFETCH(bool, accepted);
    QCOMPARE(OnCar::CarCodeAccepted(carCode, state), accepted);
}

QTEST_GUILESS_MAIN(TestPhotoSave)
#include "tst_photosave.moc"
