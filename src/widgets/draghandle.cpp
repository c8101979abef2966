#include "widgets/draghandle.h"

#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"

#include <QApplication>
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

void DragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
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
    if (!(event->buttons() & Qt::LeftButton))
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
    // The list may save and even rebuild the tabs from here; this handle is then released
    // later, never while this handler runs, so it may still let go of the mouse.
    if (AppCategoryDropList* list = list_of(entry_widget))
        list->finish_internal_drag(event->globalPosition().toPoint());
    releaseMouse();
    _dragging = false;
    event->accept();
}
