// Reaches the window through the project's own include folder.
#include "catalogue/jsonvalue.h"
#  include "mainwindow/appinstaller.h"
