#include "mainwindow/appinstaller.h"

QFrame* AppInstaller::create_app_details_panel() { return nullptr; }
void AppInstaller::show_app_details(const JsonRef&, const QString&) {}
void AppInstaller::reset_app_details() {}
QString AppInstaller::_detail_initials(const QString&) { return QStringLiteral("?"); }
