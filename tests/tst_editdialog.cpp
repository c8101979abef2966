// The entry editor dialog: its fields per kind of record, what it shows and what it returns.
#include "support/editingfixture.h"
#include "support/languages.h"
#include "support/testenv.h"

#include "app/translator.h"
#include "catalogue/jsonreader.h"
#include "editing/editdialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString VERSION_LABEL = QStringLiteral("Version (für Icon)");

// The label of each field and the text it shows, as "<label>|<text>", top to bottom.
QStringList shown_fields(const EditDialog& dialog)
{
    QStringList fields;
    for (const auto& [key, line_edit] : dialog.editors) {
        const auto* label = qobject_cast<QLabel*>(dialog.layout->labelForField(line_edit));
        fields.append((label ? label->text() : QStringLiteral("<no label>")) + u'|' + line_edit->text());
    }
    return fields;
}

} // namespace

class EditDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void fields_data()
    {
        QTest::addColumn<QString>("item_type");
        QTest::addColumn<QByteArray>("record"); // empty: none given
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("data"); // get_data() untouched

        const QString edit = english("edit_dialog_edit_title");
        const QString add = english("edit_dialog_add_title");
        const QString name = english("display_name_label");
        const QString id = english("command_id_label");
        QTest::addRow("application")
            << "app"
            << QByteArray(json("{'text': ' A ', 'command': 'M.A', 'info': 'i', 'url': 'u', 'version': '1', 'type': 'x',"
                              "'default': true, 'extra_args': '--q', 'icon_url': 'p'}"))
            << edit
            << QStringList{name + "| A ", id + "|M.A", english("info_tooltip_label") + "|i",
                           english("homepage_url_label") + "|u", VERSION_LABEL + "|1"}
            << text("{'text':' A ','command':'M.A','info':'i','url':'u','version':'1'}");
        QTest::addRow("application without info, number and null")
            << "app" << QByteArray(json("{'version': 2.50, 'text': 'A', 'url': null}")) << edit
            << QStringList{name + "|A", id + "|", english("info_tooltip_label") + "|",
                           english("homepage_url_label") + "|", VERSION_LABEL + "|2.50"}
            << text("{'text':'A','command':'','info':'','url':'','version':'2.50'}");
        QTest::addRow("system action")
            << "system" << QByteArray(json("{'text': 'S', 'command': 'c', 'type': 'cmd'}")) << edit
            << QStringList{name + "|S", id + "|c", english("type_label") + "|cmd"}
            << text("{'text':'S','command':'c','type':'cmd'}");
        QTest::addRow("web link") << "link" << QByteArray(json("{'url': 'w', 'text': 'L'}")) << edit
                                  << QStringList{name + "|L", english("url_label") + "|w"}
                                  << text("{'text':'L','url':'w'}");
        QTest::addRow("no record: the add title") << "link" << QByteArray() << add
                                                  << QStringList{name + "|", english("url_label") + "|"}
                                                  << text("{'text':'','url':''}");
        QTest::addRow("a record without keys: the add title")
            << "system" << QByteArray("{}") << add
            << QStringList{name + "|", id + "|", english("type_label") + "|"}
            << text("{'text':'','command':'','type':''}");
        QTest::addRow("another item type: no fields") << "folder" << QByteArray(json("{'text': 'F'}")) << edit
                                                      << QStringList{} << "{}";
    }

    void fields()
    {
        QFETCH(QString, item_type);
        QFETCH(QByteArray, record);
        QFETCH(QString, title);
        QFETCH(QStringList, shown);
        QFETCH(QString, data);

        const JsonRef given = record.isEmpty() ? nullptr : parse_json(record);
        const QString given_before = given ? compact(given) : QString();
        EditDialog dialog(item_type, nullptr, given);
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(shown_fields(dialog), shown);
        QCOMPARE(compact(dialog.get_data()), data);
        QCOMPARE(dialog.layout, dialog.QDialog::layout());
        QCOMPARE(dialog.buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        for (const auto& [key, line_edit] : dialog.editors) // a screen reader names each field
            QCOMPARE(line_edit->accessibleName(), qobject_cast<QLabel*>(dialog.layout->labelForField(line_edit))->text());
        if (given)
            QCOMPARE(compact(given), given_before);
    }

    // What is typed comes back exactly, blanks included, and the record stays as it was.
    void typed_text_comes_back_as_typed()
    {
        const JsonRef record = parse_json(json("{'text': 'A', 'command': 'M.A'}"));
        EditDialog dialog(QStringLiteral("app"), nullptr, record);
        QCOMPARE(dialog.data, record); // the caller's record itself
        dialog.editor(QStringLiteral("text"))->clear();
        QTest::keyClicks(dialog.editor(QStringLiteral("text")), QStringLiteral("  Neu & mehr  "));
        QTest::keyClicks(dialog.editor(QStringLiteral("url")), QStringLiteral(" https://x.example "));
        QCOMPARE(compact(dialog.get_data()),
                 text("{'text':'  Neu & mehr  ','command':'M.A','info':'','url':' https://x.example ','version':''}"));
        QCOMPARE(compact(record), text("{'text':'A','command':'M.A'}"));
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addRow("OK") << "ok" << int(QDialog::Accepted);
        QTest::addRow("Cancel") << "cancel" << int(QDialog::Rejected);
        QTest::addRow("Escape") << "escape" << int(QDialog::Rejected);
        QTest::addRow("Return in a field") << "return" << int(QDialog::Accepted);
    }

    void buttons()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        EditDialog dialog(QStringLiteral("link"));
        ModalDriver driver("EditDialog", [how](QWidget* modal) {
            auto* shown = static_cast<EditDialog*>(modal);
            if (how == QLatin1String("ok"))
                QTest::mouseClick(shown->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else if (how == QLatin1String("cancel"))
                QTest::mouseClick(shown->buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                QTest::keyClick(shown->editor(QStringLiteral("url")), Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), result);
        QVERIFY(driver.answered);
    }

    // The version label is the same in every language; the others follow the language.
    void labels_in_every_language_data()
    {
        add_language_rows("code");
    }

    void labels_in_every_language()
    {
        QFETCH(QString, code);
        translator->load_language(code);
        const JsonRef table =
            read_json_object_file(QStringLiteral(TARNIVO_SOURCE_DIR "/lang/") + code + QStringLiteral(".json"));
        EditDialog dialog(QStringLiteral("app"));
        const QStringList shown = shown_fields(dialog);
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.at(0), table->text_or("display_name_label") + u'|');
        QCOMPARE(shown.at(3), table->text_or("homepage_url_label") + u'|');
        QCOMPARE(shown.at(4), VERSION_LABEL + u'|');
        QCOMPARE(dialog.windowTitle(), table->text_or("edit_dialog_add_title"));
    }
};

QTEST_MAIN(EditDialogTest)
#include "tst_editdialog.moc"
