/*
 * Holds the constant command table and pop-up table, with read access through spans and a
 * case-insensitive lookup by action name. The gate lists are blank-separated number strings
 * checked by whole-token match. CommandGate::visible turns a command's menu or button gate into
 * shown, hidden or undecided. CommandSwitches collects the decided gates and adds the two bar
 * entries to form the name-to-visibility map that CommandBar::ApplySwitches applies.
 */
#include "app/Commands.h"

#include "app/UMain.h"

namespace {

// Whole-token membership: with "55 45", a govNo of "45" is listed but "4" is not.
bool listed(const char *list, const QString &govNo)
{
    // A null list or an empty number is never listed; with an empty govNo, hideExcept therefore
    // always hides and showExcept always shows.
    if (!list || govNo.isEmpty())
        return false;
    // SkipEmptyParts ignores doubled or trailing blanks in the list.
    const QStringList numbers = QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return numbers.contains(govNo);
}

using M = TFrmMain;
using O = CommandOpens;

// The main menu and the picture-button bar, in menu order.
const Command kCommands[] = {
    {.action = "N1",
     .button = "BtnClose",
     .caption = "종료",
     .form = nullptr,
     .unit = "UMain",
     .opens = O::Own,
     .own = &M::N1Click},
    {.action = "N3",
     .button = "BtnWonSe",
     .caption = "간편원부조회",
     .form = "FrmWonbuSe",
     .unit = "UWonbuSe",
     .opens = O::Child,
     .before = &M::SimpleRegisterAllowed},
    {.action = "N4",
     .button = "BtnWonbu",
     .caption = "상세원부조회",
     .form = "FrmWonbu",
     .unit = "UWonbu",
     .opens = O::Child,
     .before = &M::DetailedRegisterAllowed,
     .after = &M::ShowRegisterPoints},
    {.action = "N5",
     .button = "BtnPoint",
     .caption = "포인트이력조회",
     .form = "FrmPointSerch",
     .unit = "UPointSerch",
     .opens = O::Child,
     .menuGate = {.hideIn = "45"},
     .buttonGate = {.hideIn = "45"}},
    {.action = "N6",
     .button = "BtnHi",
     .caption = "하이패스",
     .form = nullptr,
     .unit = "UMain",
     .opens = O::Own,
     .menuGate = {.hideIn = "55 45"},
     .buttonGate = {.hideIn = "45"},
     .own = &M::N6Click},
    {.action = "N7",
     .button = "BtnJesi",
     .caption = "제시입력",
     .form = "FrmCarIn",
     .unit = "UCarIn",
     .opens = O::Runner,
     .menuGate = {.hideIn = "14 13 10 31 11"},
     .buttonGate = {.hideIn = "14 13 10 31"}},
    {.action = "N8",
     .button = "BtnSaleShop",
     .caption = "대장관리",
     .form = "FrmSaleShop",
     .unit = "USaleShop",
     .opens = O::Child,
     .before = &M::ClearSearchPanel},
    {.action = "N9",
     .button = "BtnDoc",
     .caption = "공문공지",
     .form = "FrmDocMail",
     .unit = "UDocMail",
     .opens = O::Runner,
     .menuGate = {.hideIn = "55 45"},
     .buttonGate = {.hideIn = "45"}},
    {.action = "N10",
     .button = "BtnDemo",
     .caption = "매물관리",
     .form = "FrmOnCarDeJang",
     .unit = "UOnCarDeJang",
     .opens = O::Child,
     .menuGate = {.hideIn = "55"},
     .before = &M::ClearSearchPanel},
    {.action = "N11",
     .button = "BtnMoveCalc",
     .caption = "이전비용",
     .form = "FrmMoveCalc",
     .unit = "UMoveCalc",
     .opens = O::Child},
    {.action = "N13",
     .button = nullptr,
     .caption = "판매/매입실적",
     .form = "FrmEmpMedoCount",
     .unit = "UEmpMedoCount",
     .opens = O::Child},
    {.action = "N14",
     .button = nullptr,
     .caption = "타상사/사원조회",
     .form = "FrmShopEmpSeek",
     .unit = "UShopEmpSeek",
     .opens = O::Child,
     .menuGate = {.hideIn = "55"}},
    {.action = "N25",
     .button = nullptr,
     .caption = "신차가격표",
     .form = nullptr,
     .unit = "UMain",
     .opens = O::Own,
     .own = &M::N25Click},
    {.action = "N28",
     .button = nullptr,
     .caption = "조합비내역",
     .form = nullptr,
     .unit = "UMain",
     .opens = O::Own,
     .menuGate = {.showIn = "11"}},
    {.action = "N29",
     .button = nullptr,
     .caption = "조합비내역",
     .form = "FrmGJPrint",
     .unit = "UGJPrint",
     .opens = O::Runner,
     .menuGate = {.showIn = "11"}},
    {.action = "N22",
     .button = nullptr,
     .caption = "상사관리",
     .form = "FrmShopInfo",
     .unit = "UShopInfo",
     .opens = O::Child,
     .after = &M::RunChildSearch},
    {.action = "N16",
     .button = nullptr,
     .caption = "사원관리",
     .form = "FrmEmpInfo",
     .unit = "UEmpInfo",
     .opens = O::Child,
     .after = &M::RunChildSearch},
    {.action = "N17",
     .button = nullptr,
     .caption = "고객관리",
     .form = "FrmCustInfo",
     .unit = "UCustInfo",
     .opens = O::Child},
    {.action = "N19",
     .button = nullptr,
     .caption = "신고서출력",
     .form = "FrmSuSickPrint",
     .unit = "USuSickPrint",
     .opens = O::Runner},
    {.action = "N20",
     .button = nullptr,
     .caption = "조합필요서식",
     .form = "FrmJohapSuSick",
     .unit = "UJohapSuSick",
     .opens = O::Child,
     .menuGate = {.hideIn = "55"},
     .before = &M::AssociationFormsInWindow},
    {.action = "N23",
     .button = "BtnSaleMg",
     .caption = "판매관리",
     .form = "FrmSaleMg",
     .unit = "USaleMg",
     .opens = O::Child,
     .menuGate = {.showIn = "99 80 11 13"},
     .buttonGate = {.showIn = "99 80 11 13"},
     .before = &M::SaleMgPasswordConfirmed},
    {.action = "N21",
     .button = "BtnGovNews",
     .caption = "조합소식",
     .form = nullptr,
     .unit = "UMain",
     .opens = O::Own,
     .menuGate = {.hideExcept = "30", .showIn = "30"},
     .buttonGate = {.hideExcept = "30", .showIn = "30"},
     .own = &M::N21Click},
    {.action = "N24",
     .button = nullptr,
     .caption = "상사변경",
     .form = nullptr,
     .unit = "UShopChange",
     .opens = O::Own,
     .menuGate = {.shopIp = true},
     .own = &M::N24Click},
    {.action = "N27",
     .button = "BtnCDF",
     .caption = "연장보험",
     .form = nullptr,
     .unit = "UMain",
     .opens = O::Own,
     .menuGate = {.hideIn = "45", .showExcept = "13 12 45"},
     .buttonGate = {.hideIn = "45", .showExcept = "13 12 45"},
     .own = &M::N27Click},
};

// The pop-ups of BtnInfo, BtnInfoMg and BtnSusick.
const PopUpItem kPopUpItems[] = {
    {"PmInfo", "BtnInfo", "PmInfoN13", "판매/매입 실적", "N13"},
    {"PmInfo", "BtnInfo", "PmInfoN14", "타 상사/사원조회", "N14"},
    {"PmInfo", "BtnInfo", "PmInfoN25", nullptr, "N25"},
    {"PmInfo", "BtnInfo", "N29", nullptr, "N29"},
    {"PmInfoMg", "BtnInfoMg", "N22", nullptr, "N22"},
    {"PmInfoMg", "BtnInfoMg", "N16", nullptr, "N16"},
    {"PmInfoMg", "BtnInfoMg", "N17", nullptr, "N17"},
    {"PmSusick", "BtnSusick", "PmSusickN19", "신고서식출력", "N19"},
    {"PmSusick", "BtnSusick", "PmSusickN20", nullptr, "N20"},
};

} // namespace

// Hiding checks come first, so they win over showing. For N27, whose gate has hideIn "45" and
// showExcept "13 12 45", the result for "45" is false, for "11" it is true, and for "12" it is
// nullopt.
std::optional<bool> CommandGate::visible(const QString &govNo, bool shopIpRegistered) const
{
    if (listed(hideIn, govNo))
        return false;
    // A set hideExcept hides every number outside its list; for N21, whose hideExcept and showIn
    // are both "30", "30" falls through to showIn and is shown.
    if (hideExcept && !listed(hideExcept, govNo))
        return false;
    if (listed(showIn, govNo))
        return true;
    if (showExcept && !listed(showExcept, govNo))
        return true;
    // The shopIp flag can only show a control; an unregistered IP leaves the decision undecided
    // rather than hiding.
    if (shopIp && shopIpRegistered)
        return true;
    return std::nullopt;
}

std::span<const Command> MainCommands()
{
    // The spans view the static arrays, so they remain valid for the whole program.
    return kCommands;
}

std::span<const PopUpItem> PopUpItems()
{
    return kPopUpItems;
}

// Linear scan in table order; the pointer returned points into the static table.
const Command *FindCommand(const QString &action)
{
    for (const Command &c : kCommands) {
        if (action.compare(QLatin1String(c.action), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

bool UsesPictureButtons(const QString &govNo)
{
    return listed("80 11 13", govNo);
}

QHash<QString, bool> CommandSwitches(const QString &govNo, bool shopIpRegistered)
{
    QHash<QString, bool> v;
    for (const Command &c : kCommands) {
        // An undecided gate adds nothing, so that action keeps its design-time visibility.
        if (const auto on = c.menuGate.visible(govNo, shopIpRegistered))
            v.insert(QLatin1String(c.action), *on);
        // A button gate is consulted only when the command has a button name to key it by.
        if (c.button) {
            if (const auto on = c.buttonGate.visible(govNo, shopIpRegistered))
                v.insert(QLatin1String(c.button), *on);
        }
    }
    // The two bar entries are inserted on every call and always have opposite values.
    const bool pictureButtons = UsesPictureButtons(govNo);
    v.insert(QStringLiteral("PaBtn"), pictureButtons);
    v.insert(QStringLiteral("ADocP"), !pictureButtons);
    return v;
}
