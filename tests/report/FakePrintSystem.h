#pragma once

#include "report/ReportOutput.h"

#include <QDir>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>

// A print system for tests: named printers that print into PDF files, and a print dialog answered by
// a script. Installed for its lifetime.
class FakePrintSystem : public PrintSystem
{
public:
    struct Job
    {
        QString printerName;
        QString jobName;
        QString pdfPath;
    };
    // Answers the dialog: changes the setup and returns true for OK, false for cancel.
    using DialogScript = std::function<bool(PrintDialogSetup &setup)>;

    explicit FakePrintSystem(QStringList printers) : m_printers(std::move(printers))
    {
        m_previous = SetPrintSystem(this);
    }
    ~FakePrintSystem() override { SetPrintSystem(m_previous); }

    void setDialogScript(DialogScript script) { m_script = std::move(script); }
    // The presets the dialog was opened with.
    const QList<PrintDialogSetup> &dialogPresets() const { return m_presets; }
    const QList<Job> &jobs() const { return m_jobs; }

    QStringList printerNames() const override { return m_printers; }
    bool serviceAnswers() const override { return m_serviceAnswers; }
    // As a print service that was stopped: it lists no printers and answers nothing.
    void stopService()
    {
        m_serviceAnswers = false;
        m_printers.clear();
    }

    bool execPrintDialog(PrintDialogSetup &setup, QWidget *) override
    {
        m_presets.append(setup);
        return m_script ? m_script(setup) : false;
    }

    std::unique_ptr<QPagedPaintDevice> openPrinter(const QString &printerName, const QString &jobName,
                                                   const QPageLayout &layout, QString *error) override
    {
        if (!m_printers.contains(printerName)) {
            if (error)
                *error = QStringLiteral("프린터 \"%1\"을(를) 찾을 수 없습니다.").arg(printerName);
            return nullptr;
        }
        const QString path = m_dir.filePath(QStringLiteral("job%1.pdf").arg(m_jobs.size() + 1));
        m_jobs.append({printerName, jobName, path});
        auto writer = std::make_unique<QPdfWriter>(path);
        writer->setPageLayout(layout);
        return writer;
    }

private:
    QStringList m_printers;
    bool m_serviceAnswers = true;
    DialogScript m_script;
    QList<PrintDialogSetup> m_presets;
    QList<Job> m_jobs;
    QTemporaryDir m_dir;
    PrintSystem *m_previous = nullptr;
};
