/*
 * Tests how the main window turns a JSON catalogue into tabs: the application tabs named in
 * TabStructure, then three fixed pages for system tools, web links and own products, plus the
 * check boxes and id map that counting, saving and installing work from. Each test builds a
 * CatalogWindow into the fixture member, and cleanup destroys it after every test function and
 * data row, so no window outlives its test. The helpers describe widgets as
 * "<tab>/<category>/<name>" strings that are compared with the data-table columns. Several tests
 * start rebuild_all_tabs from inside an event handler of a widget on the old page. They check that
 * old pages leave the tabs at once and are deleted only when the event loop runs.
 */
#include "support/catalogwindow.h"

#include "catalogue/jsonreader.h"
#include "commands/powershellcommand.h"
#include "mainwindow/appinstaller.h"
#include "tabs/ownapps.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/draghandle.h"

#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <array>
#include <memory>

namespace {

// Title of the last tab, checked both in the full title list and on the own products page.
const QString OWN_TAB_TITLE = QStringLiteral("\U0001F31F Unsere Programme");

// Returns the index of the tab whose page contains the widget, or -1. Callers use -1 to spot
// widgets that still live on a page that was already taken out of the tabs.
int tab_of(const QTabWidget* tabs, const QWidget* widget)
{
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->widget(tab)->isAncestorOf(widget))
            return tab;
    }
    return -1;
}

// "<tab>/<category>/<name>" of the row that holds a check box.
QString place_of(const QTabWidget* tabs, QCheckBox* checkbox)
{
    // A row without a category shows "-" in its place. For example, the box of row "B" of category
    // "Cat" on the second tab gives "1/Cat/B".
    const AppEntryWidget* row = row_of(checkbox);
    return QStringLiteral("%1/%2/%3")
        .arg(tab_of(tabs, checkbox))
        .arg(row->category.value_or(QStringLiteral("-")), row->action->text_or("text"));
}

QStringList tab_titles(const QTabWidget* tabs)
{
    QStringList titles;
    for (int tab = 0; tab < tabs->count(); ++tab)
        titles.append(tabs->tabText(tab));
    return titles;
}

// The tests compare the returned list with the order of the document, so they rely on the order in
// which findChildren yields the page's descendants.
template <typename T>
QList<T*> children_in_order(QWidget* page)
{
    return page->findChildren<T*>();
}

// Where a press takes effect: a check box reacts on its text only, wherever the style puts it.
QPoint click_point(QAbstractButton* button)
{
    // Anything other than a check box is pressed in its centre.
    auto* checkbox = qobject_cast<QCheckBox*>(button);
    if (!checkbox)
        return button->rect().center();
    // The option is filled the way the box paints itself, so the style's click rectangle matches
    // what is on screen. Its centre is a point the box reacts to.
    QStyleOptionButton option;
    option.initFrom(checkbox);
    option.text = checkbox->text();
    return checkbox->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, checkbox).center();
}

QList<QPushButton*> buttons_of(QGroupBox* box)
{
    // Direct children only, so buttons nested inside inner widgets of the group box are not
    // counted.
    return box->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
}

// Runs a rebuild of every tab inside the handling of one kind of event by a widget, as an
// edit started from a menu of a row will.
class RebuildOnEvent : public QObject {
public:
    RebuildOnEvent(AppInstaller* window, QEvent::Type type)
        : window(window)
        , type(type)
    {
    }

    int rebuilds = 0;

protected:
    // Counts every event of the chosen type and rebuilds the tabs and reloads the settings while
    // the event is still being handled.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type) {
            ++rebuilds;
            window->rebuild_all_tabs();
            window->load_settings();
        }
        return false; // the widget's own handler runs next, on its page that is gone
    }

private:
    AppInstaller* window;
    QEvent::Type type;
};

// Five entries in "Cat" (only A has a command) let the reorder tests watch rows move. The single
// system action gives the system tools page one action button.
const QByteArray two_tabs = R"({
    "TabStructure": [{"tab_name": "One", "categories": ["Cat"]},
                     {"tab_name": "Two", "categories": ["Other"]}],
    "AppCategories": {
        "Cat": [{"text": "A", "command": "A.A"}, {"text": "B"}, {"text": "C"}, {"text": "D"}, {"text": "E"}],
        "Other": [{"text": "X", "command": "X.X"}]
    },
    "SystemActions": [{"text": "Flush DNS", "command": "ipconfig /flushdns", "type": "cmd"}]
})";

} // namespace

class TabsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogWindow> fixture;

    QTabWidget* tabs() const { return fixture->window->tabs; }

    // Every surviving drop list must sit on a current tab. A list for which tab_of gives -1
    // belongs to a page that was removed but not yet released.
    void expect_only_current_lists()
    {
        for (AppCategoryDropList* list : fixture->window->findChildren<AppCategoryDropList*>())
            QVERIFY2(tab_of(tabs(), list) >= 0, "a list of a removed page is still alive");
    }

private Q_SLOTS:
    // Destroys the window before the next test function or data row starts, so each one begins
    // from a fresh window.
    void cleanup()
    {
        fixture.reset();
    }

    // "count" is total_app_count. The rows show that it counts every entry in AppCategories once,
    // whether or not a tab shows its category. For example, "no TabStructure" has A and B, so 2,
    // and "category on two tabs" has A, B and X, so 3, although Cat is shown twice.
    void catalogues_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QStringList>("titles"); // the application tabs (or the error tab)
        QTest::addColumn<QStringList>("lists");  // "<tab>/<category>/<rows>"
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<QStringList>("mapped"); // "<id>=<place>"
        QTest::addColumn<int>("count");

        const QStringList error_tab{QStringLiteral("Configuration error")};
        // Without TabStructure a single error tab replaces the application tabs, and no lists or
        // boxes are built.
        QTest::addRow("no TabStructure")
            << QByteArray(R"({"AppCategories": {"Cat": [{"text": "A", "command": "a"}], "More": [{"text": "B"}]}})")
            << error_tab << QStringList() << QStringList() << QStringList() << 2;
        QTest::addRow("empty TabStructure")
            << QByteArray(R"({"TabStructure": [], "AppCategories": {"Cat": [{"text": "A"}]}})")
            << error_tab << QStringList() << QStringList() << QStringList() << 1;
        QTest::addRow("null TabStructure")
            << QByteArray(R"({"TabStructure": null})")
            << error_tab << QStringList() << QStringList() << QStringList() << 0;
        // Cat appears on both tabs, so it gets two lists and both sets of boxes are registered.
        // The map keeps one box per id, the one built later on tab 1.
        QTest::addRow("category on two tabs")
            << QByteArray(R"({"TabStructure": [{"tab_name": "One", "categories": ["Cat"]},
                                              {"tab_name": "Two", "categories": ["Other", "Cat"]}],
                             "AppCategories": {"Cat": [{"text": "A", "command": "a"}, {"text": "B", "command": "b"}],
                                               "Other": [{"text": "X", "command": "x"}]}})")
            << QStringList{"One", "Two"} << QStringList{"0/Cat/2", "1/Other/1", "1/Cat/2"}
            << QStringList{"0/Cat/A", "0/Cat/B", "1/Other/X", "1/Cat/A", "1/Cat/B"}
            << QStringList{"a=1/Cat/A", "b=1/Cat/B", "x=1/Other/X"} << 3;
        // Two entries share one id: both boxes are registered, but the map keeps only the later
        // one, B.
        QTest::addRow("duplicate id")
            << QByteArray(R"({"TabStructure": [{"tab_name": "T", "categories": ["Cat"]}],
                             "AppCategories": {"Cat": [{"text": "A", "command": "same"},
                                                       {"text": "B", "command": "same"}]}})")
            << QStringList{"T"} << QStringList{"0/Cat/2"} << QStringList{"0/Cat/A", "0/Cat/B"}
            << QStringList{"same=0/Cat/B"} << 2;
        // A title the catalogue lacks and the non-string 7 are skipped without an error. Only
        // "Cat" gets a list.
        QTest::addRow("unknown category title")
            << QByteArray(R"({"TabStructure": [{"tab_name": "T", "categories": ["Missing", "Cat", 7]}],
                             "AppCategories": {"Cat": [{"text": "A", "command": "a"}]}})")
            << QStringList{"T"} << QStringList{"0/Cat/1"} << QStringList{"0/Cat/A"} << QStringList{"a=0/Cat/A"} << 1;
        // Lists follow the order of TabStructure, not of AppCategories. The repeated C9 builds a
        // second list, and C0 is counted but never shown.
        QTest::addRow("titles among many categories")
            << QByteArray(R"({"TabStructure": [{"tab_name": "T", "categories": ["C9", "Missing", "C1", "C9", "C11"]}],
                             "AppCategories": {"C0": [{"text": "A0"}], "C1": [{"text": "A1", "command": "a1"}],
                                               "C2": [], "C3": [], "C4": [], "C5": [], "C6": [], "C7": [], "C8": [],
                                               "C9": [{"text": "A9", "command": "a9"}], "C10": [],
                                               "C11": [{"text": "A11", "command": "a11"}]}})")
            << QStringList{"T"} << QStringList{"0/C9/1", "0/C1/1", "0/C9/1", "0/C11/1"}
            << QStringList{"0/C9/A9", "0/C1/A1", "0/C9/A9", "0/C11/A11"}
            << QStringList{"a11=0/C11/A11", "a1=0/C1/A1", "a9=0/C9/A9"} << 4;
        // Entries without a command, or with an empty one, are shown and registered but get no map
        // entry. The "uninstall" type is still mapped by its command.
        QTest::addRow("entry without command")
            << QByteArray(R"({"TabStructure": [{"tab_name": "T", "categories": ["Cat"]}],
                             "AppCategories": {"Cat": [{"text": "A"}, {"text": "B", "command": ""},
                                                       {"text": "C", "command": "c", "type": "uninstall"}]}})")
            << QStringList{"T"} << QStringList{"0/Cat/3"} << QStringList{"0/Cat/A", "0/Cat/B", "0/Cat/C"}
            << QStringList{"c=0/Cat/C"} << 3;
        // A missing tab_name gives "Unnamed" and an empty one stays empty. A tab without
        // categories holds no lists. The category "Hidden", which no tab lists, still adds its two
        // entries to the count.
        QTest::addRow("unnamed, empty name, no categories")
            << QByteArray(R"({"TabStructure": [{"categories": ["Cat"]}, {"tab_name": ""}],
                             "AppCategories": {"Cat": [], "Hidden": [{"text": "H"}, {"text": "I"}]}})")
            << QStringList{"Unnamed", ""} << QStringList{"0/Cat/0"} << QStringList() << QStringList() << 2;
    }

    // The tabs, the boxes and the registry that counting, saving and installing work from.
    void catalogues()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, lists);
        QFETCH(QStringList, registered);
        QFETCH(QStringList, mapped);
        QFETCH(int, count);
        fixture = std::make_unique<CatalogWindow>(catalogue);
        AppInstaller* window = fixture->window;
        // Every tab is shown so that the pages that are built lazily exist before they are
        // searched.
        fixture->show_every_tab();

        // The three fixed pages always follow the application tabs, even after the error tab.
        const QStringList all_titles =
            titles + QStringList{QStringLiteral("System tools"), QStringLiteral("Web links"), OWN_TAB_TITLE};
        QCOMPARE(tab_titles(tabs()), all_titles);
        // The error tab is a plain label page and carries the message about the empty
        // TabStructure.
        if (titles == QStringList{QStringLiteral("Configuration error")}) {
            auto* error_page = qobject_cast<QLabel*>(tabs()->widget(0));
            QVERIFY(error_page);
            QCOMPARE(error_page->text(),
                     QStringLiteral("The catalogue defines no application tabs (TabStructure is empty)."));
        }

        QStringList shown_lists;
        for (int tab = 0; tab < tabs()->count(); ++tab) {
            for (AppCategoryDropList* list : tabs()->widget(tab)->findChildren<AppCategoryDropList*>()) {
                shown_lists.append(
                    QStringLiteral("%1/%2/%3").arg(tab).arg(list->category_title).arg(list->entry_widgets.size()));
                // Each list sits directly inside a group box titled with its category.
                auto* box = qobject_cast<QGroupBox*>(list->parentWidget());
                QVERIFY(box);
                QCOMPARE(box->title(), list->category_title);
            }
        }
        QCOMPARE(shown_lists, lists);

        QStringList registered_places;
        for (QCheckBox* checkbox : window->checkboxes) {
            registered_places.append(place_of(tabs(), checkbox));
            // The box carries the catalogue's own record.
            const JsonRef action = checkbox->property("action").value<JsonRef>();
            QCOMPARE(action, row_of(checkbox)->action);
            const JsonRef entries = window->config->object_member("AppCategories")
                                        ->array_member(row_of(checkbox)->category->toStdString());
            QCOMPARE(entries->items().at(row_of(checkbox)->index), action);
        }
        QCOMPARE(registered_places, registered);

        QStringList mapped_places;
        for (auto it = window->checkbox_map.cbegin(); it != window->checkbox_map.cend(); ++it)
            mapped_places.append(it.key() + u'=' + place_of(tabs(), it.value()));
        // Sorting makes the comparison independent of the order in which the map is iterated.
        mapped_places.sort();
        QCOMPARE(mapped_places, mapped);
        QCOMPARE(window->total_app_count, count);
    }

    // A tab's titles are found through an index of the categories, not by a walk through all of
    // them for each title: a tab of many titles that the catalogue lacks, beside as many
    // categories that no tab lists, is built in time that grows with its size, not its square.
    void titles_are_found_without_walking_every_category()
    {
        // 4000 missing titles and 4000 unused categories. A lookup that walked all categories for
        // each title would touch about 16 million members, while a lookup through an index stays
        // below 4000.
        constexpr int MANY = 4000;
        QByteArray titles;
        QByteArray categories;
        for (int number = 0; number < MANY; ++number) {
            titles += "\"Missing " + QByteArray::number(number) + "\", ";
            categories += "\"Other " + QByteArray::number(number) + "\": [], ";
        }
        fixture = std::make_unique<CatalogWindow>(R"({"TabStructure": [{"tab_name": "T", "categories": [)" + titles
                                                  + R"("Cat"]}], "AppCategories": {)" + categories
                                                  + R"("Cat": [{"text": "A", "command": "a"}]}})");
        // members_walked is a running counter, so only its growth during this one rebuild is
        // measured.
        const std::uint64_t walked_before = JsonValue::members_walked();
        fixture->window->rebuild_all_tabs();
        const std::uint64_t walked = JsonValue::members_walked() - walked_before;
        QVERIFY2(walked < MANY, qPrintable(QString::number(walked)));

        QList<AppCategoryDropList*> lists = tabs()->widget(0)->findChildren<AppCategoryDropList*>();
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first()->category_title, QStringLiteral("Cat"));
        QCOMPARE(fixture->window->checkboxes.size(), 1);
        QCOMPARE(fixture->window->total_app_count, 1);
    }

    void current_tab_survives_rebuild()
    {
        fixture = std::make_unique<CatalogWindow>(two_tabs);
        // Index 3 is "Web links": two application tabs, then system tools, web links and own
        // products.
        QCOMPARE(tabs()->currentIndex(), 0); // the first build starts on the first tab
        tabs()->setCurrentIndex(3);
        fixture->reload_and_rebuild();
        QCOMPARE(tabs()->currentIndex(), 3);
        QCOMPARE(tabs()->tabText(3), QStringLiteral("Web links"));

        // Fewer tabs than before: the remembered index is gone, the first tab stays current.
        tabs()->setCurrentIndex(4);
        fixture->env.write_file(fixture->catalogue_path(), R"({"TabStructure": [], "AppCategories": {}})");
        fixture->reload_and_rebuild();
        QCOMPARE(tabs()->count(), 4);
        QCOMPARE(tabs()->currentIndex(), 0);
    }

    void system_tools_page()
    {
        fixture = std::make_unique<CatalogWindow>(R"({"TabStructure": [],
            "SystemActions": [{"text": "Eins", "command": "Get-Date", "type": "powershell"},
                              {"text": "Zwei", "command": "b"}, {"text": "", "command": "c"}]})");
        // With an empty TabStructure the error tab takes index 0, which puts system tools at index
        // 1.
        auto* page = qobject_cast<QScrollArea*>(tabs()->widget(1));
        QVERIFY(page);
        QVERIFY(page->widgetResizable());
        const QList<QGroupBox*> boxes = children_in_order<QGroupBox>(page->widget());
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0)->title(), QStringLiteral("System-Aktionen"));
        QCOMPARE(boxes.at(1)->title(), QStringLiteral("Windows-Einstellungen"));

        QStringList actions;
        for (QPushButton* button : buttons_of(boxes.at(0))) {
            actions.append(button->text());
            QCOMPARE(button->objectName(), QStringLiteral("actionButton"));
            QVERIFY(button->toolTip().isEmpty());
        }
        // The action with empty text still gets a button, and action buttons keep the order of
        // SystemActions.
        QCOMPARE(actions, (QStringList{"Eins", "Zwei", ""}));

        const QList<QPair<QString, QString>> settings{
            {"Fenster-Andocken (Snap)", "Öffnet die Einstellungen für das Andocken von Fenstern."},
            {"Standardbrowser festlegen", "Öffnet die Auswahl der Standard-Apps."},
            {"Dark-/Light-Modus festlegen", "Öffnet die Farbanpassungs-Einstellungen."},
            {"Programme deinstallieren", "Öffnet die 'Apps & Features'-Liste."},
            {"Energieeinstellungen (Akku)", "Öffnet die Energie- & Akkueinstellungen."},
            {"Benachrichtigungen verwalten", "Öffnet die Benachrichtigungs-Einstellungen."}};
        const QList<QPushButton*> setting_buttons = buttons_of(boxes.at(1));
        QCOMPARE(setting_buttons.size(), settings.size());
        for (int i = 0; i < settings.size(); ++i) {
            QCOMPARE(setting_buttons.at(i)->text(), settings.at(i).first);
            QCOMPARE(setting_buttons.at(i)->toolTip(), settings.at(i).second);
            QCOMPARE(setting_buttons.at(i)->objectName(), QStringLiteral("actionButton"));
        }

        // A settings button opens its page; an action button runs the catalogue's own record,
        // so an edit made to it in place is what runs.
        tabs()->setCurrentIndex(1);
        QTest::mouseClick(setting_buttons.at(2), Qt::LeftButton);
        QCOMPARE(fixture->env.shell_requests.size(), 1);
        // The third settings button, the one for the colour mode, opens the colours settings page.
        QCOMPARE(fixture->env.shell_requests.last().file, QStringLiteral("ms-settings:colors"));
        // The first action's command is changed in the config after the buttons were built. The
        // PowerShell request then carries "Get-Help", which shows that the button reads its record
        // when clicked.
        fixture->window->config->array_member("SystemActions")->items().front()->set(
            "command", JsonValue::make_string(QStringLiteral("Get-Help")));
        QTest::mouseClick(buttons_of(boxes.at(0)).at(0), Qt::LeftButton);
        QCOMPARE(fixture->env.shell_requests.size(), 2);
        QCOMPARE(fixture->env.shell_requests.last().file, QStringLiteral("powershell.exe"));
        QCOMPARE(fixture->env.shell_requests.last().parameters, powershell_parameters(QStringLiteral("Get-Help")));

        // Without system actions the box stands empty above the settings.
        fixture->env.write_file(fixture->catalogue_path(), R"({"TabStructure": []})");
        fixture->reload_and_rebuild();
        const QList<QGroupBox*> empty =
            children_in_order<QGroupBox>(qobject_cast<QScrollArea*>(tabs()->widget(1))->widget());
        QCOMPARE(empty.size(), 2);
        QVERIFY(buttons_of(empty.at(0)).isEmpty());
        QCOMPARE(buttons_of(empty.at(1)).size(), 6);
    }

    // Groups in the document's order, and only web addresses are opened.
    void links_page()
    {
        fixture = std::make_unique<CatalogWindow>(
            "{\"TabStructure\": [], \"WebLinks\": {"
            "\"Zwei\": [{\"text\": \"Site\", \"url\": \"https://example.org/x\"},"
            "           {\"text\": \"Local\", \"url\": \"file:///C:/Windows/System32/calc.exe\"}],"
            "\"Eins\": [{\"text\": \"Plain\", \"url\": \"http://example.net\"}],"
            "\"Leer\": []}}");
        // Web links sit at index 2 behind the error tab and system tools.
        auto* page = qobject_cast<QScrollArea*>(tabs()->widget(2));
        QVERIFY(page);
        const QList<QGroupBox*> boxes = children_in_order<QGroupBox>(page->widget());
        QStringList titles;
        for (QGroupBox* box : boxes)
            titles.append(box->title() + u':' + QString::number(buttons_of(box).size()));
        // "Zwei" comes before "Eins", so the groups follow the document rather than alphabetical
        // order, and the empty group still gets a box.
        QCOMPARE(titles, (QStringList{"Zwei:2", "Eins:1", "Leer:0"}));

        QTest::mouseClick(buttons_of(boxes.at(0)).at(0), Qt::LeftButton);
        QCOMPARE(fixture->env.shell_requests.size(), 1);
        QCOMPARE(fixture->env.shell_requests.first().file, QStringLiteral("https://example.org/x"));
        // The file: address is refused: no shell request is added, and a message box titled
        // "Address refused" is recorded instead.
        QTest::mouseClick(buttons_of(boxes.at(0)).at(1), Qt::LeftButton);
        QCOMPARE(fixture->env.shell_requests.size(), 1);
        QCOMPARE(fixture->env.boxes.size(), 1);
        QCOMPARE(fixture->env.boxes.first().title, QStringLiteral("Address refused"));

        // Without WebLinks the page is rebuilt with no groups at all.
        fixture->env.write_file(fixture->catalogue_path(), R"({"TabStructure": []})");
        fixture->reload_and_rebuild();
        QVERIFY(children_in_order<QGroupBox>(qobject_cast<QScrollArea*>(tabs()->widget(2))->widget()).isEmpty());
    }

    // One card per product, in the order of the table the page is given; the built-in
    // table's addresses are real Store pages.
    void own_products_page()
    {
        const std::array<OwnApp, 2> products{{
            {u"Erstes", u"first.png", u"https://apps.microsoft.com/detail/restricted/ABCDEFGHIJKL", u"Satz eins."},
            {u"Zweites", u"second.png", u"https://apps.microsoft.com/detail/restricted/MNOPQRSTUVWX", u"Satz zwei."},
        }};
        // The page reads the table through shown_own_apps, so the test swaps in its own two
        // products. The scope guard puts the built-in table back on every return, including a
        // failed QCOMPARE.
        const std::span<const OwnApp> built_in = shown_own_apps();
        shown_own_apps() = products;
        const auto restore = qScopeGuard([built_in] { shown_own_apps() = built_in; });
        fixture = std::make_unique<CatalogWindow>(two_tabs);

        // The own products page is always the last tab.
        const int own_tab = tabs()->count() - 1;
        QCOMPARE(tabs()->tabText(own_tab), OWN_TAB_TITLE);
        auto* page = qobject_cast<QScrollArea*>(tabs()->widget(own_tab));
        QVERIFY(page);
        auto* banner = page->widget()->findChild<QFrame*>(QStringLiteral("OwnAppsBanner"));
        QVERIFY(banner);
        const QList<QLabel*> banner_labels = banner->findChildren<QLabel*>();
        QCOMPARE(banner_labels.size(), 2);
        QCOMPARE(banner_labels.at(0)->text(),
                 QStringLiteral("\U0001F31F Entdecken Sie unsere weiteren exklusiven Windows-Anwendungen"));
        QVERIFY(banner_labels.at(1)->wordWrap());

        const QList<QPushButton*> store_buttons = page->widget()->findChildren<QPushButton*>();
        QCOMPARE(store_buttons.size(), static_cast<qsizetype>(products.size()));
        // Made current so the clicks land on visible buttons.
        tabs()->setCurrentIndex(own_tab);
        for (qsizetype card = 0; card < store_buttons.size(); ++card) {
            const QList<QLabel*> labels = store_buttons.at(card)->parentWidget()->findChildren<QLabel*>();
            // On a card, label 0 is the picture, label 1 the name and label 2 the description.
            // Each click adds exactly one request with that card's store address.
            QCOMPARE(labels.at(1)->text(), QString::fromUtf16(products.at(card).name));
            QCOMPARE(labels.at(2)->text(), QString::fromUtf16(products.at(card).desc));
            QTest::mouseClick(store_buttons.at(card), Qt::LeftButton);
            QCOMPARE(fixture->env.shell_requests.size(), card + 1);
            QCOMPARE(fixture->env.shell_requests.last().file, QString::fromUtf16(products.at(card).store_url));
        }

        // This loop checks the built-in table from own_apps, not the swapped-in one: every address
        // must parse strictly, use https and have a path of twelve letters or digits after the
        // fixed prefix.
        static const QRegularExpression store_path(QStringLiteral("^/detail/restricted/[A-Za-z0-9]{12}$"));
        for (const OwnApp& app : own_apps()) {
            const QUrl url(QString::fromUtf16(app.store_url), QUrl::StrictMode);
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QVERIFY(store_path.match(url.path()).hasMatch());
        }
    }

    void own_product_card()
    {
        fixture = std::make_unique<CatalogWindow>(two_tabs);
        QWidget host;
        QImage wide(120, 30, QImage::Format_ARGB32);
        wide.fill(Qt::red);
        QVERIFY(QDir().mkpath(fixture->env.base_dir() + QStringLiteral("/icons/our_apps")));
        QVERIFY(wide.save(fixture->env.base_dir() + QStringLiteral("/icons/our_apps/wide.png")));
        fixture->env.write_file(fixture->env.base_dir() + QStringLiteral("/icons/our_apps/broken.png"), "no picture");

        const char16_t* const store_url = u"https://apps.microsoft.com/detail/restricted/ABCDEFGHIJKL";
        const OwnApp pictured{u"Produkt", u"wide.png", store_url, u"Ein Satz."};
        QLabel* picture = create_own_app_card(pictured, &host, fixture->window)->findChild<QLabel*>();
        // The 120x30 picture is fitted into a 60x60 label and keeps its 4:1 ratio, so the pixmap
        // is 60x15.
        QCOMPARE(picture->size(), QSize(60, 60));
        QCOMPARE(picture->pixmap().size(), QSize(60, 15)); // the whole picture, aspect ratio kept

        // A missing file shows a centred placeholder character at 26pt instead of a picture.
        const OwnApp missing{u"Produkt", u"missing.png", store_url, u"Ein Satz."};
        QFrame* card = create_own_app_card(missing, &host, fixture->window);
        picture = card->findChild<QLabel*>();
        QCOMPARE(picture->text(), QStringLiteral("\U0001F4E6"));
        QCOMPARE(picture->alignment(), Qt::AlignCenter);
        QVERIFY(picture->styleSheet().contains(QStringLiteral("font-size: 26pt")));

        // A file that is not a picture leaves the label blank: no pixmap and no placeholder text.
        const OwnApp broken{u"Produkt", u"broken.png", store_url, u"Ein Satz."};
        picture = create_own_app_card(broken, &host, fixture->window)->findChild<QLabel*>();
        QVERIFY(picture->pixmap().isNull());
        QVERIFY(picture->text().isEmpty());

        // The host must be exposed before the click reaches the card's button.
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::mouseClick(card->findChild<QPushButton*>(), Qt::LeftButton);
        QCOMPARE(fixture->env.shell_requests.size(), 1);
        QCOMPARE(fixture->env.shell_requests.first().file, QString::fromUtf16(missing.store_url));
    }

    // A record that lacks a required key stops the rebuild; what was built stays consistent.
    void failing_rebuild_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<int>("tabs_left");
        QTest::addColumn<int>("registered");
        QTest::addRow("entry without text")
            << QByteArray(R"({"TabStructure": [{"tab_name": "One", "categories": ["Cat"]},
                                              {"tab_name": "Two", "categories": ["Bad"]}],
                             "AppCategories": {"Cat": [{"text": "A", "command": "a"}],
                                               "Bad": [{"text": "B", "command": "b"}, {"command": "c"}]}})")
            << 1 << 1;
        QTest::addRow("system action without text")
            << QByteArray(R"({"TabStructure": [{"tab_name": "One", "categories": ["Cat"]}],
                             "AppCategories": {"Cat": [{"text": "A", "command": "a"}]},
                             "SystemActions": [{"command": "x"}]})")
            << 1 << 1;
        QTest::addRow("link without url")
            << QByteArray(R"({"TabStructure": [], "WebLinks": {"G": [{"text": "L"}]}})")
            << 2 << 0;
    }

    void failing_rebuild()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(int, tabs_left);
        QFETCH(int, registered);
        fixture = std::make_unique<CatalogWindow>(two_tabs);
        AppInstaller* window = fixture->window;
        // The config is replaced in memory, so no file is read and the rebuild throws on the new
        // catalogue.
        window->config = parse_json(catalogue);
        QVERIFY_THROWS_EXCEPTION(MissingKeyError, window->rebuild_all_tabs());
        // Updates must be enabled again after the exception, otherwise the window would stop
        // repainting.
        QVERIFY(window->updatesEnabled());
        QCOMPARE(tabs()->count(), tabs_left);
        QCOMPARE(window->checkboxes.size(), registered);
        // Every registered box must be on a current tab, and every mapped box must also be
        // registered.
        for (QCheckBox* checkbox : window->checkboxes)
            QVERIFY(tab_of(tabs(), checkbox) >= 0);
        for (QCheckBox* checkbox : window->checkbox_map)
            QVERIFY(window->checkboxes.contains(checkbox));
        // After the old build's pages are freed, every scroll area left under the tab widget must
        // be one of the tab pages, so no half-built page stays behind.
        run_deferred_deletes(); // the pages of the build before
        int page_count = 0;
        for (int tab = 0; tab < tabs()->count(); ++tab)
            page_count += qobject_cast<QScrollArea*>(tabs()->widget(tab)) ? 1 : 0;
        QCOMPARE(tabs()->findChildren<QScrollArea*>().size(), page_count); // no half-built page lingers
    }

    // Removed pages leave the tabs at once, hidden, and are released once the event loop runs;
    // until then nothing that works from the tabs reaches them.
    void removed_pages_are_released()
    {
        fixture = std::make_unique<CatalogWindow>(two_tabs);
        const QPointer<QWidget> old_page = tabs()->widget(0);
        const QPointer<AppCategoryDropList> old_list = fixture->list(QStringLiteral("Cat"));
        const QPointer<QCheckBox> old_checkbox = fixture->window->checkboxes.first();
        fixture->window->rebuild_all_tabs();

        // The old page is hidden and taken out of the tabs at once, and its box is dropped from
        // both the registry and the map, although the widgets are still alive.
        QVERIFY(old_page->isHidden());
        QCOMPARE(tabs()->indexOf(old_page), -1);
        QVERIFY(!fixture->window->checkboxes.contains(old_checkbox.data()));
        QVERIFY(!fixture->window->checkbox_map.values().contains(old_checkbox.data()));
        AppCategoryDropList* new_list = fixture->list(QStringLiteral("Cat"));
        QVERIFY(new_list != old_list);

        // A reorder before the event loop turns moves the rows of the new list only.
        fixture->window->reorder_app_in_category(QStringLiteral("Cat"), 0, 3);
        QCOMPARE(row_names(new_list), QStringLiteral("B C A D E"));
        QCOMPARE(row_names(old_list), QStringLiteral("A B C D E"));

        // The old page, list and box are deleted only once the event loop runs, which QTRY_VERIFY
        // lets happen.
        QTRY_VERIFY(old_page.isNull());
        QVERIFY(old_list.isNull());
        QVERIFY(old_checkbox.isNull());
        expect_only_current_lists();
        // Two lists remain: "Cat" on tab 0 and "Other" on tab 1.
        QCOMPARE(fixture->window->findChildren<AppCategoryDropList*>().size(), 2);
    }

    // The rebuild runs inside a button's own click handling: its page must outlive the handler.
    void rebuild_from_button_handler_data()
    {
        QTest::addColumn<bool>("row_box");
        QTest::addRow("row check box") << true;
        QTest::addRow("system action button") << false;
    }

    void rebuild_from_button_handler()
    {
        QFETCH(bool, row_box);
        fixture = std::make_unique<CatalogWindow>(two_tabs);
        AppInstaller* window = fixture->window;
        QAbstractButton* button = nullptr;
        if (row_box) {
            button = window->checkboxes.first();
        } else {
            // Tab 2 is system tools, whose only action button comes from two_tabs.
            tabs()->setCurrentIndex(2);
            button = tabs()->widget(2)->findChild<QPushButton*>(QStringLiteral("actionButton"));
        }
        QVERIFY(button && button->isVisible());
        const QPointer<QAbstractButton> old_button = button;
        int rebuilds = 0;
        // The rebuild runs inside the clicked signal, while the old button is still handling its
        // mouse release.
        connect(button, &QAbstractButton::clicked, window, [window, &rebuilds] {
            ++rebuilds;
            window->rebuild_all_tabs();
            window->load_settings();
        });
        // click_point matters for the check box, which reacts only inside its style's click
        // rectangle.
        QTest::mouseClick(button, Qt::LeftButton, {}, click_point(button));
        QCOMPARE(rebuilds, 1);
        // Six boxes: A to E in "Cat" plus X in "Other". The new build replaced the old ones
        // instead of adding to them.
        QCOMPARE(window->checkboxes.size(), 6);
        QVERIFY(!window->checkboxes.contains(qobject_cast<QCheckBox*>(old_button.data())));
        // The current tab is kept across the rebuild on both paths.
        QCOMPARE(tabs()->currentIndex(), row_box ? 0 : 2);
        QTRY_VERIFY(old_button.isNull());
        expect_only_current_lists();
    }

    // A rebuild inside the handling of a drop on a list: the list's own handler then runs on a
    // page that is no longer shown. Its positions are those of the old build, so nothing moves.
    void rebuild_from_drop_handler()
    {
        fixture = std::make_unique<CatalogWindow>(two_tabs);
        const QByteArray before = fixture->catalogue_bytes();
        const QPointer<AppCategoryDropList> old_list = fixture->list(QStringLiteral("Cat"));
        RebuildOnEvent rebuild(fixture->window, QEvent::Drop);
        old_list->installEventFilter(&rebuild);

        QMimeData mime;
        // The payload names row 0 of "Cat" as the dragged row.
        mime.setData(QString::fromLatin1(TARNIVO_DRAG_MIME_TYPE), R"({"category": "Cat", "index": 0})");
        // A point 4 pixels below the top of row 3, on the old list's layout.
        const QPoint over_gap_3(20, old_list->entry_widgets.at(3)->y() + 4);
        QDragEnterEvent enter(over_gap_3, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(old_list, &enter);
        QDragMoveEvent move(over_gap_3, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(old_list, &move);
        QDropEvent drop(over_gap_3, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(old_list, &drop);

        QCOMPARE(rebuild.rebuilds, 1);
        AppCategoryDropList* new_list = fixture->list(QStringLiteral("Cat"));
        QVERIFY(new_list != old_list);
        // The drop is not accepted, because its row positions belong to the old build. Nothing
        // moves in the new list, the config or the saved file.
        QVERIFY(!drop.isAccepted());
        QCOMPARE(row_names(new_list), QStringLiteral("A B C D E"));
        QCOMPARE(entry_names(fixture->window->config, QStringLiteral("Cat")), QStringLiteral("A B C D E"));
        QCOMPARE(fixture->catalogue_bytes(), before);
        QTRY_VERIFY(old_list.isNull());
        expect_only_current_lists();
    }

    // The same inside the release of a row's grip, which still lets go of the mouse afterwards.
    void rebuild_from_grip_release()
    {
        fixture = std::make_unique<CatalogWindow>(two_tabs);
        const QByteArray before = fixture->catalogue_bytes();
        AppCategoryDropList* old_list = fixture->list(QStringLiteral("Cat"));
        const QPointer<DragHandle> handle = old_list->entry_widgets.at(0)->drag_handle;
        RebuildOnEvent rebuild(fixture->window, QEvent::MouseButtonRelease);
        handle->installEventFilter(&rebuild);

        // Pressing the grip and moving over row 3 starts a drag, and the release then triggers the
        // rebuild through the filter.
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        const QPoint target = handle->mapFrom(old_list, QPoint(20, old_list->entry_widgets.at(3)->y() + 4));
        QTest::mouseMove(handle, target);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, target);

        QCOMPARE(rebuild.rebuilds, 1);
        // The grip must still leave its dragging state after the release, although its page is
        // already gone.
        QVERIFY(!handle->_dragging);
        QCOMPARE(row_names(fixture->list(QStringLiteral("Cat"))), QStringLiteral("A B C D E"));
        QCOMPARE(fixture->catalogue_bytes(), before);
        QTRY_VERIFY(handle.isNull());
        expect_only_current_lists();
    }
};

QTEST_MAIN(TabsTest)
#include "tst_tabs.moc"
