#include "widgets/selectionbadge.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

SelectionBadge::SelectionBadge(QWidget* parent)
    : QLabel(parent)
{
    // Qt would paint the styled background before paintEvent, with the look of before a due
    // restyle; paintEvent paints it instead, after the restyle.
    setAttribute(Qt::WA_NoSystemBackground);
}

void SelectionBadge::restyle_before_next_paint()
{
    // A badge that was never polished picks its properties up when it first is.
    if (!testAttribute(Qt::WA_WState_Polished))
        return;
    restyle_due_ = true;
    update();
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

void SelectionBadge::paintEvent(QPaintEvent* event)
{
    if (restyle_due_) {
        restyle_due_ = false;
        style()->unpolish(this);
        style()->polish(this);
    }
    if (testAttribute(Qt::WA_StyledBackground)) {
        // What Qt paints for a styled background; the painter is clipped to the event's region.
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QLabel::paintEvent(event);
}
