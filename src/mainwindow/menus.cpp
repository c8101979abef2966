#include "mainwindow/appinstaller.h"

#include "app/paths.h"
#include "app/translator.h"
#include "widgets/linelimitedlabel.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

namespace {

struct Language {
    const char* code;
    const char* name; // in its own language, never translated
};

constexpr Language LANGUAGES[] = {
    {"de", "Deutsch"}, {"en", "English"}, {"es", "Español"}, {"fr", "Français"},
    {"pt", "Português"}, {"ru", "Русский"}, {"zh", "中文"}, {"ja", "日本語"},
};

QString translated(const char* key, const std::optional<QString>& default_text = std::nullopt)
{
    return translator->get(QString::fromLatin1(key), default_text);
}

} // namespace

void AppInstaller::_release_menus()
{
    main_menu_bar->clear();
    // The pass may run inside the triggered signal of one of these actions (a language
    // entry), so they are released once control is back in the event loop.
    for (const QPointer<QObject>& object : std::as_const(_menu_objects)) {
        if (object)
            object->deleteLater();
    }
    _menu_objects.clear();
}

void AppInstaller::retranslate_ui()
{
    _release_menus();

    QMenu* file_menu = main_menu_bar->addMenu(translated("file_menu", QStringLiteral("&Datei")));
    auto* export_action =
        new QAction(translated("export_settings_action", QStringLiteral("Einstellungen exportieren...")), this);
    connect(export_action, &QAction::triggered, this, [this] { export_settings(); });
    file_menu->addAction(export_action);
    auto* import_action =
        new QAction(translated("import_settings_action", QStringLiteral("Einstellungen importieren...")), this);
    connect(import_action, &QAction::triggered, this, [this] { import_settings(); });
    file_menu->addAction(import_action);

    QMenu* help_menu = main_menu_bar->addMenu(translated("help_menu"));
    auto* updates_action = new QAction(QStringLiteral("Nach Updates suchen..."), this);
    connect(updates_action, &QAction::triggered, this, [this] { open_store_updates(); });
    help_menu->addAction(updates_action);

    QMenu* language_menu = main_menu_bar->addMenu(translated("language_menu"));
    auto* language_group = new QActionGroup(this);
    language_group->setExclusive(true);
    _menu_objects << file_menu << export_action << import_action << help_menu << updates_action << language_menu
                  << language_group;
    for (const Language& language : LANGUAGES) {
        const QString code = QString::fromLatin1(language.code);
        auto* action = new QAction(QString::fromUtf8(language.name), this);
        action->setCheckable(true);
        action->setChecked(code == current_lang_code);
        // triggered, not toggled: only the user's choice switches, not the check above.
        connect(action, &QAction::triggered, this, [this, code] { change_language(code); });
        language_group->addAction(action);
        language_menu->addAction(action);
        _menu_objects << action;
    }

    help_menu->addSeparator();
    const Translator::Named program_name{{QStringLiteral("title"), QStringLiteral("Tarnivo")}};
    auto* about_action = new QAction(translator->get(QStringLiteral("about_action"), program_name), this);
    connect(about_action, &QAction::triggered, this, [this] { show_about_dialog(); });
    help_menu->addAction(about_action);
    _menu_objects << about_action;

    header_label->setText(QStringLiteral("<h2>") + translated("header_title") + QStringLiteral("</h2>"));
    header_subtitle_label->set_full_text(translated("header_subtitle", QString()));
    dark_button->setText(translated("dark_theme_button"));
    light_button->setText(translated("light_theme_button"));
    run_button->setText(translated("run_selected_button"));
    run_button->setToolTip(translated("run_selected_tooltip", QString()));
    update_button->setText(translated("update_all_button"));
    update_button->setToolTip(translated("update_all_tooltip", QString()));
    repair_button->setText(translated("repair_sources_button"));
    _keep_button_labels_whole();
    _name_unlabelled_controls();

    warning_label->hide();

    rebuild_all_tabs();
    load_settings();

    last_selection_backup = QSet<QString>();
    is_undo_mode = false;

    setWindowTitle(_window_title_text());
}

void AppInstaller::_name_unlabelled_controls()
{
    // What a screen reader announces for controls whose look carries no words of their own
    // (a placeholder is no name, and the console and the tab area show only their contents).
    search_bar->setAccessibleName(translated("search_field_accessible_name"));
    for (QToolButton* clear_search : search_bar->findChildren<QToolButton*>()) // the field's own clear button
        clear_search->setAccessibleName(translated("search_clear_accessible_name"));
    tabs->setAccessibleName(translated("tabs_accessible_name"));
    search_scroll_area->setAccessibleName(translated("search_results_accessible_name"));
    output_console->setAccessibleName(translated("output_console_accessible_name"));
    // The menu bar's own button for the menus that do not fit beside each other.
    if (auto* more = main_menu_bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(translated("menu_overflow_accessible_name"));
}

void AppInstaller::change_language(const QString& lang_code)
{
    if (lang_code == current_lang_code)
        return;
    translator->load_language(lang_code);
    current_lang_code = lang_code;
    save_settings(); // the rebuild below takes the marks and the geometry back from the file
    retranslate_ui();
}

QString AppInstaller::_window_title_text() const
{
    return translated("window_title", QStringLiteral("Tarnivo")) + QStringLiteral(" - ") + QStringLiteral("V.") +
           QString::fromLatin1(APP_VERSION);
}
