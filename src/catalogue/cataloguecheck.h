#pragma once

#include "catalogue/jsonvalue.h"

#include <QString>

#include <optional>

// Why the window could not show this catalogue: a record that its tab or the search needs lacks
// a key (an application row of any category its name, a system action its name, a web link its
// name or address).
// Nothing when every tab can be built. The import checks a catalogue from a backup with it,
// so that an archive cannot put a catalogue in place with which the program no longer starts.
std::optional<QString> catalogue_display_problem(const JsonRef& catalogue);
