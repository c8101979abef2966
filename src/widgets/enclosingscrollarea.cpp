/*
 * Walks up from a widget's parent to the nearest scroll area that holds it.
 */
#include "widgets/enclosingscrollarea.h"

#include <QScrollArea>

QScrollArea* enclosing_scroll_area(const QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(above);
        // An area on the way counts only when its page, not its frame, holds the widget.
        if (area && area->widget() && area->widget()->isAncestorOf(widget))
            return area;
    }
    return nullptr;
}
