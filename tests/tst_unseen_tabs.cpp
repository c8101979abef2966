// A tab builds its rows when it is first shown. Until then its marks must count, save, load,
// install, clear and follow the search exactly as those of rows on screen do.

#include "support/catalogwindow.h"
#include "support/commandwindow.h"

#include "catalogue/jsonreader.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/selectionbadge.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// "Later" stands on the second tab, which no test shows before it says so.
const QByteArray CATALOGUE = R"({
    "TabStructure": [{"tab_name": "First", "categories": ["Seen"]},
                     {"tab_name": "Second", "categories": ["Later"]}],
    "AppCategories": {
        "Seen": [{"text": "Seen App", "command": "Seen.App"}],
        "Later": [{"text": "Xylo", "command": "Later.X"}, {"text": "Yak", "command": "Later.Y"},
                  {"text": "Zed", "command": "Later.Z", "default": true}]
    }
})";

QString count_line(const AppInstaller* window)
{
    return window->output_console->toPlainText().section(u'\n', -1);
}

QString badges(const AppCategoryDropList* list)
{
    QStringList marks;
    for (const AppEntryWidget* row : list->entry_widgets)
        marks.append(row->selection_badge->text().isEmpty() ? QStringLiteral("-") : row->selection_badge->text());
    return marks.join(u' ');
}

} // namespace

class UnseenTabsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogWindow> fixture;
    AppCategoryDropList* later = nullptr;

    AppInstaller* window() const { return fixture->window; }

    void show_second_tab()
    {
        window()->tabs->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<CatalogWindow>(CATALOGUE);
        later = fixture->list(QStringLiteral("Later"));
        QVERIFY(later);
        // What the tests below rely on: the second tab has its boxes, not its rows.
        QVERIFY(later->entry_widgets.isEmpty());
        QCOMPARE(window()->checkboxes.size(), 4);
        QCOMPARE(fixture->list(QStringLiteral("Seen"))->entry_widgets.size(), 1);
    }

    void cleanup() { fixture.reset(); }

    void marks_are_counted_saved_and_installed()
    {
        QCOMPARE(count_line(window()), QStringLiteral("Winget Apps - Available: 4 / Selected: 1")); // Zed's default
        fixture->env.write_file(window()->settings_file,
                                R"({"checkboxes": {"Later.X": true, "Later.Z": false}, "window_geometry": ""})");
        window()->load_settings();
        QCOMPARE(count_line(window()), QStringLiteral("Winget Apps - Available: 4 / Selected: 1"));

        window()->checkbox_map.value(QStringLiteral("Later.Y"))->setChecked(true);
        QCOMPARE(count_line(window()), QStringLiteral("Winget Apps - Available: 4 / Selected: 2"));

        window()->save_settings();
        const JsonRef marks = read_json_object_file(window()->settings_file)->get("checkboxes");
        QCOMPARE(marks->members().size(), std::size_t(4));
        QVERIFY(marks->get("Later.X")->as_bool());
        QVERIFY(marks->get("Later.Y")->as_bool());
        QVERIFY(!marks->get("Later.Z")->as_bool());
        QVERIFY(!marks->get("Seen.App")->as_bool());

        const InstallRun run = install_answering_yes(fixture->env, *window());
        QCOMPARE(run.boxes, QStringList{QStringLiteral("Install the following 2 app(s)?\n\n• Xylo\n• Yak")});
        QCOMPARE(run.scripts.size(), 1);
        const QByteArray script = run.scripts.first();
        QVERIFY(script.contains("--id \"Later.X\""));
        QVERIFY(script.contains("--id \"Later.Y\""));
        QVERIFY(!script.contains("Later.Z"));

        // Shown at last, the rows show the marks their boxes hold.
        show_second_tab();
        QCOMPARE(later->entry_widgets.size(), 3);
        QCOMPARE(badges(later), QStringLiteral("✓ ✓ -"));
        for (AppEntryWidget* row : later->entry_widgets) {
            QVERIFY(row->isVisible());
            QVERIFY(window()->checkboxes.contains(row->checkbox)); // the registered box, adopted
        }
    }

    void clear_and_undo_reach_them()
    {
        fixture->env.answers = {QMessageBox::Yes};
        QTest::mouseClick(window()->clear_btn, Qt::LeftButton);
        QCOMPARE(count_line(window()), QStringLiteral("Winget Apps - Available: 4 / Selected: 0"));
        show_second_tab();
        QCOMPARE(badges(later), QStringLiteral("- - -"));

        QTest::mouseClick(window()->clear_btn, Qt::LeftButton); // undo
        QCOMPARE(count_line(window()), QStringLiteral("Winget Apps - Available: 4 / Selected: 1"));
        QCOMPARE(badges(later), QStringLiteral("- - ✓"));
    }

    void a_search_result_drives_their_box()
    {
        window()->search_bar->setText(QStringLiteral("yak"));
        QCheckBox* yak = window()->checkbox_map.value(QStringLiteral("Later.Y"));
        QVERIFY(!row_of(yak)); // still not built
        bool found = false;
        for (AppEntryWidget* row : window()->search_results_container->findChildren<AppEntryWidget*>()) {
            if (row->action->text_or("command") == QLatin1String("Later.Y")) {
                QTest::mouseClick(row->selection_badge, Qt::LeftButton);
                found = true;
            }
        }
        QVERIFY(found);
        QVERIFY(yak->isChecked());
        QCOMPARE(count_line(window()), QStringLiteral("Winget Apps - Available: 4 / Selected: 2"));

        window()->search_bar->clear();
        show_second_tab();
        QCOMPARE(badges(later), QStringLiteral("- ✓ ✓"));
    }

    // A move of a row not built yet is saved, and the row stands in its new place once built,
    // without a rebuild of what is on screen.
    void a_reorder_is_kept_until_they_are_built()
    {
        QPointer<AppEntryWidget> seen_row = fixture->list(QStringLiteral("Seen"))->entry_widgets.first();
        window()->reorder_app_in_category(QStringLiteral("Later"), 0, 3);
        QCOMPARE(entry_names(read_json_object_file(fixture->catalogue_path()), QStringLiteral("Later")),
                 QStringLiteral("Yak Zed Xylo"));
        QVERIFY(seen_row);
        QCOMPARE(fixture->list(QStringLiteral("Later")), later);

        show_second_tab();
        QCOMPARE(row_names(later), QStringLiteral("Yak Zed Xylo"));
        for (int position = 0; position < later->entry_widgets.size(); ++position)
            QCOMPARE(later->entry_widgets[position]->index, position);
    }

    // Rows adopted by a list die with it: a rebuild leaves no box of the old registry alive.
    void a_rebuild_releases_the_waiting_boxes()
    {
        QPointer<QCheckBox> waiting = window()->checkbox_map.value(QStringLiteral("Later.X"));
        window()->rebuild_all_tabs();
        run_deferred_deletes();
        QVERIFY(!waiting);
    }
};

QTEST_MAIN(UnseenTabsTest)
#include "tst_unseen_tabs.moc"
