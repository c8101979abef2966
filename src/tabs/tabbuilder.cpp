#include "mainwindow/appinstaller.h"

#include "app/labeltext.h"
#include "app/translator.h"
#include "catalogue/appentry.h"
#include "catalogue/memberlookup.h"
#include "tabs/scrollpage.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/entrycheckbox.h"
#include "widgets/pendingrows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Takes a page off the screen for good. The rebuild may run inside a handler of one of the
// page's own widgets (a drop, a button, a menu), so the page is released only once control is
// back in the event loop; until then it stays hidden where it is, outside `tabs`, and whatever
// looks for lists or check boxes walks the pages of `tabs`. (Moving a whole page out of the
// window instead would restyle every one of its widgets first, which costs as much as building
// them.)
void retire_page(QWidget* page)
{
    page->hide();
    page->deleteLater();
}

// Adds a page under a title shown as written; the page is named after it for screen readers.
void add_tab(QTabWidget* tabs, QWidget* page, const QString& title)
{
    page->setAccessibleName(title);
    tabs->addTab(page, shown_as_written(title));
}

int catalogue_entry_count(const JsonRef& config)
{
    const JsonRef categories = config ? config->object_member("AppCategories") : nullptr;
    if (!categories)
        return 0;
    int count = 0;
    for (const JsonValue::Member& category : categories->members()) {
        if (category.value->is_array())
            count += static_cast<int>(category.value->items().size());
    }
    return count;
}

// Rebuilds the id map from the registered check boxes: the row built last holds a shared id.
QHash<QString, QCheckBox*> map_by_command(const QList<QCheckBox*>& checkboxes)
{
    QHash<QString, QCheckBox*> map;
    for (QCheckBox* checkbox : checkboxes) {
        const QString command = appentry::id(entry_of_checkbox(checkbox)).value_or(QString());
        if (!command.isEmpty())
            map.insert(command, checkbox);
    }
    return map;
}

// How many whole rows an application page shows at the least, below its first box's title.
constexpr int ROWS_ALWAYS_IN_VIEW = 3;

// The height of a view that shows the title of the page's first box and `rows` whole rows of
// `row_height` below it (the box's title in the font of the sheet: asked for its size, a
// widget takes its look first).
int view_height_for_rows(const ScrollPage& scroll_page, int rows, int row_height)
{
    const auto* box = scroll_page.content->findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
    const auto* list = box ? box->findChild<AppCategoryDropList*>() : nullptr;
    if (!list)
        return 0;
    const int box_title_and_frame = box->minimumSizeHint().height() - list->minimumSizeHint().height();
    return scroll_page.layout->contentsMargins().top() + box_title_and_frame +
           list->layout()->contentsMargins().top() + rows * row_height;
}

} // namespace

QSize AppInstaller::_row_minimum_size()
{
    // The same for both looks and every language: rows show catalogue texts only.
    if (_row_minimum_size_cache.isEmpty())
        _row_minimum_size_cache = AppEntryWidget::minimum_row_size(tabs);
    return _row_minimum_size_cache;
}

void AppInstaller::rebuild_all_tabs()
{
    setUpdatesEnabled(false);
    const auto restore_updates = qScopeGuard([this] {
        if (isVisible()) // during construction the start-up switches them on after showing
            setUpdatesEnabled(true);
    });

    // Hidden while it is rebuilt, so that no page is shown (and built) on its way in; showing it
    // at the end shows the current page and its rows in one pass. While a search is on screen
    // it stays hidden.
    const bool tabs_on_screen = !tabs->isHidden();
    tabs->hide();
    const auto show_tabs_again = qScopeGuard([this, tabs_on_screen] {
        if (tabs_on_screen)
            tabs->show();
    });

    reset_undo_state();
    ++tabs_build;
    checkboxes.clear();
    checkbox_map = QHash<QString, QCheckBox*>();
    total_app_count = catalogue_entry_count(config);

    const int previous_index = tabs->currentIndex();
    // The current page goes last: taking away the current page shows the next one, and showing
    // a page lays out all of its rows, only for it to be taken away as well.
    for (int tab = tabs->count() - 1; tab >= 0; --tab) {
        if (tab == previous_index)
            continue;
        QWidget* page = tabs->widget(tab);
        tabs->removeTab(tab);
        retire_page(page);
    }
    while (tabs->count() > 0) {
        QWidget* page = tabs->widget(0);
        tabs->removeTab(0);
        retire_page(page);
    }

    // Every title of every tab is looked up by name: through one index of the categories.
    const MemberLookup category_lookup(config ? config->get("AppCategories") : nullptr);
    _category_lookup = &category_lookup;
    const auto forget_lookup = qScopeGuard([this] { _category_lookup = nullptr; });
    const JsonRef tab_structure = config ? config->array_member("TabStructure") : nullptr;
    if (!tab_structure || tab_structure->items().empty()) {
        auto* error_page = new QLabel(tr_text(QStringLiteral("tab_error_text")), tabs);
        add_tab(tabs, error_page, tr_text(QStringLiteral("config_file_not_found_title")));
    } else {
        for (const JsonRef& tab_info : tab_structure->items()) {
            QWidget* page = create_apps_tab(tab_info->array_member("categories")); // missing: no box
            const QString title = tab_info->contains("tab_name") ? tab_info->text_or("tab_name")
                                                                 : tr_text(QStringLiteral("tab_unnamed"));
            add_tab(tabs, page, title);
        }
    }
    add_tab(tabs, create_system_tools_tab(), tr_text(QStringLiteral("tab_system_tools")));
    add_tab(tabs, create_links_tab(), tr_text(QStringLiteral("tab_web_links")));
    add_tab(tabs, create_own_apps_tab(), QStringLiteral("\U0001F31F Unsere Programme"));

    tabs->setCurrentIndex(std::max(0, previous_index)); // out of range: the first tab stays
    update_selection_count();
    _refresh_search(); // its rows drove check boxes that are gone now
}

QWidget* AppInstaller::create_apps_tab(const JsonRef& categories)
{
    const qsizetype registered_before = checkboxes.size();
    try {
        return build_scroll_page(tabs, [&](const ScrollPage& scroll_page) {
            if (!categories || !categories->is_array())
                return;
            std::optional<MemberLookup> own_lookup; // when called outside a rebuild
            if (!_category_lookup)
                own_lookup.emplace(config ? config->get("AppCategories") : nullptr);
            const MemberLookup& app_categories = own_lookup ? *own_lookup : *_category_lookup;
            for (const JsonRef& title : categories->items()) {
                const JsonRef entries = title->is_string() ? app_categories.get(title->as_utf8()) : nullptr;
                if (!entries)
                    continue; // a title the catalogue lacks gets no box
                QGroupBox* box = create_category_box(title->as_qstring(), entries, scroll_page.content);
                scroll_page.layout->addWidget(box);
            }
            scroll_page.page->set_minimum_view_height(
                view_height_for_rows(scroll_page, ROWS_ALWAYS_IN_VIEW, _row_minimum_size().height()));
        });
    } catch (...) {
        // The half-built page is gone; its check boxes leave the registry with it.
        checkboxes.resize(registered_before);
        checkbox_map = map_by_command(checkboxes);
        throw;
    }
}

QGroupBox* AppInstaller::create_category_box(const QString& title, const JsonRef& entries, QWidget* parent)
{
    auto* group_box = new QGroupBox(shown_as_written(title), parent);
    _hook_category_menu(group_box, title);
    auto* box_layout = new QVBoxLayout(group_box); // owned by the box even if a row fails
    box_layout->setSpacing(0);
    box_layout->setContentsMargins(0, 0, 0, 0);

    // Each row, built or waiting, takes what the stand-in row does: rows have one shape.
    auto* list = new AppCategoryDropList(title, _row_minimum_size().height(), group_box);
    // Its rows are built later, when shown; the list already takes their width.
    const QMargins around_rows = list->layout()->contentsMargins();
    list->setMinimumWidth(_row_minimum_size().width() + around_rows.left() + around_rows.right());
    list->home_tabs = tabs;
    list->image_cache_manager = image_cache_manager;
    connect(list, &AppCategoryDropList::reorder_requested, this, &AppInstaller::reorder_app_in_category);
    connect(list, &AppCategoryDropList::row_built, this, [this, title](AppEntryWidget* row) {
        _hook_row_menu(row, title);
        connect(row, &AppEntryWidget::details_requested, this, &AppInstaller::show_app_details);
    });
    if (entries->is_array()) {
        // Only the check boxes are made now; the list builds its rows when it is first shown.
        for (const JsonRef& entry : entries->items()) {
            QCheckBox* checkbox = AppEntryWidget::make_checkbox(entry, list->pending_rows.parent_for_next_box());
            // Connected after the box took its initial state, so building never counts.
            connect(checkbox, &QCheckBox::toggled, this, &AppInstaller::update_selection_count);
            list->add_pending_entry(entry, checkbox);
            checkboxes.append(checkbox);
            const QString command = appentry::id(entry).value_or(QString());
            if (!command.isEmpty())
                checkbox_map.insert(command, checkbox);
        }
    }
    box_layout->addWidget(list);
    return group_box;
}
