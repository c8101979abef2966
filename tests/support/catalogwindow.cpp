/*
 * Wraps the main window for tests. A CatalogWindow first builds its TestEnvironment, which is
 * declared before `window` and so is initialized first. It then opens and shows the window and
 * rebuilds every tab from the catalogue file on disk. Lookups search every page of the tab widget
 * for category lists by title. The free helpers turn rows or catalogue entries into blank-joined
 * names so a test can compare them as one string.
 */
#include "support/catalogwindow.h"

#include "catalogue/jsonreader.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

CatalogWindow::CatalogWindow(const QByteArray& catalogue, const QString& language)
    : env(catalogue, language)
{
    window = new AppInstaller(qobject_cast<QApplication*>(QCoreApplication::instance()), language);
    window->resize(1100, 900);
    window->show();
    // A window that never gets exposed only prints a warning; the test goes on and its own checks
    // decide.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the main window was not exposed");
    window->setUpdatesEnabled(true);
    // Rebuilds from the file that `env` wrote, so the tabs show exactly the bytes the test passed
    // in.
    reload_and_rebuild();
}

CatalogWindow::~CatalogWindow()
{
    delete window;
    // Widgets the window handed to deleteLater are destroyed here, while `env` still exists,
    // because members are destroyed only after this body.
    run_deferred_deletes();
}

QString CatalogWindow::catalogue_path() const
{
    return window->app_config_file;
}

QByteArray CatalogWindow::catalogue_bytes() const
{
    return TestEnvironment::read_file(catalogue_path());
}

void CatalogWindow::reload_and_rebuild()
{
    // Replaces `config` with the file's current contents, so anything a test or the program wrote
    // since is what the rebuild sees.
    window->config = read_json_object_file(catalogue_path());
    window->rebuild_all_tabs();
    QCoreApplication::processEvents(); // lays the new pages out
}

void CatalogWindow::show_every_tab()
{
    const int current = window->tabs->currentIndex();
    // Making each index current shows each page once, which is when a tab builds its rows.
    for (int tab = 0; tab < window->tabs->count(); ++tab)
        window->tabs->setCurrentIndex(tab);
    window->tabs->setCurrentIndex(current);
    QCoreApplication::processEvents();
}

QList<AppCategoryDropList*> CatalogWindow::lists(const QString& category_title) const
{
    QList<AppCategoryDropList*> found;
    for (int tab = 0; tab < window->tabs->count(); ++tab) {
        // findChildren searches the whole page. A category shown on two tabs therefore yields two
        // lists, in tab order.
        for (AppCategoryDropList* list : window->tabs->widget(tab)->findChildren<AppCategoryDropList*>()) {
            if (list->category_title == category_title)
                found.append(list);
        }
    }
    return found;
}

AppCategoryDropList* CatalogWindow::list(const QString& category_title) const
{
    const QList<AppCategoryDropList*> found = lists(category_title);
    // The first list in tab order, or nullptr when the category appears on no page.
    return found.isEmpty() ? nullptr : found.first();
}

QString row_names(const AppCategoryDropList* list)
{
    QStringList names;
    for (const AppEntryWidget* row : list->entry_widgets)
        names.append(row->action->text_or("text"));
    return names.join(u' ');
}

QString entry_names(const JsonRef& catalogue, const QString& category_title)
{
    QStringList names;
    const JsonRef categories = catalogue->object_member("AppCategories");
    // A catalogue without AppCategories or without that category gives an empty string rather than
    // failing.
    const JsonRef entries = categories ? categories->array_member(category_title.toStdString()) : nullptr;
    if (entries) {
        for (const JsonRef& entry : entries->items())
            names.append(entry->text_or("text"));
    }
    return names.join(u' ');
}

void run_deferred_deletes()
{
    // Delivers only the pending deleteLater requests and no other posted events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
