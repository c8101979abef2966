#include "catalogue/cataloguecheck.h"

#include "catalogue/appentry.h"

namespace {

bool has_text(const JsonRef& record, std::string_view key)
{
    return record && record->is_object() && record->contains(key);
}

// Every category counts, also one that no tab lists: the search shows the rows of all of them.
std::optional<QString> application_problem(const JsonRef& catalogue)
{
    const JsonRef categories = catalogue->object_member("AppCategories");
    if (!categories)
        return std::nullopt;
    for (const JsonValue::Member& category : categories->members()) {
        if (!category.value->is_array())
            continue;
        const std::vector<JsonRef>& entries = category.value->items();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i]->is_object() || !appentry::name(entries[i])) // a row needs a name
                return QStringLiteral("entry %1 of the category '%2' has no \"text\"")
                    .arg(i + 1)
                    .arg(QString::fromStdString(category.key));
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
