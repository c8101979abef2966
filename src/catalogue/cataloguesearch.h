#pragma once

#include "catalogue/jsonvalue.h"

#include <QList>
#include <QString>

// One entry a search found: its category, its place there and the entry itself.
struct SearchHit {
    QString category;
    int position = -1;
    JsonRef entry;
};

// The entries of every category of `config` whose name or winget id holds `text` (any case,
// outer blanks ignored), in catalogue order; none for a blank text. An entry without a name
// is left out: it could not be shown as a row.
QList<SearchHit> search_catalogue(const JsonRef& config, const QString& text);
