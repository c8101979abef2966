// settings.json: what save_settings writes from the window and what load_settings applies.

#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "mainwindow/appinstaller.h"
#include "mainwindow/windowgeometry.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

// The lines that the program prints to its console (which the GUI program does not have).
class ConsoleCapture {
public:
    // Member order matters here: buffer_ is declared before previous_, so the string stream exists
    // when this initializer hands its buffer to std::cout and keeps the old one. Only std::cout is
    // redirected; std::cerr and Qt's own logging still reach the real console.
    ConsoleCapture() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
    // Restores the saved buffer, so the capture covers exactly the lifetime of the object, usually
    // from its declaration to the end of the test function.
    ~ConsoleCapture() { std::cout.rdbuf(previous_); }
    // Everything written to std::cout since construction, decoded as UTF-8; an empty QString means
    // nothing was printed.
    QString text() const { return QString::fromStdString(buffer_.str()); }

private:
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

// Each test starts from a window at the same known place and size. This lets a later comparison
// tell a restored or fitted geometry apart from an untouched one.
std::unique_ptr<AppInstaller> make_window()
{
    auto window = std::make_unique<AppInstaller>(qApp);
    window->setGeometry(120, 90, 700, 500);
    return window;
}

// Builds the exact bytes expected on disk, with members in the order checkboxes, window_geometry,
// language. The marks go in raw as a JSON object, while the geometry and language are wrapped in
// quotes.
QByteArray settings_document(const QByteArray& marks, const QByteArray& geometry, const QByteArray& language)
{
    return crlf("{\n    \"checkboxes\": ") + marks + crlf(",\n    \"window_geometry\": \"") + geometry
           + crlf("\",\n    \"language\": \"") + language + "\"\r\n}";
}

// Formats a rectangle for failure messages, for example QRect(10, 20, 400, 300) gives "10,20
// 400x300".
QString described(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// An object with a text but no "command" member. It has no id, so save and load must skip its row
// without stopping.
JsonRef entry_without_command()
{
    JsonRef entry = JsonValue::make_object();
    entry->set("text", JsonValue::make_string(QStringLiteral("Ohne Id")));
    return entry;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void save_writes_marks_geometry_and_language();
    void save_creates_the_missing_folder();
    void save_failure_is_one_console_line_data();
    void save_failure_is_one_console_line();
    void load_without_file_changes_nothing();
    void load_applies_marks_by_id();
    void load_restores_the_saved_geometry();
    void unusable_geometry_leaves_the_window_alone_data();
    void unusable_geometry_leaves_the_window_alone();
    void oversized_geometry_is_fitted_to_the_screen_data();
    void oversized_geometry_is_fitted_to_the_screen();
    void new_window_fits_the_screen_whatever_the_file_says();
    void window_without_geometry_takes_the_screen_data();
    void window_without_geometry_takes_the_screen();
    void unreadable_file_is_one_console_line_data();
    void unreadable_file_is_one_console_line();
    void marks_survive_a_save_and_load_by_id();
    void a_tick_on_either_row_of_an_id_comes_back_data();
    void a_tick_on_either_row_of_an_id_comes_back();
};

void TestSettings::save_writes_marks_geometry_and_language()
{
    TestEnvironment env;
    auto window = make_window();
    // A code that names no known language is still written back unchanged.
    window->current_lang_code = QStringLiteral("xx-unknown");
    const JsonRef first = make_entry(QStringLiteral("Maker.A"));
    const JsonRef not_text = JsonValue::make_object();
    not_text->set("command", JsonValue::make_integer(42));
    // Rows by index: 0 Maker.A, 1 Maker.B, 2 no command, 3 a bare string rather than an object, 4
    // a non-ASCII id, 5 the same Maker.A entry again, 6 an object whose command is the integer 42.
    const auto boxes = attach_entry_checkboxes(
        *window, {first, make_entry(QStringLiteral("Maker.B")), entry_without_command(), JsonValue::make_string(QStringLiteral("entry")),
                  make_entry(QStringLiteral("Zoë😀.App")), first, not_text});
    // The window now holds one more box than there are entries. The returned boxes list is
    // unaffected, so the indices used below still refer to the rows above.
    window->checkboxes.insert(2, new QCheckBox(window.get())); // a box without an entry
    boxes.at(0)->setChecked(true);  // Maker.A, first place: ticked ...
    boxes.at(1)->setChecked(true);  // Maker.B
    boxes.at(2)->setChecked(true);  // no command: left out, the rest is still saved
    boxes.at(4)->setChecked(true);  // non-ASCII id
    boxes.at(5)->setChecked(false); // ... and a later row of Maker.A, unticked: the tick is kept

    ConsoleCapture console;
    window->save_settings();

    QCOMPARE(console.text(), QString());
    const QByteArray written = TestEnvironment::read_file(window->settings_file);
    QCOMPARE(written, settings_document(crlf("{\n        \"Maker.A\": true,\n        \"Maker.B\": true,\n"
                                             "        \"Zo\\u00eb\\ud83d\\ude00.App\": true,\n"
                                             "        \"42\": false\n    }"),
                                        window->saveGeometry().toHex(), "xx-unknown"));
    // Every byte below 0x80: the whole file is ASCII because all non-ASCII text is escaped.
    for (char c : written)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
}

void TestSettings::save_creates_the_missing_folder()
{
    TestEnvironment env;
    auto window = make_window();
    // Points into folders that do not exist yet, given with native separators, so save_settings
    // must create the parents itself.
    window->settings_file = QDir::toNativeSeparators(env.path(QStringLiteral("tmp/Tarnivo/new/settings.json")));

    window->save_settings();
    // Reading the file back with the strict reader proves it was created and parses.
    QVERIFY(read_json_object_file(window->settings_file)->contains("window_geometry"));
}

void TestSettings::save_failure_is_one_console_line_data()
{
    QTest::addColumn<QString>("place");
    // The settings path is itself an existing directory.
    QTest::addRow("folder in the file's place") << QStringLiteral("folder");
    // A plain file stands where a parent folder should be.
    QTest::addRow("file in the folder's place") << QStringLiteral("file");
    // The file system refuses to let the write grow past the old file's size.
    QTest::addRow("write cut short") << QStringLiteral("cut");
}

void TestSettings::save_failure_is_one_console_line()
{
    QFETCH(QString, place);

    TestEnvironment env;
    auto window = make_window();
    attach_entry_checkboxes(*window, {make_entry(QStringLiteral("Maker.A"))}).front()->setChecked(true);
    // An earlier, valid file with no marks, an empty geometry and language en. The "cut" row
    // checks that it survives byte for byte.
    const QByteArray previous = settings_document("{}", "", "en");
    env.write_file(window->settings_file, previous);
    // Files, hidden ones included, before the save; comparing after the save shows whether a
    // temporary file was left behind.
    const QStringList files_before = QDir(env.app_data_dir()).entryList(QDir::Files | QDir::Hidden);
    std::unique_ptr<FileSizeLimit> limit;
    if (place == QStringLiteral("folder")) {
        window->settings_file = env.path(QStringLiteral("appdata/folder.json"));
        QVERIFY(QDir().mkpath(window->settings_file));
    } else if (place == QStringLiteral("file")) {
        env.write_file(env.path(QStringLiteral("appdata/plain")), "x");
        window->settings_file = env.path(QStringLiteral("appdata/plain/settings.json"));
    } else {
        if (!FileSizeLimit::available())
            QSKIP("no file size limit on this system");
        // The new document, with a Maker.A mark and a real geometry, is longer than the previous
        // one, so its write is cut short.
        limit = std::make_unique<FileSizeLimit>(previous.size());
    }

    ConsoleCapture console;
    window->save_settings();
    // Lifts the size limit before any checks, so the test's own reads are not affected by it.
    limit.reset();

    const QString prefix = QStringLiteral("Fehler beim Speichern der Einstellungen in ") + window->settings_file
                           + QStringLiteral(": ");
    QVERIFY2(console.text().startsWith(prefix), qPrintable(console.text()));
    // At least one character follows the prefix besides the newline, so the line carries a reason
    // and not just the path.
    QVERIFY2(console.text().size() > prefix.size() + 1, "the line names the failure");
    QCOMPARE(console.text().count(u'\n'), 1);
    // Nothing may have been recorded in env.boxes: the failure is only reported on the console.
    QVERIFY(env.boxes.isEmpty());
    // A cut-short write must leave the old content in place, not a partial new file.
    if (place == QStringLiteral("cut"))
        QCOMPARE(TestEnvironment::read_file(window->settings_file), previous);
    QCOMPARE(QDir(env.app_data_dir()).entryList(QDir::Files | QDir::Hidden), files_before); // no temporary file left
}

void TestSettings::load_without_file_changes_nothing()
{
    TestEnvironment env;
    auto window = make_window();
    const auto boxes = attach_entry_checkboxes(*window, {make_entry(QStringLiteral("Maker.A")), make_entry(QStringLiteral("Maker.B"))});
    boxes.at(1)->setChecked(true);
    const QRect geometry = window->geometry();
    // A precondition, not the behaviour under test: with no settings file, load_settings must
    // neither fail nor print anything.
    QVERIFY(!QFileInfo::exists(window->settings_file));

    ConsoleCapture console;
    window->load_settings();
    QVERIFY(!boxes.at(0)->isChecked());
    QVERIFY(boxes.at(1)->isChecked());
    QCOMPARE(window->geometry(), geometry);
    QCOMPARE(console.text(), QString());
}

void TestSettings::load_applies_marks_by_id()
{
    TestEnvironment env;
    auto window = make_window();
    // Includes a non-boolean value ("yes"), an id with no row (Maker.Gone) and a JSON-escaped
    // non-ASCII id.
    env.write_file(window->settings_file, R"({
        "language": "de",
        "checkboxes": {"Maker.A": true, "Maker.B": false, "Maker.C": "yes", "Maker.Gone": true,
                       "Maker.D": true, "Zo\u00eb.App": true}
    })");
    const JsonRef a = make_entry(QStringLiteral("Maker.A"));
    // Rows: 0 A, 1 B, 2 C, 3 X, 4 no command, 5 D, 6 A again (same entry), 7 Zoë.App.
    const auto boxes = attach_entry_checkboxes(
        *window, {a, make_entry(QStringLiteral("Maker.B")), make_entry(QStringLiteral("Maker.C")),
                  make_entry(QStringLiteral("Maker.X")), entry_without_command(), make_entry(QStringLiteral("Maker.D")),
                  a, make_entry(QStringLiteral("Zoë.App"))});
    // B, C and X start ticked, so the checks can tell an applied false apart from a value that was
    // skipped.
    boxes.at(1)->setChecked(true);
    boxes.at(2)->setChecked(true);
    boxes.at(3)->setChecked(true);
    // A should toggle exactly once, to true; X is not listed in the file and must never toggle.
    QSignalSpy a_toggled(boxes.at(0), &QCheckBox::toggled);
    QSignalSpy x_toggled(boxes.at(3), &QCheckBox::toggled);

    ConsoleCapture console;
    window->load_settings();

    QCOMPARE(console.text(), QString());
    QVERIFY(boxes.at(0)->isChecked());  // Maker.A
    QVERIFY(boxes.at(6)->isChecked());  // Maker.A again: both boxes of one id take its state
    QVERIFY(!boxes.at(1)->isChecked()); // Maker.B
    QVERIFY(boxes.at(2)->isChecked());  // not a truth value: left as it was
    QVERIFY(boxes.at(3)->isChecked());  // not listed: keeps its mark
    QVERIFY(boxes.at(5)->isChecked());  // after a box without id: still applied
    QVERIFY(boxes.at(7)->isChecked());  // escaped non-ASCII id
    // Signals are not blocked: a changed box tells its row and the selection line.
    QCOMPARE(a_toggled.size(), 1);
    QCOMPARE(a_toggled.front().front().toBool(), true);
    QCOMPARE(x_toggled.size(), 0);
}

void TestSettings::load_restores_the_saved_geometry()
{
    TestEnvironment env;
    auto window = make_window();
    // Writes the geometry of the window at 120,90 700x500.
    window->save_settings();
    const QRect saved = window->geometry();

    window->setGeometry(10, 20, 400, 300);
    // Guards the test: without a real change, the comparison after load would prove nothing.
    QVERIFY(window->geometry() != saved);
    window->load_settings();
    QCOMPARE(window->geometry(), saved);
}

void TestSettings::unusable_geometry_leaves_the_window_alone_data()
{
    // A null QByteArray leaves the member out of the file. This differs from the empty string row,
    // which is the two characters "".
    QTest::addColumn<QByteArray>("geometry"); // a JSON value; null: no member
    QTest::addRow("missing") << QByteArray();
    QTest::addRow("empty") << QByteArray(R"("")");
    QTest::addRow("not hexadecimal") << QByteArray(R"("zz-not-hex")");
    // Valid hexadecimal, but not the bytes of a saved geometry.
    QTest::addRow("no geometry") << QByteArray(R"("00ff00ff")");
    QTest::addRow("a number") << QByteArray("12");
    // Qt "restores" cut-short bytes to an empty rectangle at some place of its own.
    const QByteArray saved = saved_geometry_hex(QRect(10, 20, 500, 400));
    // The first half of a real saved geometry's hexadecimal text.
    QTest::addRow("cut short") << '"' + saved.left(saved.size() / 2) + '"';
    // Only the first 16 hexadecimal characters, which is 8 bytes.
    QTest::addRow("only the header") << '"' + saved.left(16) + '"';
}

void TestSettings::unusable_geometry_leaves_the_window_alone()
{
    QFETCH(QByteArray, geometry);

    TestEnvironment env;
    auto window = make_window();
    const QByteArray member = geometry.isNull() ? QByteArray() : ", \"window_geometry\": " + geometry;
    env.write_file(window->settings_file, "{\"checkboxes\": {\"Maker.A\": true}" + member + "}");
    const auto boxes = attach_entry_checkboxes(*window, {make_entry(QStringLiteral("Maker.A"))});
    const QRect before = window->geometry();

    ConsoleCapture console;
    window->load_settings();
    QCOMPARE(window->geometry(), before);
    // A rejected geometry does not stop the marks in the same file from being applied.
    QVERIFY(boxes.front()->isChecked());
    QCOMPARE(console.text(), QString());
}

void TestSettings::oversized_geometry_is_fitted_to_the_screen_data()
{
    QTest::addColumn<QRect>("saved");
    // Stored as int and turned into Qt::WindowStates in the test body.
    QTest::addColumn<int>("state"); // Qt::WindowStates
    QTest::addColumn<bool>("size_kept");
    const int normal = Qt::WindowNoState;
    QTest::addRow("huge width") << QRect(0, 0, 3'000'000, 600) << normal << false;
    QTest::addRow("largest size Qt takes") << QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) << normal << false;
    QTest::addRow("tall, far off-screen") << QRect(90'000, 90'000, 500, 4'000'000) << normal << false;
    QTest::addRow("huge, far to the top left")
        << QRect(-3'000'000, -3'000'000, 3'000'000, 3'000'000) << normal << false;
    QTest::addRow("maximized, huge") << QRect(0, 0, 3'000'000, 600) << int(Qt::WindowMaximized) << false;
    QTest::addRow("full screen, huge") << QRect(0, 0, 600, 3'000'000) << int(Qt::WindowFullScreen) << false;
    // For these positions the size fits, so only the place may change: the window is moved onto
    // the screen at its saved size.
    QTest::addRow("far to the top left") << QRect(-50'000, -50'000, 400, 300) << normal << true;
    QTest::addRow("far off-screen") << QRect(90'000, 90'000, 400, 300) << normal << true;
}

// A size beyond the screens is shrunk onto one; a fitting size is kept, wherever it was.
void TestSettings::oversized_geometry_is_fitted_to_the_screen()
{
    QFETCH(QRect, saved);
    QFETCH(int, state);
    QFETCH(bool, size_kept);

    TestEnvironment env;
    auto window = make_window();
    const Qt::WindowStates states(state);
    // The states are encoded into the saved geometry, so a maximized or full-screen window still
    // has an oversized normal geometry to fit.
    env.write_file(window->settings_file, R"({"window_geometry": ")" + saved_geometry_hex(saved, states) + "\"}");

    ConsoleCapture console;
    window->load_settings();

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Checks the normal geometry, not the current one, because a maximized or full-screen window
    // reports the screen as its current rectangle.
    QVERIFY2(available.contains(window->normalGeometry()), qPrintable(described(window->normalGeometry())));
    // Fitting the size must keep the saved window state.
    QCOMPARE(window->windowState(), states);
    if (size_kept)
        QCOMPARE(window->normalGeometry().size(), saved.size());
    QCOMPARE(console.text(), QString());
}

// The window is built with the settings applied: it never takes a size beyond the screens.
void TestSettings::new_window_fits_the_screen_whatever_the_file_says()
{
    TestEnvironment env;
    // The settings file sits in the app data folder, where the constructor looks for it. Its width
    // is 3,000,000.
    env.write_file(QDir(env.app_data_dir()).filePath(QStringLiteral("settings.json")),
                   R"({"window_geometry": ")" + saved_geometry_hex(QRect(0, 0, 3'000'000, 600)) + "\"}");

    AppInstaller window(qApp);
    // Checked before show(): the constructor's own load already keeps the window within the
    // primary screen.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(window.geometry()));
    window.show();
    window.setUpdatesEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A non-null grab shows that the window can be painted at the fitted size.
    QVERIFY(!window.grab().isNull());
}

void TestSettings::window_without_geometry_takes_the_screen_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    // An invalid QSize selects the real main window instead of a plain widget.
    QTest::addRow("main window") << QSize() << QSize();
    QTest::addRow("small window") << QSize(200, 150) << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The minimum is wider than the test screen, so only the minimum-width check applies to this
    // row.
    QTest::addRow("wider than the screen") << QSize(900, 150) << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The maximum caps the expected size: most becomes at most 400x300 even on a larger screen.
    QTest::addRow("of limited size") << QSize(200, 150) << QSize(400, 300);
}

// A first start shows the window as large as the screen's free area holds it with a title bar
// (the screen here is smaller than the size its columns are laid out for), centred, and
// never below its smallest size.
void TestSettings::window_without_geometry_takes_the_screen()
{
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    TestEnvironment env;
    std::unique_ptr<QWidget> window;
    // QSize() is invalid, so this branch covers only the rows that give limits.
    if (minimum.isValid()) {
        window = std::make_unique<QWidget>();
        window->setMinimumSize(minimum);
        window->setMaximumSize(maximum);
        place_new_window(window.get());
    } else {
        window = std::make_unique<AppInstaller>(qApp);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = window->size();
    const QString shown = QStringLiteral("%1x%2 at %3,%4").arg(size.width()).arg(size.height())
                              .arg(window->x()).arg(window->y());
    // For example, an available area of 1280x1024 leaves room of 1264x994 for the client area.
    const QSize room = available.size() - QSize(16, 30); // borders and a title bar
    const QSize most = room.boundedTo(window->maximumSize());
    // The height must fit the room and come within 30 of the largest allowed. With most.height()
    // 300, any height from 270 to 300 passes.
    QVERIFY2(size.height() <= room.height() && size.height() + 30 >= most.height(), qPrintable(shown));
    QVERIFY2(size.width() >= window->minimumWidth(), qPrintable(shown));
    // A window whose minimum is wider than the room cannot fit, so its width and centring are not
    // checked.
    if (window->minimumWidth() <= room.width()) {
        QVERIFY2(size.width() <= room.width() && size.width() + 30 >= most.width(), qPrintable(shown));
        const QPoint off_centre = window->frameGeometry().center() - available.center();
        // The frame centre may be off the available centre by at most one border width across and
        // one title bar height down.
        QVERIFY2(std::abs(off_centre.x()) <= 16 && std::abs(off_centre.y()) <= 30, qPrintable(shown));
    }
}

void TestSettings::unreadable_file_is_one_console_line_data()
{
    QTest::addColumn<QByteArray>("content");
    // The closing brace of the outer object is missing.
    QTest::addRow("invalid JSON") << QByteArray(R"({"checkboxes": {"Maker.A": true})");
    QTest::addRow("array") << QByteArray(R"([{"checkboxes": {"Maker.A": true}}])");
    // A UTF-8 byte-order mark before otherwise valid JSON must be refused as well.
    QTest::addRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"checkboxes\": {\"Maker.A\": true}}");
    // Valid JSON whose checkboxes member is an array, not an object.
    QTest::addRow("marks not an object") << QByteArray(R"({"checkboxes": ["Maker.A"]})");
}

void TestSettings::unreadable_file_is_one_console_line()
{
    QFETCH(QByteArray, content);

    TestEnvironment env;
    auto window = make_window();
    const QRect before = window->geometry();
    env.write_file(window->settings_file, content);
    const auto boxes = attach_entry_checkboxes(*window, {make_entry(QStringLiteral("Maker.A"))});

    ConsoleCapture console;
    window->load_settings();

    const QString prefix = QStringLiteral("Fehler beim Laden der Einstellungen aus ") + window->settings_file
                           + QStringLiteral(": ");
    QVERIFY2(console.text().startsWith(prefix), qPrintable(console.text()));
    QCOMPARE(console.text().count(u'\n'), 1);
    // The whole file is rejected: even though it names Maker.A as true, nothing of it is applied.
    QVERIFY(!boxes.front()->isChecked());
    QCOMPARE(window->geometry(), before);
    QVERIFY(env.boxes.isEmpty());
}

void TestSettings::marks_survive_a_save_and_load_by_id()
{
    TestEnvironment env;
    auto window = make_window();
    // The file names a language of fr, an empty geometry and an id (Maker.Gone) with no row;
    // Maker.A false is applied by the load.
    env.write_file(window->settings_file,
                   R"({"language": "fr", "window_geometry": "", "checkboxes": {"Maker.Gone": true, "Maker.A": false}})");
    auto boxes = attach_entry_checkboxes(*window, {make_entry(QStringLiteral("Maker.A")), make_entry(QStringLiteral("Zoë.App"))});
    window->load_settings();
    boxes.at(0)->setChecked(true);
    boxes.at(1)->setChecked(true);
    window->save_settings();

    // The members stand in their own order, and an id without a row is gone.
    const JsonRef saved = read_json_object_file(window->settings_file);
    QCOMPARE(saved->members().at(0).key, std::string("checkboxes"));
    QCOMPARE(saved->members().at(1).key, std::string("window_geometry"));
    QCOMPARE(saved->members().at(2).key, std::string("language"));
    // Save writes the window's own language, en, not the fr the loaded file held.
    QCOMPARE(saved->get("language")->as_qstring(), QStringLiteral("en"));
    // Save writes only the ids of current rows, so ids from the old file without a row are
    // dropped.
    QVERIFY(!saved->get("checkboxes")->contains("Maker.Gone"));

    // Rows built anew (from entries that are equal, not the same) take the marks by id.
    boxes = attach_entry_checkboxes(*window, {make_entry(QStringLiteral("Zoë.App")), make_entry(QStringLiteral("Maker.A")),
                                              make_entry(QStringLiteral("Maker.New"))});
    window->load_settings();
    QVERIFY(boxes.at(0)->isChecked());
    QVERIFY(boxes.at(1)->isChecked());
    // An id absent from the file keeps its unticked default.
    QVERIFY(!boxes.at(2)->isChecked());
}

void TestSettings::a_tick_on_either_row_of_an_id_comes_back_data()
{
    QTest::addColumn<int>("ticked_row");
    QTest::addRow("the earlier row") << 0;
    QTest::addRow("the later row") << 1;
}

// An app listed in two categories has a row in each; a restart rebuilds both from the file.
void TestSettings::a_tick_on_either_row_of_an_id_comes_back()
{
    QFETCH(int, ticked_row);
    // Fox appears in two categories on two tabs, so the window builds three rows: Fox, Fox and
    // Other.
    TestEnvironment env(R"({
        "TabStructure": [{"tab_name": "One", "categories": ["Browsers"]},
                         {"tab_name": "Two", "categories": ["Favourites"]}],
        "AppCategories": {"Browsers": [{"text": "Fox", "command": "Maker.Fox"}],
                          "Favourites": [{"text": "Fox", "command": "Maker.Fox"},
                                         {"text": "Other", "command": "Maker.Other"}]}
    })");
    {
        // The inner block destroys this window after its save, before the restarted one is built.
        auto window = make_window();
        QCOMPARE(window->checkboxes.size(), 3);
        window->checkboxes.at(ticked_row)->setChecked(true);
        // Both Fox rows share one id, so whichever row is ticked, the id is saved as true.
        window->save_settings();
    }
    // No explicit load_settings call: the constructor reads the saved file and ticks both Fox
    // rows.
    auto restarted = make_window();
    QVERIFY(restarted->checkboxes.at(0)->isChecked());
    QVERIFY(restarted->checkboxes.at(1)->isChecked());
    QVERIFY(!restarted->checkboxes.at(2)->isChecked());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
