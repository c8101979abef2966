#include "mainwindow/appinstaller.h"

void AppInstaller::perform_search(const QString&) {}
