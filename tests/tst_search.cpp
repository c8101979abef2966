#include "support/cataloguefixtures.h"
#include "support/catalogwindow.h"
#include "support/editingfixture.h"

#include "catalogue/jsonwriter.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appentrywidget.h"
#include "widgets/draghandle.h"
#include "widgets/entrycheckbox.h"
#include "widgets/selectionbadge.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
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

// Twelve categories of 25 entries, "App <category>-<position>" with the id
// "Maker.C<category>.A<position>", all on one tab: "app" finds every one, far more than the
// result view shows at once.
constexpr int CATEGORIES = 12;
constexpr int PER_CATEGORY = 25;
constexpr int HITS = CATEGORIES * PER_CATEGORY;

QString many_id(int category, int position)
{
    return QStringLiteral("Maker.C%1.A%2").arg(category).arg(position);
}

QByteArray many_hits_catalogue()
{
    JsonRef categories = JsonValue::make_object();
    for (int category = 0; category < CATEGORIES; ++category) {
        JsonRef entries = JsonValue::make_array();
        for (int position = 0; position < PER_CATEGORY; ++position) {
            JsonRef entry = JsonValue::make_object();
            entry->set("text", JsonValue::make_string(QStringLiteral("App %1-%2").arg(category).arg(position)));
            entry->set("command", JsonValue::make_string(many_id(category, position)));
            entries->items().push_back(entry);
        }
        categories->set(QStringLiteral("Group %1").arg(category).toStdString(), entries);
    }
    return one_tab_catalogue("All", categories);
}

// The whole view of "app" over that catalogue, as results() reads it.
QStringList every_many_hit()
{
    QStringList items;
    for (int category = 0; category < CATEGORIES; ++category) {
        items.append(QStringLiteral("--- Group %1 ---").arg(category));
        for (int position = 0; position < PER_CATEGORY; ++position)
            items.append(QStringLiteral("App %1-%2").arg(category).arg(position));
    }
    return items;
}

// Categories of three entries each, "App <category>-<position>", whose titles take turns in
// plain Latin, Chinese and emoji: the last two are drawn partly in fonts of their own.
constexpr int MIXED_CATEGORIES = 24;
const QStringList MIXED_TITLE_KINDS{QStringLiteral("Tools %1"), QStringLiteral("\u5DE5\u5177 %1"),
                                    QStringLiteral("\U0001F3AE Games %1")};

QByteArray mixed_titles_catalogue()
{
    JsonRef categories = JsonValue::make_object();
    for (int category = 0; category < MIXED_CATEGORIES; ++category) {
        JsonRef entries = JsonValue::make_array();
        for (int position = 0; position < 3; ++position) {
            JsonRef entry = JsonValue::make_object();
            entry->set("text", JsonValue::make_string(QStringLiteral("App %1-%2").arg(category).arg(position)));
            entry->set("command", JsonValue::make_string(QStringLiteral("Maker.M%1.A%2").arg(category).arg(position)));
            entries->items().push_back(entry);
        }
        const QString title = MIXED_TITLE_KINDS.at(category % MIXED_TITLE_KINDS.size()).arg(category);
        categories->set(title.toStdString(), entries);
    }
    return one_tab_catalogue("All", categories);
}

int built_rows(const AppInstaller* window)
{
    int rows = 0;
    for (int i = 0; i < window->search_results_layout->count(); ++i)
        rows += qobject_cast<AppEntryWidget*>(window->search_results_layout->itemAt(i)->widget()) ? 1 : 0;
    return rows;
}

// The check box of a result, built or not, found by the id of its entry.
QCheckBox* result_box(const AppInstaller* window, const QString& command)
{
    for (const AppInstaller::SearchLink& link : window->search_links) {
        if (link.result && entry_of_checkbox(link.result)->text_or("command") == command)
            return link.result;
    }
    return nullptr;
}

void scroll_results_to(AppInstaller* window, int value)
{
    window->search_scroll_area->verticalScrollBar()->setValue(value);
    QCoreApplication::processEvents();
}

// Scrolls down step by step to the end of the results.
void scroll_results_to_the_end(AppInstaller* window)
{
    QScrollBar* bar = window->search_scroll_area->verticalScrollBar();
    for (int step = 0; step < 1000 && (bar->value() < bar->maximum() || step == 0); ++step)
        scroll_results_to(window, bar->value() + bar->pageStep());
}

// Whether the built rows reach down to the bottom of the visible part of the view.
bool rows_cover_the_view(const AppInstaller* window)
{
    const QWidget* viewport = window->search_scroll_area->viewport();
    const AppEntryWidget* last = nullptr;
    for (int i = 0; i < window->search_results_layout->count(); ++i) {
        if (auto* row = qobject_cast<AppEntryWidget*>(window->search_results_layout->itemAt(i)->widget()))
            last = row;
    }
    return last && last->mapTo(viewport, QPoint(0, last->height())).y() >= viewport->height();
}

QString console_tail(int selected)
{
    return QStringLiteral("Available: %1 / Selected: %2").arg(HITS).arg(selected);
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

    // --- Many hits: the rows near the view are built, every result's check box at once -------

    void a_search_with_many_hits_builds_only_the_rows_near_the_view()
    {
        CatalogWindow fixture(many_hits_catalogue());
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("app"));
        QCoreApplication::processEvents();

        const int built = built_rows(window);
        QVERIFY2(built > 0 && built < HITS / 4, qPrintable(QString::number(built)));
        QVERIFY(rows_cover_the_view(window));
        QCOMPARE(results(window), every_many_hit().mid(0, results(window).size())); // from the top
        // Every result has its check box and its link to the tab row, built or not.
        QCOMPARE(window->search_links.size(), HITS);
        QCheckBox* last = result_box(window, many_id(CATEGORIES - 1, PER_CATEGORY - 1));
        QVERIFY(last);
        QVERIFY(!row_of(last));
        QVERIFY(!last->isVisible());

        // A window grown taller uncovers more rows, and they are built.
        window->resize(window->width(), window->height() + 400);
        QCoreApplication::processEvents();
        QVERIFY(built_rows(window) > built);
        QVERIFY(rows_cover_the_view(window));
    }

    // A keyboard user tabbing down the results is not stopped at the last row built at first,
    // nor sent off to rows built earlier further down.
    void the_tab_key_walks_on_into_the_results_further_down_data()
    {
        QTest::addColumn<bool>("jumped");
        QTest::addRow("from the start") << false;
        QTest::addRow("after a jump to the end and back") << true;
    }

    void the_tab_key_walks_on_into_the_results_further_down()
    {
        QFETCH(bool, jumped);
        CatalogWindow fixture(many_hits_catalogue());
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("app 1")); // groups 1, 10 and 11
        QCoreApplication::processEvents();
        QVERIFY(built_rows(window) < PER_CATEGORY);
        if (jumped) {
            scroll_results_to(window, window->search_scroll_area->verticalScrollBar()->maximum());
            scroll_results_to(window, 0);
            QVERIFY(result_row(window, many_id(11, PER_CATEGORY - 1)));
            QVERIFY(!result_row(window, many_id(1, PER_CATEGORY - 1)));
        }
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        result_row(window, many_id(1, 0))->checkbox->setFocus(Qt::TabFocusReason);
        QStringList reached{QStringLiteral("App 1-0")};
        for (int step = 0; step < 10 * PER_CATEGORY && reached.size() < PER_CATEGORY; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            const auto* row = qobject_cast<AppEntryWidget*>(QApplication::focusWidget()->parentWidget());
            if (row && row->checkbox == QApplication::focusWidget())
                reached.append(row->action->text_or("text"));
        }
        QCOMPARE(reached.size(), PER_CATEGORY);
        for (int position = 0; position < PER_CATEGORY; ++position)
            QCOMPARE(reached.at(position), QStringLiteral("App 1-%1").arg(position));
    }

    void scrolling_the_results_builds_the_rows_that_come_into_view()
    {
        CatalogWindow fixture(many_hits_catalogue());
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("app"));
        QCoreApplication::processEvents();
        const int before = built_rows(window);
        QScrollBar* bar = window->search_scroll_area->verticalScrollBar();
        const int range = bar->maximum();
        QVERIFY(range > 0);

        scroll_results_to(window, range / 2);
        QVERIFY(built_rows(window) > before);
        QVERIFY(built_rows(window) < HITS);
        QVERIFY(rows_cover_the_view(window));

        scroll_results_to(window, 0);
        scroll_results_to_the_end(window);
        QCOMPARE(built_rows(window), HITS);
        QCOMPARE(results(window), every_many_hit());
        // The room kept for the waiting rows was what they take once built: the scroll bar
        // neither grew nor shrank on the way down.
        QCOMPARE(bar->maximum(), range);
        for (int i = 0; i < window->search_results_layout->count(); ++i) {
            if (QWidget* widget = window->search_results_layout->itemAt(i)->widget())
                QVERIFY(widget->isVisible());
        }

        // A new text shows its results from their top again.
        window->search_bar->setText(QStringLiteral("app 1"));
        QCOMPARE(bar->value(), 0);
        QVERIFY(results(window).startsWith(QStringLiteral("--- Group 1 ---")));
    }

    // A heading drawn in a taller font takes more room than a plain one. The room kept for the
    // results not built yet is what each takes once built, its heading measured by its own
    // title: the view opens as tall as it ends up.
    void the_results_keep_the_room_of_headings_in_every_script()
    {
        CatalogWindow fixture(mixed_titles_catalogue());
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("app"));
        QCoreApplication::processEvents();
        QVERIFY(built_rows(window) < 3 * MIXED_CATEGORIES);
        QScrollBar* bar = window->search_scroll_area->verticalScrollBar();
        const int range = bar->maximum();

        scroll_results_to_the_end(window);
        QCOMPARE(built_rows(window), 3 * MIXED_CATEGORIES);
        QCOMPARE(bar->maximum(), range);

        // What the case rests on: here, a Chinese title does make its heading taller.
        const auto heading_height = [window](int category) {
            const QString title = MIXED_TITLE_KINDS.at(category % MIXED_TITLE_KINDS.size()).arg(category);
            for (const QLabel* label : window->search_results_container->findChildren<QLabel*>()) {
                if (label->text() == QStringLiteral("--- %1 ---").arg(title))
                    return label->height();
            }
            return 0;
        };
        QVERIFY2(heading_height(0) > 0 && heading_height(1) > heading_height(0),
                 qPrintable(QStringLiteral("%1 %2").arg(heading_height(0)).arg(heading_height(1))));
    }

    // Dragging the scroll bar to the end of the results builds the rows that come into view
    // there, not those it passes over; the view keeps its height, so it shows the last
    // results and the bar stays where it was put, also after a quick series of moves.
    void a_jump_to_the_end_builds_only_the_results_it_shows_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addRow("in one move") << 1;
        QTest::addRow("in a quick series of moves") << 6;
    }

    void a_jump_to_the_end_builds_only_the_results_it_shows()
    {
        QFETCH(int, steps);
        CatalogWindow fixture(many_hits_catalogue());
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("app"));
        QCoreApplication::processEvents();
        const int before = built_rows(window);
        QScrollBar* bar = window->search_scroll_area->verticalScrollBar();
        const int range = bar->maximum();
        for (int step = 1; step <= steps; ++step)
            bar->setValue(range * step / steps);
        QCoreApplication::processEvents();

        QCOMPARE(bar->maximum(), range);
        QCOMPARE(bar->value(), range);
        QVERIFY2(built_rows(window) < before + steps * 2 * before, qPrintable(QString::number(built_rows(window))));
        QVERIFY(built_rows(window) < HITS / 2);
        const AppEntryWidget* last = result_row(window, many_id(CATEGORIES - 1, PER_CATEGORY - 1));
        QVERIFY(last && last->isVisible());
        const QWidget* viewport = window->search_scroll_area->viewport();
        QVERIFY(QRect(QPoint(0, 0), viewport->size()).contains(last->geometry().translated(last->parentWidget()->mapTo(viewport, QPoint(0, 0)))));
        // What is built stands in the order of the results, with no gap in view.
        const QStringList shown = results(window);
        const QStringList all = every_many_hit();
        qsizetype at = -1;
        for (const QString& item : shown) {
            const qsizetype next = all.indexOf(item, at + 1);
            QVERIFY2(next > at, qPrintable(item));
            at = next;
        }
        for (int i = 0; i < window->search_results_layout->count(); ++i) {
            auto* row = qobject_cast<AppEntryWidget*>(window->search_results_layout->itemAt(i)->widget());
            if (row && row->mapTo(viewport, QPoint(0, row->height())).y() > 0) { // the first row in view
                QVERIFY(row->mapTo(viewport, QPoint(0, 0)).y() <= 0 || i == 0);
                break;
            }
        }

        // Ticked at the end, the result drives its tab row.
        QCheckBox* box = last->checkbox;
        box->setChecked(true);
        QVERIFY(window->checkbox_map.value(many_id(CATEGORIES - 1, PER_CATEGORY - 1))->isChecked());
    }

    void ticking_a_result_not_built_yet_ticks_the_tab_row_and_the_count()
    {
        CatalogWindow fixture(many_hits_catalogue());
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("app"));
        const QString id = many_id(CATEGORIES - 1, PER_CATEGORY - 2);
        QCheckBox* box = result_box(window, id);
        QVERIFY(box && !row_of(box));

        box->setChecked(true);
        QVERIFY(window->checkbox_map.value(id)->isChecked());
        QVERIFY(window->output_console->toPlainText().endsWith(console_tail(1)));

        // Built later, the row takes that very box and shows its mark; its badge drives it.
        scroll_results_to_the_end(window);
        AppEntryWidget* row = row_of(box);
        QVERIFY(row);
        QCOMPARE(result_row(window, id), row);
        QCOMPARE(row->selection_badge->text(), QStringLiteral("\u2713"));
        QVERIFY(!row->drag_handle->isVisibleTo(row));
        QTest::mouseClick(row->selection_badge, Qt::LeftButton);
        QVERIFY(!window->checkbox_map.value(id)->isChecked());
        QVERIFY(window->output_console->toPlainText().endsWith(console_tail(0)));
    }

    void the_refresh_after_a_rebuild_reaches_the_rows_not_built_yet()
    {
        CatalogWindow fixture(many_hits_catalogue());
        AppInstaller* window = fixture.window;
        const QString marked = many_id(CATEGORIES - 1, 0);
        window->checkbox_map.value(marked)->setChecked(true);
        window->search_bar->setText(QStringLiteral("app"));
        QVERIFY(!row_of(result_box(window, marked)));

        window->change_language(QStringLiteral("de")); // saves the marks, rebuilds, loads them
        run_deferred_deletes();
        QCheckBox* tab_box = window->checkbox_map.value(marked);
        QVERIFY(tab_box->isChecked());
        QCheckBox* box = result_box(window, marked);
        QVERIFY(box && box->isChecked()); // shows the loaded mark before its row is built

        // And drives the tab row of the new build, built or not.
        const QString other = many_id(CATEGORIES - 1, 1);
        QCheckBox* other_box = result_box(window, other);
        QVERIFY(other_box && !row_of(other_box));
        other_box->setChecked(true);
        QVERIFY(window->checkbox_map.value(other)->isChecked());
        QVERIFY(window->output_console->toPlainText().endsWith(console_tail(2)));

        scroll_results_to_the_end(window);
        QCOMPARE(row_of(box)->selection_badge->text(), QStringLiteral("\u2713"));
        QCOMPARE(results(window), every_many_hit());
    }

    void a_row_built_by_scrolling_opens_the_menu_of_its_entry()
    {
        EditingWindow fixture(many_hits_catalogue());
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("app"));
        QCoreApplication::processEvents();
        scroll_results_to_the_end(window);
        AppEntryWidget* row = result_row(window, many_id(7, 19));
        QVERIFY(row);

        QStringList seen;
        ModalDriver dialog("EditDialog", fill_in({}, QDialogButtonBox::Cancel, &seen));
        fixture.choose(row->checkbox, {english("context_menu_edit_entry")});
        QVERIFY(dialog.answered);
        QVERIFY2(seen.contains(QStringLiteral("text=App 7-19")), qPrintable(seen.join(u'|')));
    }

    // --- A text of blanks -----------------------------------------------------------------

    void a_blank_text_keeps_the_results_as_they_were_until_the_next_search()
    {
        CatalogWindow fixture(many_hits_catalogue());
        AppInstaller* window = fixture.window;
        window->search_bar->setText(QStringLiteral("app"));
        QPointer<AppEntryWidget> first_row = result_row(window, many_id(0, 0));
        QPointer<QCheckBox> waiting_box = result_box(window, many_id(CATEGORIES - 1, 0));
        QVERIFY(first_row && waiting_box && !row_of(waiting_box));
        const QStringList shown = results(window);

        window->search_bar->setText(QStringLiteral("   "));
        run_deferred_deletes();
        QVERIFY(window->tabs->isVisible());
        QVERIFY(!window->search_scroll_area->isVisible());
        // Hidden, the view is kept whole: its rows, the boxes of the rows not built yet and
        // their links to the tab rows.
        QVERIFY(first_row && waiting_box);
        QCOMPARE(results(window), shown);
        QCOMPARE(window->search_links.size(), HITS);
        waiting_box->setChecked(true);
        QVERIFY(window->checkbox_map.value(many_id(CATEGORIES - 1, 0))->isChecked());
        // A scroll or a grown window while it is hidden builds nothing.
        window->resize(window->width(), window->height() + 300);
        QCoreApplication::processEvents();
        QCOMPARE(results(window), shown);

        // The next search replaces all of it.
        window->search_bar->setText(QStringLiteral("app 3-"));
        run_deferred_deletes();
        QVERIFY(!first_row && !waiting_box);
        QCOMPARE(window->search_links.size(), PER_CATEGORY);
    }
};

QTEST_MAIN(SearchTest)
#include "tst_search.moc"
