#include "tabs/scrollpage.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The widget that holds the tab widget's pages. A page built there is already where addTab
// puts it; a page built elsewhere is moved on adding, and moving a filled page restyles each
// of its widgets once more.
QWidget* page_holder(QTabWidget* tabs)
{
    auto* stack = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return stack ? stack : static_cast<QWidget*>(tabs);
}

} // namespace

PageScrollArea::PageScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

void PageScrollArea::set_minimum_view_height(int height)
{
    minimum_view_height_ = height;
    updateGeometry();
}

QSize PageScrollArea::minimumSizeHint() const
{
    QSize hint = QScrollArea::minimumSizeHint();
    const int frame = 2 * frameWidth();
    if (const QWidget* content = widget()) {
        // Room for the vertical bar as well, whether it shows now or once the page grows.
        const int needed = content->minimumSizeHint().width() + frame + verticalScrollBar()->sizeHint().width();
        hint.setWidth(std::max(hint.width(), needed));
    }
    hint.setHeight(std::max(hint.height(), minimum_view_height_ + frame));
    return hint;
}

ScrollPage ScrollPage::create(QTabWidget* tabs)
{
    ScrollPage scroll_page;
    scroll_page.page = new PageScrollArea(page_holder(tabs));
    scroll_page.page->setWidgetResizable(true);
    scroll_page.content = new QWidget(scroll_page.page);
    scroll_page.layout = new QVBoxLayout(scroll_page.content);
    // In place before it is filled: a resizable scroll area sizes a widget it receives at once,
    // which for a full page means laying out every row; an empty one costs nothing, and the
    // filled page is laid out once, when it is first shown.
    scroll_page.page->setWidget(scroll_page.content);
    return scroll_page;
}

QScrollArea* ScrollPage::finish() const
{
    layout->addStretch();
    return page;
}

void ScrollPage::discard() const
{
    delete page;
}

std::optional<int> current_page_scroll(const QTabWidget* tabs)
{
    const auto* page = qobject_cast<const QScrollArea*>(tabs->currentWidget());
    if (!page)
        return std::nullopt;
    return page->verticalScrollBar()->value();
}

void scroll_current_page(QTabWidget* tabs, int position)
{
    auto* page = qobject_cast<QScrollArea*>(tabs->currentWidget());
    if (!page || !page->widget())
        return;
    // A page shown a moment ago has been laid out on showing, so the scroll bar already spans
    // its full height (the rows that wait keep their room); its lists build the rows that the
    // new position uncovers.
    page->verticalScrollBar()->setValue(position);
}
