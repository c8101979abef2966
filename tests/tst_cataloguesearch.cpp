// Which entries a search finds, without a window: every category in catalogue order, with the
// entry's place in its category (the result row's menu edits by it).

#include "catalogue/cataloguesearch.h"
#include "catalogue/jsonreader.h"

#include <QTest>

namespace {

// The catalogue every search runs on: "Odd" is not a list and is skipped as a whole, and in Tools
// the nameless entry and the 7 are never found yet still take up places, so "Fire Starter" stays
// at position 2.
const QByteArray CATALOGUE = R"({
    "AppCategories": {
        "Browsers": [{"text": "Firefox", "command": "Mozilla.Firefox"},
                     {"text": "Chrome", "command": "Google.Chrome"}],
        "Odd": "not a list",
        "Tools": [{"command": "Nameless.Fire"}, 7, {"text": "Fire Starter"},
                  {"text": "Remover", "command": "Tools.Remover", "type": "uninstall"}]
    }
})";

} // namespace

class CatalogueSearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void finds_data()
    {
        QTest::addColumn<QString>("text");
        // The found list is compared in order, so each expected list also fixes the order of
        // categories and of entries inside one category.
        QTest::addColumn<QStringList>("hits"); // "category/position/name"

        QTest::addRow("name in any case, outer blanks ignored, places kept past left-out entries")
            << "  FIRE " << QStringList{"Browsers/0/Firefox", "Tools/2/Fire Starter"};
        QTest::addRow("winget id") << "google." << QStringList{"Browsers/1/Chrome"};
        QTest::addRow("inner blank takes part") << "fire s" << QStringList{"Tools/2/Fire Starter"};
        QTest::addRow("entry of any type") << "REMOVER" << QStringList{"Tools/3/Remover"};
        // The entry's id "Nameless.Fire" contains the text, yet an entry without a name is never
        // returned.
        QTest::addRow("nameless entry never found by its id") << "nameless" << QStringList{};
        QTest::addRow("blank text finds nothing") << "   " << QStringList{};
    }

    void finds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, hits);
        const JsonRef config = parse_json(CATALOGUE);
        QStringList found;
        for (const SearchHit& hit : search_catalogue(config, text))
            found.append(QStringLiteral("%1/%2/%3").arg(hit.category).arg(hit.position).arg(hit.entry->text_or("text")));
        QCOMPARE(found, hits);
    }

    void no_catalogue_finds_nothing()
    {
        // A null catalogue and one without "AppCategories" both give an empty list rather than
        // failing.
        QVERIFY(search_catalogue(nullptr, QStringLiteral("fire")).isEmpty());
        QVERIFY(search_catalogue(parse_json("{}"), QStringLiteral("fire")).isEmpty());
    }
};

QTEST_MAIN(CatalogueSearchTest)
#include "tst_cataloguesearch.moc"
