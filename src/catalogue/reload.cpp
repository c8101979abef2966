#include "mainwindow/appinstaller.h"

#include "tabs/scrollpage.h"

#include <QTabWidget>

void AppInstaller::_reload_ui_after_config_change()
{
    // The current tab's page is built anew; it opens where the user had scrolled it to.
    const int current_tab = tabs ? tabs->currentIndex() : -1;
    const std::optional<int> scrolled = tabs ? current_page_scroll(tabs) : std::nullopt;

    // A rebuild throws every row away: the settings file carries the marks across it.
    save_settings();
    // The window is rebuilt from what the save wrote, not from memory.
    load_config_data();
    retranslate_ui(); // rebuilds every tab and applies the settings file
    load_settings();

    if (scrolled && tabs->currentIndex() == current_tab)
        scroll_current_page(tabs, *scrolled);
}
