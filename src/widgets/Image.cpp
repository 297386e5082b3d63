#include "widgets/Image.h"

Image::Image(QWidget *parent) : QLabel(parent), Control(this) {}
