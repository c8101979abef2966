#include "mainwindow/appinstaller.h"

void AppInstaller::set_theme(const QString&) {}
