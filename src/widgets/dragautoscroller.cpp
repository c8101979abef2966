#include "widgets/dragautoscroller.h"

#include "widgets/enclosingscrollarea.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// How near the edge of the visible page the pointer starts the scrolling.
constexpr int EDGE_ZONE = 40;
constexpr int INTERVAL_MS = 25;
constexpr int SLOWEST_STEP = 2;
constexpr int FASTEST_STEP = 40;

} // namespace

DragAutoScroller::DragAutoScroller(QWidget* dragged_over)
    : QObject(dragged_over)
    , dragged_over_(dragged_over)
{
    timer_.setInterval(INTERVAL_MS);
    connect(&timer_, &QTimer::timeout, this, &DragAutoScroller::step);
}

void DragAutoScroller::follow(const QPoint& global_pos)
{
    pointer_ = global_pos;
    if (step_for(pointer_) == 0) {
        timer_.stop();
        return;
    }
    if (timer_.isActive())
        return; // already on its way; the pace does not depend on how often the mouse reports
    step();
    if (step_for(pointer_) != 0)
        timer_.start();
}

void DragAutoScroller::stop()
{
    timer_.stop();
    area_.clear();
}

QScrollArea* DragAutoScroller::scroll_area()
{
    if (area_)
        return area_;
    // The page is set once, so it is looked for once per drag.
    area_ = enclosing_scroll_area(dragged_over_);
    return area_;
}

int DragAutoScroller::step_for(const QPoint& global_pos)
{
    const QScrollArea* area = scroll_area();
    if (!area)
        return 0;
    const QWidget* viewport = area->viewport();
    const int y = viewport->mapFromGlobal(global_pos).y();
    // A low page keeps room between its zones to drop without scrolling.
    const int zone = std::min(EDGE_ZONE, viewport->height() / 4);
    // Depth into the zone, growing past the edge.
    const int above = zone - y;
    const int below = y - (viewport->height() - zone);
    const int depth = std::max(above, below);
    if (depth <= 0)
        return 0;
    const int pixels = std::clamp(depth / 2, SLOWEST_STEP, FASTEST_STEP);
    return above > 0 ? -pixels : pixels;
}

void DragAutoScroller::step()
{
    const int pixels = step_for(pointer_);
    QScrollArea* area = scroll_area();
    if (pixels == 0 || !area) {
        timer_.stop();
        return;
    }
    QScrollBar* bar = area->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + pixels);
    if (bar->value() == before) {
        timer_.stop(); // at the end of the page; the next move looks again
        return;
    }
    Q_EMIT scrolled(pointer_);
}
