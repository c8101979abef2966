// The start-up pieces in-process: language choice, paths, the activation socket.
#include "app/paths.h"
#include "app/processexit.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "support/testenv.h"

#include <QDir>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QProcess>
#include <QtTest>

#include <chrono>
#include <thread>

namespace {

// Sets the locale variables that the Linux stand-in reads and restores them afterwards.
class LocaleOverride {
public:
    explicit LocaleOverride(const QByteArray& lang)
        : lc_all_(qgetenv("LC_ALL")), lc_messages_(qgetenv("LC_MESSAGES")), lang_(qgetenv("LANG"))
    {
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        if (lang.isNull())
            qunsetenv("LANG");
        else
            qputenv("LANG", lang);
    }
    ~LocaleOverride()
    {
        restore("LC_ALL", lc_all_);
        restore("LC_MESSAGES", lc_messages_);
        restore("LANG", lang_);
    }

private:
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray lc_all_, lc_messages_, lang_;
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void language_choice_data()
    {
        QTest::addColumn<QByteArray>("settings"); // null: no settings file
        QTest::addColumn<QByteArray>("locale");   // null: no locale variable
        QTest::addColumn<QString>("expected");

        QTest::addRow("first start ignores the locale") << QByteArray() << QByteArray("de_DE.UTF-8") << "en";
        QTest::addRow("saved language") << QByteArray(R"({"language": "fr"})") << QByteArray("de_DE.UTF-8") << "fr";
        QTest::addRow("unknown code passed on") << QByteArray(R"({"language": "xx"})") << QByteArray("de_DE") << "xx";
        QTest::addRow("no language: locale") << QByteArray(R"({"checkboxes": {}})") << QByteArray("de_DE.UTF-8") << "de";
        QTest::addRow("null language: locale") << QByteArray(R"({"language": null})") << QByteArray("ja_JP") << "ja";
        QTest::addRow("empty language: locale") << QByteArray(R"({"language": ""})") << QByteArray("es_ES") << "es";
        QTest::addRow("number counts as missing") << QByteArray(R"({"language": 7})") << QByteArray("pt_BR") << "pt";
        QTest::addRow("list counts as missing") << QByteArray(R"({"language": ["de"]})") << QByteArray("ru_RU") << "ru";
        QTest::addRow("invalid JSON: locale") << QByteArray("{\"language\": ") << QByteArray("zh_CN.UTF-8") << "zh";
        QTest::addRow("not an object: locale") << QByteArray("[\"de\"]") << QByteArray("fr_FR") << "fr";
        QTest::addRow("byte-order mark: locale") << QByteArray("\xEF\xBB\xBF{\"language\": \"de\"}")
                                                 << QByteArray("es_ES") << "es";
        QTest::addRow("locale without territory") << QByteArray("{}") << QByteArray("de") << "de";
        QTest::addRow("C locale gives English") << QByteArray("{}") << QByteArray("C") << "en";
        QTest::addRow("POSIX locale gives English") << QByteArray("{}") << QByteArray("POSIX") << "en";
        QTest::addRow("no locale gives English") << QByteArray("{}") << QByteArray() << "en";
    }

    void language_choice()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, locale);
        QFETCH(QString, expected);

        TestEnvironment env;
        LocaleOverride locale_override(locale);
        if (!settings.isNull())
            env.write_file(PROD_SETTINGS_FILE, settings);
        QCOMPARE(choose_language(PROD_SETTINGS_FILE), expected);
    }

    void paths_are_anchored_in_the_program_folder()
    {
        TestEnvironment env;
        QCOMPARE(PROD_APP_CONFIG_FILE, env.base_dir() + QDir::separator() + "apps.json");
        QCOMPARE(PROD_SETTINGS_FILE, env.path("appdata") + QDir::separator() + "Tarnivo" + QDir::separator() + "settings.json");
        QVERIFY(QFileInfo(APP_DATA_DIR).isDir());
        QCOMPARE(resource_path("icons/logo.ico"), env.base_dir() + QDir::separator() + "icons/logo.ico");
        QCOMPARE(CACHE_DIR, env.temp_dir() + QDir::separator() + "tarnivo_cache");
        QCOMPARE(TEMP_SCRIPT_FILE_CMD, env.temp_dir() + QDir::separator() + "tarnivo_run.cmd");
        QCOMPARE(BRANDS_DIR, env.base_dir() + QDir::separator() + "brands");
    }

    void data_folder_without_appdata_uses_home()
    {
        TestEnvironment env;
        const QByteArray home = qgetenv("HOME");
        qunsetenv("APPDATA");
        qputenv("HOME", env.path("home").toUtf8());
        const QString folder = get_app_data_dir();
        qputenv("HOME", home);
        QCOMPARE(folder, env.path("home") + QDir::separator() + "Tarnivo");
        QVERIFY(QFileInfo(folder).isDir());
    }

    void data_folder_that_cannot_be_created_falls_back_to_temp()
    {
        TestEnvironment env;
        env.write_file(env.path("blocked"), "a file where a folder should be");
        qputenv("APPDATA", env.path("blocked").toUtf8());
        QCOMPARE(get_app_data_dir(), env.temp_dir() + QDir::separator() + "Tarnivo");
    }

    void icon_from_png_when_there_is_no_ico()
    {
        TestEnvironment env;
        QVERIFY(app_icon().isNull());
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QDir().mkpath(resource_path("icons"));
        QVERIFY(image.save(resource_path("icons/logo.png")));
        QVERIFY(!app_icon().isNull());
    }

    void activation_brings_the_window_forward_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addRow("activate") << QByteArray("activate");
        QTest::addRow("other bytes") << QByteArray("hello");
        QTest::addRow("nothing") << QByteArray();
    }

    void activation_brings_the_window_forward()
    {
        QFETCH(QByteArray, message);
        TestEnvironment env;
        QMainWindow window;
        window.show();
        window.showMinimized();
        QLocalServer* server = start_activation_server(&window);
        QVERIFY(server->isListening());
        QCOMPARE(server->parent(), &window);

        QLocalSocket client;
        client.connectToServer(QString::fromLatin1(APP_ACTIVATION_SERVER_NAME));
        QVERIFY(client.waitForConnected(800));
        if (!message.isEmpty()) {
            client.write(message);
            client.flush();
        }
        QTRY_VERIFY(window.isMaximized());
        QVERIFY(!window.isMinimized());
    }

    void notify_reaches_a_listening_instance_only()
    {
        TestEnvironment env;
        QVERIFY(!notify_existing_instance()); // nobody listens
        QMainWindow window;
        start_activation_server(&window);
        QVERIFY(notify_existing_instance());
        QTRY_VERIFY(window.isMaximized());
    }

    // Run again as a child process that arms the deadline and then hangs, as an end that
    // waits on the system would.
    void exit_deadline_ends_a_process_that_hangs()
    {
        if (qEnvironmentVariableIsSet("TARNIVO_HANGING_CHILD")) {
            end_process_after(7, 200);
            std::this_thread::sleep_for(std::chrono::seconds(60));
            return;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARNIVO_HANGING_CHILD", "1");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"exit_deadline_ends_a_process_that_hangs"});
        QVERIFY2(child.waitForFinished(20000), "the deadline did not end the hanging process");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 7);
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(errors.contains("Hintergrundarbeit hing noch, das Programm wurde nach 200 ms beendet"), qPrintable(errors));
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
