/*
 * Changes the catalogue in place. It finds the list for an item type and category, then edits,
 * inserts or removes one record after the dialog or the question, and commits through
 * _save_and_reload. Each change first copies what it alters and passes a lambda that puts the copy
 * back, which goes to commit_config_change. The user interface reloads only after a commit that
 * succeeds. Apps sit in per-category lists under AppCategories, links in groups under WebLinks,
 * and system actions in the single SystemActions list.
 */
#include "mainwindow/appinstaller.h"

#include "app/prompts.h"
#include "app/translator.h"
#include "catalogue/appentry.h"
#include "editing/editdialog.h"

#include <algorithm>

namespace {

const QString APP_TYPE = QStringLiteral("app");

// The record at `index` of `list`, or nullptr when there is none to change.
JsonRef record_at(const JsonRef& list, int index)
{
    if (!list || index < 0 || index >= static_cast<int>(list->items().size()))
        return nullptr;
    const JsonRef& record = list->items()[index];
    // A value at a valid index that is not an object also gives nullptr, so only records are
    // edited or removed.
    return record->is_object() ? record : nullptr;
}

} // namespace

JsonRef AppInstaller::get_data_pointer(const QString& item_type, const QString& category) const
{
    if (!config)
        return nullptr;
    if (item_type == APP_TYPE) {
        const JsonRef categories = config->object_member("AppCategories");
        // A missing AppCategories object or category array gives nullptr, which the callers take
        // as nothing to change.
        return categories ? categories->array_member(category.toStdString()) : nullptr;
    }
    if (item_type == QLatin1String("system"))
        return config->array_member("SystemActions"); // one flat list: the category plays no part
    if (item_type == QLatin1String("link")) {
        const JsonRef groups = config->object_member("WebLinks");
        return groups ? groups->array_member(category.toStdString()) : nullptr;
    }
    return nullptr;
}

void AppInstaller::edit_item(const QString& item_type, const QString& category, int index)
{
    const JsonRef record = record_at(get_data_pointer(item_type, category), index);
    if (!record)
        return;
    EditDialog dialog(item_type, this, record);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // Fields replace the values of their keys in place or follow the record's last key; every
    // other key (an application's type, default, extra arguments, icon address) stays.
    const JsonRef typed = dialog.get_data();
    // The undo puts back this copy of the members, that is, the record as it was before the typed
    // fields were set.
    const std::vector<JsonValue::Member> before = record->members();
    for (const JsonValue::Member& field : typed->members())
        record->set(field.key, field.value);
    _save_and_reload([record, before] { record->members() = before; });
}

void AppInstaller::add_item(const QString& item_type, const QString& category, std::optional<int> index)
{
    // Looked up before the dialog opens: nothing is typed for a list that is not there.
    const JsonRef list = get_data_pointer(item_type, category);
    if (!list)
        return;
    EditDialog dialog(item_type, this);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const JsonRef record = dialog.get_data();
    if (item_type == APP_TYPE) {
        // Only a new app gets the install type and a false default; an edited app keeps the values
        // its record already has.
        record->set(appentry::TYPE, JsonValue::make_string(std::string(appentry::INSTALL_TYPE)));
        record->set(appentry::DEFAULT, JsonValue::make_bool(false));
    }
    std::vector<JsonRef>& items = list->items();
    const std::vector<JsonRef> before = items;
    const int count = static_cast<int>(items.size());
    // With 4 records, index 7 is clamped to 4 and appends, a missing index also appends, and index
    // 0 puts the record first.
    const int position = index ? std::clamp(*index, 0, count) : count;
    items.insert(items.begin() + position, record);
    _save_and_reload([list, before] { list->items() = before; });
}

void AppInstaller::delete_item(const QString& item_type, const QString& category, int index)
{
    const JsonRef list = get_data_pointer(item_type, category);
    const JsonRef record = record_at(list, index);
    if (!record)
        return;
    const QString name = appentry::member_text(record, appentry::TEXT).value_or(QStringLiteral("Unbenannt"));
    const bool yes = prompts::question(this, translator->get(QStringLiteral("remove_entry_confirm_title")),
                                       translator->get(QStringLiteral("remove_entry_confirm_text"),
                                                       {{QStringLiteral("entry_text"), name}}),
                                       QMessageBox::NoButton);
    if (!yes)
        return;
    const std::vector<JsonRef> before = list->items();
    // The index is known to be valid here, because record_at returned a record for it.
    list->items().erase(list->items().begin() + index);
    _save_and_reload([list, before] { list->items() = before; });
}

void AppInstaller::_save_and_reload(const std::function<void()>& undo)
{
    // The window is reloaded only when commit_config_change reports success; otherwise the reload
    // is skipped.
    if (!commit_config_change(undo))
        return;
    _reload_ui_after_config_change();
}
