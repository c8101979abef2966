// Reaches Qt Widgets through Qt's common include folder.
#include "catalogue/jsonvalue.h"
#include <QtWidgets/QLabel>
