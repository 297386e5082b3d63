#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QStyle>
#include <QTranslator>
#include <QTreeView>
#include <clocale>

namespace {
Q_LOGGING_CATEGORY(lcTranslations, "pelmora.translations", QtWarningMsg)

// Texts of Qt's that qtbase_ko does not have.
class MissingKoreanTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const struct
        {
            const char *source;
            const char *korean;
        } texts[] = {{"Folder", "폴더"}, {"Drive", "드라이브"}, {"File", "파일"}, {"%1 File", "%1 파일"}};
        for (const auto &t : texts) {
            if (qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.korean);
        }
        return {};
    }
};

// The file dialog sizes its "Date Modified" column for "10/29/81 02:02PM": a Korean date
// ("26. 12. 28. 오후 10:59") is wider. Each file dialog shown gets the column its widest date needs.
class FileDialogDates : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched))
                fitDateColumn(dialog);
        }
        return false;
    }

private:
    static void fitDateColumn(QFileDialog *dialog)
    {
        // The detail view, the dialog's one tree view.
        auto *view = dialog->findChild<QTreeView *>();
        if (!view)
            return;
        constexpr int DateColumn = 3;
        const QFontMetrics metrics(view->font());
        int widest = 0;
        for (const QTime time : {QTime(10, 59), QTime(22, 59)}) {
            const QString text =
                QLocale::system().toString(QDateTime(QDate(2026, 12, 28), time), QLocale::ShortFormat);
            widest = qMax(widest, metrics.horizontalAdvance(text));
        }
        // The item's own margins and room for its focus frame, as the delegate needs them.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int need = widest + 2 * margin + metrics.horizontalAdvance(u'0');
        QHeaderView *header = view->header();
        if (header->sectionSize(DateColumn) < need)
            header->resizeSection(DateColumn, need);
    }
};

// The locale variables Qt reads for its system locale, as the desktop set them.
struct SavedVariable
{
    const char *name;
    bool set = false;
    QByteArray value;
};
SavedVariable g_saved[] = {{"LC_ALL", false, {}}, {"LC_TIME", false, {}}};
bool g_prepared = false;
} // namespace

bool InstallQtTranslations()
{
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    static FileDialogDates *dates = nullptr;
    if (!dates) {
        dates = new FileDialogDates(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(dates);
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        qCWarning(lcTranslations).noquote() << "qtbase_ko not found in" << folder;
        delete translator;
        return false;
    }
    // It answers only texts qtbase_ko does not have.
    QCoreApplication::installTranslator(new MissingKoreanTexts(QCoreApplication::instance()));
    installed = translator;
    return true;
}

void PrepareKoreanLocale()
{
    const QByteArray timeLocale = !qgetenv("LC_ALL").isEmpty()    ? qgetenv("LC_ALL")
                                  : !qgetenv("LC_TIME").isEmpty() ? qgetenv("LC_TIME")
                                                                  : qgetenv("LANG");
    if (timeLocale.startsWith("ko"))
        return;
    for (SavedVariable &v : g_saved) {
        v.set = qEnvironmentVariableIsSet(v.name);
        v.value = qgetenv(v.name);
    }
    qunsetenv("LC_ALL");
    qputenv("LC_TIME", "ko_KR.UTF-8");
    g_prepared = true;
}

void RestoreDesktopLocale()
{
    if (!g_prepared)
        return;
    g_prepared = false;
    for (const SavedVariable &v : g_saved) {
        if (v.set)
            qputenv(v.name, v.value);
        else
            qunsetenv(v.name);
    }
    // The application object set the C library's locale from the changed environment (or, where the
    // Korean locale is not installed, fell back to "C"): the desktop's again.
    setlocale(LC_ALL, "");
}
