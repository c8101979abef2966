/*
 * Drives Qt popups and modal dialogs from inside the test's event loop. MenuDriver and ModalDriver
 * each poll every 5 ms for the active popup or modal widget, act on it and stop their timer. The
 * test must therefore create them before the action that opens the menu or dialog, then let the
 * loop run. describe and shown_text turn a menu into the text MenuDriver records. reveal and
 * right_click bring a widget into view and send it a click through its window.
 */
#include "support/popupdriver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace {

QString describe(const QAction* action)
{
    if (action->isSeparator())
        return QStringLiteral("-");
    QString text = shown_text(action->text());
    // Submenus are described recursively, so nested submenus give nested brackets, such as "File >
    // [Open | Recent > [a | b]]".
    if (const QMenu* submenu = action->menu()) {
        QStringList inner;
        for (const QAction* item : submenu->actions())
            inner.append(describe(item));
        text += QStringLiteral(" > [") + inner.join(QStringLiteral(" | ")) + u']';
    }
    return action->isEnabled() ? text : QStringLiteral("(off) ") + text;
}

} // namespace

QString shown_text(const QString& item_text)
{
    // A single "&" marks the shortcut letter and is not shown; "&&" shows one "&".
    QString text;
    for (qsizetype i = 0; i < item_text.size(); ++i) {
        // The character after an "&" is kept and the "&" itself dropped, and a lone "&" at the end
        // is lost. For example, "Save && &Quit" gives "Save & Quit".
        if (item_text[i] == u'&' && ++i == item_text.size())
            break;
        text.append(item_text[i]);
    }
    return text;
}

MenuDriver::MenuDriver(QStringList path)
    : path_(std::move(path))
{
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &MenuDriver::poll);
    timer_.start();
}

void MenuDriver::poll()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The timer keeps firing while a menu stays open. Skipping the menu acted on last gives one
    // click per popup, so the next entry of path is spent only on the submenu that opens next.
    if (!menu || menu == last_menu_)
        return;
    last_menu_ = menu;
    // Only the first menu is recorded; submenus opened later along the path leave items unchanged.
    if (!opened) {
        opened = true;
        for (const QAction* action : menu->actions())
            items.append(describe(action));
    }
    if (path_.isEmpty()) {
        timer_.stop();
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    QString wanted = path_.takeFirst();
    int occurrence = 1;
    // at > 0 keeps a leading "@" as part of the text. "Open@2" gives wanted "Open" and occurrence
    // 2, and the loop below counts down 2→1 on the first match and takes the second. A suffix that
    // is no number gives 0, and so the first match.
    if (const qsizetype at = wanted.lastIndexOf(u'@'); at > 0) {
        occurrence = wanted.mid(at + 1).toInt();
        wanted.truncate(at);
    }
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || shown_text(action->text()) != wanted || --occurrence > 0)
            continue;
        // clicked goes true only for the last entry of path; earlier entries open submenus.
        if (path_.isEmpty()) {
            timer_.stop();
            clicked = true;
        }
        // A press on a submenu's item opens the submenu; a release on any other item chooses it.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
    }
    // An unknown item stops the driver and closes every open popup, so no menu is left waiting for
    // input.
    qWarning("the menu has no item \"%s\"", qPrintable(wanted));
    timer_.stop();
    while (QWidget* popup = QApplication::activePopupWidget()) // the submenu and the menu above it
        popup->close();
}

ModalDriver::ModalDriver(const char* class_name, std::function<void(QWidget*)> answer)
    : class_name_(class_name)
    , answer_(std::move(answer))
{
    timer_.setInterval(5);
    // inherits walks the meta-object chain, so subclasses of the named class match too. The timer
    // stops before answer_ runs, so a dialog that the answer opens is not answered again.
    connect(&timer_, &QTimer::timeout, this, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits(class_name_.constData()))
            return;
        timer_.stop();
        answered = true;
        answer_(modal);
    });
    timer_.start();
}

void reveal(QWidget* widget)
{
    // A QTabWidget keeps its pages in an internal QStackedWidget. A child whose parent is such a
    // stack inside a tab widget is therefore a page, and it is made current at each tab level on
    // the way up.
    for (QWidget* child = widget; child && child->parentWidget(); child = child->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget());
        if (tabs && qobject_cast<QStackedWidget*>(child->parentWidget()))
            tabs->setCurrentWidget(child);
    }
    QCoreApplication::processEvents(); // lays the page out
    for (QWidget* child = widget; child && child->parentWidget(); child = child->parentWidget()) {
        auto* scroll_area = qobject_cast<QScrollArea*>(child->parentWidget()->parentWidget());
        // A scrolled widget sits in the scroll area's viewport. ensureWidgetVisible is called with
        // the original widget at every enclosing scroll area.
        if (scroll_area && child->parentWidget() == scroll_area->viewport())
            scroll_area->ensureWidgetVisible(widget);
    }
    QCoreApplication::processEvents();
}

void right_click(QWidget* widget, QPoint at)
{
    QWidget* top = widget->window();
    // The point is mapped to the top-level window because the click goes to that window's QWindow,
    // which routes it the way a real press is routed.
    const QPoint point = widget->mapTo(top, at.isNull() ? widget->rect().center() : at);
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, point);
}
