#pragma once

#include <QLabel>
#include <QPoint>

class AppEntryWidget;

// The grip in a row's first column: dragging it reorders the row within its category list.
// While a drag runs the grip holds the mouse and the keyboard and takes every key, so no key
// reaches the page, the tabs or a shortcut; Escape, a press of another button or the grip
// going out of sight ends it without a move.
class DragHandle : public QLabel {
    Q_OBJECT

public:
    explicit DragHandle(AppEntryWidget* entry_widget, QWidget* parent = nullptr);

    AppEntryWidget* entry_widget;
    QPoint _press_pos;
    bool _dragging = false;
    // The press that began the gesture was spent on a drag that was called off: no new drag
    // starts from it, and the click that called it off opens no menu. A fresh press clears it.
    bool _drag_called_off = false;

    // Ends a running drag without moving anything: the list puts its marker away and the
    // grip lets go of the mouse and the keyboard.
    void cancel_drag();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void let_go();
};
