#include "mainwindow/appinstaller.h"

void AppInstaller::run_commands(const JsonRef&) {}
void AppInstaller::uninstall_app(const JsonRef&) {}
void AppInstaller::update_all_apps() {}
void AppInstaller::repair_winget_sources() {}
