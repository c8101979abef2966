#include "tabs/scrollpage.h"

#include <QScrollArea>
#include <QVBoxLayout>

ScrollPage ScrollPage::create(QWidget* parent)
{
    ScrollPage scroll_page;
    scroll_page.page = new QScrollArea(parent);
    scroll_page.page->setWidgetResizable(true);
    scroll_page.content = new QWidget(scroll_page.page);
    scroll_page.layout = new QVBoxLayout(scroll_page.content);
    return scroll_page;
}

QScrollArea* ScrollPage::finish() const
{
    layout->addStretch();
    page->setWidget(content);
    return page;
}

void ScrollPage::discard() const
{
    delete page;
}
