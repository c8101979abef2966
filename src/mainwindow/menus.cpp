#include "mainwindow/appinstaller.h"

void AppInstaller::retranslate_ui() {}
void AppInstaller::change_language(const QString&) {}
QString AppInstaller::_window_title_text() const { return QStringLiteral("Tarnivo - V.1.1.15.0"); }
