#include "app/paths.h"
#include "app/translator.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TranslatorTest : public QObject {
    Q_OBJECT

private:
    // A program folder whose lang/ holds exactly the given files.
    static void write_lang(TestEnvironment& env, const QList<QPair<QString, QByteArray>>& files)
    {
        // The folder is emptied first so that no file from an earlier row can answer; the row with
        // no files at all expects the bare key.
        QDir lang(resource_path(QStringLiteral("lang")));
        for (const QString& name : lang.entryList(QDir::Files))
            lang.remove(name);
        for (const auto& [name, bytes] : files)
            env.write_file(lang.filePath(name), bytes);
    }

private Q_SLOTS:
    void lookup_and_filling_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("has_default");
        QTest::addColumn<QString>("default_text");
        // A flat list that lookup_and_filling reads two entries at a time as name and value.
        QTest::addColumn<QStringList>("named"); // name, value, name, value...
        QTest::addColumn<QString>("expected");

        const QStringList none;
        QTest::addRow("table text") << "plain" << false << "" << none << "From the table";
        QTest::addRow("table wins over default") << "plain" << true << "Default" << none << "From the table";
        // An empty table entry still counts as found, so the default is not used.
        QTest::addRow("empty table text is kept") << "empty" << true << "Default" << none << "";
        QTest::addRow("missing key, default") << "nope" << true << "Default" << none << "Default";
        QTest::addRow("missing key, empty default") << "nope" << true << "" << none << "";
        QTest::addRow("missing key, no default") << "nope" << false << "" << none << "nope";
        // With no named values the text comes back as stored, doubled braces included.
        QTest::addRow("no named values leave braces") << "braces" << false << "" << none << "{{a}} {path}";
        QTest::addRow("filled") << "greet" << false << "" << QStringList{"name", "Ana"} << "Hello Ana!";
        // Given any value, {{a}} becomes {a} and {path} takes C:\x as it is, backslash kept.
        QTest::addRow("doubled braces become single") << "braces" << false << "" << QStringList{"path", "C:\\x"}
                                                      << "{a} C:\\x";
        QTest::addRow("unused values ignored") << "greet" << false << ""
                                               << QStringList{"name", "Ana", "other", "1"} << "Hello Ana!";
        // Only error has a value, so {path} cannot be filled and the whole text stays as written,
        // {error} included.
        QTest::addRow("missing value: unfilled") << "two" << false << "" << QStringList{"error", "boom"}
                                                 << "{path}: {error}";
        // Rows up to the one with format options hold a broken or unsupported placeholder; each
        // leaves the text untouched even though x has a value.
        QTest::addRow("empty placeholder: unfilled") << "nope" << true << "a {} b" << QStringList{"x", "1"} << "a {} b";
        QTest::addRow("numbered placeholder: unfilled") << "nope" << true << "a {0}" << QStringList{"x", "1"} << "a {0}";
        QTest::addRow("single open brace: unfilled") << "nope" << true << "a { {x}" << QStringList{"x", "1"}
                                                     << "a { {x}";
        QTest::addRow("single close brace: unfilled") << "nope" << true << "{x} }" << QStringList{"x", "1"} << "{x} }";
        QTest::addRow("format options: unfilled") << "nope" << true << "{x:>4}" << QStringList{"x", "1"} << "{x:>4}";
        QTest::addRow("default is filled") << "nope" << true << "{count} apps" << QStringList{"count", "3"} << "3 apps";
        // When the key itself is the fallback text, its placeholders are filled too.
        QTest::addRow("key is filled") << "{count}x" << false << "" << QStringList{"count", "3"} << "3x";
        // The JSON number 42 comes back as the text "42", with nothing filled.
        QTest::addRow("non-text table value unfilled") << "number" << false << "" << QStringList{"x", "1"} << "42";
    }

    void lookup_and_filling()
    {
        QFETCH(QString, key);
        QFETCH(bool, has_default);
        QFETCH(QString, default_text);
        QFETCH(QStringList, named);
        QFETCH(QString, expected);

        TestEnvironment env;
        write_lang(env, {{"en.json", R"({"plain": "From the table", "empty": "", "braces": "{{a}} {path}",
                                         "greet": "Hello {name}!", "two": "{path}: {error}", "number": 42})"}});
        Translator tr(QStringLiteral("en"));
        Translator::Named values;
        // i + 1 < size drops a trailing name that has no value.
        for (int i = 0; i + 1 < named.size(); i += 2)
            values.append({named[i], named[i + 1]});
        // No default becomes nullopt, which differs from an empty default: compare the rows that
        // expect "nope" and "".
        const std::optional<QString> fallback = has_default ? std::optional<QString>(default_text) : std::nullopt;
        QCOMPARE(tr.get(key, fallback, values), expected);
    }

    void language_files_data()
    {
        QTest::addColumn<QStringList>("files"); // name, content, ...
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected"); // the text served for "title"

        const QByteArray en = R"({"title": "English"})";
        const QByteArray fr = R"({"title": "Français"})";
        QTest::addRow("own file") << QStringList{"en.json", en, "fr.json", fr} << "fr" << "Français";
        QTest::addRow("unknown code falls back to English") << QStringList{"en.json", en, "fr.json", fr} << "xx"
                                                            << "English";
        QTest::addRow("no files at all: the key") << QStringList{} << "fr" << "title";
        // The broken fr.json gives an empty table instead of falling back to en.json, so the key
        // is returned.
        QTest::addRow("broken own file: empty table, not English")
            << QStringList{"en.json", en, "fr.json", "{\"title\": "} << "fr" << "title";
        // The "BOM" marker becomes a real byte-order mark in language_files, and such a file is
        // not read as a table.
        QTest::addRow("byte-order mark: empty table")
            << QStringList{"en.json", en, "fr.json", "BOM" + QString::fromUtf8(fr)}
            << "fr" << "title";
        QTest::addRow("not an object: empty table") << QStringList{"en.json", en, "fr.json", "[1, 2]"} << "fr" << "title";
        // There is no de.json and en.json does not parse, so nothing answers but the key.
        QTest::addRow("broken English fallback: the key") << QStringList{"en.json", "nonsense"} << "de" << "title";
    }

    void language_files()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, code);
        QFETCH(QString, expected);

        TestEnvironment env;
        QList<QPair<QString, QByteArray>> content;
        for (int i = 0; i + 1 < files.size(); i += 2) {
            QByteArray bytes = files[i + 1].toUtf8();
            if (bytes.startsWith("BOM")) // QString would drop a real byte-order mark
                bytes.replace(0, 3, "\xEF\xBB\xBF");
            content.append({files[i], bytes});
        }
        write_lang(env, content);
        QCOMPARE(Translator(code).get(QStringLiteral("title")), expected);
    }

    void switching_replaces_the_whole_table()
    {
        TestEnvironment env;
        write_lang(env, {{"en.json", R"({"title": "English", "only_en": "x"})"},
                         {"de.json", R"({"title": "Deutsch"})"},
                         {"ja.json", "{broken"}});
        Translator tr(QStringLiteral("en"));
        tr.load_language(QStringLiteral("de"));
        QCOMPARE(tr.get(QStringLiteral("title")), QStringLiteral("Deutsch"));
        // Loading de replaces the table rather than merging with English, so only_en falls back to
        // its key.
        QCOMPARE(tr.get(QStringLiteral("only_en")), QStringLiteral("only_en"));
        tr.load_language(QStringLiteral("ja"));
        // ja.json does not parse, which empties the table, so the caller's default answers
        // "title".
        QCOMPARE(tr.get(QStringLiteral("title"), QStringLiteral("fallback")), QStringLiteral("fallback"));
    }
};

QTEST_MAIN(TranslatorTest)
#include "tst_translator.moc"
