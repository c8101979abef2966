#pragma once

#include "support/testenv.h"

#include "catalogue/jsonvalue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class AppCategoryDropList;
class AppEntryWidget;
class AppInstaller;
class QWidget;

// A main window over a catalogue written beside the program of a TestEnvironment, shown on the
// offscreen screen with its tabs built from that catalogue.
class CatalogWindow {
public:
    explicit CatalogWindow(const QByteArray& catalogue, const QString& language = QStringLiteral("en"));
    ~CatalogWindow();

    TestEnvironment env;
    AppInstaller* window = nullptr;

    QString catalogue_path() const;
    QByteArray catalogue_bytes() const;

    // Reads the catalogue file into the window's `config` again and rebuilds every tab.
    void reload_and_rebuild();

    // Shows every tab once and comes back to the current one: a tab builds its rows when it is
    // first shown.
    void show_every_tab();

    // The lists of a category on the pages the tab widget holds now, in tab order.
    QList<AppCategoryDropList*> lists(const QString& category_title) const;
    AppCategoryDropList* list(const QString& category_title) const;
};

// The names of the rows of a list in display order, joined by blanks ("A B C").
QString row_names(const AppCategoryDropList* list);

// The `text` of the entries of a category of a catalogue, joined by blanks.
QString entry_names(const JsonRef& catalogue, const QString& category_title);

// Lets the deferred deletions of the event loop run.
void run_deferred_deletes();
