#include "mainwindow/appinstaller.h"

void AppInstaller::init_ui() {}
QFrame* AppInstaller::create_separator() { return nullptr; }
