#include "widgets/draghandle.h"

#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

AppCategoryDropList* list_of(AppEntryWidget* row)
{
    return row ? qobject_cast<AppCategoryDropList*>(row->parentWidget()) : nullptr;
}

} // namespace

DragHandle::DragHandle(AppEntryWidget* entry_widget, QWidget* parent)
    : QLabel(parent ? parent : entry_widget)
    , entry_widget(entry_widget)
{
    setText(QStringLiteral("\u22EE"));
    setObjectName(QStringLiteral("DragHandle"));
    setFixedWidth(22);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::SizeVerCursor);
}

void DragHandle::cancel_drag()
{
    if (!_dragging)
        return;
    let_go();
    if (AppCategoryDropList* list = list_of(entry_widget))
        list->cancel_internal_drag();
}

void DragHandle::let_go()
{
    _dragging = false;
    releaseMouse();
    releaseKeyboard();
}

void DragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() == event->button())
        _drag_called_off = false; // a gesture of its own
    if (event->button() != Qt::LeftButton) {
        if (event->buttons() & Qt::LeftButton) {
            // Another button while the grip is held calls the drag off; its click belongs to
            // the drag and goes nowhere else (no menu opens over a half-done move).
            cancel_drag();
            _drag_called_off = true;
            event->accept();
            return;
        }
        QLabel::mousePressEvent(event);
        return;
    }
    _press_pos = event->position().toPoint();
    _dragging = false;
    event->accept();
}

void DragHandle::mouseMoveEvent(QMouseEvent* event)
{
    // A move never goes on to the label: the row must not see half a drag.
    if (_drag_called_off || !(event->buttons() & Qt::LeftButton))
        return;
    // Checked on every move, so a pointer brought back near the press point leaves the marker be.
    if ((event->position().toPoint() - _press_pos).manhattanLength() < QApplication::startDragDistance())
        return;
    AppCategoryDropList* list = list_of(entry_widget);
    if (!list)
        return;
    if (!_dragging) {
        _dragging = true;
        grabMouse();
        grabKeyboard(); // every key comes here, wherever the focus stands
        list->begin_internal_drag(entry_widget);
    }
    list->update_internal_drag(event->globalPosition().toPoint());
    event->accept();
}

void DragHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_dragging) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // Let go first: saving the move may report a failure in a message box, which must get
    // the mouse. The list may then save and even rebuild the tabs; this handle is released
    // later, never while this handler runs.
    let_go();
    event->accept();
    if (AppCategoryDropList* list = list_of(entry_widget))
        list->finish_internal_drag(event->globalPosition().toPoint());
}

bool DragHandle::event(QEvent* event)
{
    if (!_dragging)
        return QLabel::event(event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: // taken, so no shortcut or menu key acts: it comes as a press
    case QEvent::KeyRelease:
        event->accept();
        return true;
    case QEvent::KeyPress:
        // Every key stays with the grip: one let through would reach the tabs (Ctrl+Tab) or
        // the page and change what lies under the pointer.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel_drag();
            _drag_called_off = true; // the button still held starts nothing new
        }
        event->accept();
        return true;
    default:
        return QLabel::event(event);
    }
}

void DragHandle::hideEvent(QHideEvent* event)
{
    // Out of sight (another tab, a rebuild), the list under the pointer is no longer the one
    // the user sees: the move is called off rather than saved at the release.
    if (_dragging) {
        cancel_drag();
        _drag_called_off = true;
    }
    QLabel::hideEvent(event);
}

void DragHandle::contextMenuEvent(QContextMenuEvent* event)
{
    if (_dragging || _drag_called_off) {
        event->accept();
        return;
    }
    QLabel::contextMenuEvent(event);
}
