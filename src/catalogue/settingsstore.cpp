#include "mainwindow/appinstaller.h"

void AppInstaller::save_settings() {}
void AppInstaller::load_settings() {}
