#include "widgets/rowbuilding.h"

#include <QLayout>
#include <QList>
#include <QWidget>

#include <exception>
#include <iostream>

LayoutPause::LayoutPause(QLayout* layout, const QWidget* list)
    : layout_(layout)
    , showing_(list->isVisible())
{
    if (showing_)
        layout_->setEnabled(false);
}

LayoutPause::~LayoutPause()
{
    if (!showing_)
        return;
    layout_->setEnabled(true);
    layout_->activate();
}

namespace {

bool takes_tab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// The widgets of `row` that Tab stops at, in the order they joined the row, which is their
// order in the tab chain until keep_tab_order() moves them on together.
QList<QWidget*> tab_stops_of(const QWidget* row)
{
    QList<QWidget*> stops = row->findChildren<QWidget*>();
    stops.removeIf([](const QWidget* widget) { return !takes_tab(widget); });
    return stops;
}

} // namespace

void keep_tab_order(QWidget* row, const QWidget* previous, const QWidget* next)
{
    QWidget* anchor = nullptr;
    if (previous) {
        const QList<QWidget*> stops = tab_stops_of(previous);
        anchor = stops.isEmpty() ? nullptr : stops.last();
    } else if (next) {
        const QList<QWidget*> stops = tab_stops_of(next);
        // The stop before the row below, wherever in the window it stands.
        for (QWidget* widget = stops.isEmpty() ? nullptr : stops.first()->previousInFocusChain();
             widget && widget != stops.first(); widget = widget->previousInFocusChain()) {
            if (takes_tab(widget) && !row->isAncestorOf(widget)) {
                anchor = widget;
                break;
            }
        }
    }
    if (!anchor)
        return;
    for (QWidget* stop : tab_stops_of(row)) {
        QWidget::setTabOrder(anchor, stop);
        anchor = stop;
    }
}

void build_reporting_failure(const QString& what_is_built, const std::function<void()>& build)
{
    try {
        build();
    } catch (const std::exception& failure) {
        std::cout << "Fehler beim Aufbau der " << what_is_built.toStdString() << ": " << failure.what()
                  << std::endl;
    }
}
