#include "mainwindow/appinstaller.h"

#include "app/paths.h"
#include "icons/imagecachemanager.h"
#include "mainwindow/windowgeometry.h"
#include "tabs/resultrows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QVBoxLayout>

AppInstaller::AppInstaller(QApplication* app_instance, const QString& lang_code)
    : QMainWindow(nullptr)
{
    setWindowIcon(QIcon(resource_path(QStringLiteral("icons/logo.ico"))));
    app = app_instance;
    image_cache_owner_ = std::make_unique<ImageCacheManager>(window_icon_sources());
    image_cache_manager = image_cache_owner_.get();
    current_lang_code = lang_code;
    checkboxes.clear();
    config = JsonValue::make_object();
    total_app_count = 0;
    app_config_file = PROD_APP_CONFIG_FILE;
    settings_file = PROD_SETTINGS_FILE;

    load_config_data(); // ends the process when the catalogue cannot be read

    central_widget = new QWidget(this);
    setCentralWidget(central_widget);
    main_layout = new QVBoxLayout(central_widget);
    last_selection_backup.clear();
    is_undo_mode = false;

    setUpdatesEnabled(false); // the start-up switches them on once the window is shown
    init_ui();
    set_theme(QStringLiteral("dark"));
    retranslate_ui();
    load_settings();
    if (!testAttribute(Qt::WA_Resized)) // the settings held no geometry
        place_new_window(this);
}

AppInstaller::~AppInstaller()
{
    // The result rows watch the search area's viewport and widget, and the area's teardown
    // still sends events to them (a layout leaving its widget): they go before the window's
    // widgets do, never watching an area that is half destroyed.
    delete result_rows;
    result_rows = nullptr;
}

void AppInstaller::closeEvent(QCloseEvent* event)
{
    save_settings();
    event->accept();
}
