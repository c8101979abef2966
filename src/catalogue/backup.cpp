#include "mainwindow/appinstaller.h"

void AppInstaller::export_settings() {}
void AppInstaller::import_settings() {}
