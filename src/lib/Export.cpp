#include "lib/Export.h"
#include "lib/GridRoutines.h"
#include "platform/BusyCursor.h"

#include "data/SqlQuery.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/OwnerOnly.h"
#include "platform/UserFolders.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <algorithm>
#include <functional>
#include <memory>
#include <xlsxwriter.h>

namespace {

const QString SheetFont = QStringLiteral("굴림체");
constexpr double SheetFontSize = 10;
constexpr int MaxSignificantDigits = 15; // what a spreadsheet number holds exactly
constexpr double MaxColumnWidth = 255;

// Whether a cell text is a plain decimal number that a spreadsheet can hold without changing it:
// no sign other than a leading "-", no leading zeros, no exponent, at most 15 digits.
enum class CellKind
{
    Text,
    Integer,
    Decimal
};

CellKind kindOf(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (n > 0 && text[0] == u'-')
        i = 1;
    const qsizetype intStart = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && text[intStart] == u'0'))
        return CellKind::Text;
    qsizetype fracDigits = 0;
    if (i < n && text[i] == u'.') {
        ++i;
        const qsizetype fracStart = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        fracDigits = i - fracStart;
        if (fracDigits == 0)
            return CellKind::Text;
    }
    if (i != n || intDigits + fracDigits > MaxSignificantDigits)
        return CellKind::Text;
    if (intStart == 1 && fracDigits == 0 && intDigits == 1 && text[1] == u'0')
        return CellKind::Text; // "-0"
    return fracDigits == 0 ? CellKind::Integer : CellKind::Decimal;
}

// Width of a text in the sheet's character units: wide (Korean) characters take two.
int textWidth(QStringView text)
{
    int width = 0;
    for (const QChar ch : text)
        width += ch.unicode() < 0x1100 ? 1 : 2;
    return width;
}

// One sheet written row by row (libxlsxwriter's constant-memory mode).
class SheetWriter
{
public:
    ~SheetWriter()
    {
        if (m_book)
            workbook_close(m_book);
        if (!m_done && !m_path.isEmpty())
            QFile::remove(m_path);
    }

    bool open(const QString &title, QString *error)
    {
        const QString folder = ExportFolder();
        if (!OwnerOnly::makeOwnFolder(folder)) {
            *error = QStringLiteral("cannot create %1").arg(folder);
            return false;
        }
        QString name = FileNames::titleStem(title);
        if (name.isEmpty())
            name = QStringLiteral("Export");
        const QString stem = name + Clock::now().toString(QStringLiteral("_yyyyMMdd_HHmmss"));
        m_path = QDir(folder).filePath(stem + QStringLiteral(".xlsx"));
        for (int n = 2; QFile::exists(m_path); ++n)
            m_path = QDir(folder).filePath(QStringLiteral("%1_%2.xlsx").arg(stem, QString::number(n)));

        m_tmpDir = QFile::encodeName(folder);
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpDir.data();
        m_book = workbook_new_opt(QFile::encodeName(m_path).constData(), &options);
        if (!m_book) {
            *error = QStringLiteral("cannot create %1").arg(m_path);
            return false;
        }
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        const QByteArray font = SheetFont.toUtf8();
        m_text = workbook_add_format(m_book);
        format_set_font_name(m_text, font.constData());
        format_set_font_size(m_text, SheetFontSize);
        m_integer = workbook_add_format(m_book);
        format_set_font_name(m_integer, font.constData());
        format_set_font_size(m_integer, SheetFontSize);
        format_set_num_format(m_integer, "0");
        m_decimal = workbook_add_format(m_book);
        format_set_font_name(m_decimal, font.constData());
        format_set_font_size(m_decimal, SheetFontSize);
        return m_sheet && m_text && m_integer && m_decimal;
    }

    void title(int col, const QString &text)
    {
        fit(col, text);
        writeText(0, col, text);
    }

    // A cell of an amount or a count (numeric) as a number when it is one; every other cell (an
    // identifier such as a record or inspection number, a day, a name) as its text.
    void cell(int row, int col, const QString &text, bool numeric)
    {
        fit(col, text);
        switch (numeric ? kindOf(text) : CellKind::Text) {
        case CellKind::Integer:
            worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), integerValue(text), m_integer);
            break;
        case CellKind::Decimal:
            worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), text.toDouble(), m_decimal);
            break;
        case CellKind::Text:
            writeText(row, col, text);
            break;
        }
    }

    // Fits the columns and writes the file; the caller then owns it.
    bool finish(QString *error)
    {
        for (int c = 0; c < m_widths.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                                 qMin(m_widths.at(c) + 1.0, MaxColumnWidth), nullptr);
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        if (result != LXW_NO_ERROR) {
            *error = QString::fromUtf8(lxw_strerror(result));
            return false;
        }
        OwnerOnly::restrictFile(m_path);
        m_done = true;
        return true;
    }

    const QString &path() const { return m_path; }

private:
    void writeText(int row, int col, const QString &text)
    {
        if (text.isEmpty()) {
            worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(col), m_text);
            return;
        }
        m_utf8 = text.toUtf8();
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), m_utf8.constData(), m_text);
    }

    static double integerValue(QStringView text)
    {
        qint64 value = 0;
        const bool negative = text.startsWith(u'-');
        for (qsizetype i = negative ? 1 : 0; i < text.size(); ++i)
            value = value * 10 + (text[i].unicode() - u'0');
        return double(negative ? -value : value);
    }

    void fit(int col, const QString &text)
    {
        if (col >= m_widths.size())
            m_widths.resize(col + 1, 0);
        m_widths[col] = qMax(m_widths.at(col), textWidth(text));
    }

    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_text = nullptr;
    lxw_format *m_integer = nullptr;
    lxw_format *m_decimal = nullptr;
    QByteArray m_tmpDir;
    QByteArray m_utf8;
    QString m_path;
    QList<int> m_widths;
    bool m_done = false;
};

// Hands the written file to the spreadsheet program. Without one (the desktop has no program for the
// type, or its opener gives up) the file stays in the export folder and the user is told which program
// to install and where the file is.
bool openSheet(SheetWriter &sheet, BusyCursor &busy, int useHancell, QString *error)
{
    if (!sheet.finish(error))
        return false;
    const QString path = sheet.path();
    const QString missing =
        (useHancell != 0 ? QStringLiteral("한셀이 설치 되어 있지 않습니다 !, 한셀을 먼저 설치 하십시요")
                         : QStringLiteral("엑셀이 설치 되어 있지 않습니다 !, 엑셀을 먼저 설치 하십시요")) +
        MessageWith(QStringLiteral("\r\r내보낸 파일은 다음 위치에 저장되어 있습니다.\r%1"),
                    {QDir::toNativeSeparators(path)});
    // The desktop's opener may give up after this returned: the user is told then.
    const auto started = std::make_shared<bool>(false);
    if (Desktop::hasProgramFor(path) && Desktop::openFile(path, [started, missing] {
            if (*started)
                StyledShowMessage(missing, 4);
        })) {
        *started = true;
        return true;
    }
    busy.restore();
    StyledShowMessage(missing, 4);
    return false;
}

enum class Mask
{
    None,
    Full,
    BirthPart
};

QString maskedValue(const SqlQuery &dataset, const QString &field, int column, Mask mask)
{
    const QString stored = dataset.value(column).toString();
    if (mask == Mask::Full && (field.contains(u"Jumin") || field.contains(u"주민번호"))) {
        const QString v = DecryptText(stored);
        if (v.isEmpty() || v.contains(u'-'))
            return v;
        return v.left(6) + u'-' + v.mid(6, 7);
    }
    if (mask == Mask::BirthPart && (field.contains(u"Jumin") || field.contains(u"생년월일"))) {
        const QString v = DecryptText(stored);
        if ((v.size() < 4 || v.at(3) != u'-') && dataset.str(QStringLiteral("구분")) != u"법인")
            return v.left(6);
        return v;
    }
    return stored;
}

int gProgressAfterMs = 1000;

// The progress of an export that runs longer than a second, without a cancel button. While it shows,
// events but input are handled (nothing else can be started; timers run, so the rows are read before
// the sheet is written). A shorter export handles no events.
class ExportProgress
{
public:
    explicit ExportProgress(int rows) : m_rows(rows) { m_clock.start(); }
    void row(int row)
    {
        if (row % kRowsPerStep != 0)
            return;
        if (!m_dialog) {
            if (m_clock.elapsed() < gProgressAfterMs)
                return;
            m_dialog = std::make_unique<QProgressDialog>(QStringLiteral("엑셀 파일을 만들고 있습니다."),
                                                         QString(), 0, m_rows, QApplication::activeWindow());
            m_dialog->setObjectName(QStringLiteral("ExportProgress"));
            m_dialog->setWindowTitle(QStringLiteral("엑셀"));
            m_dialog->setMinimumDuration(0);
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            m_dialog->show();
        }
        m_dialog->setValue(row);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    static constexpr int kRowsPerStep = 100;
    int m_rows;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// Writes a new sheet of rows data rows with fill (which reports each row to the progress) and opens
// it; false (error set) when it cannot be written or opened.
bool writeSheet(const QString &title, int rows, int useHancell, QString *error,
                const std::function<void(SheetWriter &, ExportProgress &)> &fill)
{
    QString ignored;
    if (!error)
        error = &ignored;
    BusyCursor busy;
    SheetWriter sheet;
    if (!sheet.open(title, error))
        return false;
    {
        ExportProgress progress(rows);
        fill(sheet, progress);
    }
    return openSheet(sheet, busy, useHancell, error);
}

// A cell as a grid column of this format shows it (shown, made from the cell's raw text): a day, a time
// or a number in the column's form (a text), an amount as a number (0 for an empty one); an empty cell
// of another format stays empty.
QString sheetText(const QString &raw, const QString &shown, GridType format)
{
    if (format == gvInt)
        return QString(shown).remove(u',');
    if (format != gvNormal && raw.trimmed().isEmpty())
        return {};
    return shown;
}

// A data set carries no column formats: its field names mark its days and amounts.
bool namedAsDay(const QString &field)
{
    return field.endsWith(u"Day") || field.endsWith(u"일") || field.endsWith(u"일자");
}

bool containsAny(const QString &field, std::initializer_list<const char16_t *> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&field](const char16_t *word) { return field.contains(QStringView(word)); });
}

// Counts of cars, receipts, ... and of days (the ledger's days between presenting and sale, the sales
// book's days between purchase and sale).
bool namedAsCount(const QString &field)
{
    return containsAny(field, {u"Cnt", u"Count", u"건수", u"대수", u"수량", u"일수"}) || field == u"Turm" ||
           field == u"Diff";
}

bool namedAsAmount(const QString &field)
{
    return field.endsWith(u"Tax") ||
           containsAny(field, {u"Amt", u"Commi", u"금액", u"수수료", u"대행료", u"이익금", u"수익금",
                               u"관리비", u"이전비", u"주차비", u"비용", u"가액", u"부가세", u"소득세",
                               u"지방세", u"합계", u"현금"});
}

// A day as the database stores it: eight digits, "YYYYMMDD".
bool storedDay(QStringView value)
{
    if (value.size() != 8)
        return false;
    for (const QChar ch : value)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// The grid format a data set's value is written in, by its field's name: a stored day of a day's field
// as a day, an empty amount as an amount; any other value as it stands.
GridType dataSetFormat(const QString &field, const QString &value)
{
    if (namedAsDay(field) && storedDay(value))
        return gvDate;
    if (namedAsAmount(field) && value.trimmed().isEmpty())
        return gvInt;
    return gvNormal;
}

bool exportDataSet(const QString &title, SqlQuery &dataset, Mask mask, int useHancell, QString *error)
{
    // Every row first: a timer that runs while the progress shows may reuse this (shared) query.
    const QStringList fields = dataset.fieldNames();
    QList<bool> numeric;
    for (const QString &field : fields)
        numeric.append(namedAsAmount(field) || namedAsCount(field));
    QList<QStringList> rows;
    rows.reserve(dataset.recordCount());
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        QStringList values;
        values.reserve(fields.size());
        for (int c = 0; c < fields.size(); ++c) {
            const QString value = mask == Mask::None ? dataset.value(c).toString()
                                                     : maskedValue(dataset, fields.at(c), c, mask);
            const GridType format = dataSetFormat(fields.at(c), value);
            values.append(sheetText(value, GridCellText(value, format), format));
        }
        rows.append(values);
    }
    return writeSheet(title, int(rows.size()), useHancell, error,
                      [&](SheetWriter &sheet, ExportProgress &progress) {
                          for (int c = 0; c < fields.size(); ++c)
                              sheet.title(c, fields.at(c));
                          for (int r = 0; r < rows.size(); ++r) {
                              for (int c = 0; c < fields.size(); ++c)
                                  sheet.cell(r + 1, c, rows.at(r).at(c), numeric.at(c));
                              progress.row(r + 1);
                          }
                      });
}

GridType columnFormat(int col, const QList<TGridValue> &columns)
{
    return col < columns.size() ? columns.at(col).Format : gvNormal;
}

// A grid cell as the grid shows it.
QString gridSheetText(const StringGrid *grid, int col, int row, const QList<TGridValue> &columns)
{
    return sheetText(grid->cells(col, row), GridShownText(grid, col, row, columns),
                     columnFormat(col, columns));
}

} // namespace

void SetExportProgressAfterMs(int ms)
{
    gProgressAfterMs = ms;
}

QString ExportFolder()
{
    return UserFolders::programData() + QStringLiteral("/export");
}

bool ExportGridToSheet(const QString &title, StringGrid *grid, int useHancell, QString *error)
{
    return writeSheet(title, grid->rowCount() - 1, useHancell, error,
                      [grid](SheetWriter &sheet, ExportProgress &progress) {
                          const QList<TGridValue> columns = GridColumnsOf(grid);
                          QList<int> shown;
                          for (int c = 0; c < grid->colCount(); ++c) {
                              if (grid->colWidths(c) > 0)
                                  shown.append(c);
                          }
                          for (int i = 0; i < shown.size(); ++i)
                              sheet.title(i, grid->cells(shown.at(i), 0));
                          for (int r = 1; r < grid->rowCount(); ++r) {
                              for (int i = 0; i < shown.size(); ++i)
                                  sheet.cell(r, i, gridSheetText(grid, shown.at(i), r, columns),
                                             columnFormat(shown.at(i), columns) == gvInt);
                              progress.row(r);
                          }
                      });
}

bool ExportDataSetToSheet(const QString &title, SqlQuery &dataset, int useHancell, QString *error)
{
    return exportDataSet(title, dataset, Mask::None, useHancell, error);
}

bool ExportDataSetToSheetMasked(const QString &title, SqlQuery &dataset, const QString &mode, int useHancell,
                                QString *error)
{
    const Mask mask = mode == u"Y" ? Mask::Full : mode == u"C" ? Mask::BirthPart : Mask::None;
    return exportDataSet(title, dataset, mask, useHancell, error);
}
