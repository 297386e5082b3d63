#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

namespace Ui {
class TFrmFileUpDown;
}

// The transfer dialog of a notice's attachment: downloads the file named by PaperFileName from the
// association's folder on the download host into the attachment folder, showing the progress. Its
// result is 1 when the whole file arrived.
class TFrmFileUpDown : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmFileUpDown(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmFileUpDown() override;

    QLabel *PaperFileName() const;
    QProgressBar *GGa() const;
    QTimer *TM() const { return m_tm; }
    // The text of status panel 1 or 2.
    QString StatusText(int panel) const;

    // The address of an attachment: [hosts] download + "/DocMail/" + association + "/" + the name.
    static QString AttachmentUrl(const QString &govNo, const QString &fileName);
    // Where attachments are kept: the user's data folder of the program (XDG data) + "Skin/".
    static QString AttachmentFolder();
    // True for a bare file name that stays inside the attachment folder as it stands: plain as
    // FileNames::isPlain has it (no folder part, control character, text-direction mark or leading
    // ":", not "." itself), and no "..".
    static bool IsPlainFileName(const QString &name);

    void TMTimer();
    // "종 료": closes the dialog; during a transfer it stops the transfer first, and nothing is kept.
    void BtnExitClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setStatus(int panel, const QString &text);
    void fail(const QString &message);

    // The status bar's two text panels, 1 and 2; null for another number.
    QLabel *statusPanel(int panel) const;

    const std::unique_ptr<Ui::TFrmFileUpDown> ui;
    QTimer *m_tm;
    std::array<QLabel *, 2> m_panels{};
    bool m_transferring = false;
    bool m_stopRequested = false;
};
