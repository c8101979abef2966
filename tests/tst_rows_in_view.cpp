// A list on screen builds its rows as they come into view of its page, in whatever order the
// user gets there. The rows elsewhere wait, yet the page is as tall as it will be, their marks
// count and save, and scrolling, a jump of the scroll bar, a growing window, the pointer, the
// keyboard and a drag all find the rows they expect.

#include "support/cataloguefixtures.h"
#include "support/catalogwindow.h"
#include "support/commandwindow.h"
#include "support/editingfixture.h"

#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/draghandle.h"
#include "widgets/selectionbadge.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace {

constexpr int ENTRIES = 60; // the marks test names the last one, Maker.App59

// One tab with one long category, or with the entries dealt into `lists` categories in a row
// ("Many", "Many 2", ...): far more rows than the window shows.
QByteArray long_catalogue(int count = ENTRIES, int lists = 1)
{
    JsonRef categories = JsonValue::make_object();
    for (int part = 0; part < lists; ++part) {
        JsonRef entries = JsonValue::make_array();
        for (int number = part * count / lists; number < (part + 1) * count / lists; ++number) {
            JsonRef entry = JsonValue::make_object();
            entry->set("text", JsonValue::make_string(QStringLiteral("App %1").arg(number)));
            entry->set("command", JsonValue::make_string(QStringLiteral("Maker.App%1").arg(number)));
            entry->set("info", JsonValue::make_string(QStringLiteral("About app %1").arg(number)));
            entries->items().push_back(entry);
        }
        categories->set(part == 0 ? std::string("Many") : "Many " + std::to_string(part + 1), entries);
    }
    return one_tab_catalogue("Only", categories);
}

// The long catalogue with a second tab of one short category.
QByteArray long_catalogue_and_a_second_tab()
{
    const JsonRef catalogue = parse_json(long_catalogue());
    JsonRef few = JsonValue::make_array();
    JsonRef entry = JsonValue::make_object();
    entry->set("text", JsonValue::make_string(std::string("Lone")));
    entry->set("command", JsonValue::make_string(std::string("Maker.Lone")));
    few->items().push_back(entry);
    catalogue->get("AppCategories")->set("Few", few);
    JsonRef tab = JsonValue::make_object();
    tab->set("tab_name", JsonValue::make_string(std::string("Second")));
    JsonRef titles = JsonValue::make_array();
    titles->items().push_back(JsonValue::make_string(std::string("Few")));
    tab->set("categories", titles);
    catalogue->get("TabStructure")->items().push_back(tab);
    return write_json(catalogue, NonAscii::Escaped);
}

// Whether the widget shows at least partly in the visible part of the scroll area.
bool in_view(const QScrollArea* area, const QWidget* widget)
{
    const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return shown.intersects(area->viewport()->rect());
}

// Whether the built rows of the list reach down to the bottom of the visible part.
bool covers_view(const QScrollArea* area, const AppCategoryDropList* list)
{
    const QWidget* last = list->entry_widgets.last();
    return last->mapTo(area->viewport(), QPoint(0, last->height())).y() >= area->viewport()->height();
}

// Lists of the given lengths side by side on the tab "Only": "List 0", "List 1", ..., whose
// entries are named "L<list> App <position>".
QByteArray side_by_side_catalogue(const QList<int>& lengths)
{
    JsonRef categories = JsonValue::make_object();
    for (int list = 0; list < lengths.size(); ++list) {
        JsonRef entries = JsonValue::make_array();
        for (int number = 0; number < lengths.at(list); ++number) {
            JsonRef entry = JsonValue::make_object();
            entry->set("text", JsonValue::make_string(QStringLiteral("L%1 App %2").arg(list).arg(number)));
            entry->set("command", JsonValue::make_string(QStringLiteral("Maker.L%1.App%2").arg(list).arg(number)));
            entry->set("info", JsonValue::make_string(QStringLiteral("About app %1").arg(number)));
            entries->items().push_back(entry);
        }
        categories->set(QStringLiteral("List %1").arg(list).toStdString(), entries);
    }
    return one_tab_catalogue("Only", categories);
}

// The room a list keeps for its waiting rows: the spacers between its rows.
int kept_room(const AppCategoryDropList* list)
{
    int room = 0;
    for (int item = 0; item < list->layout()->count(); ++item) {
        if (QSpacerItem* spacer = list->layout()->itemAt(item)->spacerItem())
            room += spacer->sizeHint().height();
    }
    return room;
}

// Each list keeps for its waiting rows what they take once built. Holds at any moment: the room
// is set as rows are registered, built or moved, not by laying the page out.
void expect_room_kept(const QList<AppCategoryDropList*>& lists, int row_height)
{
    for (const AppCategoryDropList* list : lists)
        QCOMPARE(kept_room(list), list->waiting_rows() * row_height);
}

// Once the page is laid out, every built row stands at the place its position gives it.
void expect_rows_in_place(const QList<AppCategoryDropList*>& lists, int row_height)
{
    for (const AppCategoryDropList* list : lists) {
        for (const AppEntryWidget* row : list->entry_widgets) {
            QCOMPARE(row->height(), row_height);
            QCOMPARE(row->y(), list->layout()->contentsMargins().top() + row->index * row_height);
        }
    }
}

} // namespace

class RowsInViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogWindow> fixture;
    int entries = ENTRIES;
    AppCategoryDropList* list = nullptr;
    QScrollArea* page = nullptr;

    AppInstaller* window() const { return fixture->window; }

    void scroll_to(int value)
    {
        page->verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
    }

    // Lets the layouts of the page settle: each one laid out asks the one around it to follow.
    static void settle()
    {
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }

    // Down from the top a page at a time, as the Page Down key goes.
    void walk_to_the_end()
    {
        QScrollBar* bar = page->verticalScrollBar();
        scroll_to(0);
        while (bar->value() < bar->maximum())
            scroll_to(bar->value() + bar->pageStep());
    }

    // The rows shown in the view, by their position in the list.
    QList<int> rows_in_view() const
    {
        QList<int> shown;
        for (const AppEntryWidget* row : list->entry_widgets) {
            if (in_view(page, row))
                shown.append(row->index);
        }
        return shown;
    }

    // The names of the category's entries in the saved catalogue, in order.
    QStringList saved_names() const
    {
        QStringList names;
        const JsonRef saved = parse_json(fixture->catalogue_bytes());
        for (const JsonRef& entry : saved->object_member("AppCategories")->array_member("Many")->items())
            names.append(entry->text_or("text"));
        return names;
    }

    // No row in view waits: the rows shown follow each other and fill the view from its top
    // (or the first row) to its bottom (or the last row).
    void expect_view_covered(const QList<int>& shown) const
    {
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.size(), shown.last() - shown.first() + 1);
        const AppEntryWidget* first = nullptr;
        const AppEntryWidget* last = nullptr;
        for (const AppEntryWidget* row : list->entry_widgets) {
            first = row->index == shown.first() ? row : first;
            last = row->index == shown.last() ? row : last;
        }
        QVERIFY(first->mapTo(page->viewport(), QPoint(0, 0)).y() <= 0 || first->index == 0);
        QVERIFY(last->mapTo(page->viewport(), QPoint(0, last->height())).y() >= page->viewport()->height() ||
                last->index == entries - 1);
    }

    // The rows built and where each stands, checked against the saved order of the category.
    void expect_rows_where_saved() const
    {
        const QStringList saved = saved_names();
        QCOMPARE(saved.size(), entries);
        int previous = -1;
        for (const AppEntryWidget* row : list->entry_widgets) {
            QVERIFY(row->index > previous);
            QCOMPARE(row->action->text_or("text"), saved.at(row->index));
            previous = row->index;
        }
    }

    int built() const { return static_cast<int>(list->entry_widgets.size()); }

private Q_SLOTS:
    void init()
    {
        entries = ENTRIES;
        fixture = std::make_unique<CatalogWindow>(long_catalogue());
        list = fixture->list(QStringLiteral("Many"));
        page = qobject_cast<QScrollArea*>(window()->tabs->currentWidget());
        QVERIFY(list && page);
        // What the tests below rely on: the rows in view are built, those further down are not.
        QVERIFY(built() > 0);
        QVERIFY(built() < ENTRIES);
        QVERIFY(covers_view(page, list));
        QCOMPARE(list->entry_widgets.first()->height(), list->entry_widgets.last()->height());
        QCOMPARE(window()->checkboxes.size(), ENTRIES);
    }

    void cleanup() { fixture.reset(); }

    void the_page_is_as_tall_as_its_rows()
    {
        const int range = page->verticalScrollBar()->maximum();

        list->build_pending_rows();
        QCoreApplication::processEvents();
        QCOMPARE(built(), ENTRIES);
        // The room kept for the waiting rows is what they take once built, so the scroll bar
        // neither jumps nor leaves rows out of reach.
        QCOMPARE(page->verticalScrollBar()->maximum(), range);
    }

    void scrolling_builds_the_rows_that_come_into_view()
    {
        const int before = built();
        scroll_to(page->verticalScrollBar()->maximum() / 2);
        QVERIFY(built() > before);
        QVERIFY(built() < ENTRIES);
        QVERIFY(covers_view(page, list)); // and a little ahead

        walk_to_the_end();
        QCOMPARE(built(), ENTRIES);
        QVERIFY(in_view(page, list->entry_widgets.last()));
        QCOMPARE(page->verticalScrollBar()->maximum(), page->widget()->height() - page->viewport()->height());
        QCOMPARE(row_names(list), entry_names(parse_json(fixture->catalogue_bytes()), QStringLiteral("Many")));
        for (int position = 0; position < ENTRIES; ++position) {
            QCOMPARE(list->entry_widgets.at(position)->index, position);
            QVERIFY(list->entry_widgets.at(position)->isVisible());
        }
    }

    // Dragging the scroll bar to the end builds the rows that come into view there and none of
    // those it passes over; the page keeps its height, so the view shows the last rows and the
    // bar stays where it was put.
    void a_jump_to_the_end_builds_only_the_rows_it_shows_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addRow("in one move") << 1;
        QTest::addRow("in a quick series of moves") << 6;
    }

    void a_jump_to_the_end_builds_only_the_rows_it_shows()
    {
        QFETCH(int, steps);
        entries = 300; // room for a few views on the way
        fixture.reset();
        fixture = std::make_unique<CatalogWindow>(long_catalogue(entries));
        list = fixture->list(QStringLiteral("Many"));
        page = qobject_cast<QScrollArea*>(window()->tabs->currentWidget());
        QScrollBar* bar = page->verticalScrollBar();
        const int range = bar->maximum();
        const int before = built();
        // A quick drag: the bar moves several times before the event loop comes round.
        for (int step = 1; step <= steps; ++step)
            bar->setValue(range * step / steps);
        QCoreApplication::processEvents();

        QCOMPARE(bar->maximum(), range);
        QCOMPARE(bar->value(), range);
        QVERIFY2(built() < before + steps * (before + 2 * ROWS_BUILT_AHEAD), qPrintable(QString::number(built())));
        QVERIFY(built() < entries / 2);
        const QList<int> shown = rows_in_view();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last(), entries - 1);
        QVERIFY(list->entry_widgets.last()->isVisible());
        expect_rows_where_saved();
        expect_view_covered(shown);

        // Back up in one move: the rows in view there are built, and all stand where saved.
        scroll_to(range / 2);
        QCOMPARE(bar->value(), range / 2);
        expect_view_covered(rows_in_view());
        expect_rows_where_saved();
        QVERIFY(built() < entries);
    }

    void a_growing_window_builds_the_rows_it_uncovers()
    {
        const int before = built();
        window()->resize(window()->width(), window()->height() + 500);
        QCoreApplication::processEvents();
        QVERIFY(built() > before);
        QVERIFY(covers_view(page, list));
    }

    void marks_of_waiting_rows_count_save_install_and_show_once_built()
    {
        QCheckBox* last_box = window()->checkbox_map.value(QStringLiteral("Maker.App%1").arg(ENTRIES - 1));
        QVERIFY(last_box);
        QVERIFY(!row_of(last_box)); // far below the view
        last_box->setChecked(true);
        QVERIFY(window()->output_console->toPlainText().endsWith(
            QStringLiteral("Available: %1 / Selected: 1").arg(ENTRIES)));
        window()->save_settings();
        const JsonRef saved = read_json_object_file(window()->settings_file);
        const JsonRef mark = saved->object_member("checkboxes")->get("Maker.App59");
        QVERIFY(mark && mark->as_bool());

        const InstallRun run = install_answering_yes(fixture->env, *window());
        QCOMPARE(run.boxes, QStringList{QStringLiteral("Install the following 1 app(s)?\n\n\u2022 App 59")});
        QCOMPARE(run.scripts.size(), 1);
        QVERIFY(run.scripts.first().contains("--id \"Maker.App59\""));

        scroll_to(page->verticalScrollBar()->maximum());
        AppEntryWidget* row = row_of(last_box);
        QVERIFY(row);
        QCOMPARE(row->selection_badge->text(), QStringLiteral("\u2713"));
        QCOMPARE(row->checkbox, last_box);
    }

    void a_row_built_by_scrolling_answers_the_pointer()
    {
        scroll_to(page->verticalScrollBar()->maximum());
        AppEntryWidget* row = list->entry_widgets.at(built() - 2);
        QCOMPARE(row->index, ENTRIES - 2);
        QTest::mouseMove(row->description_label);
        QTRY_COMPARE(window()->details_title->text(), QStringLiteral("App %1").arg(ENTRIES - 2));
        QTRY_COMPARE(row->property("hovered").toString(), QStringLiteral("true"));
    }

    // A keyboard user tabbing down the page is not stopped at the last row built at start, nor
    // sent off to rows built earlier further down, in the same list or in another.
    void the_tab_key_walks_on_into_the_rows_further_down_data()
    {
        QTest::addColumn<int>("lists");
        QTest::addColumn<QList<int>>("jumps"); // the scroll bar moved to these shares of its range, in %
        QTest::addRow("from the start") << 1 << QList<int>{};
        QTest::addRow("after a jump to the end and back") << 1 << QList<int>{100, 0};
        QTest::addRow("over three lists, after jumps to the end, the middle and back")
            << 3 << QList<int>{100, 50, 0};
    }

    void the_tab_key_walks_on_into_the_rows_further_down()
    {
        QFETCH(int, lists);
        QFETCH(QList<int>, jumps);
        if (lists > 1) {
            entries = 90;
            fixture.reset();
            fixture = std::make_unique<CatalogWindow>(long_catalogue(entries, lists));
            list = fixture->list(QStringLiteral("Many"));
            page = qobject_cast<QScrollArea*>(window()->tabs->currentWidget());
        }
        for (const int share : jumps)
            scroll_to(page->verticalScrollBar()->maximum() * share / 100);
        if (!jumps.isEmpty())
            QVERIFY(built() < entries / lists);
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        list->entry_widgets.first()->checkbox->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (int step = 0; step < 2 * entries && reached.size() < entries; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            const AppEntryWidget* row = qobject_cast<AppEntryWidget*>(QApplication::focusWidget()->parentWidget());
            if (row && row->checkbox == QApplication::focusWidget())
                reached.append(row->action->text_or("text"));
        }
        // Every row in display order: the focus scrolls the page, which builds the rows coming
        // into view, and each row built joins the chain that Tab follows at its place.
        QCOMPARE(reached.size(), entries);
        for (int position = 1; position < entries; ++position)
            QCOMPARE(reached.at(position - 1), QStringLiteral("App %1").arg(position));
    }

    void a_change_to_the_catalogue_keeps_the_page_where_it_was_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addRow("edit") << "edit";
        QTest::addRow("add") << "add";
        QTest::addRow("delete") << "remove";
        QTest::addRow("move a category onto the page") << "move";
    }

    // Every change rebuilds the tabs; the page in front stays scrolled where the user had it,
    // with the rows there built, instead of jumping back to its top.
    void a_change_to_the_catalogue_keeps_the_page_where_it_was()
    {
        QFETCH(QString, change);
        fixture.reset();
        EditingWindow editing(long_catalogue_and_a_second_tab());
        AppInstaller* window = editing.window;
        QPointer<QScrollArea> old_page = qobject_cast<QScrollArea*>(window->tabs->currentWidget());
        QVERIFY(old_page);
        old_page->verticalScrollBar()->setValue(old_page->verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
        const int kept = old_page->verticalScrollBar()->value();
        QVERIFY(kept > 0);

        // The row in the middle of the view.
        AppEntryWidget* row = nullptr;
        const QPoint middle = old_page->viewport()->rect().center();
        for (AppEntryWidget* built_row : editing.list(QStringLiteral("Many"))->entry_widgets) {
            if (QRect(built_row->mapTo(old_page->viewport(), QPoint(0, 0)), built_row->size()).contains(middle))
                row = built_row;
        }
        QVERIFY(row);
        const QString name = change == QLatin1String("edit") ? QStringLiteral("Changed") : row->action->text_or("text");

        ModalDriver dialog("EditDialog", fill_in({{"text", "Changed"}, {"command", "Maker.Changed"}}, QDialogButtonBox::Ok));
        editing.env.answers = {QMessageBox::Yes};
        if (change == QLatin1String("move")) {
            window->move_category(QStringLiteral("Few"), QStringLiteral("Second"), QStringLiteral("Only"));
            run_deferred_deletes();
        } else {
            const char* key = change == QLatin1String("edit") ? "context_menu_edit_entry"
                              : change == QLatin1String("add") ? "context_menu_add_new_entry"
                                                                : "context_menu_remove_entry";
            editing.choose(row->checkbox, {english(key)});
        }
        QVERIFY(!old_page); // the tabs were built anew
        const QString saved_names = entry_names(parse_json(editing.catalogue_bytes()), QStringLiteral("Many"));
        QCOMPARE(saved_names.contains(QStringLiteral("Changed")), change == QLatin1String("edit") || change == QLatin1String("add"));

        auto* new_page = qobject_cast<QScrollArea*>(window->tabs->currentWidget());
        QVERIFY(new_page && new_page != old_page);
        QCOMPARE(window->tabs->currentIndex(), 0);
        QCOMPARE(new_page->verticalScrollBar()->value(), kept);
        AppCategoryDropList* new_list = editing.list(QStringLiteral("Many"));
        QVERIFY(!new_list->entry_widgets.isEmpty());
        QVERIFY(covers_view(new_page, new_list)); // the rows at the kept place are built
        QCoreApplication::processEvents();
        QCOMPARE(new_page->verticalScrollBar()->value(), kept); // and nothing moves it back later
        if (change != QLatin1String("remove")) { // else the row is gone
            bool shown = false;
            for (const AppEntryWidget* built_row : new_list->entry_widgets)
                shown = shown || (built_row->action->text_or("text") == name && in_view(new_page, built_row));
            QVERIFY2(shown, qPrintable(name)); // the row the user worked on is still in view
        }
    }

    // A move from a menu, say, carries a built row or the room of a waiting one, also between
    // rows built after a jump: every row keeps addressing its own entry, and built in full
    // the list shows the saved order.
    void a_reorder_moves_the_waiting_rows_as_well_data()
    {
        QTest::addColumn<bool>("jumped");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("gap");
        QTest::addRow("a built row to the end") << false << 0 << ENTRIES;
        QTest::addRow("a waiting row to the top") << false << 40 << 0;
        QTest::addRow("a waiting row among the waiting") << false << 40 << 30;
        QTest::addRow("after a jump, a built row to the top") << true << ENTRIES - 1 << 0;
        QTest::addRow("after a jump, a waiting row among the built") << true << 30 << ENTRIES - 2;
        QTest::addRow("after a jump, a built row into the waiting") << true << 2 << 30;
    }

    void a_reorder_moves_the_waiting_rows_as_well()
    {
        QFETCH(bool, jumped);
        QFETCH(int, source);
        QFETCH(int, gap);
        if (jumped) {
            scroll_to(page->verticalScrollBar()->maximum());
            scroll_to(0);
        }
        const int range = page->verticalScrollBar()->maximum();
        window()->reorder_app_in_category(QStringLiteral("Many"), source, gap);
        QStringList expected;
        for (int number = 0; number < ENTRIES; ++number)
            expected.append(QStringLiteral("App %1").arg(number));
        expected.move(source, gap > source ? gap - 1 : gap);
        QCOMPARE(saved_names(), expected);
        expect_rows_where_saved();
        QCoreApplication::processEvents();
        QCOMPARE(page->verticalScrollBar()->maximum(), range); // each room moved with its row
        expect_view_covered(rows_in_view());

        list->build_pending_rows();
        QCOMPARE(built(), ENTRIES);
        QCOMPARE(row_names(list), expected.join(u' '));
        for (int position = 0; position < ENTRIES; ++position)
            QCOMPARE(list->entry_widgets.at(position)->index, position);
    }

    // After a jump the rows between the top and the view wait; a row dragged within the view
    // lands at its gap among all rows, and every row keeps addressing its own entry.
    void a_drop_beside_waiting_rows_lands_at_its_place_among_all()
    {
        scroll_to(page->verticalScrollBar()->maximum());
        const QList<int> shown = rows_in_view();
        QVERIFY(shown.first() > built() - static_cast<int>(shown.size())); // rows wait above
        const int gap = ENTRIES - 8;
        QVERIFY(shown.contains(gap));
        AppEntryWidget* target = nullptr;
        for (AppEntryWidget* row : list->entry_widgets)
            target = row->index == gap ? row : target;
        DragHandle* handle = list->entry_widgets.last()->drag_handle;
        const QPoint over_gap = handle->mapFrom(list, QPoint(list->width() / 2, target->y() + 4));
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        QTest::mouseMove(handle, over_gap);
        QCOMPARE(list->drop_index, std::optional<int>(gap));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, over_gap);
        QCoreApplication::processEvents();

        const QStringList order = saved_names();
        QCOMPARE(order.at(gap), QStringLiteral("App %1").arg(ENTRIES - 1));
        QCOMPARE(order.at(gap - 1), QStringLiteral("App %1").arg(gap - 1));
        QCOMPARE(order.at(gap + 1), QStringLiteral("App %1").arg(gap));
        QVERIFY(built() < ENTRIES);
        expect_rows_where_saved();
        expect_view_covered(rows_in_view());

        // Built in full, the rows stand in the saved order, each numbered by its place.
        list->build_pending_rows();
        QCOMPARE(row_names(list), order.join(u' '));
        QCOMPARE(list->entry_widgets.at(gap)->index, gap);
    }

    // Short and long lists beside each other, each keeping the room of its waiting rows. The
    // page scrolls while the drop marker stands in a short list, or right after the drag ends,
    // before the page is laid out anew; the long list builds rows then. However the drag ends,
    // every list keeps for each waiting row what a built row takes, so no row stands off its
    // place and the page keeps its height while the rest of the rows are built.
    void the_room_of_waiting_rows_is_what_they_take_however_a_drag_ends_data()
    {
        QTest::addColumn<int>("dragged_row"); // of the list of three
        QTest::addColumn<bool>("escape");     // else let go below the list
        QTest::addColumn<bool>("scrolled_while_dragging"); // else right after
        QTest::addColumn<QString>("order");   // of the list of three afterwards
        const QString moved = QStringLiteral("L1 App 0 L1 App 2 L1 App 1");
        const QString unchanged = QStringLiteral("L1 App 0 L1 App 1 L1 App 2");
        for (const bool scrolled_while_dragging : {true, false}) {
            const char* when = scrolled_while_dragging ? "scrolled while dragging" : "scrolled right after";
            QTest::addRow("a drop that moves, %s", when) << 1 << false << scrolled_while_dragging << moved;
            QTest::addRow("a drop that moves nothing, %s", when) << 2 << false << scrolled_while_dragging << unchanged;
            QTest::addRow("a drag called off with Escape, %s", when) << 1 << true << scrolled_while_dragging << unchanged;
        }
    }

    void the_room_of_waiting_rows_is_what_they_take_however_a_drag_ends()
    {
        QFETCH(int, dragged_row);
        QFETCH(bool, escape);
        QFETCH(bool, scrolled_while_dragging);
        QFETCH(QString, order);
        fixture.reset();
        const QList<int> lengths{2, 3, 300, 400};
        CatalogWindow tall(side_by_side_catalogue(lengths));
        AppInstaller* window = tall.window;
        page = qobject_cast<QScrollArea*>(window->tabs->currentWidget());
        QScrollBar* bar = page->verticalScrollBar();
        QList<AppCategoryDropList*> lists;
        for (int number = 0; number < lengths.size(); ++number)
            lists.append(tall.list(QStringLiteral("List %1").arg(number)));
        AppCategoryDropList* dragged = lists.at(1);
        AppCategoryDropList* long_list = lists.at(2);
        const int row_height = dragged->entry_widgets.first()->height();
        expect_room_kept(lists, row_height);
        expect_rows_in_place(lists, row_height);

        // Pointer events through the window, as the grip grabs the mouse and the keyboard.
        QWindow* top = window->windowHandle();
        DragHandle* handle = dragged->entry_widgets.at(dragged_row)->drag_handle;
        const auto at = [&](const QWidget* widget, QPoint point) { return widget->mapTo(window, point); };
        QTest::mousePress(top, Qt::LeftButton, {}, at(handle, handle->rect().center()));
        QTest::mouseMove(top, at(handle, handle->rect().center() + QPoint(0, 20)));
        settle(); // the list grows by the marker
        QVERIFY(dragged->drop_marker->isVisible());
        const int waiting = long_list->waiting_rows();
        const auto scroll_down = [&] {
            bar->setValue(bar->value() + page->viewport()->height()); // as the drag does near the edge
            QVERIFY(long_list->waiting_rows() < waiting); // built there
            expect_room_kept(lists, row_height);
        };
        if (scrolled_while_dragging)
            scroll_down();
        if (QTest::currentTestFailed())
            return;

        const QPoint below = at(dragged, QPoint(dragged->width() / 2, dragged->height() + 400));
        if (escape)
            QTest::keyClick(handle, Qt::Key_Escape); // it holds the keyboard
        QTest::mouseRelease(top, Qt::LeftButton, {}, below);
        QVERIFY(!dragged->drop_marker->isVisible());
        QCOMPARE(row_names(dragged), order);
        if (!scrolled_while_dragging)
            scroll_down();
        if (QTest::currentTestFailed())
            return;
        settle();
        expect_room_kept(lists, row_height);
        expect_rows_in_place(lists, row_height);

        const int range = bar->maximum();
        for (AppCategoryDropList* list : std::as_const(lists))
            list->build_pending_rows();
        settle();
        expect_rows_in_place(lists, row_height);
        QCOMPARE(bar->maximum(), range);
    }

    void a_drag_reaches_every_gap_of_the_list()
    {
        // Dropped below the last row, the first row goes to the end, not below the last built one.
        DragHandle* handle = list->entry_widgets.first()->drag_handle;
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        const QPoint below_the_list = handle->mapFrom(list, QPoint(list->width() / 2, list->height() + 400));
        QTest::mouseMove(handle, below_the_list);
        QVERIFY(built() < ENTRIES); // the end is reached without the rows on the way
        QTest::mouseRelease(handle, Qt::LeftButton, {}, below_the_list);
        QCoreApplication::processEvents();

        const QString order = entry_names(parse_json(fixture->catalogue_bytes()), QStringLiteral("Many"));
        QVERIFY2(order.startsWith(QStringLiteral("App 1 App 2 ")), qPrintable(order));
        QVERIFY2(order.endsWith(QStringLiteral("App 59 App 0")), qPrintable(order));
    }
};

QTEST_MAIN(RowsInViewTest)
#include "tst_rows_in_view.moc"
