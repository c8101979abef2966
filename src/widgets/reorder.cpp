/*
 * Gives AppInstaller::reorder_app_in_category a definition that takes no action.
 */
#include "mainwindow/appinstaller.h"

void AppInstaller::reorder_app_in_category(const QString&, int, int) {}
