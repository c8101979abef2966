// The backup archive: export of both files into a ZIP and the import that puts them back,
// with real archives in temporary folders.

#include "app/translator.h"
#include "catalogue/backuparchive.h"
#include "catalogue/jsonreader.h"
#include "mainwindow/appinstaller.h"
#include "support/cataloguefixtures.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QLineEdit>
#include <QTest>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace {

using Members = QList<QPair<QString, QByteArray>>;

// The reason text that an import reports when apps.json or settings.json is not found at the
// archive root under exactly that name. The tests compare against it byte for byte, so it has to
// match what the import code produces.
const QString kMissing = QStringLiteral("Die ZIP-Datei ist ungültig (fehlende json-Dateien).");

// The settings member that most test archives carry: Maker.Browser ticked, Maker.Second unticked,
// an empty geometry and the language "fr". Successful imports must write these bytes to the
// settings file unchanged.
const QByteArray kArchiveSettings = crlf("{\n    \"checkboxes\": {\n        \"Maker.Browser\": true,\n"
                                          "        \"Maker.Second\": false\n    },\n    \"window_geometry\": \"\",\n"
                                          "    \"language\": \"fr\"\n}");

// The smallest catalogue that the window shows as tabs and not as its error tab.
const QByteArray kArchiveCatalogue(R"({"TabStructure": [{"tab_name": "Neu", "categories": []}]})");

// Writes a real archive to `path` with the members in the given order. With `deflate` false each
// member is stored uncompressed, so its bytes appear literally in the file. Any failure to open,
// write or close fails the calling test through the QVERIFY and QCOMPARE macros.
void make_zip(const QString& path, const Members& members, bool deflate = true)
{
    QuaZip zip(path);
    QVERIFY(zip.open(QuaZip::mdCreate));
    for (const auto& [name, bytes] : members) {
        QuaZipFile file(&zip);
        // Method 0 means stored, Z_DEFLATED means compressed; level 0 with no password.
        QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, deflate ? Z_DEFLATED : 0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        // Each member is checked after its close, because the zip error for a member is only final
        // once that member is closed.
        QCOMPARE(file.getZipError(), ZIP_OK);
    }
    zip.close();
    // The central directory and end record are written by close(), so the archive is only complete
    // and checkable at this point.
    QCOMPARE(zip.getZipError(), ZIP_OK);
}

// The bytes of an archive built in memory, as make_zip builds it on disk.
QByteArray zip_bytes(const Members& members, const QString& comment = QString())
{
    // The archive goes to an in-memory buffer, which lets the _data functions build and then patch
    // archive bytes without touching the disk.
    QBuffer buffer;
    QuaZip zip(&buffer);
    // On a failed open the result is an empty array, which the import must then refuse like any
    // other non-ZIP file.
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    // An empty `comment` writes no comment; the "archive comment" row passes a non-empty one.
    zip.setComment(comment);
    for (const auto& [name, bytes] : members) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED);
        file.write(bytes);
        file.close();
    }
    zip.close();
    // Read after close(), so the bytes include the directory and end record that the byte patches
    // below locate.
    return buffer.data();
}

// Imports the ZIP file `archive` as the user does, answering Yes to the question; gives the
// settings file as it was just before.
QByteArray import_answering_yes(TestEnvironment& env, AppInstaller& window, const QByteArray& archive)
{
    // Saving first makes sure the settings file exists, so that a refused import can be checked
    // against these exact bytes afterwards.
    window.save_settings();
    const QByteArray settings_before = TestEnvironment::read_file(window.settings_file);
    const QString path = env.path(QStringLiteral("tmp/backup.zip"));
    env.write_file(path, archive);
    // The queued answers are used in order: the path for the open dialog, then Yes for the
    // confirmation question.
    env.file_answers.push_back(path);
    env.answers.push_back(QMessageBox::Yes);
    window.import_settings();
    return settings_before;
}

// Overwrites sizeof(T) bytes at offset `at` with `value` in little-endian order, the byte order of
// every ZIP header field. The caller must make sure those bytes exist.
template <typename T>
void put_le(QByteArray& bytes, qsizetype at, T value)
{
    qToLittleEndian<T>(value, bytes.data() + at);
}

// Gives `value` as a fresh little-endian byte array, for building ZIP records piece by piece; for
// example le<quint16>(45) gives the two bytes 0x2D 0x00.
template <typename T>
QByteArray le(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    put_le(bytes, 0, value);
    return bytes;
}

// Finds the end-of-central-directory record by its signature, searching from the end of the
// archive. The result is -1 when there is none; the callers assume there is one.
qsizetype end_record_of(const QByteArray& archive)
{
    return archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
}

// The archive with its member count in the end record changed by `by`.
QByteArray with_member_count(QByteArray archive, int by)
{
    // The end record holds the member count of this disk at offset 8 and the total count at offset
    // 10.
    const qsizetype end = end_record_of(archive);
    // For a two-member archive and `by` = -1 the new count is 1. Both fields get the same value so
    // the mismatch is between the counts and the directory, not between the two counts.
    const quint16 count = qFromLittleEndian<quint16>(archive.constData() + end + 10) + by;
    put_le(archive, end + 8, count);
    put_le(archive, end + 10, count);
    return archive;
}

// The archive with the stated size of its first member one byte larger, in the directory and
// in the member's own header alike.
QByteArray with_first_member_longer(QByteArray archive)
{
    // The first central directory header describes the first member. Its uncompressed size sits at
    // offset 24, while the local header keeps the same field at offset 22.
    const qsizetype directory = archive.indexOf(QByteArray("PK\x01\x02", 4));
    // The data is left as it is, so the member ends one byte before its stated size.
    const quint32 size = qFromLittleEndian<quint32>(archive.constData() + directory + 24) + 1;
    put_le(archive, directory + 24, size);
    put_le(archive, 22, size); // the first local header starts the archive
    return archive;
}

// The archive with a ZIP64 end record and its locator before the classic end record, which
// then holds only placeholders: a form that some tools write for any archive.
QByteArray with_zip64_end(const QByteArray& archive)
{
    // The classic end record keeps the total member count at offset 10, the directory size at 12
    // and the directory offset at 16. These are copied into the 64-bit record.
    const qsizetype end = end_record_of(archive);
    const quint64 entries = qFromLittleEndian<quint16>(archive.constData() + end + 10);
    const quint64 size = qFromLittleEndian<quint32>(archive.constData() + end + 12);
    const quint64 offset = qFromLittleEndian<quint32>(archive.constData() + end + 16);
    // After the signature and the 8-byte size field come 2+2+4+4+8+8+8+8 = 44 bytes, which is why
    // the record states a size of 44. The two 4-byte zeros are the disk numbers.
    const QByteArray record = QByteArray("PK\x06\x06", 4) + le<quint64>(44) + le<quint16>(45) + le<quint16>(45)
                              + le<quint32>(0) + le<quint32>(0) + le(entries) + le(entries) + le(size) + le(offset);
    // The record is inserted exactly where the classic end record began, so its offset equals
    // `end`. The locator points there and states one disk in total.
    const QByteArray locator = QByteArray("PK\x06\x07", 4) + le<quint32>(0) + le<quint64>(end) + le<quint32>(1);
    // A copy of the classic end record, including any archive comment after it.
    QByteArray classic = archive.mid(end);
    // All-ones values in the classic record tell a reader to take the counts, size and offset from
    // the 64-bit record instead.
    put_le<quint16>(classic, 8, 0xFFFF);
    put_le<quint16>(classic, 10, 0xFFFF);
    put_le<quint32>(classic, 12, 0xFFFFFFFF);
    put_le<quint32>(classic, 16, 0xFFFFFFFF);
    // The members and directory keep their offsets, because only bytes after the directory are
    // added. That keeps the directory offset in both records valid.
    return archive.left(end) + record + locator + classic;
}

// One member as read back from an archive: its name, its compression method (0 stored, Z_DEFLATED
// compressed) and its uncompressed bytes.
struct ReadMember {
    QString name;
    quint16 method;
    QByteArray bytes;
};

// Gives the members in directory order, which the export test relies on when it compares
// positions. An archive that cannot be opened gives an empty list.
QList<ReadMember> read_zip(const QString& path)
{
    QList<ReadMember> members;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return members;
    // goToFirstFile is false for an archive with no members, so the loop then runs zero times.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        members.append(ReadMember{info.name, info.method, file.readAll()});
        file.close();
    }
    return members;
}

// Looks up `key` through the global translator and fills its placeholders from `named`. The tests
// use it to build the exact texts the window is expected to show.
QString en_text(const char* key, const Translator::Named& named = {})
{
    return translator->get(QString::fromLatin1(key), named);
}

// A window over the written catalogue, with one box per entry of its "Browser" category.
std::unique_ptr<AppInstaller> make_window()
{
    // A fixed geometry gives every test the same starting window, and import tests can check
    // whether a stored geometry replaced it.
    auto window = std::make_unique<AppInstaller>(qApp);
    window->setGeometry(100, 80, 640, 480);
    // The rows of the "Browser" category of the written catalogue are the entries that get
    // checkboxes, such as Maker.Browser and Maker.Second used below.
    const auto& rows = window->config->get("AppCategories")->get("Browser")->items();
    if (window->checkboxes.isEmpty()) // the tabs are not built in this test program
        attach_entry_checkboxes(*window, {rows.begin(), rows.end()});
    return window;
}

} // namespace

// Each private slot is run by QTest as one test. A slot ending in _data fills the table of rows
// for the slot of the same name without that suffix, and the test slot is run once per row.
class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void export_writes_both_files_at_the_root();
    void cancelled_export_still_saves_the_settings();
    void export_without_settings_file_cannot_be_imported();
    void failed_export_keeps_the_previous_archive_data();
    void failed_export_keeps_the_previous_archive();
    void export_then_import_restores_both_files();
    void cancelled_or_declined_import_changes_nothing_data();
    void cancelled_or_declined_import_changes_nothing();
    void bad_archive_is_refused_data();
    void bad_archive_is_refused();
    void catalogue_shape_decides_the_import_data();
    void catalogue_shape_decides_the_import();
    void damaged_member_is_refused();
    void archive_must_check_out_as_a_whole_data();
    void archive_must_check_out_as_a_whole();
    void unwritable_target_leaves_both_files_data();
    void unwritable_target_leaves_both_files();
    void further_members_are_ignored();
    void import_applies_marks_and_geometry_but_not_the_language();
    void imported_geometry_is_fitted_to_the_screen();
};

// Ticking Maker.Second before the export shows that the export saves the current settings before
// it packs them.
void TestBackup::export_writes_both_files_at_the_root()
{
    TestEnvironment env(written_catalogue());
    auto window = make_window();
    checkbox_for(*window, QStringLiteral("Maker.Second"))->setChecked(true);
    const QString target = env.path(QStringLiteral("tmp/backup.zip"));
    // The queued path answers the save dialog; without an answer the dialog counts as cancelled.
    env.file_answers.push_back(target);

    window->export_settings();

    QCOMPARE(env.file_requests.size(), 1);
    const prompts::FileRequest& request = env.file_requests.front();
    QCOMPARE(request.kind, prompts::FileDialogKind::Save);
    QCOMPARE(request.parent, window.get());
    QCOMPARE(request.title, en_text("export_dialog_title"));
    // The proposed name is in the Documents folder under the home directory, with native
    // separators, so on Windows it uses backslashes.
    QCOMPARE(request.proposed, QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/Documents/tarnivo_backup.zip")));
    QCOMPARE(request.filter, QStringLiteral("Tarnivo Backup (*.zip)"));

    // Exactly two members, both compressed and both at the root: the catalogue first, then the
    // settings, byte for byte as on disk.
    const QList<ReadMember> members = read_zip(target);
    QCOMPARE(members.size(), 2);
    QCOMPARE(members.at(0).name, QStringLiteral("apps.json"));
    QCOMPARE(members.at(1).name, QStringLiteral("settings.json"));
    QCOMPARE(members.at(0).method, quint16(Z_DEFLATED));
    QCOMPARE(members.at(1).method, quint16(Z_DEFLATED));
    QCOMPARE(members.at(0).bytes, written_catalogue());
    QCOMPARE(members.at(1).bytes, TestEnvironment::read_file(window->settings_file));
    // The settings were saved first: the archive holds the mark of this moment.
    QVERIFY(parse_json(members.at(1).bytes)->get("checkboxes")->get("Maker.Second")->as_bool());

    // A successful export shows exactly one box, an information box that names the target path.
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes.front().kind, prompts::BoxKind::Information);
    QCOMPARE(env.boxes.front().title, en_text("export_success_title"));
    QCOMPARE(env.boxes.front().text, en_text("export_success_text", {{QStringLiteral("path"), target}}));
}

void TestBackup::cancelled_export_still_saves_the_settings()
{
    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // The settings file does not exist yet, so its presence afterwards can only come from the
    // cancelled export.
    QVERIFY(!QFileInfo::exists(window->settings_file));

    window->export_settings(); // the dialog is cancelled

    // The save dialog was asked once but no path was queued, so no archive is written and no box
    // is shown. The settings are still saved.
    QCOMPARE(env.file_requests.size(), 1);
    QVERIFY(read_json_object_file(window->settings_file)->contains("checkboxes"));
    QVERIFY(env.boxes.isEmpty());
}

void TestBackup::export_without_settings_file_cannot_be_imported()
{
    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // A plain file named "plain" stands where the settings folder would have to be, so saving to
    // appdata/plain/settings.json cannot succeed.
    env.write_file(env.path(QStringLiteral("appdata/plain")), "x");
    window->settings_file = env.path(QStringLiteral("appdata/plain/settings.json")); // cannot be saved
    const QString target = env.path(QStringLiteral("tmp/only-catalogue.zip"));
    env.file_answers.push_back(target);

    window->export_settings();
    const QList<ReadMember> members = read_zip(target);
    // The export still writes the catalogue, just without a settings member.
    QCOMPARE(members.size(), 1);
    QCOMPARE(members.front().name, QStringLiteral("apps.json"));

    // Clearing the boxes makes index 1 below the box that follows the import question.
    env.boxes.clear();
    env.file_answers.push_back(target);
    env.answers.push_back(QMessageBox::Yes);
    window->import_settings();
    // One question box and one error box: an archive without settings.json is refused with the
    // missing-members reason.
    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes.at(1).text, en_text("import_error_text", {{QStringLiteral("error"), kMissing}}));
}

void TestBackup::failed_export_keeps_the_previous_archive_data()
{
    // Three ways the export fails: a folder already at the chosen path, a parent folder that does
    // not exist, and a file size limit that stops the write partway.
    QTest::addColumn<QString>("place");
    QTest::addRow("folder in the archive's place") << QStringLiteral("folder");
    QTest::addRow("folder missing") << QStringLiteral("missing");
    QTest::addRow("write cut short") << QStringLiteral("cut");
}

void TestBackup::failed_export_keeps_the_previous_archive()
{
    QFETCH(QString, place);

    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // Saved beforehand so the export has a settings file to pack, which leaves only the target as
    // the cause of the failure.
    window->save_settings();
    QString target = env.path(QStringLiteral("tmp/backup.zip"));
    // An existing archive at tmp/backup.zip. In the "cut" row this is the target, and its bytes
    // must survive a write that is cut short.
    const QByteArray previous("an older backup");
    env.write_file(target, previous);
    if (place == QStringLiteral("folder")) {
        target = env.path(QStringLiteral("tmp/folder.zip"));
        QVERIFY(QDir().mkpath(target));
    } else if (place == QStringLiteral("missing")) {
        target = env.path(QStringLiteral("tmp/missing/backup.zip"));
    }
    env.file_answers.push_back(target);

    {
        // The limit lives only in this block, so it is lifted as soon as the export returns and
        // the later reads and checks are not limited.
        std::unique_ptr<FileSizeLimit> limit;
        if (place == QStringLiteral("cut")) {
            if (!FileSizeLimit::available())
                QSKIP("no file size limit on this system");
            // 200 bytes is smaller than the finished archive, so the write stops partway.
            limit = std::make_unique<FileSizeLimit>(200);
        }
        window->export_settings();
    }

    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes.front().kind, prompts::BoxKind::Critical);
    QCOMPARE(env.boxes.front().title, en_text("export_error_title"));
    // The text before the {error} placeholder must start the box text, and the box text must be
    // longer than it, so some reason follows.
    const QString head = en_text("export_error_text").section(QStringLiteral("{error}"), 0, 0);
    QVERIFY2(env.boxes.front().text.startsWith(head), qPrintable(env.boxes.front().text));
    QVERIFY(env.boxes.front().text.size() > head.size());
    // Only in the "cut" row is the old archive the target. In the other rows it just has to stay
    // as the only file.
    if (place == QStringLiteral("cut"))
        QCOMPARE(TestEnvironment::read_file(target), previous);
    // Hidden files are listed too, so any temporary or partial file left in tmp would make this
    // list longer than the one old archive.
    QCOMPARE(QDir(env.path(QStringLiteral("tmp"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("backup.zip")});
}

void TestBackup::export_then_import_restores_both_files()
{
    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // Maker.Third is ticked before the export so that a restored tick can be told from the
    // default.
    checkbox_for(*window, QStringLiteral("Maker.Third"))->setChecked(true);
    const QString target = env.path(QStringLiteral("tmp/backup.zip"));
    env.file_answers.push_back(target);
    window->export_settings();
    const QByteArray exported_settings = TestEnvironment::read_file(window->settings_file);

    // Both files change after the export.
    window->config->get("AppCategories")->remove("Browser");
    QVERIFY(window->save_config_data());
    checkbox_for(*window, QStringLiteral("Maker.Third"))->setChecked(false);
    window->save_settings();
    QVERIFY(TestEnvironment::read_file(window->settings_file) != exported_settings);

    env.boxes.clear();
    env.file_answers.push_back(target);
    env.answers.push_back(QMessageBox::Yes);
    window->import_settings();

    // The first file request was the export's save dialog; the second is the import's open dialog,
    // which proposes no name.
    QCOMPARE(env.file_requests.size(), 2);
    const prompts::FileRequest& request = env.file_requests.at(1);
    QCOMPARE(request.kind, prompts::FileDialogKind::Open);
    QCOMPARE(request.parent, window.get());
    QCOMPARE(request.title, en_text("import_dialog_title"));
    QCOMPARE(request.proposed, QString());
    QCOMPARE(request.filter, QStringLiteral("Tarnivo Backup (*.zip)"));

    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes.at(0).kind, prompts::BoxKind::Question);
    QCOMPARE(env.boxes.at(0).title, en_text("import_confirm_title"));
    QCOMPARE(env.boxes.at(0).text, en_text("import_confirm_text"));
    // No is the default button, so pressing Enter on the question does not replace the files.
    QCOMPARE(env.boxes.at(0).default_button, QMessageBox::No);
    QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Information);
    QCOMPARE(env.boxes.at(1).title, en_text("import_success_title"));
    QCOMPARE(env.boxes.at(1).text, en_text("import_success_text"));

    // Both files are back to their exported bytes, and the window reloaded the catalogue and
    // reapplied the tick.
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), written_catalogue());
    QCOMPARE(TestEnvironment::read_file(window->settings_file), exported_settings);
    QVERIFY(window->config->get("AppCategories")->contains("Browser")); // loaded again from the file
    QVERIFY(checkbox_for(*window, QStringLiteral("Maker.Third"))->isChecked());
}

void TestBackup::cancelled_or_declined_import_changes_nothing_data()
{
    // `chosen` false leaves the open dialog without an answer (cancelled); true picks the archive
    // and then answers No to the question.
    QTest::addColumn<bool>("chosen");
    QTest::addRow("dialog cancelled") << false;
    QTest::addRow("question answered No") << true;
}

void TestBackup::cancelled_or_declined_import_changes_nothing()
{
    QFETCH(bool, chosen);

    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // Holds the window's catalogue object so the test can check afterwards that the window still
    // uses the same object.
    const JsonRef config = window->config;
    const QString archive = env.path(QStringLiteral("tmp/backup.zip"));
    // The archive would replace both files with something different if it were imported.
    make_zip(archive, {{QStringLiteral("apps.json"), "{}"}, {QStringLiteral("settings.json"), kArchiveSettings}});
    if (chosen)
        env.file_answers.push_back(archive);
    // Used only when a file is chosen. When the dialog is cancelled the question is never asked.
    env.answers.push_back(QMessageBox::No);

    window->import_settings();

    // One box (the question) when a file was chosen, none when the dialog was cancelled.
    QCOMPARE(env.boxes.size(), chosen ? 1 : 0);
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), written_catalogue());
    // The settings file was never saved in this test, and a refused import must not create it.
    QVERIFY(!QFileInfo::exists(window->settings_file));
    QVERIFY(window->config == config);
}

void TestBackup::bad_archive_is_refused_data()
{
    // Rows with no members write `raw` as the whole file, which covers files that are not ZIP
    // archives at all.
    QTest::addColumn<Members>("members"); // empty: `raw` is the whole file
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("reason");  // the error's text, or its start when it ends in "…"

    const QByteArray catalogue = kArchiveCatalogue;
    // The text before the first placeholder, followed by "…", which makes the test compare only
    // the start of the error.
    const auto invalid_catalogue = en_text("import_invalid_catalogue").section(u'{', 0, 0) + u'…';
    const auto invalid_settings = en_text("import_invalid_settings").section(u'{', 0, 0) + u'…';

    QTest::addRow("settings member missing") << Members{{"apps.json", catalogue}} << QByteArray() << kMissing;
    QTest::addRow("catalogue member missing") << Members{{"settings.json", kArchiveSettings}} << QByteArray() << kMissing;
    // Members inside a folder and names in another case count as missing: only exact root names
    // are accepted.
    QTest::addRow("members in a folder")
        << Members{{"backup/apps.json", catalogue}, {"backup/settings.json", kArchiveSettings}} << QByteArray() << kMissing;
    QTest::addRow("names in other case")
        << Members{{"Apps.json", catalogue}, {"SETTINGS.JSON", kArchiveSettings}} << QByteArray() << kMissing;
    // A JSON file that merely names the members is still not an archive; only its error prefix is
    // checked.
    QTest::addRow("not a ZIP") << Members{} << QByteArray("{\"apps.json\": {}, \"settings.json\": {}}")
                               << QStringLiteral("…");
    QTest::addRow("empty file") << Members{} << QByteArray("") << QStringLiteral("…");
    QTest::addRow("broken apps.json")
        << Members{{"apps.json", "{\"TabStructure\": ["}, {"settings.json", kArchiveSettings}} << QByteArray()
        << invalid_catalogue;
    QTest::addRow("apps.json an array")
        << Members{{"apps.json", "[]"}, {"settings.json", kArchiveSettings}} << QByteArray() << invalid_catalogue;
    // A leading byte-order mark and a non-UTF-8 byte each make apps.json invalid even though the
    // JSON shape would be fine.
    QTest::addRow("apps.json with byte-order mark")
        << Members{{"apps.json", "\xEF\xBB\xBF{}"}, {"settings.json", kArchiveSettings}} << QByteArray()
        << invalid_catalogue;
    QTest::addRow("apps.json not UTF-8")
        << Members{{"apps.json", "{\"a\": \"\xE4\"}"}, {"settings.json", kArchiveSettings}} << QByteArray()
        << invalid_catalogue;
    // Entries without a "text" are refused both in a category that a tab lists and in one that no
    // tab lists.
    QTest::addRow("apps.json with a row the tabs cannot show")
        << Members{{"apps.json", R"({"TabStructure": [{"tab_name": "T", "categories": ["C"]}],
                                     "AppCategories": {"C": [{"command": "No.Name"}]}})"},
                   {"settings.json", kArchiveSettings}}
        << QByteArray() << invalid_catalogue;
    QTest::addRow("apps.json with a nameless entry the search would show")
        << Members{{"apps.json", R"({"TabStructure": [{"tab_name": "T", "categories": []}],
                                     "AppCategories": {"Unlisted": [{"command": "No.Name"}]}})"},
                   {"settings.json", kArchiveSettings}}
        << QByteArray() << invalid_catalogue;
    QTest::addRow("apps.json with a web link without address")
        << Members{{"apps.json", R"({"TabStructure": [{}], "WebLinks": {"Docs": [{"text": "Docs"}]}})"},
                   {"settings.json", kArchiveSettings}}
        << QByteArray() << invalid_catalogue;
    QTest::addRow("broken settings.json")
        << Members{{"apps.json", catalogue}, {"settings.json", "{\"checkboxes\": "}} << QByteArray() << invalid_settings;
    QTest::addRow("settings.json a string")
        << Members{{"apps.json", catalogue}, {"settings.json", "\"settings\""}} << QByteArray() << invalid_settings;
    // Builds a settings document whose only unusual part is the geometry hex string, so any
    // refusal comes from that geometry.
    const auto settings_with_geometry = [](const QByteArray& hex) {
        return QByteArray(R"({"checkboxes": {}, "window_geometry": ")") + hex + R"(", "language": "en"})";
    };
    // A real saved geometry; dropping its last 8 hex digits (4 bytes) gives a geometry that is cut
    // short.
    const QByteArray geometry = saved_geometry_hex(QRect(10, 20, 500, 400));
    QTest::addRow("settings.json with a geometry that is no geometry")
        << Members{{"apps.json", catalogue}, {"settings.json", settings_with_geometry("00ff00ff")}} << QByteArray()
        << invalid_settings;
    QTest::addRow("settings.json with a geometry cut short")
        << Members{{"apps.json", catalogue}, {"settings.json", settings_with_geometry(geometry.chopped(8))}}
        << QByteArray() << invalid_settings;
    // One byte over BACKUP_MEMBER_SIZE_LIMIT is refused, and the error names the member and its
    // size.
    QTest::addRow("apps.json too large")
        << Members{{"apps.json", QByteArray(BACKUP_MEMBER_SIZE_LIMIT + 1, ' ')}, {"settings.json", kArchiveSettings}}
        << QByteArray()
        << en_text("import_member_too_large", {{QStringLiteral("name"), QStringLiteral("apps.json")},
                                               {QStringLiteral("size"), QString::number(BACKUP_MEMBER_SIZE_LIMIT + 1)}});
}

void TestBackup::bad_archive_is_refused()
{
    QFETCH(Members, members);
    QFETCH(QByteArray, raw);
    QFETCH(QString, reason);

    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // Saved first so there is a settings file whose bytes can be checked after the refusal.
    window->save_settings();
    const QByteArray settings_before = TestEnvironment::read_file(window->settings_file);
    const JsonRef config = window->config;
    const QString archive = env.path(QStringLiteral("tmp/bad.zip"));
    // An empty member list selects the raw-file case set up in the _data function.
    if (members.isEmpty())
        env.write_file(archive, raw);
    else
        make_zip(archive, members);
    env.file_answers.push_back(archive);
    env.answers.push_back(QMessageBox::Yes);

    window->import_settings();

    QCOMPARE(env.boxes.size(), 2);
    const prompts::Box& box = env.boxes.at(1);
    QCOMPARE(box.kind, prompts::BoxKind::Critical);
    QCOMPARE(box.parent, window.get());
    QCOMPARE(box.title, en_text("import_error_title"));
    const QString expected = en_text("import_error_text", {{QStringLiteral("error"), reason}});
    // A reason ending in "…" is compared as a prefix: the expected text without the ellipsis must
    // start the box text, and the box text must be longer.
    if (reason.endsWith(u'…'))
        QVERIFY2(box.text.startsWith(expected.chopped(1)) && box.text.size() > expected.size(), qPrintable(box.text));
    else
        QCOMPARE(box.text, expected);

    // After a refusal, both files and the window's catalogue object are exactly as before the
    // import.
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), written_catalogue());
    QCOMPARE(TestEnvironment::read_file(window->settings_file), settings_before);
    QVERIFY(window->config == config);
}

void TestBackup::catalogue_shape_decides_the_import_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QString>("reason"); // a part of the error's text; empty: imported

    // A tab that lists category "C". Rows that bring their own "AppCategories" can make "C"
    // present or leave it out.
    const QByteArray tab(R"({"tab_name": "T", "categories": ["C"]})");
    // Appends `more` after a comma, or nothing when it is empty. For example, with_tab("") gives
    // {"TabStructure": [{"tab_name": "T", "categories": ["C"]}]}.
    const auto with_tab = [&tab](const char* more) {
        return QByteArray(R"({"TabStructure": [)") + tab + "]" + (*more ? ", " : "") + more + "}";
    };
    // The window would show only its error tab.
    QTest::addRow("tab structure a number") << QByteArray(R"({"TabStructure": 5})") << "\"TabStructure\" is not a list";
    QTest::addRow("tab structure null") << QByteArray(R"({"TabStructure": null})") << "\"TabStructure\" is not a list";
    QTest::addRow("tab structure an object")
        << QByteArray(R"({"TabStructure": )") + tab + "}" << "\"TabStructure\" is not a list";
    QTest::addRow("tab structure missing") << QByteArray(R"({"AppCategories": {"C": []}})")
                                           << "\"TabStructure\" is missing";
    QTest::addRow("tab structure empty") << QByteArray(R"({"TabStructure": []})") << "\"TabStructure\" lists no tab";
    // The second tab is a string, so the error counts tabs from 1 and names tab 2.
    QTest::addRow("a tab that is no record")
        << QByteArray(R"({"TabStructure": [)") + tab + R"(, "C"]})" << "tab 2 of \"TabStructure\" is not a record";
    // Shapes whose readers would pass over what they hold.
    QTest::addRow("categories a list") << with_tab(R"("AppCategories": [])") << "\"AppCategories\" is not an object";
    QTest::addRow("a category no list")
        << with_tab(R"("AppCategories": {"C": {"text": "A", "command": "M.A"}})") << "'C' of \"AppCategories\" is not a list";
    QTest::addRow("system actions an object")
        << with_tab(R"("SystemActions": {"text": "A", "command": "x", "type": "cmd"})") << "\"SystemActions\" is not a list";
    QTest::addRow("web links a list") << with_tab(R"("WebLinks": [])") << "\"WebLinks\" is not an object";
    QTest::addRow("a web link group no list")
        << with_tab(R"("WebLinks": {"G": "https://example.org"})") << "'G' of \"WebLinks\" is not a list";
    // What the window shows as tabs: a missing key other than the tab structure, a category
    // that the catalogue lacks and a tab record without keys read as they always were.
    QTest::addRow("only a tab structure") << with_tab("") << QString();
    // A tab record with no keys is accepted and shown under the unnamed-tab label.
    QTest::addRow("tab without keys") << QByteArray(R"({"TabStructure": [{}]})") << QString();
    QTest::addRow("every key in shape")
        << with_tab(R"("AppCategories": {"C": [{"text": "A", "command": "M.A"}], "D": []},
                      "SystemActions": [{"text": "S", "command": "x", "type": "cmd"}],
                      "WebLinks": {"G": [{"text": "W", "url": "https://example.org"}], "H": []})")
        << QString();
}

// Refused shapes leave both files byte for byte and the window as it was; an accepted one
// shows its tabs, not the error tab.
void TestBackup::catalogue_shape_decides_the_import()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, reason);

    TestEnvironment env(written_catalogue());
    auto window = make_window();
    const JsonRef config = window->config;
    // Saving the settings, writing the archive and answering Yes happen in the helper. It gives
    // back the settings bytes from before the import.
    const QByteArray settings_before = import_answering_yes(
        env, *window, zip_bytes({{QStringLiteral("apps.json"), catalogue}, {QStringLiteral("settings.json"), kArchiveSettings}}));

    QCOMPARE(env.boxes.size(), 2);
    if (reason.isEmpty()) {
        QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Information);
        QCOMPARE(TestEnvironment::read_file(window->app_config_file), catalogue);
        QCOMPARE(TestEnvironment::read_file(window->settings_file), kArchiveSettings);
        // An accepted catalogue must not leave the window showing its error tab, on any tab.
        const QString error_tab = en_text("config_file_not_found_title");
        for (int tab = 0; tab < window->tabs->count(); ++tab)
            QVERIFY(window->tabs->tabText(tab) != error_tab);
        // The first tab's title is its tab_name, or the unnamed label when the record has none, as
        // in the "tab without keys" row.
        QCOMPARE(window->tabs->tabText(0), parse_json(catalogue)->get("TabStructure")->items()[0]->text_or(
                                               "tab_name", en_text("tab_unnamed")));
        return;
    }
    QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Critical);
    // The error must carry both the invalid-catalogue prefix and the row's reason.
    const QString invalid_catalogue = en_text("import_invalid_catalogue").section(u'{', 0, 0);
    QVERIFY2(env.boxes.at(1).text.contains(invalid_catalogue), qPrintable(env.boxes.at(1).text));
    QVERIFY2(env.boxes.at(1).text.contains(reason), qPrintable(env.boxes.at(1).text));
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), written_catalogue());
    QCOMPARE(TestEnvironment::read_file(window->settings_file), settings_before);
    QVERIFY(window->config == config);
}

void TestBackup::damaged_member_is_refused()
{
    TestEnvironment env(written_catalogue());
    auto window = make_window();
    const QString archive = env.path(QStringLiteral("tmp/damaged.zip"));
    const QByteArray marker("\"damaged-here\"");
    // Stored without compression (false), so the marker appears literally in the file and one byte
    // of it can be changed in place.
    make_zip(archive, {{QStringLiteral("apps.json"), "{\"x\": " + marker + "}"}, {QStringLiteral("settings.json"), kArchiveSettings}},
             false);
    QByteArray bytes = TestEnvironment::read_file(archive);
    const qsizetype at = bytes.indexOf(marker);
    QVERIFY(at > 0);
    // Index at + 1 is the first character after the opening quote, so the document still parses.
    // Only the member's CRC checksum no longer matches.
    bytes[at + 1] = 'D'; // still a valid document, but no longer what the checksum says
    env.write_file(archive, bytes);
    env.file_answers.push_back(archive);
    env.answers.push_back(QMessageBox::Yes);

    window->import_settings();

    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Critical);
    // The error names the damaged member.
    QVERIFY2(env.boxes.at(1).text.contains(QStringLiteral("apps.json")), qPrintable(env.boxes.at(1).text));
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), written_catalogue());
    // The settings file did not exist before, and must still not exist, even though settings.json
    // itself was intact.
    QVERIFY(!QFileInfo::exists(window->settings_file));
}

void TestBackup::archive_must_check_out_as_a_whole_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("reason"); // a part of the error's text; empty: imported
    // The catalogue carries an "Imported" key so that an accepted row can be recognised in the
    // window afterwards.
    const Members both{{"apps.json", R"({"Imported": true, "TabStructure": [{}]})"}, {"settings.json", kArchiveSettings}};
    const QByteArray valid = zip_bytes(both);
    const qsizetype end = end_record_of(valid);
    QByteArray renamed = valid;
    // A local header's file name starts at offset 30, and "apps.json" is 9 bytes long. Only the
    // case of its last letter changes, so the directory and the member header disagree.
    renamed.replace(30, 9, "apps.jsoN"); // the first member's own header: another name
    QByteArray overlapping = valid; // the first member's stated data runs on past its end
    const qsizetype directory = valid.indexOf(QByteArray("PK\x01\x02", 4));
    // Offset 20 of a directory header is the compressed size. 4096 more bytes carries the stated
    // data past the start of the directory.
    put_le<quint32>(overlapping, directory + 20, qFromLittleEndian<quint32>(valid.constData() + directory + 20) + 4096);

    // Chopping one byte, cutting inside the directory or appending a byte all move the end record
    // away from the archive's end.
    QTest::addRow("cut short by one byte") << valid.chopped(1) << "its end record is not at its end";
    QTest::addRow("cut short in the directory") << valid.left(end - 5) << "its end record is not at its end";
    QTest::addRow("a byte more at the end") << valid + '\0' << "its end record is not at its end";
    // Two bytes in front shift every offset, so the directory is no longer where the end record
    // says.
    QTest::addRow("bytes in front") << "MZ" + valid << "its directory is not where its end record says";
    QTest::addRow("member reaching into the directory") << overlapping << "reaches into the directory";
    QTest::addRow("counts a member less") << with_member_count(valid, -1) << "holds more than it counts";
    QTest::addRow("counts a member more") << with_member_count(valid, 1) << "holds fewer members than it counts";
    QTest::addRow("member header under another name") << renamed << "header does not match the directory";
    QTest::addRow("member shorter than stated") << with_first_member_longer(valid) << "shorter than the archive says";
    // Duplicate names are refused both for a required member and for a member the import would
    // otherwise ignore.
    QTest::addRow("two members named apps.json")
        << zip_bytes(Members{{"apps.json", "{}"}} + both) << "more than one member named \"apps.json\"";
    QTest::addRow("a further member twice")
        << zip_bytes(both + Members{{"readme.txt", "a"}, {"readme.txt", "b"}}) << "more than one member named \"readme.txt\"";
    // Forms that other tools write: taken as they are.
    QTest::addRow("archive comment") << zip_bytes(both, QStringLiteral("Sicherung vom Montag")) << QString();
    QTest::addRow("ZIP64 end record") << with_zip64_end(valid) << QString();
}

// What other tools would read differently, or only in part, is refused before anything is
// replaced.
void TestBackup::archive_must_check_out_as_a_whole()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, reason);

    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // A refusal has to leave the settings bytes that the helper read before the import.
    const QByteArray settings_before = import_answering_yes(env, *window, archive);

    QCOMPARE(env.boxes.size(), 2);
    if (reason.isEmpty()) {
        QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Information);
        QVERIFY(window->config->contains("Imported"));
        return;
    }
    QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Critical);
    QVERIFY2(env.boxes.at(1).text.contains(reason), qPrintable(env.boxes.at(1).text));
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), written_catalogue());
    QCOMPARE(TestEnvironment::read_file(window->settings_file), settings_before);
}

void TestBackup::unwritable_target_leaves_both_files_data()
{
    QTest::addColumn<bool>("catalogue_blocked"); // else the settings file is
    QTest::addRow("catalogue cannot be replaced") << true;
    QTest::addRow("settings file cannot be replaced") << false;
}

void TestBackup::unwritable_target_leaves_both_files()
{
    QFETCH(bool, catalogue_blocked);

    TestEnvironment env(written_catalogue());
    auto window = make_window();
    window->save_settings();
    const QByteArray settings_before = TestEnvironment::read_file(window->settings_file);
    const QString blocked = env.path(QStringLiteral("appdata/blocked.json"));
    // A folder at the target path makes replacing that one file fail. The error must name the
    // folder's path, and the folder must still be there.
    QVERIFY(QDir().mkpath(blocked)); // a folder where the file would go
    (catalogue_blocked ? window->app_config_file : window->settings_file) = blocked;
    const QString archive = env.path(QStringLiteral("tmp/backup.zip"));
    make_zip(archive, {{QStringLiteral("apps.json"), kArchiveCatalogue}, {QStringLiteral("settings.json"), kArchiveSettings}});
    env.file_answers.push_back(archive);
    env.answers.push_back(QMessageBox::Yes);

    window->import_settings();

    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Critical);
    QVERIFY2(env.boxes.at(1).text.contains(blocked), qPrintable(env.boxes.at(1).text));
    QVERIFY(QFileInfo(blocked).isDir());
    // Both files at their usual places in the base and appdata folders keep their bytes, so
    // neither was replaced when the other failed.
    QCOMPARE(TestEnvironment::read_file(QDir(env.base_dir()).filePath(QStringLiteral("apps.json"))), written_catalogue());
    QCOMPARE(TestEnvironment::read_file(QDir(env.app_data_dir()).filePath(QStringLiteral("settings.json"))),
             settings_before);
}

void TestBackup::further_members_are_ignored()
{
    // The "Only" key shows that this catalogue was loaded, and no other.
    const QByteArray only_catalogue(R"({"Only": true, "TabStructure": [{}]})");
    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // lang/en.json in the base folder must keep these bytes even though the archive has a member
    // with the same relative name.
    const QByteArray en_before = TestEnvironment::read_file(QDir(env.base_dir()).filePath(QStringLiteral("lang/en.json")));
    // The settings folder is gone: the import creates it.
    window->settings_file = QDir::toNativeSeparators(env.path(QStringLiteral("tmp/Tarnivo/settings.json")));
    const QString archive = env.path(QStringLiteral("tmp/backup.zip"));
    // Besides the two required members: a name that climbs out of its folder, a name that matches
    // a program file, and a readme. None of these may be written anywhere.
    make_zip(archive, {{QStringLiteral("../escaped.json"), "{}"},
                       {QStringLiteral("lang/en.json"), "{}"},
                       {QStringLiteral("apps.json"), only_catalogue},
                       {QStringLiteral("readme.txt"), "hello"},
                       {QStringLiteral("settings.json"), kArchiveSettings}});
    env.file_answers.push_back(archive);
    env.answers.push_back(QMessageBox::Yes);

    window->import_settings();

    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Information);
    QCOMPARE(TestEnvironment::read_file(window->app_config_file), only_catalogue);
    QCOMPARE(TestEnvironment::read_file(window->settings_file), kArchiveSettings);
    QVERIFY(window->config->contains("Only"));
    QCOMPARE(TestEnvironment::read_file(QDir(env.base_dir()).filePath(QStringLiteral("lang/en.json"))), en_before);
    // No escaped.json may appear above, inside or next to the program folder, and the readme is
    // not unpacked either.
    QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("escaped.json"))));
    QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("program/escaped.json"))));
    QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("tmp/escaped.json"))));
    QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("program/readme.txt"))));
}

void TestBackup::import_applies_marks_and_geometry_but_not_the_language()
{
    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // The window's language differs from the one in the archive's settings, which shows whether
    // the import takes it over.
    window->current_lang_code = QStringLiteral("de");
    // A search bar with text. The import must clear it.
    auto* search = new QLineEdit(window.get());
    search->setText(QStringLiteral("brow"));
    window->search_bar = search;

    // Settings of another window: its geometry and marks go into the archive.
    {
        // The other window lives only inside this block. Its settings file is written under tmp,
        // and its bytes become the archive's settings member.
        auto other = make_window();
        other->setGeometry(300, 200, 800, 600);
        checkbox_for(*other, QStringLiteral("Maker.Browser"))->setChecked(true);
        other->settings_file = env.path(QStringLiteral("tmp/other-settings.json"));
        other->save_settings();
        make_zip(env.path(QStringLiteral("tmp/backup.zip")),
                 {{QStringLiteral("apps.json"), written_catalogue()},
                  {QStringLiteral("settings.json"), TestEnvironment::read_file(other->settings_file)}});
    }
    const QRect imported_geometry(300, 200, 800, 600);
    // Ticked here but not in the archive, so the import must clear it rather than merge the two
    // sets of marks.
    checkbox_for(*window, QStringLiteral("Maker.Second"))->setChecked(true); // not ticked in the archive
    env.file_answers.push_back(env.path(QStringLiteral("tmp/backup.zip")));
    env.answers.push_back(QMessageBox::Yes);

    window->import_settings();

    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Information);
    QCOMPARE(search->text(), QString());
    // The window takes the other window's geometry: 800 by 600 at 300, 200.
    QCOMPARE(window->geometry(), imported_geometry);
    QVERIFY(checkbox_for(*window, QStringLiteral("Maker.Browser"))->isChecked());
    QVERIFY(!checkbox_for(*window, QStringLiteral("Maker.Second"))->isChecked());
    // The language stays "de", and saving afterwards writes "de", not the archive's language.
    QCOMPARE(window->current_lang_code, QStringLiteral("de"));
    window->save_settings();
    QCOMPARE(read_json_object_file(window->settings_file)->get("language")->as_qstring(), QStringLiteral("de"));
}

// A backup may carry any size: the window that takes it still fits the screen, also when it
// is already shown.
void TestBackup::imported_geometry_is_fitted_to_the_screen()
{
    TestEnvironment env(written_catalogue());
    auto window = make_window();
    // The window is shown and exposed before the import, so the fitting is done to a visible
    // window as well.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A stored width of 3,000,000 pixels and a height of 600. No language key is present.
    const QByteArray settings =
        R"({"checkboxes": {}, "window_geometry": ")" + saved_geometry_hex(QRect(0, 0, 3'000'000, 600)) + R"("})";
    make_zip(env.path(QStringLiteral("tmp/backup.zip")),
             {{QStringLiteral("apps.json"), written_catalogue()}, {QStringLiteral("settings.json"), settings}});
    env.file_answers.push_back(env.path(QStringLiteral("tmp/backup.zip")));
    env.answers.push_back(QMessageBox::Yes);

    window->import_settings();

    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes.at(1).kind, prompts::BoxKind::Information);
    // The settings file gets the member's bytes unchanged, even though the window itself is
    // fitted.
    QCOMPARE(TestEnvironment::read_file(window->settings_file), settings);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // No narrower than the window's own minimum, which is wider than the test's screen.
    QVERIFY2(window->width() <= std::max(available.width(), window->minimumWidth()), qPrintable(QString::number(window->width())));
    QCOMPARE(window->height(), 600); // the imported height: shrunk, not ignored
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
