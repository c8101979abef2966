// The background check of "winget --version" against fake winget programs first on PATH
// (the Linux stand-in runs the command line through /bin/sh).
#include "support/commandwindow.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <signal.h>

namespace {

void write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QString WARNING_LINE = QStringLiteral("WARNUNG: Winget konnte nicht gefunden werden!");

QString found_line(const QString& version)
{
    return QStringLiteral("System Check: Winget Version ") + version + QStringLiteral(" gefunden.");
}

// The test's own PATH: a folder for the fake winget first, then the system's tools.
class FakeWinget {
public:
    FakeWinget() : old_path_(qgetenv("PATH"))
    {
        qputenv("PATH", (folder_.path() + QStringLiteral(":/usr/bin:/bin")).toUtf8());
    }
    ~FakeWinget() { qputenv("PATH", old_path_); }

    // Installs a shell script as "winget".
    void install(const QByteArray& body) const
    {
        const QString path = file(QStringLiteral("winget"));
        write_bytes(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A winget that tells it started, then answers only once `release` exists (or gives up
    // after half a minute), and tells when it is done.
    void install_slow() const
    {
        install(QStringLiteral(": > '%1'\n"
                               "i=0\n"
                               "while [ ! -e '%2' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                               "echo v9.9\n"
                               ": > '%3'\n")
                    .arg(file("started"), file("release"), file("done"))
                    .toUtf8());
    }

    QString file(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
    QByteArray old_path_;
};

} // namespace

class VersionCheckTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeWinget> fake;
    std::unique_ptr<CommandWindow> win;

    QString console_text() { return win->console()->toPlainText(); }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        fake = std::make_unique<FakeWinget>();
        win = std::make_unique<CommandWindow>();
        win->console()->setPlainText(QStringLiteral("earlier"));
    }

    void cleanup()
    {
        win.reset();
        fake.reset();
        env.reset();
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("script"); // null: no winget at all
        QTest::addColumn<QString>("line");

        QTest::addRow("version") << QByteArray("printf 'v1.7.10861\\r\\n'\n") << found_line("v1.7.10861");
        QTest::addRow("empty output: two blanks") << QByteArray("exit 0\n") << found_line("");
        QTest::addRow("several lines keep their inner breaks")
            << QByteArray("printf '  v1.7\\nsecond line\\n\\n'\n") << found_line("v1.7\nsecond line");
        QTest::addRow("UTF-8 beyond ASCII") << QByteArray("printf 'v1.7 f\\303\\274r\\n'\n")
                                            << found_line(QStringLiteral("v1.7 für"));
        QTest::addRow("exit code 1") << QByteArray("echo v1.7\nexit 1\n") << WARNING_LINE;
        QTest::addRow("invalid UTF-8") << QByteArray("printf 'v1.7\\377\\n'\n") << WARNING_LINE;
        QTest::addRow("UTF-8 cut off at the end") << QByteArray("printf 'v1.7\\303'\n") << WARNING_LINE;
        QTest::addRow("absent") << QByteArray() << WARNING_LINE;
    }

    void answers()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, line);
        if (!script.isNull())
            fake->install(script);
        win->window().check_winget_version();
        QTRY_COMPARE(console_text(), QStringLiteral("earlier\n") + line);
    }

    void slow_winget_does_not_block_the_window()
    {
        fake->install_slow();
        win->window().check_winget_version();
        // The event loop turns while winget still runs.
        QTRY_VERIFY(QFile::exists(fake->file("started")));
        bool timer_fired = false;
        QTimer::singleShot(0, this, [&] { timer_fired = true; });
        QTRY_VERIFY(timer_fired);
        QCOMPARE(console_text(), "earlier");
        // What another operation writes meanwhile stays above the line.
        win->console()->setPlainText(QStringLiteral("--- Winget Update ---\nCreating script..."));
        write_bytes(fake->file("release"), "");
        QTRY_COMPARE(console_text(), "--- Winget Update ---\nCreating script...\n" + found_line("v9.9"));
    }

    void window_destroyed_before_the_answer()
    {
        fake->install_slow();
        win->window().check_winget_version();
        QTRY_VERIFY(QFile::exists(fake->file("started")));
        win.reset();
        write_bytes(fake->file("release"), "");
        QTRY_VERIFY(QFile::exists(fake->file("done")));
        // Give a stray delivery every chance to happen; it must find nothing to touch.
        QTest::qWait(300);
    }

    // The check's thread must not hold the process: a program that ends while winget still
    // runs ends at once.
    void process_ends_while_winget_runs()
    {
        const QString pid_file = fake->file("pid");
        fake->install(QStringLiteral("echo $$ > '%1'\nexec sleep 120\n").arg(pid_file).toUtf8());
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--end-while-checking"), pid_file});
        const QString log = env->path(QStringLiteral("child.log"));
        child.setStandardOutputFile(log);
        child.setStandardErrorFile(log);
        child.start();
        QVERIFY(child.waitForStarted());
        const bool finished = child.waitForFinished(60000);
        if (!finished) {
            child.kill();
            child.waitForFinished(5000);
        }
        bool ok = false;
        const qint64 winget_pid = TestEnvironment::read_file(pid_file).trimmed().toLongLong(&ok);
        if (ok && winget_pid > 0)
            ::kill(static_cast<pid_t>(winget_pid), SIGTERM);
        QVERIFY2(finished, TestEnvironment::read_file(log).constData());
        QVERIFY2(ok, "the fake winget never ran");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, TestEnvironment::read_file(log).constData());
    }
};

namespace {

// The child of process_ends_while_winget_runs: starts the check, waits until winget runs,
// closes the window and leaves main.
int end_while_checking(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString pid_file = QString::fromLocal8Bit(argv[2]);
    TestEnvironment env;
    auto win = std::make_unique<CommandWindow>();
    win->window().check_winget_version();
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(pid_file) && clock.elapsed() < 30000)
        QTest::qWait(20);
    if (!QFile::exists(pid_file))
        return 2;
    win.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--end-while-checking") == 0)
        return end_while_checking(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    VersionCheckTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_versioncheck.moc"
