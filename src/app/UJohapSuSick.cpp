/*
 * Shows the association's document folder from the download host in an embedded browser child
 * window. FolderName maps the dealer's association number to a folder: four names are fixed in the
 * code and five are read from the configuration. FolderUrl turns that folder into an address under
 * johapdoc/. Every show and every refresh press navigates the browser there, and when there is no
 * address the page already in the browser stays. The window sets itself into the global
 * FrmJohapSuSick and clears it when destroyed, but only while it still holds itself.
 */
#include "app/UJohapSuSick.h"
#include "ui_UJohapSuSick.h"

#include "data/Context.h"
#include "lib/ActionGuard.h"
#include "platform/AppConfig.h"
#include "platform/Http.h"
#include "widgets/WebPane.h"

TFrmJohapSuSick *FrmJohapSuSick = nullptr;

namespace {
constexpr int ExitRightGap = 6;
constexpr int ButtonGap = 4;
} // namespace

TFrmJohapSuSick::TFrmJohapSuSick(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(new Ui::TFrmJohapSuSick), m_wb1(WebPane::create(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmJohapSuSick"));
    FrmJohapSuSick = this;
    m_wb1->setObjectName(QStringLiteral("WB1"));
    ui->browserLayout->addWidget(m_wb1);
    placeButtons();

    ConnectAction(ui->BtnRefresh, &QPushButton::clicked, this, &TFrmJohapSuSick::BtnRefreshClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmJohapSuSick::BtnExitClick);
    // The buttons are re-anchored on every caption resize, so they keep to the right edge.
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmJohapSuSick::placeButtons);
}

TFrmJohapSuSick::~TFrmJohapSuSick()
{
    // Checked so that a later instance already stored in the global is not cleared.
    if (FrmJohapSuSick == this)
        FrmJohapSuSick = nullptr;
}

QString TFrmJohapSuSick::FolderName(const QString &govNo)
{
    if (govNo == QLatin1String("14"))
        return QStringLiteral("daejeon");
    if (govNo == QLatin1String("16"))
        return QStringLiteral("ulsan");
    if (govNo == QLatin1String("12"))
        return QStringLiteral("daegu");
    if (govNo == QLatin1String("13"))
        return QStringLiteral("busan");
    static const QStringList configured = {QStringLiteral("10"), QStringLiteral("31"), QStringLiteral("45"),
                                           QStringLiteral("80"), QStringLiteral("11")};
    // The configured entry is trimmed. A missing or blank entry gives an empty name, which
    // FolderUrl turns into an empty URL.
    if (configured.contains(govNo))
        return AppConfig::value(QStringLiteral("johapdoc"), QStringLiteral("folder_") + govNo).trimmed();
    return {};
}

QUrl TFrmJohapSuSick::FolderUrl(const QString &govNo)
{
    const QString folder = FolderName(govNo);
    if (folder.isEmpty())
        return {};
    const QString url =
        Http::hostUrl(Http::Host::Download, QString(QStringLiteral("johapdoc/") + folder + QLatin1Char('/')));
    // An empty host address also yields an empty QUrl, so BtnRefreshClick's isValid check skips
    // navigation.
    if (url.isEmpty())
        return {};
    return QUrl(url);
}

void TFrmJohapSuSick::showEvent(QShowEvent *event)
{
    TChildForm::showEvent(event);
    BtnRefreshClick();
}

void TFrmJohapSuSick::BtnRefreshClick()
{
    m_wb1->setSilent(true);
    const QUrl url = FolderUrl(dealer().govNo);
    if (url.isValid())
        m_wb1->navigate(url);
}

void TFrmJohapSuSick::BtnExitClick()
{
    close();
}

void TFrmJohapSuSick::placeButtons()
{
    const int width = ui->PCaption->width();
    // Exit sits 6 pixels from the caption's right edge and Refresh 4 pixels to the left of Exit.
    // With a 400-pixel caption and 75-pixel buttons, Exit lands at x = 319 and Refresh at x = 240.
    ui->BtnExit->move(width - ExitRightGap - ui->BtnExit->width(), ui->BtnExit->y());
    ui->BtnRefresh->move(ui->BtnExit->x() - ButtonGap - ui->BtnRefresh->width(), ui->BtnRefresh->y());
}
