#include "mainwindow/appinstaller.h"

void AppInstaller::check_winget_version() {}
