// What a catalogue entry may hold before its winget line goes into an elevated script,
// and the lines that come out.
#include "commands/commandsafety.h"
#include "commands/wingetlines.h"

#include <QtTest>

class CommandSafetyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void package_ids_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");

        QTest::addRow("publisher and name") << "Mozilla.Firefox" << true;
        QTest::addRow("several parts") << "Microsoft.VisualStudio.2022.Community" << true;
        QTest::addRow("store id, one part") << "9NBLGGH4NNS1" << true;
        QTest::addRow("signs a real id may hold") << "Evil&Co.App^1%PATH%!(x)'+-_" << true;
        QTest::addRow("non-ASCII") << QStringLiteral("Müller.Äpp") << true;
        QTest::addRow("128 characters") << QString(128, u'a') << true;

        QTest::addRow("empty") << "" << false;
        QTest::addRow("129 characters") << QString(129, u'a') << false;
        QTest::addRow("double quote ends the quoted id") << "Foo\" & calc & \"" << false;
        QTest::addRow("blank") << "Foo Bar" << false;
        QTest::addRow("no-break space") << QStringLiteral("Foo\u00A0Bar") << false;
        QTest::addRow("tab") << "Foo\tBar" << false;
        QTest::addRow("line feed") << "Foo\ncalc" << false;
        QTest::addRow("carriage return") << "Foo\rcalc" << false;
        QTest::addRow("other control character") << "Foo\x01" "Bar" << false;
        QTest::addRow("NUL") << QStringLiteral("Foo") + QChar(0) + QStringLiteral("Bar") << false;
        QTest::addRow("empty part") << "Foo..Bar" << false;
        QTest::addRow("leading dot") << ".Foo" << false;
        QTest::addRow("trailing dot") << "Foo." << false;
        for (const char* sign : {"\\", "/", ":", "*", "?", "<", ">", "|"})
            QTest::addRow("sign %s", sign) << QStringLiteral("Foo%1Bar").arg(QLatin1String(sign)) << false;
    }

    void package_ids()
    {
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        QCOMPARE(commandsafety::is_package_id(id), accepted);
    }

    void extra_args_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<bool>("accepted");

        QTest::addRow("empty") << "" << true;
        QTest::addRow("plain flags") << "--scope machine -v 1.2.3" << true;
        QTest::addRow("quoted installer switches") << "--override \"/VERYSILENT /MERGETASKS=!runcode\"" << true;
        QTest::addRow("separators inside quotes") << "--override \"a & b | c > d < e ^ f\"" << true;
        QTest::addRow("percent sign") << "--location \"%ProgramFiles%\\App\"" << true;
        QTest::addRow("parentheses") << "--location C:\\Apps(x86)" << true;
        QTest::addRow("tab") << "--scope\tmachine" << true;
        QTest::addRow("unbalanced quote keeps the rest quoted") << "--override \"a & b" << true;

        QTest::addRow("ampersand") << "--scope machine & calc" << false;
        QTest::addRow("double ampersand") << "x && calc" << false;
        QTest::addRow("pipe") << "x | calc" << false;
        QTest::addRow("redirection out") << "x > C:\\Windows\\evil.dll" << false;
        QTest::addRow("redirection in") << "x < file" << false;
        QTest::addRow("caret outside quotes") << "x ^& calc" << false;
        QTest::addRow("escaped quote would not open a quoted part") << "^\" & calc \"" << false;
        QTest::addRow("separator after a closed quote") << "\"a\" & calc" << false;
        QTest::addRow("line feed") << "--scope machine\ncalc" << false;
        QTest::addRow("line feed inside quotes") << "\"a\nb\"" << false;
        QTest::addRow("carriage return") << "x\rcalc" << false;
        QTest::addRow("NUL") << QStringLiteral("x") + QChar(0) << false;
    }

    void extra_args()
    {
        QFETCH(QString, args);
        QFETCH(bool, accepted);
        QCOMPARE(commandsafety::are_safe_extra_args(args), accepted);
    }

    void winget_lines()
    {
        QCOMPARE(winget_install_line("Mozilla.Firefox", ""),
                 "winget install -e --id \"Mozilla.Firefox\"  --accept-package-agreements --accept-source-agreements");
        QCOMPARE(winget_install_line("Mozilla.Firefox", "--scope machine"),
                 "winget install -e --id \"Mozilla.Firefox\" --scope machine --accept-package-agreements "
                 "--accept-source-agreements");
        // Percent signs are doubled so the command processor passes them on literally.
        QCOMPARE(winget_install_line("A%PATH%.B", "--location \"%TEMP%\""),
                 "winget install -e --id \"A%%PATH%%.B\" --location \"%%TEMP%%\" --accept-package-agreements "
                 "--accept-source-agreements");
        QCOMPARE(winget_uninstall_line("Mozilla.Firefox"),
                 "winget uninstall --id \"Mozilla.Firefox\" --accept-source-agreements");
        QCOMPARE(winget_uninstall_line("A%x%"), "winget uninstall --id \"A%%x%%\" --accept-source-agreements");
    }
};

QTEST_MAIN(CommandSafetyTest)
#include "tst_commandsafety.moc"
