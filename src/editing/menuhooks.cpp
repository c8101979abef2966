#include "mainwindow/appinstaller.h"

#include "widgets/appentrywidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

// Each connection is bound to the widget that asks, so it ends with that widget.

void AppInstaller::_hook_row_menu(AppEntryWidget* row, const QString& category)
{
    row->checkbox->setContextMenuPolicy(Qt::CustomContextMenu);
    // The index is read when the menu is asked for: a row moved by a drag names its new place.
    connect(row->checkbox, &QWidget::customContextMenuRequested, row, [this, row, category](const QPoint& position) {
        show_app_context_menu(position, row->checkbox, category, row->index);
    });
}

void AppInstaller::_hook_result_row_menu(QCheckBox* checkbox, const QString& category, int index)
{
    // Hooked on the box, which is made before its row: the row adopts it with the hook.
    checkbox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(checkbox, &QWidget::customContextMenuRequested, checkbox,
            [this, checkbox, category, index](const QPoint& position) {
                show_app_context_menu(position, checkbox, category, index);
            });
}

void AppInstaller::_hook_category_menu(QGroupBox* group_box, const QString& category_title)
{
    group_box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(group_box, &QWidget::customContextMenuRequested, group_box,
            [this, group_box, category_title](const QPoint& position) {
                show_category_context_menu(position, category_title, group_box);
            });
}

void AppInstaller::_hook_button_menu(QPushButton* button, const QString& item_type, const QString& category,
                                     int index)
{
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, button,
            [this, button, item_type, category, index](const QPoint& position) {
                show_button_context_menu(position, button, item_type, category, index);
            });
}
