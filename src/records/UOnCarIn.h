#pragma once

#include "records/UOnCarBase.h"

// The listing editor of the listing ledger ("FrmOnCarIn"): also loads the several-photo page into a
// hidden pane, hides the photo page in association 45 and sends the listing sync after a save.
class TFrmOnCarIn : public TOnCarBase
{
    Q_OBJECT

public:
    explicit TFrmOnCarIn(const Dealer &dealer, QWidget *parent = nullptr);
};
