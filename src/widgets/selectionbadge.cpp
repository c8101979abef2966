#include "widgets/selectionbadge.h"

#include <QMouseEvent>

SelectionBadge::SelectionBadge(QWidget* parent)
    : QLabel(parent)
{
}

void SelectionBadge::mousePressEvent(QMouseEvent* event)
{
    // On the press, not the release: a double click arrives as a second press and toggles twice.
    if (event->button() == Qt::LeftButton) {
        Q_EMIT clicked();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}
