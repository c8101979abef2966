#include "mainwindow/appinstaller.h"

void AppInstaller::load_config_data() { config = JsonValue::make_object(); }
bool AppInstaller::save_config_data() { return false; }
bool AppInstaller::commit_config_change(const std::function<void()>& undo) { if (save_config_data()) return true; undo(); return false; }
