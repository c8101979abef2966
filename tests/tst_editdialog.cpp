// The entry editor dialog: its fields per kind of record, what it shows and what it returns.
#include "support/catalogwindow.h"
#include "support/editingfixture.h"
#include "support/languages.h"
#include "support/testenv.h"

#include "app/prompts.h"
#include "app/translator.h"
#include "catalogue/jsonreader.h"
#include "editing/editdialog.h"
#include "mainwindow/appinstaller.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The version field's label is expected word for word in every language, while the other labels
// come from the language tables; labels_in_every_language checks it at index 4.
const QString VERSION_LABEL = QStringLiteral("Version (für Icon)");

// The label of each field and the text it shows, as "<label>|<text>", top to bottom.
QStringList shown_fields(const EditDialog& dialog)
{
    QStringList fields;
    // The fields come in the order of dialog.editors, which the tests take as the form's order
    // from top to bottom; a field without a QLabel beside it shows as "<no label>", so the
    // comparison fails instead of crashing.
    for (const auto& [key, line_edit] : dialog.editors) {
        const auto* label = qobject_cast<QLabel*>(dialog.layout->labelForField(line_edit));
        fields.append((label ? label->text() : QStringLiteral("<no label>")) + u'|' + line_edit->text());
    }
    return fields;
}

// Whether a field shows its whole text at its present width. With all of it selected, the
// cursor stands at the end of the text; a text too long for the field then scrolls, and its
// start moves out to the left.
bool shows_whole_text(QLineEdit* field)
{
    // Home puts the cursor at the start of the text and the repaint lets the line edit scroll to
    // it; the left edge of the cursor then marks where the text starts in view.
    field->home(false);
    field->repaint(); // a line edit scrolls its text as it paints
    const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    // After selectAll the anchor sits at the text's start and the cursor at its end; if the end
    // does not fit, the repaint scrolls the text and the anchor's left edge moves away from the
    // start recorded above.
    field->selectAll();
    field->repaint();
    const bool whole = field->inputMethodQuery(Qt::ImAnchorRectangle).toRect().left() == start;
    // Going home again scrolls the field back to its start, so each check on a field begins from
    // the same view.
    field->home(false);
    return whole;
}

// The dialog with its window frame fits a screen of 1024x768.
bool fits_small_screen(const QWidget& dialog)
{
    // frameGeometry includes the title bar and frame, so these count against the 768 pixels as
    // well.
    const QRect frame = dialog.frameGeometry();
    return frame.width() <= 1024 && frame.height() <= 768;
}

} // namespace

// Each test function, and each of its data rows, gets a fresh TestEnvironment, which collects the
// message boxes in env->boxes; tests that build a CatalogWindow drop it first.
class EditDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    // Each row gives the item type, the record as JSON, the expected window title, the label and
    // text of each field, and get_data() compacted; the add title stands for a missing record and
    // for one without keys.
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
        // Keys that no field shows (type, default, extra_args, icon_url) are left out of
        // get_data(), and the name keeps its blanks on both sides.
        QTest::addRow("application")
            << "app"
            << QByteArray(json("{'text': ' A ', 'command': 'M.A', 'info': 'i', 'url': 'u', 'version': '1', 'type': 'x',"
                              "'default': true, 'extra_args': '--q', 'icon_url': 'p'}"))
            << edit
            << QStringList{name + "| A ", id + "|M.A", english("info_tooltip_label") + "|i",
                           english("homepage_url_label") + "|u", VERSION_LABEL + "|1"}
            << text("{'text':' A ','command':'M.A','info':'i','url':'u','version':'1'}");
        // A number is shown as written, 2.50 and not 2.5, and a null url or a missing key gives an
        // empty field that comes back as an empty text.
        QTest::addRow("application without info, number and null")
            << "app" << QByteArray(json("{'version': 2.50, 'text': 'A', 'url': null}")) << edit
            << QStringList{name + "|A", id + "|", english("info_tooltip_label") + "|",
                           english("homepage_url_label") + "|", VERSION_LABEL + "|2.50"}
            << text("{'text':'A','command':'','info':'','url':'','version':'2.50'}");
        // A system action has three fields, with its type in place of info, homepage and version.
        QTest::addRow("system action")
            << "system" << QByteArray(json("{'text': 'S', 'command': 'c', 'type': 'cmd'}")) << edit
            << QStringList{name + "|S", id + "|c", english("type_label") + "|cmd"}
            << text("{'text':'S','command':'c','type':'cmd'}");
        QTest::addRow("web link") << "link" << QByteArray(json("{'url': 'w', 'text': 'L'}")) << edit
                                  << QStringList{name + "|L", english("url_label") + "|w"}
                                  << text("{'text':'L','url':'w'}");
        // With no record the dialog still returns every field of its kind, each as an empty text.
        QTest::addRow("no record: the add title") << "link" << QByteArray() << add
                                                  << QStringList{name + "|", english("url_label") + "|"}
                                                  << text("{'text':'','url':''}");
        // An object without keys counts as a new entry, so the title is the add title, not the
        // edit one.
        QTest::addRow("a record without keys: the add title")
            << "system" << QByteArray("{}") << add
            << QStringList{name + "|", id + "|", english("type_label") + "|"}
            << text("{'text':'','command':'','type':''}");
        // An item type the dialog has no fields for builds no editors, and get_data() compacts to
        // an empty object.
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

        // An empty row value passes nullptr; the record's compact text is taken before the dialog
        // exists, so the last check can show that the dialog left it as it was.
        const JsonRef given = record.isEmpty() ? nullptr : parse_json(record);
        const QString given_before = given ? compact(given) : QString();
        EditDialog dialog(item_type, nullptr, given);
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(shown_fields(dialog), shown);
        QCOMPARE(compact(dialog.get_data()), data);
        // The layout member must be the dialog's own layout, or labelForField in shown_fields
        // would search a form that is not on screen.
        QCOMPARE(dialog.layout, dialog.QDialog::layout());
        QCOMPARE(dialog.buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        for (const auto& [key, line_edit] : dialog.editors) // a screen reader names each field
            QCOMPARE(line_edit->accessibleName(), qobject_cast<QLabel*>(dialog.layout->labelForField(line_edit))->text());
        // Only a given record can be checked for being unchanged.
        if (given)
            QCOMPARE(compact(given), given_before);
    }

    // What is typed comes back exactly, blanks included, and the record stays as it was.
    void typed_text_comes_back_as_typed()
    {
        const JsonRef record = parse_json(json("{'text': 'A', 'command': 'M.A'}"));
        EditDialog dialog(QStringLiteral("app"), nullptr, record);
        QCOMPARE(dialog.data, record); // the caller's record itself
        // The field starts with 'A' and keyClicks types at the cursor, so it is cleared first.
        dialog.editor(QStringLiteral("text"))->clear();
        // keyClicks types character by character, so the blanks and the ampersand arrive as a
        // person would type them.
        QTest::keyClicks(dialog.editor(QStringLiteral("text")), QStringLiteral("  Neu & mehr  "));
        QTest::keyClicks(dialog.editor(QStringLiteral("url")), QStringLiteral(" https://x.example "));
        // info and version, absent from the record, come back as empty texts; the url keeps its
        // blanks on both sides.
        QCOMPARE(compact(dialog.get_data()),
                 text("{'text':'  Neu & mehr  ','command':'M.A','info':'','url':' https://x.example ','version':''}"));
        // get_data() builds its own object: the record passed in still holds only its two keys.
        QCOMPARE(compact(record), text("{'text':'A','command':'M.A'}"));
    }

    // The result column is an int because exec() returns an int.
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
        const JsonRef link = parse_json(json("{'text': 'L', 'url': 'https://l.example/'}"));
        EditDialog dialog(QStringLiteral("link"), nullptr, link);
        // exec() blocks in its own event loop, so the keys and clicks are sent from the callback
        // that ModalDriver runs with the shown EditDialog.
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
        // answered shows that the callback ran, so a result from exec() without any click or key
        // would not pass.
        QVERIFY(driver.answered);
    }

    // OK keeps the dialog open, as typed, while a field holds what a later install, link or
    // system action would refuse; the message names the field and says why.
    void ok_checks_the_fields_data()
    {
        QTest::addColumn<QString>("item_type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason"); // the message's reason key; empty: accepted

        // Rows up to the blank line are refused; a name of blanks only counts as missing.
        QTest::addRow("empty name") << "app" << "text" << "" << "edit_dialog_name_missing";
        QTest::addRow("blank name") << "link" << "text" << "   " << "edit_dialog_name_missing";
        // A line break in the name is refused, LF alone as well as CR LF.
        QTest::addRow("name with a line break") << "app" << "text" << "Alpha\ncalc" << "edit_dialog_one_line";
        QTest::addRow("system name with CR LF") << "system" << "text" << "S\r\nT" << "edit_dialog_one_line";
        // An id is refused with a command separator in it, when empty, and with a trailing blank.
        QTest::addRow("id with a separator") << "app" << "command" << "Evil.App & calc.exe" << "edit_dialog_bad_id";
        QTest::addRow("empty id") << "app" << "command" << "" << "edit_dialog_bad_id";
        QTest::addRow("id with a blank at the end") << "app" << "command" << "Maker.App " << "edit_dialog_bad_id";
        // A homepage without a scheme or of a local file is refused; for a link an empty url is
        // refused too, while an app may have no homepage at all.
        QTest::addRow("homepage without scheme") << "app" << "url" << "www.brave.com" << "edit_dialog_bad_address";
        QTest::addRow("homepage of a local file") << "app" << "url" << "file:///C:/x.exe" << "edit_dialog_bad_address";
        QTest::addRow("link without scheme") << "link" << "url" << "www.brave.com" << "edit_dialog_bad_address";
        QTest::addRow("link without address") << "link" << "url" << "" << "edit_dialog_bad_address";
        // Only 'powershell' and 'cmd' pass as the action type, and 'PowerShell' is refused, so the
        // letter case counts.
        QTest::addRow("unknown action type") << "system" << "type" << "bash" << "edit_dialog_bad_type";
        QTest::addRow("action type in capitals") << "system" << "type" << "PowerShell" << "edit_dialog_bad_type";
        QTest::addRow("empty action type") << "system" << "type" << "" << "edit_dialog_bad_type";

        // These rows close the dialog accepted: signs in a name, a store id, a long dotted id,
        // empty homepage, info and version, and a system command with separators, which the id
        // check does not apply to.
        QTest::addRow("name with signs") << "app" << "text" << "R&D 100% \"Pro\"" << "";
        QTest::addRow("store id") << "app" << "command" << "9NBLGGH4NNS1" << "";
        QTest::addRow("long id") << "app" << "command" << "Microsoft.VisualStudio.2022.Community" << "";
        QTest::addRow("no homepage") << "app" << "url" << "" << "";
        QTest::addRow("homepage") << "app" << "url" << "https://brave.com/" << "";
        QTest::addRow("no description") << "app" << "info" << "" << "";
        QTest::addRow("no version") << "app" << "version" << "" << "";
        QTest::addRow("powershell") << "system" << "type" << "powershell" << "";
        QTest::addRow("cmd") << "system" << "type" << "cmd" << "";
        QTest::addRow("system command with signs") << "system" << "command" << "del /q %TEMP%\\* & echo ok" << "";
        QTest::addRow("http link") << "link" << "url" << "http://forum.example/a?b=c" << "";
    }

    void ok_checks_the_fields()
    {
        QFETCH(QString, item_type);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        // Each kind starts from a record that passes every check, so only the field under test can
        // cause a refusal, and its old value mends it again.
        const QHash<QString, const char*> valid{
            {"app", "{'text': 'A', 'command': 'Maker.A', 'info': 'i', 'url': 'https://a.example/', 'version': '1'}"},
            {"system", "{'text': 'S', 'command': 'echo', 'type': 'cmd'}"},
            {"link", "{'text': 'L', 'url': 'https://l.example/'}"}};
        EditDialog dialog(item_type, nullptr, parse_json(json(valid.value(item_type))));
        // The dialog is shown, so the click goes through a visible button and isVisible() tells
        // whether OK closed it.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* field = dialog.editor(key);
        field->clear();
        field->insert(typed); // as typed or pasted: a pasted text can hold a line break
        // The comparison makes sure the field really holds the text, line break included, so a
        // refusal comes from the check and not from the field.
        QCOMPARE(field->text(), typed);

        QTest::mouseClick(dialog.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // With no reason, OK must close the dialog accepted without any box; the checks of a
        // refusal below are skipped.
        if (reason.isEmpty()) {
            QVERIFY(env->boxes.isEmpty());
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            return;
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected)); // not accepted (yet)
        // A refusal leaves the typed text in the field for the user to mend.
        QCOMPARE(field->text(), typed);
        // Exactly one warning, parented to the dialog and not to a main window.
        QCOMPARE(env->boxes.size(), 1);
        const prompts::Box& box = env->boxes.first();
        QCOMPARE(box.kind, prompts::BoxKind::Warning);
        QCOMPARE(box.parent, &dialog);
        QCOMPARE(box.title, english("edit_dialog_invalid_title"));
        const auto* label = qobject_cast<QLabel*>(dialog.layout->labelForField(field));
        QString field_name = label->text();
        field_name.chop(1); // the label's colon
        // The reason text receives the typed value as {value}, and the message puts the field's
        // name and that reason into edit_dialog_invalid_text.
        const QString why = english(qPrintable(reason), {{"value", typed}});
        QCOMPARE(box.text, english("edit_dialog_invalid_text", {{"field", field_name}, {"reason", why}}));

        // Mended, the same OK goes through.
        field->setText(dialog.data->text_or(key.toStdString()));
        // The field has just been set back to its value from dialog.data, so this OK closes the
        // dialog accepted, and no second box appears.
        QTest::mouseClick(dialog.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(env->boxes.size(), 1);
    }

    // A typical description and a long id are read whole, and the dialog fits a small screen.
    void fields_are_wide_enough_to_read()
    {
        const QString description = QStringLiteral("Freier Code-Editor mit Git, Terminal und sehr vielen Add-ons");
        // The 60 characters fix how long a description each field is expected to hold.
        QCOMPARE(description.size(), 60);
        EditDialog dialog(QStringLiteral("app"), nullptr,
                          parse_json(json("{'text': 'Visual Studio Code', 'command': 'Microsoft.VisualStudioCode'}")));
        dialog.editor(QStringLiteral("info"))->setText(description);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Every field, not only info, must hold both the description and the long id.
        for (const auto& [key, field] : dialog.editors) {
            // Frame and inner margins of a line edit take a few pixels on each side.
            const int room = field->width() - 16;
            // horizontalAdvance measures in the field's own font, the one its text is drawn with.
            QVERIFY2(room >= field->fontMetrics().horizontalAdvance(description), qPrintable(key));
            QVERIFY2(room >= field->fontMetrics().horizontalAdvance(QStringLiteral("Microsoft.VisualStudioCode")),
                     qPrintable(key));
        }
        // On failure the message gives the actual width.
        QVERIFY2(dialog.frameGeometry().width() <= 1024, qPrintable(QString::number(dialog.frameGeometry().width())));
        QVERIFY(dialog.frameGeometry().height() <= 768);
    }

    // A description longer than its field opens at its beginning, where it is read from.
    void long_text_opens_at_its_start()
    {
        const QString description = QStringLiteral("Schneller, quelloffener Browser mit starkem Schutz.").repeated(4);
        QByteArray entry = json("{'text': 'Firefox', 'command': 'Mozilla.Firefox', 'info': 'INFO'}");
        EditDialog dialog(QStringLiteral("app"), nullptr, parse_json(entry.replace("INFO", description.toUtf8())));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* field = dialog.editor(QStringLiteral("info"));
        QVERIFY(field->fontMetrics().horizontalAdvance(description) > field->width());
        // The cursor's x stays near the left edge only when the field opens at the start of its
        // text; a quarter of the width leaves room for the margins.
        const int cursor_x = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        QVERIFY2(cursor_x < field->width() / 4, qPrintable(QString::number(cursor_x)));
        // Opening at the start must not cut the text.
        QCOMPARE(field->text(), description);
    }

    // Every shipped application opens with its description, id and homepage in view from end
    // to end, whatever the language of the labels beside them.
    void shipped_texts_are_read_whole_data()
    {
        // add_language_rows adds one row per language, each with its language code in the column
        // "code".
        add_language_rows("code");
    }

    void shipped_texts_are_read_whole()
    {
        QFETCH(QString, code);
        env.reset(); // the window brings its own
        // The shipped catalogue is read from the source tree, and the window is built in the
        // language of the row.
        CatalogWindow fixture(TestEnvironment::read_file(QStringLiteral(TARNIVO_SOURCE_DIR "/apps.json")), code);
        QStringList cut;
        int entries = 0;
        // Every entry of every category is opened in turn, as its own app dialog.
        for (const auto& [category, list] : fixture.window->config->object_member("AppCategories")->members()) {
            for (const JsonRef& entry : list->items()) {
                ++entries;
                EditDialog dialog(QStringLiteral("app"), fixture.window, entry);
                dialog.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                // Cut fields are collected rather than failing at the first, so one run lists
                // every entry and field that does not fit.
                for (const QString key : {"info", "command", "url"}) {
                    if (!shows_whole_text(dialog.editor(key)))
                        cut.append(entry->text_or("text") + u' ' + key);
                }
                // The size is checked for each entry, since a long text can widen the dialog.
                QVERIFY2(fits_small_screen(dialog), qPrintable(entry->text_or("text")));
            }
        }
        // Without this, a catalogue with no entries would pass without checking anything.
        QVERIFY(entries > 0);
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("cut: ") + cut.join(QStringLiteral(", "))));
    }

    // A text longer than any shipped one widens the dialog as far as a small screen allows;
    // beyond that it scrolls in its field.
    void long_text_widens_the_dialog_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("whole");
        const QString sentence = QStringLiteral("Verwaltet Fotos, Musik und Videos auf allen Geräten, "
                                                "mit Suche, Alben und Freigabe im lokalen Netz.");
        // The assertion keeps the sentence above the length the row's name relies on.
        QVERIFY(sentence.size() > 94);
        QTest::addRow("longer than any shipped") << sentence << true;
        // Three sentences cannot fit within the width of a small screen, so the field must scroll.
        QTest::addRow("too long for a small screen") << sentence.repeated(3) << false;
    }

    void long_text_widens_the_dialog()
    {
        QFETCH(QString, description);
        QFETCH(bool, whole);
        env.reset(); // the window brings its own
        // An empty catalogue is enough here; the row's text alone decides the width.
        CatalogWindow fixture("{}", QStringLiteral("ru"));
        const JsonRef entry = parse_json(json("{'text': 'Foto', 'command': 'Maker.Foto'}"));
        // The description is set after parsing, so its commas and umlaut need no escaping inside
        // the JSON text.
        entry->set("info", JsonValue::make_string(description));
        EditDialog dialog(QStringLiteral("app"), fixture.window, entry);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(shows_whole_text(dialog.editor(QStringLiteral("info"))), whole);
        // The dialog must fit the small screen also when the text scrolls.
        QVERIFY(fits_small_screen(dialog));
    }

    // The version label is the same in every language; the others follow the language.
    void labels_in_every_language_data()
    {
        add_language_rows("code");
    }

    void labels_in_every_language()
    {
        QFETCH(QString, code);
        // The language is loaded before the dialog is built, since the labels are read when it is
        // built; the expected labels come from the same language's table in the source tree.
        translator->load_language(code);
        const JsonRef table =
            read_json_object_file(QStringLiteral(TARNIVO_SOURCE_DIR "/lang/") + code + QStringLiteral(".json"));
        // Without a record the dialog shows the add title and empty fields.
        EditDialog dialog(QStringLiteral("app"));
        const QStringList shown = shown_fields(dialog);
        // An app dialog has five fields; names at 0, homepages at 3 and the version at 4 are
        // checked here.
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.at(0), table->text_or("display_name_label") + u'|');
        QCOMPARE(shown.at(3), table->text_or("homepage_url_label") + u'|');
        QCOMPARE(shown.at(4), VERSION_LABEL + u'|');
        QCOMPARE(dialog.windowTitle(), table->text_or("edit_dialog_add_title"));
    }
};

// QTEST_MAIN builds the test program's main, which runs each private slot, with its data rows,
// between init and cleanup.
QTEST_MAIN(EditDialogTest)
#include "tst_editdialog.moc"
