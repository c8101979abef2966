// The scripts that the command operations write, run by a real command processor (wine's
// cmd) with a stand-in winget.exe that records its calls: names, ids and arguments full of
// the command processor's operators give exactly the intended winget calls, in order, and
// nothing else runs.
#include "support/commandwindow.h"
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Calls = QList<QStringList>;

const QStringList ACCEPT = {QStringLiteral("--accept-package-agreements"), QStringLiteral("--accept-source-agreements")};

QStringList install_call(const QString& id, const QStringList& args = {})
{
    return QStringList{QStringLiteral("install"), QStringLiteral("-e"), QStringLiteral("--id"), id} + args + ACCEPT;
}

QString windows_path(const QString& unix_path)
{
    return QStringLiteral("Z:") + QDir::toNativeSeparators(QDir::cleanPath(unix_path)).replace(u'/', u'\\');
}

QString find_wine()
{
    if (QFileInfo(QStringLiteral("/usr/lib/wine/wine64")).isExecutable())
        return QStringLiteral("/usr/lib/wine/wine64"); // Debian keeps it off PATH
    for (const char* name : {"wine64", "wine"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

struct WineRun {
    bool finished = false;
    int exit_code = -1;
    QString output;     // standard output, lines ending in CR LF
    QByteArray errors;  // standard error
    Calls calls;        // the stand-in winget's calls, in order
    QStringList strays; // files that nothing should have made
};

} // namespace

Q_DECLARE_METATYPE(Calls)

class WineTest : public QObject {
    Q_OBJECT

    QString wine;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<CommandWindow> win;

    QProcessEnvironment wine_environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(TARNIVO_WINE_PREFIX));
        environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
        environment.remove(QStringLiteral("DISPLAY"));
        return environment;
    }

    // Runs the script with `cmd /c`, the stand-in winget first on the path, an empty working
    // folder, and no input (the closing "pause" returns at once).
    WineRun run_script(const QString& script, const QString& locale = QString(), const QString& winget_exit = QString())
    {
        WineRun run;
        QTemporaryDir dir;
        QDir root(dir.path());
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("work"));
        if (!QFile::copy(QStringLiteral(TARNIVO_FAKE_WINGET_EXE), root.filePath(QStringLiteral("bin/winget.exe"))))
            return run;

        QProcessEnvironment environment = wine_environment();
        environment.insert(QStringLiteral("WINEPATH"), windows_path(root.filePath(QStringLiteral("bin"))));
        environment.insert(QStringLiteral("FAKE_WINGET_LOG"), windows_path(root.filePath(QStringLiteral("calls.log"))));
        if (!winget_exit.isEmpty())
            environment.insert(QStringLiteral("FAKE_WINGET_EXIT"), winget_exit);
        if (!locale.isEmpty()) {
            environment.insert(QStringLiteral("LC_ALL"), locale);
            environment.insert(QStringLiteral("LANG"), locale);
        }

        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(root.filePath(QStringLiteral("work")));
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(wine, {QStringLiteral("cmd"), QStringLiteral("/c"), windows_path(script)});
        run.finished = process.waitForFinished(180000);
        if (!run.finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        run.exit_code = process.exitCode();
        run.output = QString::fromUtf8(process.readAllStandardOutput());
        run.errors = process.readAllStandardError();

        const QByteArray log = TestEnvironment::read_file(root.filePath(QStringLiteral("calls.log")));
        for (const QByteArray& line : log.split('\n')) {
            if (!line.isEmpty())
                run.calls.append(QString::fromUtf8(line).split(QChar(0x1F)));
        }
        // Whatever an injected command could make: any file in the working folder, and the
        // marker names next to the script and the stand-in.
        for (const QString& name : QDir(root.filePath(QStringLiteral("work")))
                                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            run.strays.append(QStringLiteral("work/") + name);
        for (const QString& folder : {QFileInfo(script).absolutePath(), root.filePath(QStringLiteral("bin"))}) {
            for (const QString& name : QDir(folder).entryList({QStringLiteral("injected*")}, QDir::Files | QDir::Hidden))
                run.strays.append(folder + u'/' + name);
        }
        return run;
    }

    // The script of the one run that the window handed to the shell.
    QString started_script() const
    {
        if (env->shell_requests.size() != 1 || env->shell_requests[0].verb != QLatin1String("runas"))
            return QString();
        return QDir::fromNativeSeparators(env->shell_requests[0].file);
    }

    // The console's lines for the headings, then the prompt of "pause".
    static QString expected_output(const QStringList& headings)
    {
        QString out;
        for (const QString& heading : headings)
            out += QStringLiteral("\r\n--- ") + heading + QStringLiteral(" ---\r\n");
        return out;
    }

    static void verify_clean(const WineRun& run)
    {
        QVERIFY2(run.finished, "cmd did not end");
        QVERIFY2(run.strays.isEmpty(), qPrintable(run.strays.join(u' ')));
        QVERIFY2(run.errors.isEmpty(), run.errors.constData());
    }

private Q_SLOTS:
    void initTestCase()
    {
        wine = find_wine();
        if (wine.isEmpty())
            QSKIP("wine is not installed");
        QVERIFY2(QFileInfo::exists(QStringLiteral(TARNIVO_FAKE_WINGET_EXE)),
                 "the stand-in winget.exe was not built: install the Windows cross compiler "
                 "(g++-mingw-w64-x86-64, `make deps-test`) and configure again");
        QDir().mkpath(QStringLiteral(TARNIVO_WINE_PREFIX));
        // A new prefix takes a while to set up; do it once, before the runs.
        QProcess boot;
        boot.setProcessEnvironment(wine_environment());
        boot.setStandardInputFile(QProcess::nullDevice());
        boot.start(wine, {QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("exit")});
        QVERIFY2(boot.waitForFinished(300000), "wine did not start");
    }

    void init()
    {
        env = std::make_unique<TestEnvironment>();
        win = std::make_unique<CommandWindow>();
    }

    void cleanup()
    {
        win.reset();
        env.reset();
    }

    void ticked_entries_run_exactly_their_winget_calls()
    {
        win->add_row(record({{"text", "Paint & Draw | <Pro> ^ 100% \"Edition\" (x)"}, {"command", "Paint&Draw.App"}}),
                     true);
        win->add_row(record({{"text", "Never"}, {"command", "Never.Ticked"}}));
        win->add_row(record({{"text", "Line\nbreak & type nul > injected_heading"},
                             {"command", "Odd^Co.%PATH%!(x)"},
                             {"extra_args", "--override \"/S & /D=C:\\Program Files\\x\" --scope machine"}}),
                     true);
        win->add_row(record({{"text", "%COMSPEC:C=& type nul > injected_percent &%"},
                             {"command", "A.B"},
                             {"extra_args", "--location \"C:\\Apps & type nul > injected_args\""}}),
                     true);
        win->add_row(record({{"text", "Quote \" & type nul > injected_quote \""},
                             {"command", "Q.Q"},
                             {"extra_args", "--override \"x\" \"y & z | w\""}}),
                     true);
        win->add_row(record({{"text", "Link & type nul > injected_link"}, {"command", "L.L"}, {"type", "link"}}), true);
        env->answers = {QMessageBox::Yes};
        win->window().run_commands();
        const QString script = started_script();
        QVERIFY(!script.isEmpty());

        const WineRun run = run_script(script);
        verify_clean(run);
        QCOMPARE(run.calls,
                 (Calls{install_call("Paint&Draw.App"),
                        install_call("Odd^Co.%PATH%!(x)",
                                     {"--override", "/S & /D=C:\\Program Files\\x", "--scope", "machine"}),
                        install_call("A.B", {"--location", "C:\\Apps & type nul > injected_args"}),
                        install_call("Q.Q", {"--override", "x", "y & z | w"})}));
        // The headings as typed, a line break shown as a blank, and nothing else printed.
        QVERIFY2(run.output.startsWith(expected_output({"Paint & Draw | <Pro> ^ 100% \"Edition\" (x)",
                                                        "Line break & type nul > injected_heading",
                                                        "%COMSPEC:C=& type nul > injected_percent &%",
                                                        "Quote \" & type nul > injected_quote \""})
                                       + QStringLiteral("Press any key")),
                 qPrintable(run.output));
    }

    void single_operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<JsonRef>("item");
        QTest::addColumn<Calls>("calls");
        QTest::addColumn<QString>("output"); // what the console prints before "pause"

        QTest::addRow("install under a hostile title")
            << "install"
            << record({{"text", "T & type nul > injected_title\n| type nul > injected_title2"}, {"command", "S.S"}})
            << Calls{install_call("S.S")}
            << expected_output({"T & type nul > injected_title | type nul > injected_title2"});
        QTest::addRow("uninstall under a hostile name")
            << "uninstall" << record({{"text", "U ^& type nul > injected_uninstall %%"}, {"command", "U.U"}})
            << Calls{{"uninstall", "--id", "U.U", "--accept-source-agreements"}}
            << expected_output({"U ^& type nul > injected_uninstall %%"});
        // A system action's own command is the job: its operators work as written.
        QTest::addRow("system action runs as written")
            << "system"
            << record({{"text", "Tidy & type nul > injected_system"},
                       {"command", "winget first& winget second \"a & b\"& echo written"},
                       {"type", "cmd"}})
            << Calls{{"first"}, {"second", "a & b"}}
            << expected_output({"Tidy & type nul > injected_system"}) + QStringLiteral("written\r\n");
    }

    void single_operations()
    {
        QFETCH(QString, operation);
        QFETCH(JsonRef, item);
        QFETCH(Calls, calls);
        QFETCH(QString, output);
        env->answers = {QMessageBox::Yes};
        if (operation == QLatin1String("install"))
            win->window().run_commands(item);
        else if (operation == QLatin1String("uninstall"))
            win->window().uninstall_app(item);
        else
            win->window().execute_system_action(item);
        const QString script = started_script();
        QVERIFY(!script.isEmpty());

        const WineRun run = run_script(script);
        verify_clean(run);
        QCOMPARE(run.calls, calls);
        QVERIFY2(run.output.startsWith(output + QStringLiteral("Press any key")), qPrintable(run.output));
    }

    // Wine's cmd (8.0) runs the right side of "&&" whatever the left side's exit code, so
    // only the successful reset is run here.
    void repair_resets_then_updates()
    {
        win->window().repair_winget_sources();
        const WineRun run = run_script(started_script(), QString(), QStringLiteral("0"));
        verify_clean(run);
        QCOMPARE(run.calls, (Calls{{"source", "reset", "--force"}, {"source", "update"}}));
        QVERIFY2(run.output.startsWith(expected_output({"Winget Quellen Reparatur"}) + QStringLiteral("Press any key")),
                 qPrintable(run.output));
    }

    // In a double-byte code page (Japanese here) the command processor can pair the last
    // byte of a UTF-8 character with the caret after it, which would free the operator that
    // the caret escapes.
    void double_byte_code_page_frees_no_operator()
    {
        const QString locale = QStringLiteral("ja_JP.UTF-8");
        // First prove that this wine reads scripts in that code page: a plain caret escape
        // after a Japanese character lets the redirection through.
        const QString naive = env->path(QStringLiteral("tmp/naive.cmd"));
        env->write_file(naive, QByteArray("@echo off\r\necho --- \xE3\x81\x82^&\xE3\x81\x82^>injected_naive ---\r\n"));
        const WineRun control = run_script(naive, locale);
        QVERIFY(control.finished);
        QVERIFY2(control.strays.contains(QFileInfo(naive).absolutePath() + QStringLiteral("/injected_naive"))
                     || control.strays.contains(QStringLiteral("work/injected_naive")),
                 "wine did not read the script in a double-byte code page, so this test proves nothing");

        QDir(QFileInfo(naive).absolutePath()).remove(QStringLiteral("injected_naive"));
        QFile::remove(naive);
        win->add_row(record({{"text", QStringLiteral("あ&あ>injected_a あ|あ<x")}, {"command", "A.A"}}), true);
        win->add_row(record({{"text", QStringLiteral("字^&type nul>injected_b 字\"&type nul>injected_c")},
                             {"command", "B.B"},
                             {"extra_args", QStringLiteral("--override \"字x\" --scope machine")}}),
                     true);
        win->add_row(record({{"text", QStringLiteral("é(x) ü%PATH%ü & type nul > injected_d あ")}, {"command", "C.C"}}),
                     true);
        env->answers = {QMessageBox::Yes};
        win->window().run_commands();
        const WineRun run = run_script(started_script(), locale);
        verify_clean(run);
        QCOMPARE(run.calls.size(), 3);
        QCOMPARE(run.calls[0], install_call("A.A"));
        // The quoted argument reaches winget in the console's code page; the rest is exact.
        QCOMPARE(run.calls[1].size(), 10);
        QCOMPARE(run.calls[1].mid(0, 5), (QStringList{"install", "-e", "--id", "B.B", "--override"}));
        QCOMPARE(run.calls[1].mid(6), (QStringList{"--scope", "machine"} + ACCEPT));
        QCOMPARE(run.calls[2], install_call("C.C"));
    }
};

QTEST_MAIN(WineTest)
#include "tst_wine.moc"
