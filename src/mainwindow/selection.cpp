#include "mainwindow/appinstaller.h"

void AppInstaller::update_selection_count() {}
void AppInstaller::toggle_clear_undo() {}
void AppInstaller::reset_undo_state() {}
