/*
 * Builds the listing editor as TOnCarBase's OnCarIn variant, named FrmOnCarIn.
 */
#include "records/UOnCarIn.h"

TFrmOnCarIn::TFrmOnCarIn(const Dealer &loggedIn, QWidget *parent)
    : TOnCarBase(loggedIn, Twin::OnCarIn, parent)
{
    setObjectName(QStringLiteral("FrmOnCarIn"));
}
