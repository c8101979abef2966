// The built program as a user starts it: copied into a program folder of its own, with its
// own per-user and temporary folders.
#include "support/httpstub.h"
#ifdef TARNIVO_HAVE_XCB
#include "xdisplay.h"
#endif

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr char kSocketName[] = "Ostrelda.Tarnivo.activate";

class Installation {
public:
    // A null `catalogue` installs the shipped one.
    explicit Installation(bool with_catalogue = true, const QByteArray& catalogue = QByteArray())
    {
        QDir root(dir_.path());
        root.mkpath("program/lang");
        root.mkpath("appdata");
        root.mkpath("tmp");
        QFile::copy(QStringLiteral(TARNIVO_EXE), program());
        QFile::setPermissions(program(), QFile::permissions(QStringLiteral(TARNIVO_EXE)));
        const QDir data(QStringLiteral(TARNIVO_DATA_DIR));
        for (const QString& name : QDir(data.filePath("lang")).entryList(QDir::Files))
            QFile::copy(data.filePath("lang/" + name), root.filePath("program/lang/" + name));
        if (with_catalogue && catalogue.isNull())
            QFile::copy(data.filePath("apps.json"), root.filePath("program/apps.json"));
        if (with_catalogue && !catalogue.isNull()) {
            QFile file(root.filePath("program/apps.json"));
            if (file.open(QIODevice::WriteOnly))
                file.write(catalogue);
        }
        // The test talks to the program's activation socket, which lives in the temporary folder.
        qputenv("TMPDIR", root.filePath("tmp").toUtf8());
    }

    QString program() const { return QDir(dir_.path()).filePath("program/tarnivo"); }
    QString path(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }

    // Starts the program from a working folder other than its own, off screen unless an X
    // display is named.
    std::unique_ptr<QProcess> start(const QString& display = QString()) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        env.insert("APPDATA", path("appdata"));
        env.insert("TMPDIR", path("tmp"));
        env.insert("HOME", path("home"));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(QDir::rootPath());
        process->start(program(), {});
        return process;
    }

private:
    QTemporaryDir dir_;
};

bool listening()
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromLatin1(kSocketName));
    return socket.waitForConnected(200);
}

void stop(QProcess& process)
{
    process.kill();
    process.waitForFinished(5000);
}

// A catalogue of one tab whose rows all fetch their icons from `icon_base`. The ids hold no
// dot, so no download goes on to the public repository when its own address fails.
QByteArray catalogue_with_icons_at(const QString& icon_base, int rows)
{
    QJsonArray entries;
    for (int i = 0; i < rows; ++i) {
        const QString id = QStringLiteral("Tool%1").arg(i);
        entries.append(QJsonObject{{"text", id}, {"command", id}, {"icon_url", icon_base + id + ".png"}});
    }
    const QJsonObject catalogue{
        {"TabStructure", QJsonArray{QJsonObject{{"tab_name", "Tools"}, {"categories", QJsonArray{"Tools"}}}}},
        {"AppCategories", QJsonObject{{"Tools", entries}}},
        {"SystemActions", QJsonArray{}},
        {"WebLinks", QJsonObject{}},
    };
    return QJsonDocument(catalogue).toJson();
}

} // namespace

class BlackBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missing_catalogue_ends_with_code_1_and_names_the_path()
    {
        Installation installation(false);
        auto process = installation.start();
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 1);
        const QString errors = QString::fromUtf8(process->readAllStandardError());
        QVERIFY2(errors.contains("Kritischer Fehler"), qPrintable(errors));
        QVERIFY2(errors.contains(installation.path("program/apps.json")), qPrintable(errors));
    }

    void second_start_activates_the_first_and_ends_with_code_0()
    {
        Installation installation;
        auto first = installation.start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 20000);

        auto second = installation.start();
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(!QString::fromUtf8(second->readAllStandardError()).contains("Bereits gestartet"));
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    void second_start_without_catalogue_still_ends_with_code_0()
    {
        Installation installation;
        auto first = installation.start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 20000);
        QFile::remove(installation.path("program/apps.json"));

        auto second = installation.start();
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(!QString::fromUtf8(second->readAllStandardError()).contains("Kritischer Fehler"));
        stop(*first);
    }

    void lock_of_a_dead_process_is_taken_over()
    {
        Installation installation;
        auto crashed = installation.start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 20000);
        stop(*crashed); // killed: its lock file stays behind
        QVERIFY(QFile::exists(installation.path("appdata/Tarnivo/app.lock")));

        auto next = installation.start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 20000);
        QCOMPARE(next->state(), QProcess::Running);
        stop(*next);
    }

    // Another user of the machine made the cache folder in the shared temporary folder first,
    // or put a link there: the program starts all the same, says so in one line, writes
    // nothing through the link and still fetches the icons.
    void cache_folder_that_is_not_ours_does_not_stop_the_start()
    {
        QImage square(16, 16, QImage::Format_ARGB32);
        square.fill(Qt::darkCyan);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        square.save(&png, "PNG");
        HttpStub icons;
        icons.route("/icons/Tool0.png", HttpStub::Reply::ok(png.data(), "image/png"));
        Installation installation(true, catalogue_with_icons_at(icons.url("/icons/"), 1));
        QVERIFY(QDir().mkpath(installation.path("elsewhere")));
        QVERIFY(QFile::link(installation.path("elsewhere"), installation.path("tmp/tarnivo_cache")));

        auto process = installation.start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(icons.requests.size(), 1, 20000);
        QTest::qWait(300); // time to write, had it meant to
        QCOMPARE(process->state(), QProcess::Running);
        stop(*process);
        const QString errors = QString::fromUtf8(process->readAllStandardError());
        QVERIFY2(!errors.contains("Startfehler"), qPrintable(errors));
        QVERIFY2(errors.contains(QStringLiteral("Icon-Cache-Ordner ") + installation.path("tmp/tarnivo_cache")),
                 qPrintable(errors));
        QCOMPARE(QDir(installation.path("elsewhere")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QVERIFY(QFileInfo(installation.path("tmp/tarnivo_cache")).isSymLink());
    }

    // The user closes the window while every icon download waits on a server that took the
    // connection and never answers (or on no network at all): the process ends at once, on
    // its own, and the next start opens its window.
    void closing_the_window_ends_the_process_while_downloads_hang()
    {
#ifndef TARNIVO_HAVE_XCB
        QSKIP("built without the XCB headers, so no window can be closed from outside");
#else
        const XDisplay display;
        QVERIFY2(!display.name().isEmpty(), qPrintable(display.error()));
        HttpStub silent;
        constexpr int rows = 24; // more than the pool runs at once: some wait in its queue
        for (int i = 0; i < rows; ++i)
            silent.route(QStringLiteral("/icons/Tool%1.png").arg(i).toLatin1(), HttpStub::Reply::stall());
        Installation installation(true, catalogue_with_icons_at(silent.url("/icons/"), rows));

        auto first = installation.start(display.name());
        QTRY_COMPARE_WITH_TIMEOUT(display.windows_of(first->processId()), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(silent.requests.size() >= 2, 20000);
        QTest::qWait(300); // the pool fills up

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(display.close_windows_of(first->processId()), 1);
        QVERIFY2(first->waitForFinished(10000), "the process outlived its window");
        const qint64 exit_ms = clock.elapsed();
        const QString errors = QString::fromUtf8(first->readAllStandardError());
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
        // The program's own end stopped the downloads; the last resort was not needed.
        QVERIFY2(!errors.contains("Hintergrundarbeit hing noch"), qPrintable(errors));
        QVERIFY2(exit_ms < 2000, qPrintable(QStringLiteral("ended %1 ms after the window closed").arg(exit_ms)));

        auto next = installation.start(display.name());
        QTRY_COMPARE_WITH_TIMEOUT(display.windows_of(next->processId()), 1, 20000);
        QCOMPARE(display.close_windows_of(next->processId()), 1);
        QVERIFY(next->waitForFinished(10000));
        QCOMPARE(next->exitCode(), 0);
#endif
    }
};

QTEST_MAIN(BlackBoxTest)
#include "tst_blackbox.moc"
