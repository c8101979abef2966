#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QScrollArea;
class QWidget;

// Scrolls the page under a drag while the pointer stands near the top or bottom edge of its
// visible part, or beyond it, so that every gap of a long list can be reached. The nearer the
// edge (and the farther past it), the faster; it keeps going while the pointer rests there.
class DragAutoScroller : public QObject {
    Q_OBJECT

public:
    // `dragged_over`: the widget the drag runs on, somewhere inside the page's scroll area.
    explicit DragAutoScroller(QWidget* dragged_over);

    // The pointer stands at `global_pos`: scrolls at once when it is near an edge, and goes on.
    void follow(const QPoint& global_pos);
    void stop();

Q_SIGNALS:
    // The page moved under the resting pointer at `global_pos`.
    void scrolled(const QPoint& global_pos);

private:
    // Pixels to scroll now: below zero upwards, zero when the pointer is clear of the edges.
    int step_for(const QPoint& global_pos);
    void step();
    QScrollArea* scroll_area();

    QWidget* dragged_over_;
    QPointer<QScrollArea> area_;
    QPoint pointer_;
    QTimer timer_;
};
