// Every part of the window reads an application entry the same way: the row, the details
// panel, the row's menu, the install command and the saved marks agree on what an entry with
// a missing, null or unusual member means.
#include "support/editingfixture.h"

#include "catalogue/jsonreader.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

class AppEntryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readers_agree_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("installs");
        QTest::addColumn<QString>("homepage"); // empty: none
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("has_id");

        QTest::addRow("complete") << json("'command': 'M.A', 'info': 'i', 'url': 'https://a.example/'")
                                  << true << "https://a.example/" << "i" << true;
        // Expected columns: with type absent or "install" the entry installs, while null or any
        // other string means it does not. Homepage and description stay empty unless url or info
        // give a usable value.
        QTest::addRow("type install") << QByteArray(json("'command': 'M.A', 'type': 'install'")) << true << "" << ""
                                      << true;
        QTest::addRow("type null: not installed") << QByteArray(json("'command': 'M.A', 'type': null")) << false << ""
                                                  << "" << true;
        QTest::addRow("other type") << QByteArray(json("'command': 'M.A', 'type': 'portable'")) << false << "" << ""
                                    << true;
        QTest::addRow("url null: no homepage") << QByteArray(json("'command': 'M.A', 'url': null")) << true << "" << ""
                                               << true;
        QTest::addRow("info null: no description") << QByteArray(json("'command': 'M.A', 'info': null")) << true << ""
                                                   << "" << true;
        // A null command still installs as far as the box and menu show, but gives no winget line
        // and no saved mark, because there is no id.
        QTest::addRow("command null: no id") << QByteArray(json("'command': null")) << true << "" << "" << false;
        // A number in info is shown as its text, so the description readers turn non-string values
        // into text rather than dropping them.
        QTest::addRow("number as description") << QByteArray(json("'command': 'M.A', 'info': 7")) << true << "" << "7"
                                               << true;
    }

    void readers_agree()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, installs);
        QFETCH(QString, homepage);
        QFETCH(QString, description);
        QFETCH(bool, has_id);

        // The entry is spliced into the only category "Cat" of a single tab, so the row under test
        // is that list's first and only entry widget.
        EditingWindow fixture(json("{'TabStructure': [{'tab_name': 'T', 'categories': ['Cat']}],"
                                  "'AppCategories': {'Cat': [{'text': 'A', ") + entry + "}]}}");
        AppInstaller& window = *fixture.window;
        AppEntryWidget* row = fixture.list(QStringLiteral("Cat"))->entry_widgets.at(0);

        // The row.
        QCOMPARE(row->checkbox->isCheckable(), installs);
        // The homepage button is enabled only when a homepage is expected, and its tooltip shows
        // the address or the fallback text.
        QCOMPARE(row->homepage_button->isEnabled(), !homepage.isEmpty());
        QCOMPARE(row->homepage_button->toolTip(), homepage.isEmpty() ? QStringLiteral("Keine Homepage hinterlegt") : homepage);
        QCOMPARE(row->description_label->text(), description);

        // The details panel.
        window.show_app_details(row->action);
        // Only the first line of details_meta is checked: Installieren for an installing entry,
        // Entfernen for any other.
        QCOMPARE(window.details_meta->text().section(u'\n', 0, 0),
                 installs ? QStringLiteral("Installieren") : QStringLiteral("Entfernen"));
        QCOMPARE(window.details_info->text(),
                 description.isEmpty() ? english("context_menu_no_description") : description);

        // The row's menu.
        const QStringList offered = fixture.choose(row->checkbox, {});
        // The offered items are compared as shown text: the install item appears only for
        // installing entries, and the homepage item only when there is an address.
        QCOMPARE(offered.contains(english("context_menu_install_now")), installs);
        QCOMPARE(offered.contains(english("context_menu_open_homepage")), !homepage.isEmpty());

        // Installing the entry on its own.
        fixture.env.answers = {QMessageBox::Yes};
        window.run_commands(row->action);
        QByteArray script;
        // The script is read from the file of the last request with the runas verb. With no such
        // request, script stays empty and holds no winget line.
        for (const platform::ShellRequest& request : std::as_const(fixture.env.shell_requests)) {
            if (request.verb == QLatin1String("runas"))
                script = TestEnvironment::read_file(request.file);
        }
        // A winget install line is expected only when the entry both installs and has an id.
        QCOMPARE(script.contains("winget install"), installs && has_id);

        // The id under which its mark is kept.
        QCOMPARE(window.checkbox_map.size(), has_id ? 1 : 0);
        window.save_settings();
        const JsonRef marks = read_json_object_file(window.settings_file)->object_member("checkboxes");
        // The saved checkboxes object must agree: one member for an entry with an id, none
        // otherwise.
        QCOMPARE(marks->members().size(), std::size_t(has_id ? 1 : 0));
    }
};

QTEST_MAIN(AppEntryTest)
#include "tst_appentry.moc"
