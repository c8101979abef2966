#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The ticks of the catalogue rows: how many there are, what clearing them takes away and
// remembers, and what undoing the clear puts back. The window applies the answers to its boxes.
namespace selection_ticks {

// One row's box as the arithmetic sees it.
struct Tick {
    bool ticked = false;
    std::optional<QString> app_id; // the entry's winget id, when it has one
};

int ticked_count(const QList<Tick>& ticks);

struct Clearing {
    QList<qsizetype> untick;  // places of the ticked rows, in order
    QSet<QString> remembered; // their winget ids: an undo ticks these again
};

Clearing plan_clear(const QList<Tick>& ticks);

// The places of the unticked rows whose winget id the clear remembered. The undo goes by id,
// so a row whose entry has none stays unticked, and every row of a remembered id comes back.
QList<qsizetype> plan_undo(const QList<Tick>& ticks, const QSet<QString>& remembered);

// The line below the hover help: "Winget Apps - Available: N / Selected: M".
QString count_line(int available, int selected);

} // namespace selection_ticks
