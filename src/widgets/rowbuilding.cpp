#include "widgets/rowbuilding.h"

#include <QLayout>
#include <QSpacerItem>
#include <QWidget>

#include <exception>
#include <iostream>

void keep_space(QLayout* layout, QSpacerItem*& spacer, int height)
{
    if (!spacer) {
        spacer = new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout->addItem(spacer);
    } else if (spacer->sizeHint().height() != height) {
        spacer->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout->invalidate();
    }
}

void drop_space(QLayout* layout, QSpacerItem*& spacer)
{
    if (!spacer)
        return;
    layout->removeItem(spacer);
    delete spacer;
    spacer = nullptr;
}

LayoutPause::LayoutPause(QLayout* layout, const QWidget* list)
    : layout_(layout)
    , showing_(list->isVisible())
{
    if (showing_)
        layout_->setEnabled(false);
}

LayoutPause::~LayoutPause()
{
    if (!showing_)
        return;
    layout_->setEnabled(true);
    layout_->activate();
}

void build_reporting_failure(const QString& what_is_built, const std::function<void()>& build)
{
    try {
        build();
    } catch (const std::exception& failure) {
        std::cout << "Fehler beim Aufbau der " << what_is_built.toStdString() << ": " << failure.what()
                  << std::endl;
    }
}
