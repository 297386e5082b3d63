#include "records/Windows.h"

#include "app/UMain.h"
#include "records/UCarIn.h"
#include "records/UMoveCalc.h"
#include "records/UOnCarDeJang.h"

void registerRecordsWindows()
{
    TFrmMain::RegisterRunner(QStringLiteral("FrmCarIn"), [](TFrmMain *) { ShowCarIn(); });
    TFrmMain::RegisterForm(QLatin1String(TFrmMoveCalc::FormName), []() { return new TFrmMoveCalc; });
    TFrmMain::RegisterForm(QStringLiteral("FrmOnCarDeJang"), []() { return new TFrmOnCarDeJang; });
}
