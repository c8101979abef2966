#include "catalogue/cataloguesearch.h"

#include "catalogue/appentry.h"

namespace {

// A field for matching, in lower case; a missing one matches nothing.
QString match_text(const std::optional<QString>& field)
{
    return field.value_or(QString()).toLower();
}

} // namespace

QList<SearchHit> search_catalogue(const JsonRef& config, const QString& text)
{
    QList<SearchHit> hits;
    const QString needle = text.toLower().trimmed();
    const JsonRef categories = config ? config->object_member("AppCategories") : nullptr;
    if (needle.isEmpty() || !categories)
        return hits;
    for (const JsonValue::Member& category : categories->members()) {
        if (!category.value->is_array())
            continue;
        int position = -1;
        for (const JsonRef& entry : category.value->items()) {
            ++position;
            // An imported catalogue may hold a nameless entry in a category no tab lists.
            if (!entry->is_object() || !appentry::name(entry))
                continue;
            if (match_text(appentry::name(entry)).contains(needle) || match_text(appentry::id(entry)).contains(needle))
                hits.append({QString::fromStdString(category.key), position, entry});
        }
    }
    return hits;
}
