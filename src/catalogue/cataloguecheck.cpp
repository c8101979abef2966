#include "catalogue/cataloguecheck.h"

#include "catalogue/appentry.h"

namespace {

bool has_text(const JsonRef& record, std::string_view key)
{
    return record && record->is_object() && record->contains(key);
}

std::optional<QString> application_problem(const JsonRef& catalogue)
{
    const JsonRef tabs = catalogue->array_member("TabStructure");
    const JsonRef categories = catalogue->object_member("AppCategories");
    if (!tabs || !categories)
        return std::nullopt;
    for (const JsonRef& tab : tabs->items()) {
        const JsonRef titles = tab->is_object() ? tab->array_member("categories") : nullptr;
        if (!titles)
            continue;
        for (const JsonRef& title : titles->items()) {
            const JsonRef entries = title->is_string() ? categories->array_member(title->as_utf8()) : nullptr;
            if (!entries)
                continue;
            for (std::size_t i = 0; i < entries->items().size(); ++i) {
                const JsonRef& entry = entries->items()[i];
                if (!entry->is_object() || !appentry::name(entry)) // the row needs a name
                    return QStringLiteral("entry %1 of the category '%2' has no \"text\"")
                        .arg(i + 1)
                        .arg(title->as_qstring());
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> system_action_problem(const JsonRef& catalogue)
{
    const JsonRef actions = catalogue->array_member("SystemActions");
    if (!actions)
        return std::nullopt;
    for (std::size_t i = 0; i < actions->items().size(); ++i) {
        if (!has_text(actions->items()[i], "text"))
            return QStringLiteral("system action %1 has no \"text\"").arg(i + 1);
    }
    return std::nullopt;
}

std::optional<QString> web_link_problem(const JsonRef& catalogue)
{
    const JsonRef groups = catalogue->object_member("WebLinks");
    if (!groups)
        return std::nullopt;
    for (const JsonValue::Member& group : groups->members()) {
        if (!group.value->is_array())
            continue;
        for (std::size_t i = 0; i < group.value->items().size(); ++i) {
            const JsonRef& link = group.value->items()[i];
            if (!has_text(link, "text") || !has_text(link, "url"))
                return QStringLiteral("web link %1 of the group '%2' lacks \"text\" or \"url\"")
                    .arg(i + 1)
                    .arg(QString::fromStdString(group.key));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> catalogue_display_problem(const JsonRef& catalogue)
{
    if (!catalogue || !catalogue->is_object())
        return QStringLiteral("the top level of the document is not a JSON object");
    if (auto problem = application_problem(catalogue))
        return problem;
    if (auto problem = system_action_problem(catalogue))
        return problem;
    return web_link_problem(catalogue);
}
