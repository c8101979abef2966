// The built program as a user starts it: copied into a program folder of its own, with its
// own per-user and temporary folders.
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr char kSocketName[] = "Ostrelda.Tarnivo.activate";

class Installation {
public:
    explicit Installation(bool with_catalogue = true)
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
        if (with_catalogue)
            QFile::copy(data.filePath("apps.json"), root.filePath("program/apps.json"));
        // The test talks to the program's activation socket, which lives in the temporary folder.
        qputenv("TMPDIR", root.filePath("tmp").toUtf8());
    }

    QString program() const { return QDir(dir_.path()).filePath("program/tarnivo"); }
    QString path(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }

    // Starts the program from a working folder other than its own.
    std::unique_ptr<QProcess> start() const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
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
};

QTEST_MAIN(BlackBoxTest)
#include "tst_blackbox.moc"
