#pragma once

#include "catalogue/jsonvalue.h"

#include <QString>
#include <QStringList>

#include <optional>

// Reading the TabStructure of a catalogue: the application tabs by name and the category
// titles that each lists. Tabs are found by name; of several tabs with one name the first
// in the list is the one found.
namespace tabstructure {

// The tab records, in order (empty when the catalogue has none).
std::vector<JsonRef> tabs(const JsonRef& catalogue);
// A tab's name as the tab builder shows it; nothing when the record has none.
std::optional<QString> tab_name(const JsonRef& tab);
// The first tab of that name, or nullptr.
JsonRef find_tab(const JsonRef& catalogue, const QString& name);
// Whether the tab's `categories` list the title (a tab without that list lists none).
bool lists_title(const JsonRef& tab, const QString& title);
// The name of the first tab that lists the title; nothing when none does.
std::optional<QString> current_tab(const JsonRef& catalogue, const QString& title);

} // namespace tabstructure
