#pragma once

#include "catalogue/jsonvalue.h"
#include "commands/scriptstep.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppEntryWidget;
class ImageCacheManager;
class LineLimitedLabel;
class MemberLookup;
class QApplication;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLocalServer;
class QMenuBar;
class QPlainTextEdit;
class QPoint;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class ResultRows;

// The main window and the hub of the program's state. Its operations are defined in the
// folders of the parts they belong to: catalogue/ (documents, backup, reload), widgets/
// (reorder), tabs/ (tab building, search), commands/ (winget, scripts, system actions),
// editing/ (context menus, entry editor, adding, editing, deleting, moving a category) and
// mainwindow/ (construction, menus, styles, details panel, selection).
class AppInstaller : public QMainWindow {
    Q_OBJECT

public:
    explicit AppInstaller(QApplication* app_instance, const QString& lang_code = QStringLiteral("en"));
    ~AppInstaller() override;

    // --- State shared by the parts of the program -------------------------------------
    QApplication* app = nullptr;
    ImageCacheManager* image_cache_manager = nullptr; // lives as long as the window
    QString current_lang_code;
    QList<QCheckBox*> checkboxes;             // check boxes of all category rows, in build order
    JsonRef config;                           // the catalogue in memory
    int total_app_count = 0;
    QString app_config_file;
    QString settings_file;
    QWidget* central_widget = nullptr;
    QVBoxLayout* main_layout = nullptr;
    QSet<QString> last_selection_backup;      // winget ids unticked by the last clear
    bool is_undo_mode = false;
    QHash<QString, QCheckBox*> checkbox_map;  // winget id -> check box of a category row
    QLocalServer* _activation_server = nullptr;

    // Widgets of the tree built by init_ui.
    QMenuBar* main_menu_bar = nullptr;
    QLabel* header_label = nullptr;
    LineLimitedLabel* header_subtitle_label = nullptr;
    QPushButton* dark_button = nullptr;
    QPushButton* light_button = nullptr;
    QLineEdit* search_bar = nullptr;
    QPushButton* clear_btn = nullptr;
    QTabWidget* tabs = nullptr;
    QScrollArea* search_scroll_area = nullptr;
    QWidget* search_results_container = nullptr;
    QVBoxLayout* search_results_layout = nullptr;
    QFrame* app_details_panel = nullptr;
    QLabel* details_icon = nullptr;
    QLabel* details_title = nullptr;
    QLabel* details_info = nullptr;
    QLabel* details_meta = nullptr;
    QPlainTextEdit* output_console = nullptr;
    QLabel* warning_label = nullptr;
    QPushButton* run_button = nullptr;
    QPushButton* update_button = nullptr;
    QPushButton* repair_button = nullptr;

    // --- Main window (mainwindow/) -----------------------------------------------------
    void init_ui();
    QFrame* create_separator();
    void set_theme(const QString& theme_name);
    void retranslate_ui();
    void change_language(const QString& lang_code);
    void _name_unlabelled_controls();
    // Gives the buttons of the header and the bottom row the width of their labels in the
    // language and look of the moment; called after every change of either.
    void _keep_button_labels_whole();
    QString _window_title_text() const;
    void show_about_dialog();
    QFrame* create_app_details_panel();
    void show_app_details(const JsonRef& action, const QString& image_path = QString());
    void reset_app_details();
    // Lets the texts of the details panel give up lines when the panel is too short for them,
    // so that the icon never covers the name.
    void _fit_details_texts();
    static QString _detail_initials(const QString& text);
    void update_selection_count();
    // Holds back the selection line while many boxes change at once (a load of the saved
    // marks): each change only notes that the line is due, and the last batch to close
    // writes it once, as the last of the changes would have.
    class SelectionCountBatch {
    public:
        explicit SelectionCountBatch(AppInstaller& window);
        ~SelectionCountBatch();
        SelectionCountBatch(const SelectionCountBatch&) = delete;
        SelectionCountBatch& operator=(const SelectionCountBatch&) = delete;

    private:
        AppInstaller& window_;
    };
    void toggle_clear_undo();
    void reset_undo_state();
    // Takes the menus of the last text pass off the menu bar and releases them and their
    // actions once control is back in the event loop.
    void _release_menus();
    QList<QPointer<QObject>> _menu_objects; // menus, actions and the language group of the last pass

    // --- Catalogue and settings (catalogue/) ------------------------------------------
    void load_config_data();
    bool save_config_data();
    // save_config_data with a further paragraph under the text of its error box. When
    // apps.json is not a whole catalogue after the failed save, a paragraph that says so and
    // names the copy of the last whole catalogue takes its place.
    bool _save_config_data(const QString& afterword);
    // The catalogue's bytes as the last load read them or the last save wrote them: whole,
    // what the copy kept before a save over apps.json falls back to.
    QByteArray _last_whole_config;
    // Saves a change already made to `config`; when the save fails, `undo` puts `config`
    // back as it was before the change, so that memory, file and screen agree. Putting back
    // a copy of the items() or members() of the one container that changed is enough, and
    // every record stays the same object.
    bool commit_config_change(const std::function<void()>& undo);
    void save_settings();
    void load_settings();
    void export_settings();
    void import_settings();
    void _reload_ui_after_config_change();

    // --- Rows and reordering (widgets/) ------------------------------------------------
    void reorder_app_in_category(const QString& category_title, int source_index, int target_index);

    // --- Tabs and search (tabs/) -------------------------------------------------------
    void rebuild_all_tabs();
    QWidget* create_apps_tab(const JsonRef& categories);
    const MemberLookup* _category_lookup = nullptr; // `AppCategories` by title while the tabs are built
    // The smallest size of an application row, measured once: lists take its width before
    // their rows are built, pages keep room for a few rows of its height.
    QSize _row_minimum_size();
    QSize _row_minimum_size_cache;
    QGroupBox* create_category_box(const QString& title, const JsonRef& entries, QWidget* parent);
    QWidget* create_system_tools_tab();
    QWidget* create_links_tab();
    QWidget* create_own_apps_tab();
    void perform_search(const QString& text);
    // Runs a search that is on screen again, so that its rows show and drive the check boxes
    // of the tabs as they are now (after a rebuild, after the saved marks were applied).
    void _refresh_search();
    // What the rows on screen were searched for: the text and the build of the tabs whose boxes
    // they drive. A refresh over the same build only takes the marks over again.
    struct SearchLink {
        QPointer<QCheckBox> result;
        QPointer<QCheckBox> linked;
    };
    QList<SearchLink> search_links;
    // The rows of the results on screen, built as they come into view; made by the first search.
    ResultRows* result_rows = nullptr;
    QString searched_text;
    int searched_build = -1;
    int tabs_build = 0;

    // --- Command execution (commands/) -------------------------------------------------
    void run_commands(const JsonRef& single_action = nullptr);
    void uninstall_app(const JsonRef& action);
    void update_all_apps();
    void repair_winget_sources();
    void execute_commands_new_terminal(const ScriptSteps& commands, const QString& title);
    void _execute_cmd_script(const ScriptSteps& commands, const QString& title);
    void execute_system_action(const JsonRef& action);
    void _open_ms_settings(const QString& uri);
    void open_store_updates();
    void check_winget_version();

    // --- Catalogue editing (editing/) --------------------------------------------------
    // The context menus. A chosen item runs inside the menu's exec, before the request that
    // opened the menu has returned; widgets that its change replaces are released only once
    // control is back in the event loop.
    void show_app_context_menu(const QPoint& position, QCheckBox* checkbox, const QString& category, int index);
    void show_button_context_menu(const QPoint& position, QWidget* button, const QString& item_type,
                                  const QString& category, int index);
    void show_category_context_menu(const QPoint& position, const QString& category_title, QGroupBox* group_box);
    void move_category(const QString& category_to_move, const std::optional<QString>& source_tab_name,
                       const QString& destination_tab_name);
    // The list of records of an item type ("app", "system", "link") and category, or nullptr.
    JsonRef get_data_pointer(const QString& item_type, const QString& category) const;
    void edit_item(const QString& item_type, const QString& category, int index);
    void add_item(const QString& item_type, const QString& category, std::optional<int> index = std::nullopt);
    void delete_item(const QString& item_type, const QString& category, int index);
    void _show_entry_info(const JsonRef& entry);
    // Saves a change made to `config` and shows it; a failed save undoes it (commit_config_change).
    void _save_and_reload(const std::function<void()>& undo);
    // Connect the right click of the widgets that the tab builders and the search create.
    void _hook_row_menu(AppEntryWidget* row, const QString& category);         // the row's index when asked
    void _hook_result_row_menu(QCheckBox* checkbox, const QString& category, int index); // fixed index
    void _hook_category_menu(QGroupBox* group_box, const QString& category_title);
    void _hook_button_menu(QPushButton* button, const QString& item_type, const QString& category, int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int selection_count_batches_ = 0;
    bool selection_count_due_ = false;
    // Owns the icon cache, also when the construction ends early.
    std::unique_ptr<ImageCacheManager> image_cache_owner_;
};
