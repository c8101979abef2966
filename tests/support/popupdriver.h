#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QMenu;
class QWidget;

// Answers the next context menu as a person would. Once a menu pops up, it notes what the
// menu offers and then clicks, with the mouse, the items that `path` names (the title of a
// submenu, then an item in it; "<text>@2" for the second item of that text), or closes the
// menu with Escape when `path` is empty.
class MenuDriver : public QObject {
public:
    explicit MenuDriver(QStringList path = {});

    bool opened = false;
    // The menu as offered: the item texts as shown (see shown_text), "-" for a separator,
    // a submenu as "<title> > [<item> | <item>]", and "(off) " before a disabled item.
    QStringList items;
    bool clicked = false; // the last item of `path` was clicked

private:
    void poll();
    QStringList path_;
    QTimer timer_;
    QMenu* last_menu_ = nullptr;
};

// Answers the next modal dialog of the named class with `answer`, which fills it in and
// presses one of its buttons.
class ModalDriver : public QObject {
public:
    ModalDriver(const char* class_name, std::function<void(QWidget*)> answer);

    bool answered = false;

private:
    QByteArray class_name_;
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
};

// The text of a menu item or button as the user reads it: without its shortcut marker.
QString shown_text(const QString& item_text);

// Brings a widget of the window into view: its tab becomes current and its scroll area shows it.
void reveal(QWidget* widget);

// Right-clicks the widget at `at` (its centre when null) the way the window system does: the
// window gets the click, picks the widget under the pointer and asks it for its context menu.
void right_click(QWidget* widget, QPoint at = QPoint());
