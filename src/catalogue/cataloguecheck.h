#pragma once

#include "catalogue/jsonvalue.h"

#include <QString>

#include <optional>

// Why the window could not show this catalogue as a catalogue: the tabs would be the error tab
// alone (no `TabStructure`, an empty one, or one that is no list of tab records), one of the
// other top-level keys has a shape that its readers skip (`AppCategories` and `WebLinks` must
// be objects of lists, `SystemActions` a list), or a record that its tab or the search needs
// lacks a key (an application row of any category its name, a system action its name, a web
// link its name or address). A missing `AppCategories`, `SystemActions` or `WebLinks` is no
// problem: the load puts an empty one in its place.
// Nothing when every tab can be built. The import checks a catalogue from a backup with it,
// so that an archive cannot put a catalogue in place that the program no longer starts with
// or shows only as the error tab.
std::optional<QString> catalogue_display_problem(const JsonRef& catalogue);
