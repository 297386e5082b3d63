// A control told by its name, the comparison wrapped onto the next line.
#include <QWidget>

bool IsCloseButtonOfTheLedgerWindow(const QWidget *buttonThatTheClerkClickedInTheLedgerWindowOfTheDealer)
{
    return QLatin1String("BtnCloseTheLedgerWindowOfTheDealer") !=
           buttonThatTheClerkClickedInTheLedgerWindowOfTheDealer->objectName();
}
