#include "mainwindow/appinstaller.h"

void AppInstaller::rebuild_all_tabs() {}
QWidget* AppInstaller::create_apps_tab(const JsonRef&) { return nullptr; }
