#include "records/UPhotoSave.h"

TFrmPhotoSave::TFrmPhotoSave(QWidget *parent) : TOnCarBase(Twin::PhotoSave, parent)
{
    setObjectName(QStringLiteral("FrmPhotoSave"));
}

int OpenPhotoSave(QWidget *parent, const QHash<QString, QString> &values)
{
    TFrmPhotoSave editor(parent);
    editor.FillListing(values);
    return editor.exec();
}
