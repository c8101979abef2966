// What a catalogue entry may hold before its winget line goes into an elevated script,
// and the lines that come out.
#include "commands/commandsafety.h"
#include "commands/wingetlines.h"

#include <QtTest>

// Registers the enum with QMetaType so that it can serve as a column type for QTest::addColumn and
// QFETCH in extra_args_data and extra_args.
Q_DECLARE_METATYPE(commandsafety::ArgsCheck)

class CommandSafetyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows expect is_package_id to accept an id of 1 to 128 ASCII characters with no blanks,
    // controls or double quote, made of non-empty dot-separated parts, and free of each path sign
    // looped over at the end.
    void package_ids_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");

        QTest::addRow("publisher and name") << "Mozilla.Firefox" << true;
        QTest::addRow("several parts") << "Microsoft.VisualStudio.2022.Community" << true;
        QTest::addRow("store id, one part") << "9NBLGGH4NNS1" << true;
        // Signs such as &, ^, % and parentheses pass here: winget_lines writes the id inside
        // double quotes and doubles its percent signs instead.
        QTest::addRow("signs a real id may hold") << "Evil&Co.App^1%PATH%!(x)'+-_" << true;
        // 128 is the longest accepted id; the 129-character row below is rejected.
        QTest::addRow("128 characters") << QString(128, u'a') << true;

        QTest::addRow("empty") << "" << false;
        // A double-byte code page could take the closing quote into the last character.
        QTest::addRow("beyond ASCII") << QStringLiteral("Müller.Äpp") << false;
        QTest::addRow("beyond ASCII at the end") << QStringLiteral("Foo.字") << false;
        QTest::addRow("DEL") << "Foo\x7F" << false;
        QTest::addRow("129 characters") << QString(129, u'a') << false;
        QTest::addRow("double quote ends the quoted id") << "Foo\" & calc & \"" << false;
        QTest::addRow("blank") << "Foo Bar" << false;
        QTest::addRow("no-break space") << QStringLiteral("Foo\u00A0Bar") << false;
        QTest::addRow("tab") << "Foo\tBar" << false;
        QTest::addRow("line feed") << "Foo\ncalc" << false;
        QTest::addRow("carriage return") << "Foo\rcalc" << false;
        // The literal is split because "\x01Bar" would read the hex digits B and a into the
        // escape.
        QTest::addRow("other control character") << "Foo\x01" "Bar" << false;
        // QChar(0) is appended because a NUL inside a literal would end the string there.
        QTest::addRow("NUL") << QStringLiteral("Foo") + QChar(0) + QStringLiteral("Bar") << false;
        QTest::addRow("empty part") << "Foo..Bar" << false;
        QTest::addRow("leading dot") << ".Foo" << false;
        QTest::addRow("trailing dot") << "Foo." << false;
        // Eight rows, each named after its sign, so "sign |" tests "Foo|Bar".
        for (const char* sign : {"\\", "/", ":", "*", "?", "<", ">", "|"})
            QTest::addRow("sign %s", sign) << QStringLiteral("Foo%1Bar").arg(QLatin1String(sign)) << false;
    }

    void package_ids()
    {
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        QCOMPARE(commandsafety::is_package_id(id), accepted);
    }

    // The rows expect Separator for &, |, <, > or ^ outside a quoted part, and for a line feed,
    // carriage return or NUL anywhere; CodePage for a non-ASCII character directly before a quote
    // or percent sign; and Percent for any percent sign.
    void extra_args_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<commandsafety::ArgsCheck>("check");

        const auto safe = commandsafety::ArgsCheck::Safe;
        const auto separator = commandsafety::ArgsCheck::Separator;
        const auto code_page = commandsafety::ArgsCheck::CodePage;
        const auto percent = commandsafety::ArgsCheck::Percent;
        QTest::addRow("empty") << "" << safe;
        QTest::addRow("plain flags") << "--scope machine -v 1.2.3" << safe;
        QTest::addRow("quoted installer switches") << "--override \"/VERYSILENT /MERGETASKS=!runcode\"" << safe;
        // Inside double quotes the separators count as text, so this row is Safe.
        QTest::addRow("separators inside quotes") << "--override \"a & b | c > d < e ^ f\"" << safe;
        QTest::addRow("parentheses") << "--location C:\\Apps(x86)" << safe;
        QTest::addRow("tab") << "--scope\tmachine" << safe;
        // An opening quote with no partner leaves the rest of the line quoted, so the & after it
        // stays Safe.
        QTest::addRow("unbalanced quote keeps the rest quoted") << "--override \"a & b" << safe;
        // Non-ASCII characters pass when they are not followed by a quote or percent sign: here ü
        // is followed by r, 字 by x, and é stands last.
        QTest::addRow("beyond ASCII before other signs") << QStringLiteral("--location \"C:\\Jürgen\\字x\" é") << safe;

        QTest::addRow("ampersand") << "--scope machine & calc" << separator;
        QTest::addRow("double ampersand") << "x && calc" << separator;
        QTest::addRow("pipe") << "x | calc" << separator;
        QTest::addRow("redirection out") << "x > C:\\Windows\\evil.dll" << separator;
        QTest::addRow("redirection in") << "x < file" << separator;
        QTest::addRow("caret outside quotes") << "x ^& calc" << separator;
        // The caret stands outside quotes and does not open a quoted part with the quote after it,
        // so the & is still seen as a separator.
        QTest::addRow("escaped quote would not open a quoted part") << "^\" & calc \"" << separator;
        QTest::addRow("separator after a closed quote") << "\"a\" & calc" << separator;
        QTest::addRow("line feed") << "--scope machine\ncalc" << separator;
        // A line feed is rejected even inside quotes, unlike the other separators.
        QTest::addRow("line feed inside quotes") << "\"a\nb\"" << separator;
        QTest::addRow("carriage return") << "x\rcalc" << separator;
        QTest::addRow("NUL") << QStringLiteral("x") + QChar(0) << separator;
        // In a double-byte code page the character would take the quote or percent sign.
        QTest::addRow("beyond ASCII before a quote") << QStringLiteral("字\" & calc \"") << code_page;
        QTest::addRow("beyond ASCII before a closing quote") << QStringLiteral("--override \"字\"") << code_page;
        QTest::addRow("beyond ASCII before a percent sign") << QStringLiteral("\"é%x%\"") << code_page;
        // A script line can hold a percent sign only doubled, which is not what the catalogue says.
        QTest::addRow("percent sign inside quotes") << "--location \"%ProgramFiles%\\App\"" << percent;
        QTest::addRow("percent sign outside quotes") << "--log %TEMP%\\x.log" << percent;
        // A single percent sign with no partner gives Percent as well.
        QTest::addRow("single percent sign") << "--override /volume=50%" << percent;
    }

    void extra_args()
    {
        QFETCH(QString, args);
        QFETCH(commandsafety::ArgsCheck, check);
        QCOMPARE(commandsafety::check_extra_args(args), check);
    }

    void winget_lines()
    {
        // With empty extra args, the blanks on both sides of them remain, giving two blanks after
        // the quoted id.
        QCOMPARE(winget_install_line("Mozilla.Firefox", ""),
                 "winget install -e --id \"Mozilla.Firefox\"  --accept-package-agreements --accept-source-agreements");
        // The extra args go in unchanged between the quoted id and the agreement flags.
        QCOMPARE(winget_install_line("Mozilla.Firefox", "--scope machine"),
                 "winget install -e --id \"Mozilla.Firefox\" --scope machine --accept-package-agreements "
                 "--accept-source-agreements");
        // Percent signs are doubled so the command processor passes them on literally.
        QCOMPARE(winget_install_line("A%PATH%.B", "--location \"%TEMP%\""),
                 "winget install -e --id \"A%%PATH%%.B\" --location \"%%TEMP%%\" --accept-package-agreements "
                 "--accept-source-agreements");
        // The uninstall line has no -e and carries only the source agreement flag.
        QCOMPARE(winget_uninstall_line("Mozilla.Firefox"),
                 "winget uninstall --id \"Mozilla.Firefox\" --accept-source-agreements");
        // Percent signs in the id are doubled here too: "A%x%" becomes "A%%x%%".
        QCOMPARE(winget_uninstall_line("A%x%"), "winget uninstall --id \"A%%x%%\" --accept-source-agreements");
    }
};

QTEST_MAIN(CommandSafetyTest)
#include "tst_commandsafety.moc"
