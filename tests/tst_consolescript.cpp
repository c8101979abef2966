// The console script byte for byte: line order and ends, the commands as written, and titles
// and headings written so that the command processor only shows them.
#include "commands/consolescriptbytes.h"

#include <QtTest>

// Registers ScriptSteps with QMetaType so that it can be a column type in golden_bytes_data.
Q_DECLARE_METATYPE(ScriptSteps)

class ConsoleScriptTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every line ends in CR LF. The script opens with @echo off and the title line, each step adds
    // echo., the heading line and its command, and a blank line and pause close it, so n steps
    // give 3n+4 lines.
    void golden_bytes_data()
    {
        QTest::addColumn<ScriptSteps>("steps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("expected");

        // With no steps, the blank line and pause follow the title directly.
        QTest::addRow("empty list: four lines") << ScriptSteps{} << QStringLiteral("Winget Update")
                                                << QByteArray("@echo off\r\ntitle Winget Update\r\n\r\npause\r\n");
        // The command's && is written unescaped, while the same signs in a heading would get a
        // caret.
        QTest::addRow("&& in a command stays as written")
            << ScriptSteps{{QStringLiteral("Winget Quellen Reparatur"),
                            QStringLiteral("winget source reset --force && winget source update")}}
            << QStringLiteral("Winget Reparatur")
            << QByteArray("@echo off\r\ntitle Winget Reparatur\r\n"
                          "echo.\r\necho --- Winget Quellen Reparatur ---\r\n"
                          "winget source reset --force && winget source update\r\n"
                          "\r\npause\r\n");
        QTest::addRow("two steps: 3n+4 lines, in order")
            << ScriptSteps{{QStringLiteral("One"), QStringLiteral("winget a")},
                           {QStringLiteral("Two"), QStringLiteral("winget b")}}
            << QStringLiteral("T")
            << QByteArray("@echo off\r\ntitle T\r\necho.\r\necho --- One ---\r\nwinget a\r\n"
                          "echo.\r\necho --- Two ---\r\nwinget b\r\n\r\npause\r\n");
        // In the title and heading, each of &, >, <, |, ^, " and the parentheses gets a caret, and
        // % is doubled: "%PATH%" becomes "%%PATH%%".
        QTest::addRow("operators, escape, quote, percent in title and heading")
            << ScriptSteps{{QStringLiteral("Paint & Draw > x % y ^ z \"q\" | w < v (a)"), QStringLiteral("winget x")}}
            << QStringLiteral("A & B > C %PATH% D ^ E \" F")
            << QByteArray("@echo off\r\ntitle A ^& B ^> C %%PATH%% D ^^ E ^\" F\r\n"
                          "echo.\r\necho --- Paint ^& Draw ^> x %% y ^^ z ^\"q^\" ^| w ^< v ^(a^) ---\r\nwinget x\r\n"
                          "\r\npause\r\n");
        // LF, CR LF and a lone CR each become a single blank, so "second\r\nthird" gives "second
        // third", not two blanks.
        QTest::addRow("line breaks in title and heading become one blank")
            << ScriptSteps{{QStringLiteral("first\nsecond\r\nthird\rfourth"), QStringLiteral("winget x")}}
            << QStringLiteral("T\n& del x")
            << QByteArray("@echo off\r\ntitle T ^& del x\r\n"
                          "echo.\r\necho --- first second third fourth ---\r\nwinget x\r\n\r\npause\r\n");
        // The literal is split so that d is not read into the \x1A escape; NUL and \x1A become
        // blanks, and the tab is kept.
        QTest::addRow("other control characters become a blank, a tab stays")
            << ScriptSteps{{QStringLiteral("a\tb") + QChar(0) + QStringLiteral("c\x1A" "d"), QStringLiteral("winget x")}}
            << QStringLiteral("T")
            << QByteArray("@echo off\r\ntitle T\r\necho.\r\necho --- a\tb c d ---\r\nwinget x\r\n\r\npause\r\n");
        // ü is written as C3 BC and ß as C3 9F, with no byte-order mark and no code-page line; the
        // split keeps e out of the \x9F escape.
        QTest::addRow("für as UTF-8, no byte-order mark, no code page")
            << ScriptSteps{{QStringLiteral("Update für alle installierten Apps"), QStringLiteral("winget upgrade")}}
            << QStringLiteral("Grüße")
            << QByteArray("@echo off\r\ntitle Gr\xC3\xBC\xC3\x9F" "e\r\n"
                          "echo.\r\necho --- Update f\xC3\xBCr alle installierten Apps ---\r\nwinget upgrade\r\n"
                          "\r\npause\r\n");
        // A double-byte code page may pair the last byte of a UTF-8 character with a caret.
        QTest::addRow("a blank keeps a caret apart from a non-ASCII character")
            << ScriptSteps{{QStringLiteral("あ&あ>x é(1) ü ^ ü%P%"), QStringLiteral("winget x")}}
            << QStringLiteral("字|")
            << QByteArray("@echo off\r\ntitle \xE5\xAD\x97 ^|\r\n"
                          "echo.\r\necho --- \xE3\x81\x82 ^&\xE3\x81\x82 ^>x \xC3\xA9 ^(1^) \xC3\xBC ^^ "
                          "\xC3\xBC %%P%% ---\r\n"
                          "winget x\r\n\r\npause\r\n");
        // The command is left unescaped. Each LF becomes CR LF, so an existing CR LF turns into CR
        // CR LF and a lone CR stays as it is.
        QTest::addRow("a command is written as it stands, its line feeds as CR LF")
            << ScriptSteps{{QStringLiteral("Cmd"), QStringLiteral("echo %PATH% & ver\nver ^| more\r\nx\ry")}}
            << QStringLiteral("T")
            << QByteArray("@echo off\r\ntitle T\r\necho.\r\necho --- Cmd ---\r\n"
                          "echo %PATH% & ver\r\nver ^| more\r\r\nx\ry\r\n\r\npause\r\n");
        // An empty title leaves "title " with its trailing blank, and an empty heading leaves two
        // blanks between the dashes.
        QTest::addRow("empty title and heading")
            << ScriptSteps{{QString(), QStringLiteral("winget x")}} << QString()
            << QByteArray("@echo off\r\ntitle \r\necho.\r\necho ---  ---\r\nwinget x\r\n\r\npause\r\n");
    }

    void golden_bytes()
    {
        QFETCH(ScriptSteps, steps);
        QFETCH(QString, title);
        QFETCH(QByteArray, expected);
        // The bytes are compared whole, so any change in escaping, order or line ends fails the
        // row.
        QCOMPARE(console_script_bytes(steps, title), expected);
    }
};

QTEST_MAIN(ConsoleScriptTest)
#include "tst_consolescript.moc"
