#include "catalogue/cataloguecheck.h"

#include "catalogue/appentry.h"

namespace {

bool has_text(const JsonRef& record, std::string_view key)
{
    return record && record->is_object() && record->contains(key);
}

// The first record of a group (a category, a web link group) that `usable` refuses, told by
// `problem` with %1 its place from 1 and %2 the group's name. A group that is no list is passed over.
template <typename Usable>
std::optional<QString> group_record_problem(const JsonRef& catalogue, std::string_view groups_key, Usable usable,
                                            const QString& problem)
{
    const JsonRef groups = catalogue->object_member(groups_key);
    if (!groups)
        return std::nullopt;
    for (const JsonValue::Member& group : groups->members()) {
        if (!group.value->is_array())
            continue;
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
    if (auto problem = application_problem(catalogue))
        return problem;
    if (auto problem = system_action_problem(catalogue))
        return problem;
    return web_link_problem(catalogue);
}
