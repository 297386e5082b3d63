#pragma once

#include "records/UOnCarBase.h"

// The listing editor opened after an intake and before a dealer purchase ("FrmPhotoSave").
class TFrmPhotoSave : public TOnCarBase
{
    Q_OBJECT

public:
    explicit TFrmPhotoSave(const Dealer &dealer, QWidget *parent = nullptr);
};

// Opens TFrmPhotoSave filled from values (FillListing; the caller puts the listing's values over the
// record's, as ReadListingEditorValues does), modally; the modal result (1 after a save).
int OpenPhotoSave(QWidget *parent, const Dealer &dealer, const QHash<QString, QString> &values);
