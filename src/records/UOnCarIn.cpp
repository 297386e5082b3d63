#include "records/UOnCarIn.h"

TFrmOnCarIn::TFrmOnCarIn(QWidget *parent) : TOnCarBase(Twin::OnCarIn, parent)
{
    setObjectName(QStringLiteral("FrmOnCarIn"));
}
