/*
 * Builds the PhotoSave variant of TOnCarBase and opens it modally, already filled.
 */
#include "records/UPhotoSave.h"

TFrmPhotoSave::TFrmPhotoSave(const Dealer &loggedIn, QWidget *parent)
    : TOnCarBase(loggedIn, Twin::PhotoSave, parent)
{
    setObjectName(QStringLiteral("FrmPhotoSave"));
}

int OpenPhotoSave(QWidget *parent, const Dealer &dealer, const QHash<QString, QString> &values)
{
    // The editor lives on the stack and is destroyed once exec returns its result.
    TFrmPhotoSave editor(dealer, parent);
    editor.FillListing(values);
    return editor.exec();
}
