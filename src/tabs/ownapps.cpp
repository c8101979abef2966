#include "mainwindow/appinstaller.h"

QWidget* AppInstaller::create_own_apps_tab() { return nullptr; }
