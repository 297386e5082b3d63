// A child window opened by its form name.
#include "app/UMain.h"

void OpenTransfer(TFrmMain *main)
{
    main->FormOpen(QStringLiteral("FrmMove"));
}
