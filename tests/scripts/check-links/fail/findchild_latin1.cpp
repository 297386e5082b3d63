// A button found by its name in a Qt string.
#include <QPushButton>

void ClickSearch(QWidget *window)
{
    window->findChild<QPushButton *>(QLatin1String("BtnSeek"))->click();
}
