/*
 * Pure arithmetic over the rows' ticks, with no widgets: ticked_count counts them, plan_clear
 * lists the rows a clear unticks and the ids it remembers, plan_undo turns those remembered ids
 * back into row places, and count_line formats the totals.
 */
#include "catalogue/selectionticks.h"

namespace selection_ticks {

int ticked_count(const QList<Tick>& ticks)
{
    int count = 0;
    for (const Tick& tick : ticks)
        count += tick.ticked ? 1 : 0;
    return count;
}

Clearing plan_clear(const QList<Tick>& ticks)
{
    Clearing clearing;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        if (!ticks[i].ticked)
            continue;
        clearing.untick.append(i);
        // A ticked row without an id is still unticked, but nothing remembers it, so an undo
        // cannot bring it back.
        if (ticks[i].app_id)
            clearing.remembered.insert(*ticks[i].app_id);
    }
    return clearing;
}

QList<qsizetype> plan_undo(const QList<Tick>& ticks, const QSet<QString>& remembered)
{
    QList<qsizetype> tick_again;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        // A row ticked while the undo was offered is left as it is.
        if (ticks[i].ticked || !ticks[i].app_id || !remembered.contains(*ticks[i].app_id))
            continue;
        tick_again.append(i);
    }
    return tick_again;
}

QString count_line(int available, int selected)
{
    return QStringLiteral("Winget Apps - Available: ") + QString::number(available) +
           QStringLiteral(" / Selected: ") + QString::number(selected);
}

} // namespace selection_ticks
