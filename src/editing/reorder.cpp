#include "mainwindow/appinstaller.h"

#include "widgets/appcategorydroplist.h"

#include <QTabWidget>

#include <algorithm>

namespace {

// Every list of the category on the pages that the tab widget holds now, in tab order. A
// category may stand on several tabs; each of its lists shows the same entries.
QList<AppCategoryDropList*> category_lists(QTabWidget* tabs, const QString& category_title)
{
    QList<AppCategoryDropList*> lists;
    if (!tabs)
        return lists;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QWidget* page = tabs->widget(tab);
        for (AppCategoryDropList* list : page->findChildren<AppCategoryDropList*>()) {
            if (list->category_title == category_title)
                lists.append(list);
        }
    }
    return lists;
}

} // namespace

void AppInstaller::reorder_app_in_category(const QString& category_title, int source_index, int target_index)
{
    const JsonRef categories = config ? config->object_member("AppCategories") : nullptr;
    const JsonRef entries = categories ? categories->array_member(category_title.toStdString()) : nullptr;
    if (!entries || entries->items().empty())
        return;
    std::vector<JsonRef>& items = entries->items();
    const int count = static_cast<int>(items.size());
    if (source_index < 0 || source_index >= count)
        return;
    target_index = std::clamp(target_index, 0, count);
    if (target_index == source_index || target_index == source_index + 1)
        return; // the entry would stay where it is: nothing to save
    const int visual_target_index = target_index;

    const JsonRef entry = items[source_index];
    items.erase(items.begin() + source_index);
    if (target_index > source_index)
        --target_index;
    items.insert(items.begin() + target_index, entry);

    // A failed save puts the entry back, so the rows' positions keep addressing the right
    // entries and the next save does not write a move the user was told had failed.
    const int placed_index = target_index;
    const bool saved = commit_config_change([entries, entry, source_index, placed_index] {
        std::vector<JsonRef>& list = entries->items();
        if (placed_index < static_cast<int>(list.size()) && list[placed_index] == entry) {
            list.erase(list.begin() + placed_index);
            list.insert(list.begin() + source_index, entry);
        }
    });
    if (!saved)
        return;

    const QList<AppCategoryDropList*> lists = category_lists(tabs, category_title);
    if (lists.isEmpty()) {
        // New rows start from their defaults: the marks go through the settings file, as in
        // every other rebuild, and the selection line follows them. Saved first, so that a
        // tick not yet saved is not lost.
        save_settings();
        rebuild_all_tabs();
        load_settings();
        update_selection_count();
        return;
    }
    // Moving rows in place changes no mark, so the console keeps what it shows (a script's
    // title, the version check's line).
    for (AppCategoryDropList* list : lists)
        list->reorder_entry(source_index, visual_target_index);
}
