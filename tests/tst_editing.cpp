// Catalogue editing through the real context menus of rows, buttons and category boxes:
// the menus are opened by a right click on the window, answered by clicking their items,
// and the editor dialog and the questions are answered as a person would.
#include "support/closedfolder.h"
#include "support/editingfixture.h"
#include "support/inplacefault.h"
#include "support/readonlyfile.h"

#include "app/labeltext.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/draghandle.h"
#include "widgets/selectionbadge.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Two tabs list Browser, Tools and Media; Browser holds a full app, a portable one with empty info
// and url, and one whose version is a number; 'Ohne Tab' stands on no tab, so its entries, one
// without text and one with an empty text, have no row and are reached only by position.
const QByteArray CATALOGUE = json(
    "{'TabStructure': ["
    "    {'tab_name': 'Werkzeuge', 'categories': ['Browser', 'Tools']},"
    "    {'tab_name': 'Medien', 'categories': ['Media']}"
    "],"
    "'AppCategories': {"
    "    'Browser': ["
    "        {'text': 'Alpha', 'command': 'Maker.Alpha', 'info': 'Erster', 'url': 'https://alpha.example/',"
    "         'version': '1.0', 'type': 'install', 'default': false, 'extra_args': '--silent',"
    "         'icon_url': 'https://alpha.example/a.png'},"
    "        {'text': 'Beta', 'command': 'Maker.Beta', 'info': '', 'url': '', 'version': '', 'type': 'portable'},"
    "        {'text': 'Gamma', 'command': 'Maker.Gamma', 'info': 'Dritter', 'url': 'https://gamma.example/',"
    "         'version': 2.5}"
    "    ],"
    "    'Tools': [{'text': 'Delta', 'command': 'Maker.Delta'}],"
    "    'Media': [{'text': 'Epsilon', 'command': 'Maker.Epsilon'}],"
    "    'Ohne Tab': [{'command': 'Maker.Nameless'}, {'text': '', 'command': 'Maker.Empty'}]"
    "},"
    "'SystemActions': ["
    "    {'text': 'Aufräumen', 'command': 'cleanmgr', 'type': 'cmd'},"
    "    {'text': 'Netz', 'command': 'ipconfig /flushdns', 'type': 'cmd'}"
    "],"
    "'WebLinks': {"
    "    'Hilfe': [{'text': 'Forum', 'url': 'https://forum.example/'}, {'text': 'Wiki', 'url': 'https://wiki.example/'}]"
    "}}");

// Short names of the row menu's items.
QString item(const QString& name)
{
    // Names not in the table, such as "-" for a separator or a tab name, pass through unchanged,
    // so whole menu paths can be written with it.
    static const QHash<QString, const char*> keys{
        {"install", "context_menu_install_now"}, {"info", "context_menu_show_info"},
        {"homepage", "context_menu_open_homepage"}, {"edit", "context_menu_edit_entry"},
        {"add", "context_menu_add_new_entry"}, {"remove", "context_menu_remove_entry"},
        {"uninstall", "context_menu_uninstall_app"}, {"move", "move_category_menu"}};
    return keys.contains(name) ? english(keys.value(name)) : name;
}

QStringList items(const QStringList& names)
{
    QStringList texts;
    for (const QString& name : names)
        texts.append(item(name));
    return texts;
}

// The category menu as the menu driver lists it, up to its move submenu `move`.
QString category_menu(const QString& move)
{
    // Callers pass the move item's label, or it prefixed with "(off) " when disabled, and append "
    // > [...]" with the submenu's items.
    return item("add") + QStringLiteral("\n-\n") + move;
}

QByteArray one_entry_catalogue(const QByteArray& entry)
{
    // One tab T with the single category Cat, so the entry's row is at "app:Cat:0".
    return json("{'TabStructure': [{'tab_name': 'T', 'categories': ['Cat']}], 'AppCategories': {'Cat': [") + entry
           + "]}}";
}

} // namespace

// Each test opens its own EditingWindow through open(), and cleanup drops it, so no test sees
// another's catalogue or widgets.
class EditingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<EditingWindow> fixture;

    AppInstaller& w() { return *fixture->window; }
    void open(const QByteArray& catalogue) { fixture = std::make_unique<EditingWindow>(catalogue); }
    // saved() parses the file on disk and memory() writes the window's config; tests compare
    // memory() with catalogue_bytes() to show that memory and file hold the same catalogue.
    JsonRef saved() const { return parse_json(fixture->catalogue_bytes()); }
    QByteArray memory() { return write_json(w().config, NonAscii::Raw); }

    // Drags the row at `source` of a list by its grip into the gap above the row at `gap`
    // (below the last row when `gap` is the row count).
    void drag(AppCategoryDropList* list, int source, int gap)
    {
        DragHandle* handle = list->entry_widgets.at(source)->drag_handle;
        // A gap inside the list targets 4 pixels below the top of that row; the gap after the last
        // row targets 400 pixels below the list's bottom, so drag(list, 0, 3) with three rows
        // moves the first row to the end.
        const int y = gap < list->entry_widgets.size() ? list->entry_widgets.at(gap)->y() + 4 : list->height() + 400;
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        // The press belongs to the grip, so the target in list coordinates is mapped into the
        // grip's own before moving.
        const QPoint target = handle->mapFrom(list, QPoint(list->width() / 2, y));
        QTest::mouseMove(handle, target);
        // The events of the move are handled before the release, so the drop sees where the row
        // was moved to.
        QCoreApplication::processEvents();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, target);
    }

private Q_SLOTS:
    void cleanup() { fixture.reset(); }

    // --- The row menu ------------------------------------------------------------------

    void row_menu_items_data()
    {
        // The install item is offered only without a type or for exactly 'install' ('Install' and
        // null get none); the homepage item only for a non-empty url; the tail always.
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QStringList>("offered");

        const QStringList tail{"-", "edit", "add", "remove", "-", "uninstall"};
        QTest::addRow("no type, homepage") << QByteArray(json("{'text': 'A', 'url': 'https://a.example/'}"))
                                           << QStringList{"install", "-", "info", "homepage"} + tail;
        QTest::addRow("install, empty url") << QByteArray(json("{'text': 'A', 'type': 'install', 'url': ''}"))
                                            << QStringList{"install", "-", "info"} + tail;
        QTest::addRow("null url") << QByteArray(json("{'text': 'A', 'url': null}"))
                                  << QStringList{"install", "-", "info"} + tail;
        QTest::addRow("other type") << QByteArray(json("{'text': 'A', 'type': 'portable', 'url': 'https://a.example/'}"))
                                    << QStringList{"info", "homepage"} + tail;
        QTest::addRow("null type") << QByteArray(json("{'text': 'A', 'type': null}")) << QStringList{"info"} + tail;
        QTest::addRow("Install in capitals") << QByteArray(json("{'text': 'A', 'type': 'Install'}"))
                                             << QStringList{"info"} + tail;
    }

    void row_menu_items()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QStringList, offered);
        open(one_entry_catalogue(entry));
        const QByteArray before = fixture->catalogue_bytes();

        // An empty path only opens the menu and lists its items, clicking none.
        const QStringList shown = fixture->choose(fixture->widget_of("app:Cat:0"), {});
        QVERIFY(fixture->menu_opened);
        QCOMPARE(shown, items(offered));
        // Opening the menu writes nothing and shows no box.
        QCOMPARE(fixture->catalogue_bytes(), before);
        QVERIFY(fixture->env.boxes.isEmpty());
    }

    void row_menu_actions_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("kind"); // prompts::BoxKind, or -1 for the browser
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // the box's text, or the address opened

        const int question = int(prompts::BoxKind::Question);
        const int information = int(prompts::BoxKind::Information);
        // Install now asks about this entry alone: a count of 1 and only its name.
        QTest::addRow("install now: this entry only")
            << "app:Browser:0" << "install" << question << english("install_confirm_title")
            << english("install_confirm_text", {{"count", "1"}, {"apps", QStringLiteral("• Alpha")}});
        // The information box's title is "Info: " and the name; an empty description stays empty,
        // a missing one shows the no-description text.
        QTest::addRow("information") << "app:Browser:0" << "info" << information << "Info: Alpha" << "Erster";
        QTest::addRow("information, empty description") << "app:Browser:1" << "info" << information << "Info: Beta"
                                                         << "";
        QTest::addRow("information, no description")
            << "app:Media:0" << "info" << information << "Info: Epsilon" << english("context_menu_no_description");
        // The homepage is opened by a shell request with the verb "open", and no box appears.
        QTest::addRow("homepage") << "app:Browser:2" << "homepage" << -1 << "" << "https://gamma.example/";
        // Uninstall is offered, and asks, also for an entry of another type than install.
        QTest::addRow("uninstall, also for another type")
            << "app:Browser:1" << "uninstall" << question << english("uninstall_confirm_title")
            << english("uninstall_confirm_text", {{"app", "Beta"}});
    }

    void row_menu_actions()
    {
        QFETCH(QString, place);
        QFETCH(QString, chosen);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        open(CATALOGUE);

        fixture->choose(fixture->widget_of(place), {item(chosen)}); // questions are answered No
        // A negative kind stands for the browser: one shell request with the address and no box.
        if (kind < 0) {
            QVERIFY(fixture->env.boxes.isEmpty());
            QCOMPARE(fixture->env.shell_requests.size(), 1);
            QCOMPARE(fixture->env.shell_requests.first().verb, QStringLiteral("open"));
            QCOMPARE(fixture->env.shell_requests.first().file, text);
            return;
        }
        // Exactly one box, parented to the main window, and nothing opened in the browser.
        QCOMPARE(fixture->env.boxes.size(), 1);
        const prompts::Box& box = fixture->env.boxes.first();
        QCOMPARE(int(box.kind), kind);
        QCOMPARE(box.parent, &w());
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QVERIFY(fixture->env.shell_requests.isEmpty());
    }

    // Entries that no row shows (a category on no tab) reach the menu by their position only.
    void information_box_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");

        const QString none = english("context_menu_no_description");
        // A missing or null name gives the title "Info: " with nothing after it; a number is shown
        // as its text; a null description shows the no-description text.
        QTest::addRow("no text: the box still opens") << QByteArray(json("{'info': 'x'}")) << "Info: " << "x";
        QTest::addRow("null text") << QByteArray(json("{'text': null, 'info': 'x'}")) << "Info: " << "x";
        QTest::addRow("null description") << QByteArray(json("{'text': 'A', 'info': null}")) << "Info: A" << none;
        QTest::addRow("number as name") << QByteArray(json("{'text': 5}")) << "Info: 5" << none;
    }

    void information_box()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The only tab lists no categories, so Cat has no row and its menu is opened by calling
        // show_app_context_menu with a new checkbox as anchor.
        open(json("{'TabStructure': [{'tab_name': 'T', 'categories': []}], 'AppCategories': {'Cat': [") + entry + "]}}");

        auto* anchor = new QCheckBox(&w());
        MenuDriver menu({item("info")});
        w().show_app_context_menu(QPoint(1, 1), anchor, QStringLiteral("Cat"), 0);
        // Handling the events lets the menu open and MenuDriver click the information item.
        QCoreApplication::processEvents();
        QVERIFY(menu.clicked);
        QCOMPARE(fixture->env.boxes.size(), 1);
        QCOMPARE(fixture->env.boxes.first().title, title);
        QCOMPARE(fixture->env.boxes.first().text, text);
    }

    void no_menu_where_no_entry_stands_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("index");
        // No menu for an unknown category, for -1, for 3 in a list of three, or for a web link
        // group, which is no app category.
        QTest::addRow("unknown category") << "Nope" << 0;
        QTest::addRow("before the first") << "Browser" << -1;
        QTest::addRow("past the last") << "Browser" << 3;
        QTest::addRow("a group of web links") << "Hilfe" << 0;
    }

    void no_menu_where_no_entry_stands()
    {
        QFETCH(QString, category);
        QFETCH(int, index);
        open(CATALOGUE);
        MenuDriver menu;
        // After handling the events, MenuDriver must not have seen a menu.
        w().show_app_context_menu(QPoint(1, 1), new QCheckBox(&w()), category, index);
        QCoreApplication::processEvents();
        QVERIFY(!menu.opened);
    }

    // --- Editing -----------------------------------------------------------------------

    // Right-click a row, change its name, OK: only the name changes in the file, and the
    // rebuilt row shows it; after a drag the row's menu edits the entry now at its place.
    void edit_name_end_to_end_data()
    {
        QTest::addColumn<bool>("dragged");
        QTest::addRow("row in place") << false;
        QTest::addRow("row dragged first") << true;
    }

    void edit_name_end_to_end()
    {
        QFETCH(bool, dragged);
        open(CATALOGUE);
        int index = 0;
        if (dragged) {
            // The drag is saved at once, so the file shows the new order and Alpha now stands at
            // index 2.
            drag(fixture->list("Browser"), 0, 3);
            QCOMPARE(entry_names(saved(), "Browser"), QStringLiteral("Beta Gamma Alpha"));
            index = 2;
        }
        const QByteArray before = fixture->catalogue_bytes();
        const QString place = QStringLiteral("app:Browser:%1").arg(index);
        // A QPointer turns null when its widget is deleted, which shows below that the rows were
        // built anew.
        QPointer<QWidget> old_checkbox = fixture->widget_of(place);
        QCOMPARE(qobject_cast<QCheckBox*>(old_checkbox.data())->text(), QStringLiteral("Alpha"));

        QStringList seen;
        // fill_in types the given fields, clicks OK, and records the title and "key=text" of each
        // field in seen.
        ModalDriver dialog("EditDialog", fill_in({{"text", "Alpha Neu"}}, QDialogButtonBox::Ok, &seen));
        fixture->choose(old_checkbox, {item("edit")});
        QVERIFY(dialog.answered);
        // The dialog shows the entry now at the clicked place, Alpha, also after the drag moved
        // it.
        QCOMPARE(seen, QStringList({english("edit_dialog_edit_title"), "text=Alpha", "command=Maker.Alpha",
                                    "info=Erster", "url=https://alpha.example/", "version=1.0"}));

        QByteArray expected = before;
        // The count makes sure the replacement hits one place only, so every other byte, order and
        // formatting included, must stay as it was.
        QCOMPARE(expected.count("\"text\": \"Alpha\""), 1);
        expected.replace("\"text\": \"Alpha\"", "\"text\": \"Alpha Neu\"");
        QCOMPARE(fixture->catalogue_bytes(), expected);
        QCOMPARE(memory(), expected);
        QVERIFY(!old_checkbox); // the rows were built anew
        QCOMPARE(qobject_cast<QCheckBox*>(fixture->widget_of(place))->text(), QStringLiteral("Alpha Neu"));
        QCOMPARE(fixture->shown_names("app:Browser:0"),
                 dragged ? QStringList({"Beta", "Gamma", "Alpha Neu"}) : QStringList({"Alpha Neu", "Beta", "Gamma"}));
    }

    // Each row gives the place, the fields to type, the record in the file afterwards and what its
    // widget shows after the rebuild.
    void edit_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("record"); // the record in the file afterwards
        QTest::addColumn<QString>("shown");  // the text of its row or button after the rebuild

        // Keys the dialog does not show, such as type, default, extra_args and icon_url, stay in
        // the record.
        QTest::addRow("application keeps its other keys")
            << "app:Browser:0" << Fields{{"text", "Alpha 2"}}
            << text("{'text':'Alpha 2','command':'Maker.Alpha','info':'Erster','url':'https://alpha.example/',"
                    "'version':'1.0','type':'install','default':false,'extra_args':'--silent',"
                    "'icon_url':'https://alpha.example/a.png'}")
            << "Alpha 2";
        // Epsilon had only text and command; OK writes info, url and version as empty texts.
        QTest::addRow("OK without change: missing fields follow as empty texts")
            << "app:Media:0" << Fields{}
            << text("{'text':'Epsilon','command':'Maker.Epsilon','info':'','url':'','version':''}") << "Epsilon";
        // The number 2.5 comes back as the text "2.5".
        QTest::addRow("a number comes back as text")
            << "app:Browser:2" << Fields{}
            << text("{'text':'Gamma','command':'Maker.Gamma','info':'Dritter','url':'https://gamma.example/',"
                    "'version':'2.5'}")
            << "Gamma";
        // Blanks are kept both in the file and in the row's text.
        QTest::addRow("blanks stay as typed")
            << "app:Browser:1" << Fields{{"text", "  Beta  "}, {"info", " b "}}
            << text("{'text':'  Beta  ','command':'Maker.Beta','info':' b ','url':'','version':'','type':'portable'}")
            << "  Beta  ";
        // Changing a system action's type to powershell keeps its command.
        QTest::addRow("system action")
            << "system:SystemActions:1" << Fields{{"type", "powershell"}, {"text", "Netzwerk"}}
            << text("{'text':'Netzwerk','command':'ipconfig /flushdns','type':'powershell'}") << "Netzwerk";
        QTest::addRow("web link") << "link:Hilfe:0" << Fields{{"url", "https://forum.example/neu"}}
                                  << text("{'text':'Forum','url':'https://forum.example/neu'}") << "Forum";
    }

    void edit()
    {
        QFETCH(QString, place);
        QFETCH(Fields, fields);
        QFETCH(QString, record);
        QFETCH(QString, shown);
        open(CATALOGUE);
        QPointer<QWidget> old_widget = fixture->widget_of(place);

        ModalDriver dialog("EditDialog", fill_in(fields, QDialogButtonBox::Ok));
        fixture->choose(old_widget, {item("edit")});
        QVERIFY(dialog.answered);

        // record_at finds the record at a place such as "app:Browser:0" in the parsed file.
        QCOMPARE(compact(EditingWindow::record_at(saved(), place)), record);
        QCOMPARE(memory(), fixture->catalogue_bytes());
        QVERIFY(!old_widget); // saved and reloaded, also when nothing was changed
        const auto* checkbox = qobject_cast<QCheckBox*>(fixture->widget_of(place));
        // Apps show as checkboxes, system actions and links as buttons.
        const auto* button = qobject_cast<QPushButton*>(fixture->widget_of(place));
        QCOMPARE(checkbox ? checkbox->text() : button->text(), shown);
    }

    // --- Adding ------------------------------------------------------------------------

    void add_data()
    {
        QTest::addColumn<QString>("place"); // the right-clicked record; "direct:<item type>:<category>" calls add_item
        QTest::addColumn<int>("index");     // for a direct call; -1: none
        QTest::addColumn<int>("position");  // where the new record stands

        // From a row menu a new app goes to the end of its category; from a system or link button
        // it goes right after that button.
        QTest::addRow("row menu: at the end of the category") << "app:Browser:0" << -1 << 3;
        QTest::addRow("first system button: after it") << "system:SystemActions:0" << -1 << 1;
        QTest::addRow("last system button: at the end") << "system:SystemActions:1" << -1 << 2;
        QTest::addRow("first link button: after it") << "link:Hilfe:0" << -1 << 1;
        QTest::addRow("last link button: at the end") << "link:Hilfe:1" << -1 << 2;
        // A direct add_item clamps the index: 0 puts the entry first, 3 and 99 put it last in a
        // list of three, and no index means last.
        QTest::addRow("index 0: first") << "direct:app:Browser" << 0 << 0;
        QTest::addRow("index of the length: last") << "direct:app:Browser" << 3 << 3;
        QTest::addRow("index beyond: last") << "direct:app:Browser" << 99 << 3;
        QTest::addRow("no index: last") << "direct:app:Tools" << -1 << 1;
        // For system actions the category name is ignored.
        QTest::addRow("system: the category plays no part") << "direct:system:Whatever" << 0 << 0;
    }

    void add()
    {
        QFETCH(QString, place);
        QFETCH(int, index);
        QFETCH(int, position);
        open(CATALOGUE);

        // "direct:app:Browser" gives app and Browser, "app:Browser:0" gives app and Browser as
        // well; new_place is then, for example, "app:Browser:3".
        const QStringList parts = place.split(u':');
        const QString item_type = parts[0] == QLatin1String("direct") ? parts[1] : parts[0];
        const QString category = parts[0] == QLatin1String("direct") ? parts[2] : parts[1];
        const QString new_place = QStringLiteral("%1:%2:%3").arg(item_type, category).arg(position);
        Fields fields{{"text", "Neu"}};
        QString expected;
        // A new app gets type install and default false besides its five fields; system actions
        // and links hold exactly their fields.
        if (item_type == QLatin1String("app")) {
            fields += Fields{{"command", "Maker.Neu"}, {"info", "i"}, {"url", "https://neu.example/"}, {"version", "3"}};
            expected = text("{'text':'Neu','command':'Maker.Neu','info':'i','url':'https://neu.example/','version':'3',"
                            "'type':'install','default':false}");
        } else if (item_type == QLatin1String("system")) {
            fields += Fields{{"command", "echo neu"}, {"type", "cmd"}};
            expected = text("{'text':'Neu','command':'echo neu','type':'cmd'}");
        } else {
            fields += Fields{{"url", "https://neu.example/"}};
            expected = text("{'text':'Neu','url':'https://neu.example/'}");
        }
        QStringList seen;
        ModalDriver dialog("EditDialog", fill_in(fields, QDialogButtonBox::Ok, &seen));
        // The names are taken before the add; inserting "Neu" at position gives the expected list,
        // such as Alpha Beta Gamma Neu for position 3.
        QStringList names_before = fixture->shown_names(new_place);
        if (parts[0] == QLatin1String("direct")) {
            w().add_item(item_type, category, index < 0 ? std::nullopt : std::optional<int>(index));
            // The direct call is followed by run_deferred_deletes, so widgets scheduled for
            // deletion by the rebuild are gone before the places are looked up.
            run_deferred_deletes();
        } else {
            fixture->choose(fixture->widget_of(place), {item("add")});
        }
        QVERIFY(dialog.answered);
        // The first entry of seen is the title; every other one ends in "=", so each field opened
        // empty.
        QCOMPARE(seen.value(0), english("edit_dialog_add_title"));
        for (const QString& field : seen.mid(1))
            QVERIFY2(field.endsWith(u'='), qPrintable(field)); // every field starts empty

        QCOMPARE(compact(EditingWindow::record_at(saved(), new_place)), expected);
        QCOMPARE(memory(), fixture->catalogue_bytes());
        names_before.insert(position, QStringLiteral("Neu"));
        QCOMPARE(fixture->shown_names(new_place), names_before);
        // A new app's row must be a checkbox that can be ticked.
        if (item_type == QLatin1String("app"))
            QVERIFY(qobject_cast<QCheckBox*>(fixture->widget_of(new_place))->isCheckable()); // can be ticked
    }

    // The list is looked up before the dialog opens: nothing is typed for a list that is not there.
    void add_to_a_missing_list_opens_nothing_data()
    {
        QTest::addColumn<QString>("item_type");
        QTest::addColumn<QString>("category");
        // An unknown category, link group or item type opens no dialog and saves nothing.
        QTest::addRow("unknown category") << "app" << "Nope";
        QTest::addRow("unknown link group") << "link" << "Nope";
        QTest::addRow("unknown item type") << "folder" << "Browser";
    }

    void add_to_a_missing_list_opens_nothing()
    {
        QFETCH(QString, item_type);
        QFETCH(QString, category);
        open(CATALOGUE);
        const QByteArray before = fixture->catalogue_bytes();
        ModalDriver dialog("EditDialog", fill_in({{"text", "Neu"}}, QDialogButtonBox::Ok));
        w().add_item(item_type, category);
        // Handling the events gives a dialog the chance to open if one would.
        QCoreApplication::processEvents();
        QVERIFY(!dialog.answered);
        QCOMPARE(fixture->catalogue_bytes(), before);
        QCOMPARE(memory(), before);
    }

    // --- Deleting ----------------------------------------------------------------------

    void remove_data()
    {
        QTest::addColumn<QString>("place"); // "direct:..." calls delete_item for a record no widget shows
        QTest::addColumn<QString>("name");  // named in the question
        QTest::addColumn<QStringList>("left");

        QTest::addRow("row") << "app:Browser:1" << "Beta" << QStringList{"Alpha", "Gamma"};
        QTest::addRow("system button") << "system:SystemActions:0" << "Aufräumen" << QStringList{"Netz"};
        QTest::addRow("link button") << "link:Hilfe:1" << "Wiki" << QStringList{"Forum"};
        // Entries of 'Ohne Tab' have no widget, so delete_item is called directly; a missing name
        // is asked about as "Unbenannt", an empty one stays empty, and either way the entry left
        // has no name to list.
        QTest::addRow("no name: Unbenannt") << "direct:app:Ohne Tab:0" << "Unbenannt" << QStringList{""};
        QTest::addRow("empty name stays empty") << "direct:app:Ohne Tab:1" << "" << QStringList{""};
    }

    void remove()
    {
        QFETCH(QString, place);
        QFETCH(QString, name);
        QFETCH(QStringList, left);
        open(CATALOGUE);
        // The remove question is answered Yes.
        fixture->env.answers = {QMessageBox::Yes};

        const bool direct = place.startsWith(QLatin1String("direct:"));
        // Seven characters are the prefix "direct:".
        const QString record_place = direct ? place.mid(7) : place;
        const QStringList parts = record_place.split(u':');
        if (direct) {
            w().delete_item(parts[0], parts[1], parts[2].toInt());
            run_deferred_deletes();
        } else {
            fixture->choose(fixture->widget_of(place), {item("remove")});
        }

        QCOMPARE(fixture->env.boxes.size(), 1);
        const prompts::Box& box = fixture->env.boxes.first();
        QCOMPARE(box.kind, prompts::BoxKind::Question);
        QCOMPARE(box.parent, &w());
        QCOMPARE(box.title, english("remove_entry_confirm_title"));
        QCOMPARE(box.text, english("remove_entry_confirm_text", {{"entry_text", name}}));
        QCOMPARE(box.default_button, QMessageBox::NoButton);

        const JsonRef file = saved();
        QStringList names;
        // Records are read from index 0 until record_at finds none.
        for (int index = 0;; ++index) {
            const JsonRef record =
                EditingWindow::record_at(file, QStringLiteral("%1:%2:%3").arg(parts[0], parts[1]).arg(index));
            if (!record)
                break;
            names.append(record->text_or("text"));
        }
        QCOMPARE(names, left);
        QCOMPARE(memory(), fixture->catalogue_bytes());
        // Only places with widgets have rows to compare.
        if (!direct)
            QCOMPARE(fixture->shown_names(place), left);
    }

    // Cancel, Escape and No leave file, memory and widgets as they were.
    void cancelled_changes_nothing_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("answer"); // "cancel", "escape" or "no"
        QTest::addRow("edit, Cancel") << "app:Browser:0" << "edit" << "cancel";
        QTest::addRow("edit, Escape") << "system:SystemActions:0" << "edit" << "escape";
        QTest::addRow("add, Cancel") << "link:Hilfe:0" << "add" << "cancel";
        QTest::addRow("add from a row, Escape") << "app:Browser:2" << "add" << "escape";
        QTest::addRow("remove, No") << "app:Browser:1" << "remove" << "no";
    }

    void cancelled_changes_nothing()
    {
        QFETCH(QString, place);
        QFETCH(QString, chosen);
        QFETCH(QString, answer);
        open(CATALOGUE);
        const QByteArray before = fixture->catalogue_bytes();
        const QDateTime modified = QFileInfo(fixture->catalogue_path()).lastModified();
        QPointer<QWidget> widget = fixture->widget_of(place);

        // Text is typed into the first field before leaving, so a change that leaked would show in
        // file or memory.
        ModalDriver dialog("EditDialog", [&](QWidget* modal) {
            auto* line_edit = modal->findChild<QLineEdit*>();
            QTest::keyClicks(line_edit, QStringLiteral("typed"));
            if (answer == QLatin1String("escape"))
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                fill_in({}, QDialogButtonBox::Cancel)(modal);
        });
        fixture->choose(widget, {item(chosen)});
        // For "no" no dialog opens: the remove question comes first and is answered No.
        QCOMPARE(dialog.answered, answer != QLatin1String("no"));
        QCOMPARE(fixture->env.boxes.size(), answer == QLatin1String("no") ? 1 : 0);

        QCOMPARE(fixture->catalogue_bytes(), before);
        // An unchanged modification time shows that the file was not written again, not even with
        // the same bytes.
        QCOMPARE(QFileInfo(fixture->catalogue_path()).lastModified(), modified);
        QCOMPARE(memory(), before);
        // The widget still exists, so nothing was rebuilt.
        QVERIFY(widget); // no reload
    }

    // --- Moving a category -------------------------------------------------------------

    void move_data()
    {
        QTest::addColumn<QByteArray>("tabs");   // TabStructure; "X" and "Y" are the categories
        QTest::addColumn<int>("page");          // the tab whose box of "X" is right-clicked
        QTest::addColumn<QString>("offered");   // the menu's items, as the menu shows them
        QTest::addColumn<QString>("target");    // the item chosen in the submenu; empty: none
        QTest::addColumn<QByteArray>("after");  // TabStructure in the file afterwards

        // Rows add " > [" and the submenu's items, separated by " | ", after the category menu.
        const QString move = category_menu(item("move"));
        // With one tab the move submenu is disabled and empty, and nothing is chosen.
        QTest::addRow("single tab: the submenu is off and empty")
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['X', 'Y']}]")) << 0
            << category_menu("(off) " + item("move")) + " > []"
            << "" << QByteArray(json("[{'tab_name': 'A', 'categories': ['X', 'Y']}]"));
        // X goes to the end of tab B and leaves tab A; Y stays on both.
        QTest::addRow("to the end of another tab")
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['X', 'Y']}, {'tab_name': 'B', 'categories': ['Y']}]"))
            << 0 << move + " > [B]" << "B"
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['Y']}, {'tab_name': 'B', 'categories': ['Y', 'X']}]"));
        // Two tabs are named B; choosing the second B item still moves X to the first tab of that
        // name.
        QTest::addRow("a name twice: both items move to the first")
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['X']}, {'tab_name': 'B', 'categories': []},"
                              "{'tab_name': 'B', 'categories': ['Y']}]"))
            << 0 << move + " > [B | B]" << "B@2"
            << QByteArray(json("[{'tab_name': 'A', 'categories': []}, {'tab_name': 'B', 'categories': ['X']},"
                              "{'tab_name': 'B', 'categories': ['Y']}]"));
        // No item is offered with the current tab's name A, not even the second tab called A.
        QTest::addRow("the current tab's name is not offered")
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['X']}, {'tab_name': 'A', 'categories': []},"
                              "{'tab_name': 'C', 'categories': ['Y']}]"))
            << 0 << move + " > [C]" << "C"
            << QByteArray(json("[{'tab_name': 'A', 'categories': []}, {'tab_name': 'A', 'categories': []},"
                              "{'tab_name': 'C', 'categories': ['Y', 'X']}]"));
        // The box of X on tab B is right-clicked, but A lists X first and counts as its tab;
        // moving to B takes X from A, and B then lists X twice.
        QTest::addRow("a title on two tabs: the first is its tab; listed twice after")
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['X', 'Y']}, {'tab_name': 'B', 'categories': ['X']}]"))
            << 1 << move + " > [B]" << "B"
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['Y']}, {'tab_name': 'B', 'categories': ['X', 'X']}]"));
        // A destination without a categories key gets a list holding X.
        QTest::addRow("a destination without a list gets one")
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['X', 'Y']}, {'tab_name': 'B'}]")) << 0
            << move + " > [B]" << "B"
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['Y']}, {'tab_name': 'B', 'categories': ['X']}]"));
        // The ampersand is shown as written, not taken as a shortcut mark.
        QTest::addRow("an ampersand in a tab name is shown as written")
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['X']}, {'tab_name': 'R&D', 'categories': ['Y']}]"))
            << 0 << move + " > [R&D]" << "R&D"
            << QByteArray(json("[{'tab_name': 'A', 'categories': []}, {'tab_name': 'R&D', 'categories': ['Y', 'X']}]"));
        // A tab without a name means no menu at all.
        QTest::addRow("a tab without a name: no menu")
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['X']}, {'categories': ['Y']}]")) << 0 << "" << ""
            << QByteArray(json("[{'tab_name': 'A', 'categories': ['X']}, {'categories': ['Y']}]"));
    }

    void move()
    {
        QFETCH(QByteArray, tabs);
        QFETCH(int, page);
        QFETCH(QString, offered);
        QFETCH(QString, target);
        QFETCH(QByteArray, after);
        // X and Y hold one entry each, with no system actions and no links.
        open(json("{'TabStructure': ") + tabs
             + json(", 'AppCategories': {'X': [{'text': 'x1'}], 'Y': [{'text': 'y1'}]}, 'SystemActions': [], 'WebLinks': {}}"));
        const QByteArray before = fixture->catalogue_bytes();
        const QString console_before = w().output_console->toPlainText();

        // category_box finds the group box of a title on the given tab page.
        QPointer<QGroupBox> box = fixture->category_box(QStringLiteral("X"), page);
        QVERIFY(box);
        QStringList path;
        if (!target.isEmpty())
            path = QStringList{item("move"), target};
        // The right click lands in the middle of the box, 4 pixels below its top.
        const QStringList shown = fixture->choose(box, path, QPoint(box->width() / 2, 4));
        QCOMPARE(shown.join(u'\n'), offered);

        QCOMPARE(compact(saved()->get("TabStructure")), compact(parse_json(after)));
        QCOMPARE(memory(), fixture->catalogue_bytes());
        // With nothing chosen, the file, the box and the console stay as they were.
        if (target.isEmpty()) {
            QCOMPARE(fixture->catalogue_bytes(), before);
            QVERIFY(box);
            QCOMPARE(w().output_console->toPlainText(), console_before);
            return;
        }
        QVERIFY(!box); // rebuilt
        QVERIFY(fixture->env.boxes.isEmpty());
        // The box stands last on the first tab of the destination's name.
        const QString destination = target.section(u'@', 0, 0);
        int destination_tab = 0;
        // Tab labels show names as shown_as_written renders them, so the destination is compared
        // in that form.
        while (destination_tab < w().tabs->count()
               && w().tabs->tabText(destination_tab) != shown_as_written(destination))
            ++destination_tab;
        QVERIFY(destination_tab < w().tabs->count());
        const QList<QGroupBox*> boxes = w().tabs->widget(destination_tab)->findChildren<QGroupBox*>();
        // The moved category's box is the last on the destination tab.
        QCOMPARE(boxes.last()->title(), QStringLiteral("X"));
        // After the rebuild the console reports 2 available apps, x1 and y1.
        QVERIFY(w().output_console->toPlainText().contains(QStringLiteral("Winget Apps - Available: 2")));
    }

    // A category whose last entry was removed has no row to right-click: its box's own menu
    // adds the first entry again, at the end of that category.
    void add_from_the_category_menu_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("after");
        QTest::addRow("empty category") << "Leer" << QStringList{"Neu"};
        QTest::addRow("category with entries: at the end") << "Voll" << QStringList{"v1", "Neu"};
    }

    void add_from_the_category_menu()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, after);
        // Leer has no entries and so no row; only its box's menu can add to it.
        open(json("{'TabStructure': [{'tab_name': 'A', 'categories': ['Voll', 'Leer']}],"
                  "'AppCategories': {'Voll': [{'text': 'v1', 'command': 'M.V'}], 'Leer': []},"
                  "'SystemActions': [], 'WebLinks': {}}"));
        QPointer<QGroupBox> box = fixture->category_box(category, 0);
        QVERIFY(box);

        ModalDriver dialog("EditDialog", fill_in({{"text", "Neu"}, {"command", "Maker.Neu"}}, QDialogButtonBox::Ok));
        // The box menu's first item is the add item, and choosing it opens the dialog.
        const QStringList offered = fixture->choose(box, {item("add")}, QPoint(box->width() / 2, 4));
        QCOMPARE(offered.value(0), item("add"));
        QVERIFY(dialog.answered);

        // The new entry stands last: index 0 in Leer, 1 in Voll.
        const QString new_place = QStringLiteral("app:%1:%2").arg(category).arg(after.size() - 1);
        // Added from the box, the new app gets type install and default false, and empty info, url
        // and version.
        QCOMPARE(compact(EditingWindow::record_at(saved(), new_place)),
                 text("{'text':'Neu','command':'Maker.Neu','info':'','url':'','version':'','type':'install',"
                      "'default':false}"));
        QCOMPARE(memory(), fixture->catalogue_bytes());
        QVERIFY(!box); // rebuilt
        QCOMPARE(fixture->shown_names(QStringLiteral("app:%1:0").arg(category)), after);
    }

    // A title that no tab lists offers every tab, and moving it finds no source.
    void move_without_a_source()
    {
        // Y is in AppCategories but on no tab; its menu is opened on X's box.
        open(json("{'TabStructure': [{'tab_name': 'A', 'categories': ['X']}, {'tab_name': 'B'}],"
                  "'AppCategories': {'X': [{'text': 'x1'}], 'Y': [{'text': 'y1'}]}, 'SystemActions': [], 'WebLinks': {}}"));
        const QByteArray before = fixture->catalogue_bytes();
        const QString console_before = w().output_console->toPlainText();

        QGroupBox* box = fixture->category_box(QStringLiteral("X"), 0);
        MenuDriver menu({item("move"), QStringLiteral("A")});
        w().show_category_context_menu(QPoint(4, 4), QStringLiteral("Y"), box);
        QCoreApplication::processEvents();
        // Every tab, A and B, is offered, since none is Y's tab.
        QCOMPARE(menu.items.join(u'\n'), category_menu(item("move")) + " > [A | B]");
        QVERIFY(menu.clicked);

        // Choosing A shows one critical box with the move error, and nothing is saved or printed.
        QCOMPARE(fixture->env.boxes.size(), 1);
        QCOMPARE(fixture->env.boxes.first().kind, prompts::BoxKind::Critical);
        QCOMPARE(fixture->env.boxes.first().title, english("unexpected_error_title"));
        QCOMPARE(fixture->env.boxes.first().text, english("move_category_error"));
        QCOMPARE(fixture->catalogue_bytes(), before);
        QCOMPARE(memory(), before);
        QCOMPARE(w().output_console->toPlainText(), console_before);

        // A source tab without a list of titles lists none: the title is only added.
        w().move_category(QStringLiteral("Y"), QStringLiteral("B"), QStringLiteral("A"));
        run_deferred_deletes();
        QCOMPARE(compact(saved()->get("TabStructure")),
                 text("[{'tab_name':'A','categories':['X','Y']},{'tab_name':'B'}]"));
    }

    // --- A failed save -----------------------------------------------------------------

    // Every change whose save fails is taken back: memory, file and tabs agree, and the
    // save's error box says that the change was undone.
    void failed_save_data()
    {
        // One row for each kind of change, each made while saving fails.
        QTest::addColumn<QString>("change");
        for (const char* change : {"edit", "add", "remove", "move"})
            QTest::addRow("%s", change) << QString::fromLatin1(change);
    }

    void failed_save()
    {
        QFETCH(QString, change);
        open(CATALOGUE);
        const QByteArray before = fixture->catalogue_bytes();
        const QString console_before = w().output_console->toPlainText();
        QPointer<QWidget> row = fixture->widget_of("app:Browser:1");
        // A Yes answers the remove question.
        fixture->env.answers = {QMessageBox::Yes};
        {
            const Fields fields{{"text", "Neu"}, {"command", "Maker.Neu"}}; // an add needs an id
            ModalDriver dialog("EditDialog", fill_in(fields, QDialogButtonBox::Ok));
            // The save fails while read_only lives; the block ends it before the checks, so the
            // last change can save again.
            ReadOnlyFile read_only(fixture->catalogue_path());
            // A move goes through the Browser box's menu to Medien; the other changes go through
            // Beta's row menu.
            if (change == QLatin1String("move"))
                fixture->choose(fixture->category_box(QStringLiteral("Browser"), 0), {item("move"), "Medien"},
                                QPoint(20, 4));
            else
                fixture->choose(row, {item(change)});
            // Only edit and add open the dialog.
            QCOMPARE(dialog.answered, change == QLatin1String("edit") || change == QLatin1String("add"));
        }

        QCOMPARE(fixture->catalogue_bytes(), before);
        QCOMPARE(memory(), before);
        QVERIFY(row); // no reload: the tabs still show what the file holds
        QCOMPARE(fixture->shown_names("app:Browser:0"), QStringList({"Alpha", "Beta", "Gamma"}));
        QVERIFY(fixture->category_box(QStringLiteral("Browser"), 0));
        QCOMPARE(w().output_console->toPlainText(), console_before);

        // The last box is the save error; for remove the question comes before it.
        const prompts::Box& box = fixture->env.boxes.last();
        QCOMPARE(box.kind, prompts::BoxKind::Critical);
        QCOMPARE(box.title, english("config_save_error_title"));
        // The error names the catalogue's path and ends by saying that the change was undone.
        QVERIFY2(box.text.contains(fixture->catalogue_path()), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(english("config_change_undone_text")), qPrintable(box.text));

        // The next change saves only itself.
        ModalDriver next("EditDialog", fill_in({{"text", "Beta 2"}}, QDialogButtonBox::Ok));
        // This edit succeeds; the file differs from before only in Beta's name, so nothing of the
        // failed change is left.
        fixture->choose(row, {item("edit")});
        QByteArray expected = before;
        expected.replace("\"text\": \"Beta\"", "\"text\": \"Beta 2\"");
        QCOMPARE(fixture->catalogue_bytes(), expected);
    }

    // Where the program folder admits no new file, the catalogue is written over where it
    // lies. The box says that the change was undone only when the file is as it was and whole;
    // while it is damaged, every failed save's box says so and names the copy of the last whole
    // catalogue, with the time it was made.
    void failed_save_in_place_data()
    {
        QTest::addColumn<bool>("for_good");     // the write back fails as well
        QTest::addColumn<bool>("copy_blocked"); // a folder stands where the copy would go
        QTest::addColumn<int>("saves");         // failed saves in a row
        QTest::addColumn<bool>("damaged");
        // Rows: the write back succeeds; it fails once; it fails in two saves in a row; or a
        // folder blocks the copy.
        QTest::addRow("written back") << false << false << 1 << false;
        QTest::addRow("writing back fails too") << true << false << 1 << true;
        QTest::addRow("writing back fails, then fails again") << true << false << 2 << true;
        QTest::addRow("no copy can be kept") << true << true << 1 << false;
    }

    void failed_save_in_place()
    {
        QFETCH(bool, for_good);
        QFETCH(bool, copy_blocked);
        QFETCH(int, saves);
        QFETCH(bool, damaged);
        open(CATALOGUE);
        const QByteArray before = fixture->catalogue_bytes();
        // The copy of the last whole catalogue, apps-before-save.json, lies in the settings file's
        // folder.
        const QString copy =
            QDir(QFileInfo(w().settings_file).absolutePath()).filePath(QStringLiteral("apps-before-save.json"));
        // A folder at the copy's path keeps any copy from being written.
        if (copy_blocked)
            QVERIFY(QDir().mkpath(copy));
        int writes = 0;
        {
            // The catalogue's folder is closed to new files by its permissions; where this process
            // cannot do that, the test is skipped.
            const ClosedFolder closed(QFileInfo(fixture->catalogue_path()).absolutePath(),
                                      ClosedFolder::By::Permissions);
            if (!closed.refuses_new_files())
                QSKIP("the program folder cannot be closed to this process here");
            // InPlaceFault counts the writes made in place; with for_good the write back fails
            // too.
            const InPlaceFault fault(100, for_good);
            for (int save = 0; save < saves; ++save) {
                ModalDriver dialog("EditDialog", fill_in({{"text", "Beta 2"}}, QDialogButtonBox::Ok));
                fixture->choose(fixture->widget_of("app:Browser:1"), {item("edit")});
                QVERIFY(dialog.answered);
            }
            writes = fault.writes();
        }
        QCOMPARE(writes, copy_blocked ? 0 : 2 * saves); // each: the new catalogue, then the old one written back

        const QString undone = english("config_change_undone_text");
        // The expected date is the copy's modification time in English short format.
        const QString date = QLocale(QStringLiteral("en")).toString(QFileInfo(copy).lastModified(), QLocale::ShortFormat);
        const QString names_copy = english("config_save_damaged_text") + u'\n'
            + english("config_copy_kept_text", {{"date", date}, {"copy", QDir::toNativeSeparators(copy)}});
        // One error box for each failed save.
        QCOMPARE(fixture->env.boxes.size(), saves);
        for (const prompts::Box& box : std::as_const(fixture->env.boxes)) {
            QCOMPARE(box.title, english("config_save_error_title"));
            // A damaged file gives a box ending with the damage text and the copy's date and path
            // and never saying undone; otherwise the box ends with the undone text.
            QVERIFY2(box.text.endsWith(damaged ? names_copy : undone), qPrintable(box.text));
            QCOMPARE(box.text.contains(undone), !damaged);
        }
        // With no copy kept nothing is written in place, so the file stays whole; it equals the
        // old bytes exactly when not damaged.
        QCOMPARE(fixture->catalogue_bytes() == before, !damaged);
        if (!copy_blocked)
            QCOMPARE(TestEnvironment::read_file(copy), before);
        // Memory is always back to the old catalogue.
        QCOMPARE(memory(), before);
    }

    // --- The hooks ---------------------------------------------------------------------

    // A result row of the search edits the entry at the position it had when it was built,
    // and the results show the change.
    void search_result_row()
    {
        open(CATALOGUE);
        // The lower-case search text finds Gamma.
        w().search_bar->setText(QStringLiteral("gamma"));
        QCoreApplication::processEvents(); // shows the result rows
        // Only rows visible within the results container count, and each is looked up by its
        // checkbox text.
        auto result_row = [&](const QString& name) -> AppEntryWidget* {
            for (AppEntryWidget* row : w().search_results_container->findChildren<AppEntryWidget*>()) {
                if (row->checkbox->text() == name && row->isVisibleTo(w().search_results_container))
                    return row;
            }
            return nullptr;
        };
        QVERIFY(result_row("Gamma"));

        ModalDriver dialog("EditDialog", fill_in({{"text", "Gamma Neu"}}, QDialogButtonBox::Ok));
        fixture->choose(result_row("Gamma")->checkbox, {item("edit")});
        QVERIFY(dialog.answered);
        // The edit is saved into Gamma's place in Browser.
        QCOMPARE(entry_names(saved(), "Browser"), QStringLiteral("Alpha Beta Gamma Neu"));
        // The results stay on view after the rebuild and show the new name.
        QVERIFY(w().search_scroll_area->isVisible());
        QVERIFY(result_row("Gamma Neu"));

        // A position that names no entry any more opens nothing.
        w().config->object_member("AppCategories")->array_member("Browser")->items().pop_back();
        // The last Browser entry was removed from memory only, so this row's position names no
        // entry, and no menu opens.
        fixture->choose(result_row("Gamma Neu")->checkbox, {});
        QVERIFY(!fixture->menu_opened);
    }

    void right_click_elsewhere_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("offered"); // empty: no menu

        // The description label and the selection badge open the Browser category's menu, which
        // offers Medien; the settings button and the boxes of system actions and links open none.
        const QString move_menu = category_menu(item("move")) + " > [Medien]";
        QTest::addRow("row description: the category's menu") << "description" << move_menu;
        QTest::addRow("selection badge: the category's menu") << "badge" << move_menu;
        QTest::addRow("settings button: none") << "settings" << "";
        QTest::addRow("system tools box: none") << "system box" << "";
        QTest::addRow("web link box: none") << "link box" << "";
    }

    void right_click_elsewhere()
    {
        QFETCH(QString, where);
        QFETCH(QString, offered);
        open(CATALOGUE);
        const auto* row = row_of(qobject_cast<QCheckBox*>(fixture->widget_of("app:Browser:0")));
        QWidget* target = nullptr;
        if (where == QLatin1String("description"))
            target = row->description_label;
        else if (where == QLatin1String("badge"))
            target = row->selection_badge;
        else if (where == QLatin1String("settings"))
            target = fixture->buttons_of(QStringLiteral("Windows-Einstellungen")).value(0);
        else
            target = fixture->buttons_of(where == QLatin1String("system box") ? QStringLiteral("System-Aktionen")
                                                                              : QStringLiteral("Hilfe"))
                         .value(0)
                         ->parentWidget();
        QVERIFY(target);
        // The right click lands 3 pixels in from the target's top left corner.
        const QStringList shown = fixture->choose(target, {}, QPoint(3, 3));
        QCOMPARE(shown.join(u'\n'), offered);
    }
};

// QTEST_MAIN builds the test program's main, which runs each private slot with its data rows and
// calls cleanup after each.
QTEST_MAIN(EditingTest)
#include "tst_editing.moc"
