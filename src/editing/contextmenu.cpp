/*
 * Lets a menu remember its chosen item and run it from the event loop once the menu has closed.
 */
#include "editing/contextmenu.h"

#include <QAction>
#include <QMetaObject>
#include <QPoint>

void ContextMenu::add_item(QMenu& into, const QString& text, std::function<void()> action)
{
    QAction* item = into.addAction(text);
    // The menu is the connection's context, so the connection ends with the menu; triggering an
    // item only stores its action.
    QObject::connect(item, &QAction::triggered, &menu, [this, action = std::move(action)] { chosen_ = action; });
}

void ContextMenu::exec(const QPoint& global_position, QObject* context)
{
    menu.exec(global_position);
    // Nothing is queued when the menu closed without a choice.
    if (chosen_)
        QMetaObject::invokeMethod(context, std::move(chosen_), Qt::QueuedConnection);
}
