#include "mainwindow/appinstaller.h"

void AppInstaller::_reload_ui_after_config_change() {}
