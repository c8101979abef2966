/*
 * Reads a catalogue's TabStructure array: tabs copies its records in order, tab_name reads a
 * record's name, and find_tab and current_tab walk those records and return the first match, by
 * name or by a listed title.
 */
#include "editing/tabstructure.h"

namespace tabstructure {

std::vector<JsonRef> tabs(const JsonRef& catalogue)
{
    const JsonRef list = catalogue ? catalogue->array_member("TabStructure") : nullptr;
    return list ? list->items() : std::vector<JsonRef>();
}

std::optional<QString> tab_name(const JsonRef& tab)
{
    if (!tab->contains("tab_name"))
        return std::nullopt;
    return tab->text_or("tab_name");
}

JsonRef find_tab(const JsonRef& catalogue, const QString& name)
{
    for (const JsonRef& tab : tabs(catalogue)) {
        // A tab without tab_name gives nothing, which never equals a name, so such a tab is never
        // found.
        if (tab_name(tab) == name)
            return tab;
    }
    return nullptr;
}

bool lists_title(const JsonRef& tab, const QString& title)
{
    const JsonRef titles = tab->array_member("categories");
    if (!titles)
        return false;
    return std::any_of(titles->items().begin(), titles->items().end(), [&](const JsonRef& listed) {
        return listed->is_string() && listed->as_qstring() == title;
    });
}

std::optional<QString> current_tab(const JsonRef& catalogue, const QString& title)
{
    for (const JsonRef& tab : tabs(catalogue)) {
        if (lists_title(tab, title))
            return tab_name(tab);
    }
    return std::nullopt;
}

} // namespace tabstructure
