#include "mainwindow/appinstaller.h"

void AppInstaller::execute_system_action(const JsonRef&) {}
void AppInstaller::_open_ms_settings(const QString&) {}
void AppInstaller::open_store_updates() {}
