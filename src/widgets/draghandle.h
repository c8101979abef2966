#pragma once

#include <QLabel>
#include <QPoint>

class AppEntryWidget;

// The grip in a row's first column: dragging it reorders the row within its category list.
class DragHandle : public QLabel {
    Q_OBJECT

public:
    explicit DragHandle(AppEntryWidget* entry_widget, QWidget* parent = nullptr);

    AppEntryWidget* entry_widget;
    QPoint _press_pos;
    bool _dragging = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
