#pragma once

#include <QMenu>
#include <QString>

#include <functional>

class QObject;
class QPoint;

// One right-click menu: a QMenu without parent whose chosen item runs once the request that
// opened the menu has ended. A change made by the item reloads the window and so replaces
// the very row, button or box whose right click is still being handled further up; run from
// the event loop, it runs when nothing of that widget is on the stack any more.
class ContextMenu {
public:
    ContextMenu() = default;
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    QMenu menu;

    // Adds an item to `into` (the menu or one of its submenus).
    void add_item(QMenu& into, const QString& text, std::function<void()> action);
    void add_item(const QString& text, std::function<void()> action) { add_item(menu, text, std::move(action)); }

    // Opens the menu at `global_position` until it closes; a chosen item then runs in the
    // event loop with `context` (dropped when `context` is gone by then).
    void exec(const QPoint& global_position, QObject* context);

private:
    std::function<void()> chosen_;
};
