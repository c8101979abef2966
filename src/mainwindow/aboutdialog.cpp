#include "mainwindow/appinstaller.h"

void AppInstaller::show_about_dialog() {}
