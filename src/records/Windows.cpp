#include "records/Windows.h"

#include "app/UMain.h"
#include "records/UCarIn.h"
#include "records/UMoveCalc.h"
#include "records/UOnCarDeJang.h"
#include "records/UPhotoSave.h"

void registerRecordsWindows()
{
    TFrmMain::RegisterRunner(QStringLiteral("FrmCarIn"), [](TFrmMain *) { ShowCarIn(); });
    TFrmMain::RegisterForm(QStringLiteral("FrmMoveCalc"), []() { return new TFrmMoveCalc; });
    TFrmMain::RegisterForm(QStringLiteral("FrmOnCarDeJang"), []() { return new TFrmOnCarDeJang; });
    // The intake's photo step opens the listing editor; its result is not read.
    SetPhotoEditorOpener(
        [](QWidget *parent, const QHash<QString, QString> &values) { OpenPhotoSave(parent, values); });
}
