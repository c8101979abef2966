// The catalogue file and `config`: load with its defaults and its fatal end, the exact save,
// the undo of a change whose save failed, and the reload after a change.

#include "app/paths.h"
#include "app/translator.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "mainwindow/appinstaller.h"
#include "support/cataloguefixtures.h"
#include "support/closedfolder.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

// Built once and shared by the tests below: the round-trip data row labels it as holding unknown
// keys, non-ASCII text and control characters, and the torn-copy row takes only its first 40
// bytes.
const QByteArray kWrittenCatalogue = written_catalogue();

// Box texts are checked against the translator's own strings with the same named values filled in.
// A change of wording in a language file therefore does not break these comparisons.
QString en_text(const char* key, const Translator::Named& named = {})
{
    return translator->get(QString::fromLatin1(key), named);
}

// The tests read `config` right after this returns, so building the window is what loads the
// catalogue from the test environment.
std::unique_ptr<AppInstaller> make_window()
{
    return std::make_unique<AppInstaller>(qApp);
}

// Keeps the members in their stored order, so a comparison against a QStringList checks order as
// well as presence.
QStringList member_names(const JsonRef& object)
{
    QStringList names;
    for (const auto& member : object->members())
        names << QString::fromStdString(member.key);
    return names;
}

// Nothing is checked on the way down. Callers only use titles that `kWrittenCatalogue` holds, such
// as "Browser".
JsonRef category(const AppInstaller& window, const char* title)
{
    return window.config->get("AppCategories")->get(title);
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void empty_object_loads_the_four_keys_in_order();
    void missing_keys_follow_the_members_of_the_file();
    void present_keys_keep_their_value_whatever_its_type();
    void written_file_round_trips_byte_for_byte_data();
    void written_file_round_trips_byte_for_byte();
    void hand_layout_is_rewritten_at_the_first_save();
    void unreadable_catalogue_ends_the_process_data();
    void unreadable_catalogue_ends_the_process();
    void nothing_of_the_caller_runs_after_a_failed_load();
    void failed_save_keeps_file_and_memory_data();
    void failed_save_keeps_file_and_memory();
    void writable_file_in_a_closed_folder_is_saved_in_place_data();
    void writable_file_in_a_closed_folder_is_saved_in_place();
    void successful_commit_keeps_the_change();
    void undo_restores_every_kind_of_change_data();
    void undo_restores_every_kind_of_change();
    void reload_carries_marks_and_reads_the_file();
    void reload_ends_the_process_when_the_file_went_bad();
};

// The four keys are added in one fixed order to an object that has none. The save writes them with
// four-space indents, and the expected text goes through `crlf` so the line endings are compared
// too.
void TestCatalogue::empty_object_loads_the_four_keys_in_order()
{
    TestEnvironment env("{}");
    auto window = make_window();

    QCOMPARE(member_names(window->config),
             (QStringList{"TabStructure", "AppCategories", "SystemActions", "WebLinks"}));
    QVERIFY(window->config->get("TabStructure")->is_array());
    QVERIFY(window->config->get("AppCategories")->is_object());
    QVERIFY(window->config->get("SystemActions")->is_array());
    QVERIFY(window->config->get("WebLinks")->is_object());

    QVERIFY(window->save_config_data());
    QCOMPARE(TestEnvironment::read_file(window->app_config_file),
             crlf("{\n    \"TabStructure\": [],\n    \"AppCategories\": {},\n    \"SystemActions\": [],\n"
                  "    \"WebLinks\": {}\n}"));
    QVERIFY(env.boxes.isEmpty());
}

void TestCatalogue::missing_keys_follow_the_members_of_the_file()
{
    // Members of the file keep their place, including the unknown "Extra". Only the three missing
    // keys are appended, in their fixed order, after "WebLinks" and "Extra".
    TestEnvironment env(R"({"WebLinks": {"G": []}, "Extra": [1, "zwei"]})");
    auto window = make_window();

    QCOMPARE(member_names(window->config),
             (QStringList{"WebLinks", "Extra", "TabStructure", "AppCategories", "SystemActions"}));
    QVERIFY(window->save_config_data());
    QCOMPARE(TestEnvironment::read_file(window->app_config_file),
             crlf("{\n    \"WebLinks\": {\n        \"G\": []\n    },\n    \"Extra\": [\n        1,\n"
                  "        \"zwei\"\n    ],\n    \"TabStructure\": [],\n    \"AppCategories\": {},\n"
                  "    \"SystemActions\": []\n}"));
}

void TestCatalogue::present_keys_keep_their_value_whatever_its_type()
{
    // Keys that are present are never replaced by a default, whatever their type. The count of
    // four shows that no second member of the same name was added.
    TestEnvironment env(R"({"TabStructure": {"a": 1}, "AppCategories": [], "SystemActions": "none", "WebLinks": null})");
    auto window = make_window();

    QVERIFY(window->config->get("TabStructure")->is_object());
    QVERIFY(window->config->get("AppCategories")->is_array());
    QVERIFY(window->config->get("SystemActions")->is_string());
    QVERIFY(window->config->get("WebLinks")->is_null());
    QCOMPARE(window->config->members().size(), std::size_t(4));
}

void TestCatalogue::written_file_round_trips_byte_for_byte_data()
{
    // Two documents: the written fixture and the catalogue from the source tree.
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addRow("unknown keys, non-ASCII, control characters") << kWrittenCatalogue;
    QTest::addRow("shipped catalogue")
        << TestEnvironment::read_file(QStringLiteral(TARNIVO_SOURCE_DIR "/apps.json"));
}

void TestCatalogue::written_file_round_trips_byte_for_byte()
{
    QFETCH(QByteArray, catalogue);
    // An empty row would mean the source file was not read. This check makes that show up here
    // rather than as a failed load.
    QVERIFY(!catalogue.isEmpty());

    TestEnvironment env(catalogue);
    auto window = make_window();

    QVERIFY(window->save_config_data());
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), catalogue);

    // Loaded again and saved again, still unchanged.
    window->load_config_data();
    QVERIFY(window->save_config_data());
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), catalogue);
    QVERIFY(env.boxes.isEmpty());
}

void TestCatalogue::hand_layout_is_rewritten_at_the_first_save()
{
    TestEnvironment env("{\"WebLinks\":{},\t\"AppCategories\" : {\"Ä\":[{\"text\":\"\\u00e9\",\"command\":\"x\"}]},"
                        "\n\t\"TabStructure\":[],\"SystemActions\":[]}");
    auto window = make_window();

    QVERIFY(window->save_config_data());
    QCOMPARE(TestEnvironment::read_file(window->app_config_file),
             crlf("{\n    \"WebLinks\": {},\n    \"AppCategories\": {\n        \"Ä\": [\n            {\n"
                  "                \"text\": \"é\",\n                \"command\": \"x\"\n            }\n"
                  "        ]\n    },\n    \"TabStructure\": [],\n    \"SystemActions\": []\n}"));
}

void TestCatalogue::unreadable_catalogue_ends_the_process_data()
{
    QTest::addColumn<QString>("kind"); // what lies at the file's place
    QTest::addColumn<QByteArray>("content");

    QTest::addRow("empty file") << QStringLiteral("file") << QByteArray("");
    QTest::addRow("array") << QStringLiteral("file") << QByteArray("[]");
    QTest::addRow("string") << QStringLiteral("file") << QByteArray("\"apps\"");
    // A leading byte-order mark counts as unreadable; it is not skipped.
    QTest::addRow("byte-order mark") << QStringLiteral("file") << QByteArray("\xEF\xBB\xBF{}");
    QTest::addRow("invalid UTF-8") << QStringLiteral("file") << QByteArray("{\"a\": \"Gr\xFC\xDF\"}");
    QTest::addRow("invalid JSON") << QStringLiteral("file") << QByteArray("{\"TabStructure\": [}");
    // What a save in place leaves when the process ends part way: the copy made before it is
    // named, with the time it was made; a copy that is not whole itself is not.
    QTest::addRow("torn, copy kept") << QStringLiteral("file with copy") << QByteArray("{\"TabStructure\": [{\"tab_n");
    // The copy here holds only the first 40 bytes of a whole catalogue. It is therefore not whole,
    // and the box must not name it.
    QTest::addRow("torn, copy torn too") << QStringLiteral("file with torn copy") << QByteArray("{\"TabStructure\": [{\"tab_n");
    QTest::addRow("folder") << QStringLiteral("folder") << QByteArray();
    QTest::addRow("missing") << QStringLiteral("missing") << QByteArray();
}

void TestCatalogue::unreadable_catalogue_ends_the_process()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);

    // Starts with no catalogue content. Each row then puts its own kind of thing at the path; the
    // "missing" row puts nothing there, which is why it expects the not-found text.
    TestEnvironment env(QByteArray{});
    const QString path = QDir::toNativeSeparators(QDir(env.base_dir()).filePath(QStringLiteral("apps.json")));
    // The copy lies beside the settings file, not beside the catalogue, under the name
    // `apps-before-save.json`.
    const QString copy = QDir::toNativeSeparators(
        QFileInfo(PROD_SETTINGS_FILE).absoluteDir().filePath(QStringLiteral("apps-before-save.json")));
    if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind.startsWith(QStringLiteral("file")))
        env.write_file(path, content);
    if (kind == QStringLiteral("file with copy"))
        env.write_file(copy, kWrittenCatalogue);
    if (kind == QStringLiteral("file with torn copy"))
        env.write_file(copy, kWrittenCatalogue.left(40));
    // Three days back, so the date the box prints differs from today's and shows that it came from
    // the copy's modification time.
    const QDateTime copied = QDateTime::currentDateTime().addDays(-3);
    // Only the two copy rows wrote a copy, so only they get the backdated time.
    if (QFile file(copy); file.exists())
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(copied, QFileDevice::FileModificationTime));

    bool constructed = false;
    // The optional holds 1 only if the run ended with code 1. `constructed` staying false shows
    // that the constructor never returned to its caller.
    const auto code = exit_code_of([&] {
        AppInstaller window(qApp);
        constructed = true;
    });
    QCOMPARE(code, std::optional<int>(1));
    QVERIFY(!constructed);

    QCOMPARE(env.boxes.size(), 1);
    const prompts::Box& box = env.boxes.front();
    QCOMPARE(box.kind, prompts::BoxKind::Critical);
    QCOMPARE(box.title, en_text("config_file_not_found_title"));
    if (kind == QStringLiteral("missing")) {
        QCOMPARE(box.text, translator->get(QStringLiteral("config_file_not_found_text"), {{QStringLiteral("path"), path}}));
    } else {
        // The part of the load-error text before `{error}`, with `{path}` filled in, must open the
        // box text. The size check then shows that some error text follows it.
        const QString head = en_text("config_file_load_error_text").section(QStringLiteral("{error}"), 0, 0);
        QVERIFY2(box.text.startsWith(QString(head).replace(QStringLiteral("{path}"), path)), qPrintable(box.text));
        QVERIFY2(box.text.size() > head.size() + path.size(), "the box names the error");
        // Of all the rows, only the one with a whole copy names the copy in the box.
        const bool names_copy = kind == QStringLiteral("file with copy");
        QCOMPARE(box.text.contains(copy), names_copy);
        if (names_copy) {
            // The date is formatted in the "en" locale's short format, and the box must end with
            // the kept-copy sentence built from that date and the copy's path.
            const QString date = QLocale(QStringLiteral("en")).toString(copied, QLocale::ShortFormat);
            QVERIFY2(box.text.endsWith(en_text("config_copy_kept_text", {{"date", date}, {"copy", copy}})),
                     qPrintable(box.text));
        }
    }
}

void TestCatalogue::nothing_of_the_caller_runs_after_a_failed_load()
{
    TestEnvironment env(kWrittenCatalogue);
    auto window = make_window();
    // `JsonRef` equality is identity, as the moved-row check further down relies on. Comparing
    // with `before` later shows that a failed load left the very same document in place.
    const JsonRef before = window->config;

    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* text_key;
    };
    const QString path = window->app_config_file;
    // Both cases run in order against one window. The second writes a damaged file where the first
    // removed it.
    const QList<Case> cases{
        {"file removed", [&] { QFile::remove(path); }, "config_file_not_found_text"},
        {"file damaged", [&] { env.write_file(path, "{\"TabStructure\": "); }, "config_file_load_error_text"},
    };
    for (const Case& c : cases) {
        c.damage();
        // Cleared each time, so each case counts only the box its own load raised.
        env.boxes.clear();
        bool went_on = false;
        const auto code = exit_code_of([&] {
            window->load_config_data();
            went_on = true;
        });
        QVERIFY2(code == std::optional<int>(1), c.name);
        QVERIFY2(!went_on, c.name);
        QCOMPARE(env.boxes.size(), 1);
        QCOMPARE(env.boxes.front().kind, prompts::BoxKind::Critical);
        // `section(u'{', 0, 0)` keeps the text up to the first placeholder, which holds whatever
        // path and error are filled in.
        QVERIFY2(env.boxes.front().text.startsWith(en_text(c.text_key).section(u'{', 0, 0)), c.name);
        QVERIFY2(env.boxes.front().text.contains(path), c.name);
        // The failed load did not swap in a new document.
        QVERIFY2(window->config == before, c.name);
    }
}

void TestCatalogue::failed_save_keeps_file_and_memory_data()
{
    QTest::addColumn<QString>("place");
    QTest::addRow("folder in the file's place") << QStringLiteral("folder");
    QTest::addRow("folder missing") << QStringLiteral("missing");
    QTest::addRow("write cut short") << QStringLiteral("cut");
}

void TestCatalogue::failed_save_keeps_file_and_memory()
{
    QFETCH(QString, place);

    TestEnvironment env(kWrittenCatalogue);
    auto window = make_window();
    // A byte snapshot of memory, compared after the undo.
    const QByteArray before = write_json(window->config, NonAscii::Raw);

    // Three ways to fail: a folder sits where the file should be, the parent folder does not
    // exist, or a size limit cuts the write. Only the last keeps the real path.
    if (place == QStringLiteral("folder")) {
        window->app_config_file = env.path(QStringLiteral("program/folder.json"));
        QVERIFY(QDir().mkpath(window->app_config_file));
    } else if (place == QStringLiteral("missing")) {
        window->app_config_file = env.path(QStringLiteral("program/missing/apps.json"));
    }
    const QString folder = QFileInfo(window->app_config_file).absolutePath();
    // Taken before the save, so that any temporary file left behind would show as an extra entry.
    const QStringList files_before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // An added entry, as the editor adds one.
    const JsonRef browsers = category(*window, "Browser");
    browsers->items().push_back(make_entry(QStringLiteral("Maker.New"), QStringLiteral("Neu")));
    // `commit_config_change` must call the undo exactly once when its save fails.
    int undone = 0;
    bool saved = true;
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (place == QStringLiteral("cut")) {
            if (!FileSizeLimit::available())
                QSKIP("no file size limit on this system");
            // Half of the file's size: for a 2000-byte catalogue the limit is 1000 bytes, and the
            // catalogue with the extra entry is larger still, so the write cannot finish.
            limit = std::make_unique<FileSizeLimit>(kWrittenCatalogue.size() / 2);
        }
        saved = window->commit_config_change([&] {
            ++undone;
            browsers->items().pop_back();
        });
    }

    QVERIFY(!saved);
    QCOMPARE(undone, 1);
    QCOMPARE(write_json(window->config, NonAscii::Raw), before);

    QCOMPARE(env.boxes.size(), 1);
    const prompts::Box& box = env.boxes.front();
    QCOMPARE(box.kind, prompts::BoxKind::Critical);
    // The critical box is parented to the window, not shown on its own.
    QCOMPARE(box.parent, window.get());
    QCOMPARE(box.title, en_text("config_save_error_title"));
    QVERIFY2(box.text.contains(window->app_config_file), qPrintable(box.text));

    // The cut write leaves the catalogue byte for byte as it was before the save.
    if (place == QStringLiteral("cut"))
        QCOMPARE(TestEnvironment::read_file(window->app_config_file), kWrittenCatalogue);
    if (place == QStringLiteral("folder"))
        QVERIFY(QFileInfo(window->app_config_file).isDir());
    // No temporary file is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), files_before);
}

void TestCatalogue::writable_file_in_a_closed_folder_is_saved_in_place_data()
{
    QTest::addColumn<QString>("closed_by");
    QTest::addColumn<bool>("write_fails");
    QTest::addRow("read-only folder") << QStringLiteral("permissions") << false; // access denied
    QTest::addRow("immutable folder") << QStringLiteral("immutable") << false;   // not permitted
    // The write over the file stops part way (a file size limit stands in for a full disk).
    QTest::addRow("write stops part way") << QStringLiteral("immutable") << true;
}

// The program folder admits no new file, the catalogue itself may be written: no temporary
// file can be made beside it, so the catalogue is written where it lies. A write that stops
// part way leaves the file as it was.
void TestCatalogue::writable_file_in_a_closed_folder_is_saved_in_place()
{
    QFETCH(QString, closed_by);
    QFETCH(bool, write_fails);
    TestEnvironment env(kWrittenCatalogue);
    auto window = make_window();
    const QString folder = QFileInfo(window->app_config_file).absolutePath();
    const JsonRef browsers = category(*window, "Browser");
    browsers->items().push_back(make_entry(QStringLiteral("Maker.New"), QStringLiteral("Neu")));
    const QByteArray before = TestEnvironment::read_file(window->app_config_file);
    const QByteArray expected = write_json(window->config, NonAscii::Raw);
    // The new text must be longer than the old one. With the limit at `before.size() + 16`, the
    // write over the file then stops part way.
    QVERIFY(expected.size() > before.size());

    bool saved = false;
    bool folder_refused = false;
    {
        // Kept inside the block, so the folder is open again before any check reads files or
        // skips.
        const ClosedFolder closed(folder, closed_by == QStringLiteral("permissions") ? ClosedFolder::By::Permissions
                                                                                       : ClosedFolder::By::Immutable);
        // A process may still be able to add files despite the permissions. In that case nothing
        // is saved here, and the test is skipped after the block.
        folder_refused = closed.refuses_new_files();
        if (folder_refused) {
            std::unique_ptr<FileSizeLimit> limit;
            if (write_fails)
                limit = std::make_unique<FileSizeLimit>(before.size() + 16);
            saved = window->save_config_data();
        }
    }
    if (!folder_refused)
        QSKIP("the folder cannot be closed to this process here");
    // Without a file size limit, this row has no way to cut the write.
    if (write_fails && !FileSizeLimit::available())
        QSKIP("no file size limit here");

    if (write_fails) {
        QVERIFY(!saved);
        QCOMPARE(env.boxes.size(), 1); // the save failed, and the user is told
        // The failed in-place write leaves the old catalogue whole.
        QCOMPARE(TestEnvironment::read_file(window->app_config_file), before);
        return;
    }
    QVERIFY(saved);
    QVERIFY(env.boxes.isEmpty());
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), expected);
}

void TestCatalogue::successful_commit_keeps_the_change()
{
    TestEnvironment env(kWrittenCatalogue);
    auto window = make_window();

    // A non-ASCII text on the first Browser row. On success the undo must stay uncalled.
    category(*window, "Browser")->items().front()->set("text", JsonValue::make_string(QStringLiteral("Geändert")));
    bool undone = false;
    QVERIFY(window->commit_config_change([&] { undone = true; }));
    QVERIFY(!undone);
    QVERIFY(env.boxes.isEmpty());

    // Checked twice: parsed back from disk, and as raw bytes equal to memory serialised the same
    // way.
    const JsonRef on_disk = read_json_object_file(window->app_config_file);
    QCOMPARE(on_disk->get("AppCategories")->get("Browser")->items().front()->text_or("text"),
             QStringLiteral("Geändert"));
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), write_json(window->config, NonAscii::Raw));
}

void TestCatalogue::undo_restores_every_kind_of_change_data()
{
    QTest::addColumn<QString>("change");
    for (const char* change : {"edit", "add", "delete", "reorder", "move category"})
        QTest::addRow("%s", change) << QString::fromLatin1(change);
}

// Each caller undoes its own change; putting back the element or member list of the one
// container it changed restores the document exactly, with every record the same object.
void TestCatalogue::undo_restores_every_kind_of_change()
{
    QFETCH(QString, change);

    TestEnvironment env(kWrittenCatalogue);
    auto window = make_window();
    const QByteArray before = write_json(window->config, NonAscii::Raw);
    const JsonRef browsers = category(*window, "Browser");
    // Copies the references, not the records. Putting this vector back restores the same row
    // objects.
    const std::vector<JsonRef> rows_before = browsers->items();
    const JsonRef tabs = window->config->get("TabStructure");
    const JsonRef first_tab_titles = tabs->items().at(0)->get("categories");
    const JsonRef second_tab_titles = tabs->items().at(1)->get("categories");

    std::function<void()> undo;
    if (change == QStringLiteral("edit")) {
        const JsonRef entry = browsers->items().front();
        // The member list is taken before both edits. Setting "url" appends a new member, so
        // restoring the list removes it and brings back the old text.
        const auto members = entry->members();
        entry->set("text", JsonValue::make_string(QStringLiteral("Anders")));
        entry->set("url", JsonValue::make_string(QStringLiteral("https://example.org"))); // appended
        undo = [entry, members] { entry->members() = members; };
    } else if (change == QStringLiteral("add")) {
        browsers->items().push_back(make_entry(QStringLiteral("Maker.New")));
        undo = [browsers, rows_before] { browsers->items() = rows_before; };
    } else if (change == QStringLiteral("delete")) {
        // Removes the second row, so this case needs a category with at least two rows.
        browsers->items().erase(browsers->items().begin() + 1);
        undo = [browsers, rows_before] { browsers->items() = rows_before; };
    } else if (change == QStringLiteral("reorder")) {
        auto& rows = browsers->items();
        std::rotate(rows.begin(), rows.begin() + 1, rows.end()); // first row to the end
        QVERIFY(rows.back() == rows_before.front());             // the same record, moved
        undo = [browsers, rows_before] { browsers->items() = rows_before; };
    } else {
        // Moves "Browser" between tabs: the first title leaves the first tab, and "Browser" is
        // appended to the second tab's titles. Both lists are restored.
        const auto first = first_tab_titles->items();
        const auto second = second_tab_titles->items();
        first_tab_titles->items().erase(first_tab_titles->items().begin());
        second_tab_titles->items().push_back(JsonValue::make_string(QStringLiteral("Browser")));
        undo = [=] {
            first_tab_titles->items() = first;
            second_tab_titles->items() = second;
        };
    }
    // Makes sure the change shows in the serialised text before the undo is tested.
    QVERIFY(write_json(window->config, NonAscii::Raw) != before);

    // The parent folder is missing, so the save fails and the undo has to run.
    window->app_config_file = env.path(QStringLiteral("program/missing/apps.json")); // cannot be written
    QVERIFY(!window->commit_config_change(undo));

    QCOMPARE(write_json(window->config, NonAscii::Raw), before);
    QVERIFY(browsers->items() == rows_before);
    // The category lookup still yields the same array object: the undo refilled the container
    // rather than replacing it.
    QVERIFY(category(*window, "Browser") == browsers);
    QCOMPARE(env.boxes.size(), 1);
}

void TestCatalogue::reload_carries_marks_and_reads_the_file()
{
    TestEnvironment env(kWrittenCatalogue);
    auto window = make_window();
    const JsonRef old_config = window->config;
    // The rows of the tabs: a tick made since the last save must come through the reload.
    QCheckBox* second = checkbox_for(*window, QStringLiteral("Maker.Second"));
    QVERIFY(second && !second->isChecked());
    second->setChecked(true);

    // The file changed behind the window: the reload shows the file, not memory.
    env.write_file(window->app_config_file, R"({"AppCategories": {"Browser": [{"text": "B", "command": "Maker.Second"}]},
                                               "TabStructure": [{"tab_name": "Neu", "categories": ["Browser"]}]})");
    // The reload first stores the ticks in the settings file, then reads the catalogue from disk.
    // The settings keep ids that the new catalogue no longer has, marked false.
    window->_reload_ui_after_config_change();

    QVERIFY(window->config != old_config);
    QCOMPARE(member_names(window->config),
             (QStringList{"AppCategories", "TabStructure", "SystemActions", "WebLinks"}));
    const JsonRef settings = read_json_object_file(window->settings_file);
    // Compared escaped, in the exact layout the settings are written in.
    QCOMPARE(write_json(settings->get("checkboxes"), NonAscii::Escaped),
             crlf("{\n    \"Maker.Browser\": false,\n    \"Maker.Second\": true,\n    \"Maker.Third\": false,\n"
                  "    \"Maker.Tool\": false\n}"));
    QVERIFY(env.boxes.isEmpty());
    // The new tabs hold new boxes; the mark travels to them by id.
    QCOMPARE(window->checkboxes.size(), 1);
    QCheckBox* rebuilt = checkbox_for(*window, QStringLiteral("Maker.Second"));
    QVERIFY(rebuilt && rebuilt != second);
    QVERIFY(rebuilt->isChecked());
    // The console's last line counts the rebuilt state: one row available, one ticked.
    QVERIFY(window->output_console->toPlainText().endsWith(QStringLiteral("Available: 1 / Selected: 1")));
}

void TestCatalogue::reload_ends_the_process_when_the_file_went_bad()
{
    TestEnvironment env(kWrittenCatalogue);
    auto window = make_window();
    const JsonRef old_config = window->config;
    const auto& rows = category(*window, "Browser")->items();
    // A box is tied to the first Browser row, whose id "Maker.Browser" is then checked in the
    // settings file.
    const auto boxes = attach_entry_checkboxes(*window, {rows.at(0)});
    boxes.at(0)->setChecked(true);
    // An array where an object belongs makes the load fail.
    env.write_file(window->app_config_file, "[]");

    QCOMPARE(exit_code_of([&] { window->_reload_ui_after_config_change(); }), std::optional<int>(1));
    // The failed reload keeps the old document in place.
    QVERIFY(window->config == old_config);
    // The settings were saved before the load failed.
    QVERIFY(read_json_object_file(window->settings_file)->get("checkboxes")->get("Maker.Browser")->as_bool());
    QCOMPARE(env.boxes.size(), 1);
    // The not-found title is also used when the file is present but unreadable.
    QCOMPARE(env.boxes.front().title, en_text("config_file_not_found_title"));
}

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
