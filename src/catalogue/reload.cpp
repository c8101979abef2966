#include "mainwindow/appinstaller.h"

void AppInstaller::_reload_ui_after_config_change()
{
    // A rebuild throws every row away: the settings file carries the marks across it.
    save_settings();
    // The window is rebuilt from what the save wrote, not from memory.
    load_config_data();
    retranslate_ui(); // rebuilds every tab and applies the settings file
    load_settings();
}
