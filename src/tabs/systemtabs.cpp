#include "mainwindow/appinstaller.h"

QWidget* AppInstaller::create_system_tools_tab() { return nullptr; }
QWidget* AppInstaller::create_links_tab() { return nullptr; }
