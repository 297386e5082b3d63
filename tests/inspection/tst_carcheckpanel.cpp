/*
 * Drives the body-panel helpers through data-driven cases on a caption list that holds one entry
 * per panel button, built by marked() from pairs of button name and letter. GetCarCheckString
 * folds the captions into a 100-character column with one letter per part. MakeCarCheckDetail
 * turns the same captions into comma-terminated detail, position and symbol lists plus two flag
 * strings. SetCarCheckString writes a stored value back into a caption list, and ReadOnlyMarks
 * turns stored positions and symbols into drawing rectangles. No widget is built, so the runner
 * starts without an application object.
 */
#include "inspection/CarCheckPanel.h"

#include <QTest>

using namespace CarCheckPanel;

// The body-panel map's record strings: worst letter per part, detail lists, stored strings applied
// back, and where the read-only marks of an agency record are drawn.
class TestCarCheckPanel : public QObject
{
    Q_OBJECT

private slots:
    void carCheckString_data();
    void carCheckString();
    void detailStrings_data();
    void detailStrings();
    void applyStored_data();
    void applyStored();
    void readOnlyMarks_data();
    void readOnlyMarks();
};

namespace {
// Captions with the given marks (button name -> caption).
QStringList marked(const QList<QPair<QString, QString>> &marks)
{
    // Every button starts with an empty caption, so a part with no pair in the row counts as
    // unmarked; the list is sized from PanelButtons() so each ButtonIndex result is a slot in it.
    QStringList captions(PanelButtons().size());
    for (const auto &[name, caption] : marks) {
        const int i = ButtonIndex(name);
        // A button name that ButtonIndex does not know trips this assertion in debug builds.
        Q_ASSERT(i >= 0);
        captions[i] = caption;
    }
    return captions;
}

using Marks = QList<QPair<QString, QString>>;
} // namespace

void TestCarCheckPanel::carCheckString_data()
{
    QTest::addColumn<Marks>("marks");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("letter");
    // Taken together the rows rank the letters as the column keeps them: X above T, W above U, and
    // A over U over C over T, with the same winner whichever button or side holds each letter.
    QTest::newRow("X beats T on the two door spots") << Marks{{"SBL31", "X"}, {"SBL32", "T"}} << 3 << "X";
    QTest::newRow("T then X") << Marks{{"SBL31", "T"}, {"SBR32", "X"}} << 3 << "X";
    QTest::newRow("U then W on part 14") << Marks{{"SBL141", "U"}, {"SBR143", "W"}} << 14 << "W";
    QTest::newRow("C and A") << Marks{{"SB101", "C"}, {"SB102", "A"}} << 10 << "A";
    // Each neighbour of the order in both button orders: A over U, U over C, C over T.
    QTest::newRow("A then U") << Marks{{"SB101", "A"}, {"SB102", "U"}} << 10 << "A";
    QTest::newRow("U then A") << Marks{{"SB101", "U"}, {"SB102", "A"}} << 10 << "A";
    QTest::newRow("U then C") << Marks{{"SB101", "U"}, {"SB102", "C"}} << 10 << "U";
    QTest::newRow("C then U") << Marks{{"SB101", "C"}, {"SB102", "U"}} << 10 << "U";
    QTest::newRow("C then T") << Marks{{"SBL31", "C"}, {"SBL32", "T"}} << 3 << "C";
    QTest::newRow("T then C") << Marks{{"SBL31", "T"}, {"SBL32", "C"}} << 3 << "C";
    // A blank caption is the no-defect mark: alone it leaves the part blank, and beside a letter
    // on the other side of the same part the letter wins.
    QTest::newRow("no defect leaves a blank") << Marks{{"SB7", " "}} << 7 << " ";
    QTest::newRow("no defect beside a mark") << Marks{{"SBL2", " "}, {"SBR2", "C"}} << 2 << "C";
    // SBL112 is a hidden button, yet it still feeds part 11's letter.
    QTest::newRow("hidden part-11 button counts") << Marks{{"SBL112", "W"}} << 11 << "W";
    // A mark on part 1 gives part 19 nothing, so part 19 stays blank like every unmarked part.
    QTest::newRow("unmarked part") << Marks{{"SB1", "X"}} << 19 << " ";
}

void TestCarCheckPanel::carCheckString()
{
    QFETCH(Marks, marks);
    QFETCH(int, part);
    QFETCH(QString, letter);
    const QString column = GetCarCheckString(marked(marks));
    // The column is 100 characters and part n sits at index n - 1, so part 3 is read as
    // column.mid(2, 1).
    QCOMPARE(column.size(), 100);
    QCOMPARE(column.mid(part - 1, 1), letter);
    // Only parts 1 to 19 are filled here: from index 19 on, every row expects 81 blanks.
    QCOMPARE(column.mid(19), QString(81, QLatin1Char(' ')));
}

void TestCarCheckPanel::detailStrings_data()
{
    QTest::addColumn<Marks>("marks");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("positions");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QString>("gbn1");
    QTest::addColumn<QString>("gbn2");
    // With no marks the three lists are empty strings, while the flag strings stay zero-filled at
    // 8 and 11 characters.
    QTest::newRow("nothing marked") << Marks{} << ""
                                    << ""
                                    << ""
                                    << "00000000"
                                    << "00000000000";
    // Listed in the button order, not in the order of marking.
    QTest::newRow("three marks") << Marks{{"SBR31", "W"}, {"SB7", "W"}, {"SBL2", "X"}} << "SBL2X,SB7W,SBR31W,"
                                 << "22,107,99,"
                                 << "X,W,W,"
                                 << "01100010"
                                 << "00000000000";
    // A blank caption adds no entry to any list and sets no flag.
    QTest::newRow("no defect is no mark") << Marks{{"SB16", " "}, {"SB1", "T"}} << "SB1T,"
                                          << "27,"
                                          << "T,"
                                          << "10000000"
                                          << "00000000000";
    // gbn1 flags parts 1 to 8 and gbn2 parts 9 to 19, one character each: SB9, SBL112 and SB18 set
    // parts 9, 11 and 18, indices 0, 2 and 9 of gbn2, giving 10100000010; in the row above, SBL2,
    // SB7 and SBR31 set parts 2, 7 and 3 of gbn1, giving 01100010.
    QTest::newRow("parts 9 to 19") << Marks{{"SB9", "A"}, {"SB18", "U"}, {"SBL112", "C"}}
                                   << "SB9A,SBL112C,SB18U,"
                                   << "33,171,193,"
                                   << "A,C,U,"
                                   << "00000000"
                                   << "10100000010";
}

void TestCarCheckPanel::detailStrings()
{
    QFETCH(Marks, marks);
    const Detail d = MakeCarCheckDetail(marked(marks));
    // QTEST compares each field with the column of that name in the current data row.
    QTEST(d.detailCarCheck, "detail");
    QTEST(d.carCheckPosition, "positions");
    QTEST(d.carCheckSymbol, "symbols");
    QTEST(d.carCheckGbn1, "gbn1");
    QTEST(d.carCheckGbn2, "gbn2");
}

void TestCarCheckPanel::applyStored_data()
{
    QTest::addColumn<Marks>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Marks>("after");
    // In DetailCarCheck mode only comma-terminated items are read, so SB7W without its comma is
    // dropped.
    QTest::newRow("text after the last comma ignored") << Marks{} << "SBL2X,SB7W"
                                                       << "DetailCarCheck" << Marks{{"SBL2", "X"}};
    QTest::newRow("with final comma") << Marks{} << "SBL2X,SB7W,"
                                      << "DetailCarCheck" << Marks{{"SBL2", "X"}, {"SB7", "W"}};
    // SBX9X matches no button and the empty item between the final commas is skipped; a caption
    // the value does not name, such as SB1, keeps its letter.
    QTest::newRow("unknown names skipped, others kept")
        << Marks{{"SB1", "T"}} << "SBX9X,SB5A,,"
        << "DetailCarCheck" << Marks{{"SB1", "T"}, {"SB5", "A"}};
    QTest::newRow("hidden button") << Marks{} << "SBL112W,"
                                   << "DetailCarCheck" << Marks{{"SBL112", "W"}};
    QTest::newRow("empty value changes nothing") << Marks{{"SB4", "C"}} << ""
                                                 << "DetailCarCheck" << Marks{{"SB4", "C"}};
    // CarCheckAllClear empties every caption, hidden buttons included, whatever the value holds.
    QTest::newRow("clear all") << Marks{{"SB4", "C"}, {"SBR112", "X"}} << ""
                               << "CarCheckAllClear" << Marks{};
    // A mode that is neither DetailCarCheck nor CarCheckAllClear leaves the captions as they were.
    QTest::newRow("unbuilt mode changes nothing") << Marks{{"SB4", "C"}} << "SB4X,"
                                                  << "CarCheckClear" << Marks{{"SB4", "C"}};
}

void TestCarCheckPanel::applyStored()
{
    QFETCH(Marks, before);
    QFETCH(QString, value);
    QFETCH(QString, mode);
    QFETCH(Marks, after);
    QStringList captions = marked(before);
    // The captions are changed in place, so the whole list is compared with the one built from the
    // expected marks.
    SetCarCheckString(captions, value, mode);
    QCOMPARE(captions, marked(after));
}

void TestCarCheckPanel::readOnlyMarks_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("alignment");
    const int bottomRight = int(Qt::AlignRight | Qt::AlignBottom);
    // Marks sit in 25 by 23 cells, 20 to a row: position n goes to row (n - 1) / 20 and column (n
    // - 1) % 20, so 20 lands at x 475, y 0 and 21 wraps to x 0, y 23.
    QTest::newRow("20") << "20" << QRect(475, 0, 25, 23) << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("21") << "21" << QRect(0, 23, 25, 23) << bottomRight;
    QTest::newRow("40") << "40" << QRect(475, 23, 25, 23) << int(Qt::AlignLeft | Qt::AlignTop);
    // A position that is not a number gets the same cell and alignment as 20.
    QTest::newRow("no number") << "ab" << QRect(475, 0, 25, 23) << int(Qt::AlignLeft | Qt::AlignTop);
    // 51 gives row 2 and column 10, a cell at x 250, y 46, drawn 5 pixels further left at 245;
    // position 10, in column 9, keeps x 225.
    QTest::newRow("column 11 moves 5 left")
        << "51" << QRect(245, 46, 25, 23) << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("column 10 keeps its cell") << "10" << QRect(225, 0, 25, 23) << bottomRight;
}

void TestCarCheckPanel::readOnlyMarks()
{
    QFETCH(QString, position);
    QFETCH(QRect, rect);
    QFETCH(int, alignment);
    // The position under test is the second of three items, so its letter comes from the second
    // symbol, X.
    const QList<Mark> marks =
        ReadOnlyMarks(QStringLiteral("1,") + position + QStringLiteral(",99"), QStringLiteral("A,X,W"));
    QCOMPARE(marks.size(), 2); // the item after the last comma is none
    QCOMPARE(marks.at(1).letter, QStringLiteral("X"));
    QCOMPARE(marks.at(1).rect, rect);
    QCOMPARE(int(marks.at(1).alignment), alignment);
}

QTEST_APPLESS_MAIN(TestCarCheckPanel)
#include "tst_carcheckpanel.moc"
