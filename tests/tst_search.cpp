#include "support/catalogwindow.h"

#include "mainwindow/appinstaller.h"
#include "widgets/appentrywidget.h"
#include "widgets/selectionbadge.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// "Tools" stands on no tab: the search finds its entries all the same.
const QByteArray CATALOGUE = R"({
    "TabStructure": [{"tab_name": "Apps", "categories": ["Browsers", "Editors"]}],
    "AppCategories": {
        "Browsers": [{"text": "Firefox", "command": "Mozilla.Firefox"},
                     {"text": "Chrome", "command": "Google.Chrome"}],
        "Tools": [{"text": "Fire Starter", "command": "Tools.Starter"},
                  {"text": "", "command": "Hidden.Fire"},
                  {"text": "Remover", "command": "Tools.Remover", "type": "uninstall"}],
        "Editors": [{"text": "Notepad", "command": "Mozilla.Notepad"},
                    {"text": "Firefox", "command": "Mozilla.Firefox"},
                    {"text": "No Id"}]
    }
})";

// The result view as text: "--- Category ---" for headers, row names, and other labels.
QStringList results(const AppInstaller* window)
{
    QStringList items;
    for (int i = 0; i < window->search_results_layout->count(); ++i) {
        QWidget* widget = window->search_results_layout->itemAt(i)->widget();
        if (auto* row = qobject_cast<AppEntryWidget*>(widget))
            items.append(row->action->text_or("text"));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            items.append(label->text());
    }
    return items;
}

AppEntryWidget* result_row(const AppInstaller* window, const QString& command)
{
    for (int i = 0; i < window->search_results_layout->count(); ++i) {
        auto* row = qobject_cast<AppEntryWidget*>(window->search_results_layout->itemAt(i)->widget());
        if (row && row->action->text_or("command") == command)
            return row;
    }
    return nullptr;
}

} // namespace

class SearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        QTest::addRow("name, any case, categories in catalogue order")
            << "  FIRE " << QStringList{"--- Browsers ---", "Firefox", "--- Tools ---", "Fire Starter", "",
                                        "--- Editors ---", "Firefox"};
        QTest::addRow("winget id only") << "google." << QStringList{"--- Browsers ---", "Chrome"};
        QTest::addRow("inner blank takes part") << "fire s" << QStringList{"--- Tools ---", "Fire Starter"};
        QTest::addRow("entry of any type") << "remover" << QStringList{"--- Tools ---", "Remover"};
        QTest::addRow("entry without id") << "no id" << QStringList{"--- Editors ---", "No Id"};
        QTest::addRow("nothing found") << "zzz" << QStringList{"Keine Treffer gefunden."};
    }

    void matches()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        CatalogWindow fixture(CATALOGUE);
        AppInstaller* window = fixture.window;

        window->search_bar->setText(text);
        QVERIFY(!window->tabs->isVisible());
        QVERIFY(window->search_scroll_area->isVisible());
        QCOMPARE(results(window), expected);
        const int last = window->search_results_layout->count() - 1;
        QVERIFY(window->search_results_layout->itemAt(last)->spacerItem()); // the stretch closes it
    }

    void blank_text_brings_the_tabs_back()
    {
        CatalogWindow fixture(CATALOGUE);
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("fire"));
        window->search_bar->setText(QStringLiteral("   "));
        QVERIFY(window->tabs->isVisible());
        QVERIFY(!window->search_scroll_area->isVisible());
    }

    void each_change_replaces_the_whole_view()
    {
        CatalogWindow fixture(CATALOGUE);
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("fire"));
        QPointer<AppEntryWidget> old_row = result_row(window, QStringLiteral("Tools.Starter"));
        QVERIFY(old_row);

        window->search_bar->setText(QStringLiteral("fires"));
        QCOMPARE(results(window), QStringList{"Keine Treffer gefunden."}); // gone from the view at once
        run_deferred_deletes();
        QVERIFY(!old_row); // and destroyed once the event loop turns
    }

    void a_tick_in_the_results_drives_the_tab_row()
    {
        CatalogWindow fixture(CATALOGUE);
        AppInstaller* window = fixture.window;
        QCheckBox* tab_box = window->checkbox_map.value(QStringLiteral("Mozilla.Firefox"));
        tab_box->setChecked(true);

        window->search_bar->setText(QStringLiteral("firefox"));
        AppEntryWidget* row = result_row(window, QStringLiteral("Mozilla.Firefox"));
        QVERIFY(row->checkbox->isChecked()); // starts from the tab row's mark
        QVERIFY(!window->checkboxes.contains(row->checkbox));

        row->checkbox->setChecked(false);
        QVERIFY(!tab_box->isChecked());
        QVERIFY(window->output_console->toPlainText().endsWith(QStringLiteral("Available: 8 / Selected: 0")));
        row->checkbox->setChecked(true);
        QVERIFY(tab_box->isChecked());
        QVERIFY(window->output_console->toPlainText().endsWith(QStringLiteral("Available: 8 / Selected: 1")));
    }

    void hovering_a_result_shows_its_details()
    {
        CatalogWindow fixture(CATALOGUE);
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("starter"));
        AppEntryWidget* row = result_row(window, QStringLiteral("Tools.Starter"));
        QVERIFY(row);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(row, &enter);
        QCOMPARE(window->details_title->text(), QStringLiteral("Fire Starter"));
        QVERIFY(window->details_meta->text().endsWith(QStringLiteral("Tools.Starter")));
    }

    void a_result_without_tab_row_changes_only_itself()
    {
        CatalogWindow fixture(CATALOGUE);
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("starter"));
        AppEntryWidget* row = result_row(window, QStringLiteral("Tools.Starter"));
        row->checkbox->setChecked(true);
        for (QCheckBox* box : window->checkboxes)
            QVERIFY(!box->isChecked());
    }

    void an_entry_without_name_is_left_out()
    {
        // As an imported backup may bring it: no tab lists the category, so no tab needs it.
        CatalogWindow fixture(R"({
            "TabStructure": [{"tab_name": "Apps", "categories": ["Browsers"]}],
            "AppCategories": {"Browsers": [{"text": "Firefox", "command": "Mozilla.Firefox"}],
                              "Imported": [{"command": "Mozilla.Nameless"}, {"text": "Fire", "command": "F.F"}]}
        })");
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("mozilla"));
        QCOMPARE(results(window), (QStringList{"--- Browsers ---", "Firefox"}));
        window->search_bar->setText(QStringLiteral("f"));
        QCOMPARE(results(window), (QStringList{"--- Browsers ---", "Firefox", "--- Imported ---", "Fire"}));
    }

    void results_drive_the_rows_of_a_rebuild()
    {
        CatalogWindow fixture(CATALOGUE);
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("o"));

        window->rebuild_all_tabs();
        AppEntryWidget* notepad = result_row(window, QStringLiteral("Mozilla.Notepad"));
        QTest::mouseClick(notepad->selection_badge, Qt::LeftButton);
        QVERIFY(window->checkbox_map.value(QStringLiteral("Mozilla.Notepad"))->isChecked());
        QVERIFY(window->output_console->toPlainText().endsWith(QStringLiteral("Available: 8 / Selected: 1")));
    }

    void results_show_the_marks_loaded_after_a_rebuild()
    {
        CatalogWindow fixture(CATALOGUE);
        AppInstaller* window = fixture.window;
        window->checkbox_map.value(QStringLiteral("Google.Chrome"))->setChecked(true);
        window->search_bar->setText(QStringLiteral("o"));

        window->change_language(QStringLiteral("de")); // saves the marks, rebuilds, loads them
        QVERIFY(window->checkbox_map.value(QStringLiteral("Google.Chrome"))->isChecked());
        QVERIFY(result_row(window, QStringLiteral("Google.Chrome"))->checkbox->isChecked());
    }

    void building_the_view_changes_no_tab_row()
    {
        CatalogWindow fixture(CATALOGUE);
        AppInstaller* window = fixture.window;
        window->output_console->setPlainText(QStringLiteral("status"));
        window->search_bar->setText(QStringLiteral("o"));
        QCOMPARE(window->output_console->toPlainText(), QStringLiteral("status"));
    }
};

QTEST_MAIN(SearchTest)
#include "tst_search.moc"
