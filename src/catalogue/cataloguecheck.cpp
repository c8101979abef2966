#include "catalogue/cataloguecheck.h"

#include "catalogue/appentry.h"

namespace {

bool has_text(const JsonRef& record, std::string_view key)
{
    return record && record->is_object() && record->contains(key);
}

// The tab builder shows the error tab in place of the application tabs unless `TabStructure`
// is a list that holds at least one tab; a load puts an empty list in place of a missing one.
std::optional<QString> tab_structure_problem(const JsonRef& catalogue)
{
    const JsonRef tabs = catalogue->get("TabStructure");
    if (!tabs)
        return QStringLiteral("\"TabStructure\" is missing");
    if (!tabs->is_array())
        return QStringLiteral("\"TabStructure\" is not a list of tabs");
    if (tabs->items().empty())
        return QStringLiteral("\"TabStructure\" lists no tab");
    for (std::size_t i = 0; i < tabs->items().size(); ++i) {
        if (!tabs->items()[i]->is_object())
            return QStringLiteral("tab %1 of \"TabStructure\" is not a record").arg(i + 1);
    }
    return std::nullopt;
}

// A group object (`AppCategories`, `WebLinks`) whose every member is a list; a missing one is
// fine, the load puts an empty object in its place.
std::optional<QString> group_shape_problem(const JsonRef& catalogue, std::string_view groups_key)
{
    const JsonRef groups = catalogue->get(groups_key);
    if (!groups)
        return std::nullopt;
    const QString key = QString::fromUtf8(groups_key.data(), static_cast<qsizetype>(groups_key.size()));
    if (!groups->is_object())
        return QStringLiteral("\"%1\" is not an object of lists").arg(key);
    for (const JsonValue::Member& group : groups->members()) {
        if (!group.value->is_array())
            return QStringLiteral("'%1' of \"%2\" is not a list").arg(QString::fromStdString(group.key), key);
    }
    return std::nullopt;
}

std::optional<QString> system_actions_shape_problem(const JsonRef& catalogue)
{
    const JsonRef actions = catalogue->get("SystemActions");
    if (actions && !actions->is_array())
        return QStringLiteral("\"SystemActions\" is not a list");
    return std::nullopt;
}

// The first record of a group (a category, a web link group) that `usable` refuses, told by
// `problem` with %1 its place from 1 and %2 the group's name. The groups are lists by now.
template <typename Usable>
std::optional<QString> group_record_problem(const JsonRef& catalogue, std::string_view groups_key, Usable usable,
                                            const QString& problem)
{
    const JsonRef groups = catalogue->object_member(groups_key);
    if (!groups)
        return std::nullopt;
    for (const JsonValue::Member& group : groups->members()) {
        const std::vector<JsonRef>& records = group.value->items();
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!usable(records[i]))
                return problem.arg(i + 1).arg(QString::fromStdString(group.key));
        }
    }
    return std::nullopt;
}

// Every category counts, also one that no tab lists: the search shows the rows of all of them.
std::optional<QString> application_problem(const JsonRef& catalogue)
{
    return group_record_problem(
        catalogue, "AppCategories",
        [](const JsonRef& entry) { return entry->is_object() && appentry::name(entry); }, // a row needs a name
        QStringLiteral("entry %1 of the category '%2' has no \"text\""));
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
    return group_record_problem(
        catalogue, "WebLinks",
        [](const JsonRef& link) { return has_text(link, "text") && has_text(link, "url"); },
        QStringLiteral("web link %1 of the group '%2' lacks \"text\" or \"url\""));
}

} // namespace

std::optional<QString> catalogue_display_problem(const JsonRef& catalogue)
{
    if (!catalogue || !catalogue->is_object())
        return QStringLiteral("the top level of the document is not a JSON object");
    if (auto problem = tab_structure_problem(catalogue))
        return problem;
    if (auto problem = group_shape_problem(catalogue, "AppCategories"))
        return problem;
    if (auto problem = system_actions_shape_problem(catalogue))
        return problem;
    if (auto problem = group_shape_problem(catalogue, "WebLinks"))
        return problem;
    if (auto problem = application_problem(catalogue))
        return problem;
    if (auto problem = system_action_problem(catalogue))
        return problem;
    return web_link_problem(catalogue);
}
