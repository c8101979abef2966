#include "mainwindow/appinstaller.h"

#include "app/labeltext.h"
#include "app/prompts.h"
#include "app/translator.h"
#include "app/weblink.h"
#include "catalogue/appentry.h"
#include "editing/tabstructure.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>

namespace {

const QString APP_TYPE = QStringLiteral("app");

} // namespace

void AppInstaller::show_app_context_menu(const QPoint& position, QCheckBox* checkbox, const QString& category,
                                         int index)
{
    // The position may come from a view built before the catalogue last changed: only an
    // entry that stands there now gets a menu.
    const JsonRef list = get_data_pointer(APP_TYPE, category);
    if (!list || index < 0 || index >= static_cast<int>(list->items().size()))
        return;
    const JsonRef entry = list->items()[index];
    if (!entry->is_object())
        return;

    QMenu menu;
    if (appentry::is_install(entry)) {
        menu.addAction(tr_text(QStringLiteral("context_menu_install_now")), this,
                       [this, entry] { run_commands(entry); });
        menu.addSeparator();
    }
    menu.addAction(tr_text(QStringLiteral("context_menu_show_info")), this, [this, entry] { _show_entry_info(entry); });
    if (const QString url = appentry::url(entry); !url.isEmpty())
        menu.addAction(tr_text(QStringLiteral("context_menu_open_homepage")), this,
                       [this, url] { open_web_address(this, url); });
    menu.addSeparator();
    menu.addAction(tr_text(QStringLiteral("context_menu_edit_entry")), this,
                   [this, category, index] { edit_item(APP_TYPE, category, index); });
    // A row's add appends to its category, whichever row was clicked.
    menu.addAction(tr_text(QStringLiteral("context_menu_add_new_entry")), this,
                   [this, category] { add_item(APP_TYPE, category); });
    menu.addAction(tr_text(QStringLiteral("context_menu_remove_entry")), this,
                   [this, category, index] { delete_item(APP_TYPE, category, index); });
    menu.addSeparator();
    menu.addAction(translator->get(QStringLiteral("context_menu_uninstall_app"), QStringLiteral("Uninstall app...")),
                   this, [this, entry] { uninstall_app(entry); });
    // The chosen item runs inside exec. A change it saves rebuilds every tab, this row's page
    // too; the page is only released once control is back in the event loop, and nothing here
    // touches the row or its check box after exec.
    menu.exec(checkbox->mapToGlobal(position));
}

void AppInstaller::_show_entry_info(const JsonRef& entry)
{
    // An empty description stays empty here; only a missing one is named as such.
    const std::optional<QString> info = appentry::info(entry);
    prompts::information(this, QStringLiteral("Info: ") + appentry::name(entry).value_or(QString()),
                         info ? *info : tr_text(QStringLiteral("context_menu_no_description")));
}

void AppInstaller::show_button_context_menu(const QPoint& position, QWidget* button, const QString& item_type,
                                            const QString& category, int index)
{
    QMenu menu;
    menu.addAction(tr_text(QStringLiteral("context_menu_edit_entry")), this,
                   [this, item_type, category, index] { edit_item(item_type, category, index); });
    // Right after the clicked button; after the last one, at the end.
    menu.addAction(tr_text(QStringLiteral("context_menu_add_new_entry")), this,
                   [this, item_type, category, index] { add_item(item_type, category, index + 1); });
    menu.addAction(tr_text(QStringLiteral("context_menu_remove_entry")), this,
                   [this, item_type, category, index] { delete_item(item_type, category, index); });
    menu.exec(button->mapToGlobal(position));
}

void AppInstaller::show_category_context_menu(const QPoint& position, const QString& category_title,
                                              QGroupBox* group_box)
{
    const std::vector<JsonRef> tab_records = tabstructure::tabs(config);
    QStringList tab_names;
    for (const JsonRef& tab : tab_records) {
        const std::optional<QString> name = tabstructure::tab_name(tab);
        if (!name)
            return; // a tab without a name cannot be a place to move to or from
        tab_names.append(*name);
    }
    const std::optional<QString> current = tabstructure::current_tab(config, category_title);

    QMenu menu;
    // The same add as a row's: it appends, and it is the only way into a category emptied of its
    // last entry, whose box has no row left to right-click.
    menu.addAction(tr_text(QStringLiteral("context_menu_add_new_entry")), this,
                   [this, category_title] { add_item(APP_TYPE, category_title); });
    menu.addSeparator();
    QMenu* move_menu = menu.addMenu(tr_text(QStringLiteral("move_category_menu")));
    bool any_target = false;
    for (const QString& target : std::as_const(tab_names)) {
        if (current && target == *current)
            continue;
        any_target = true;
        move_menu->addAction(shown_as_written(target), this, [this, category_title, current, target] {
            move_category(category_title, current, target);
        });
    }
    move_menu->setEnabled(any_target);
    menu.exec(group_box->mapToGlobal(position));
}
