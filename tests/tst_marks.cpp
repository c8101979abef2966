// The marks of settings.json without a window: which saved state an entry's row takes, and
// which members the rows' states are saved as.

#include "catalogue/jsonreader.h"
#include "catalogue/marks.h"

#include <QTest>

#include <vector>

namespace {

// Turns a JSON array into its items in document order, one per row that the tests feed to
// SavedMarks or MarksWriter.
std::vector<JsonRef> entries_of(const QByteArray& json)
{
    return parse_json(json)->items();
}

// Each entry's saved state: "T", "F", or "-" for none.
QString states_of(const SavedMarks& saved, const std::vector<JsonRef>& entries)
{
    QStringList states;
    for (const JsonRef& entry : entries) {
        const std::optional<bool> state = saved.of(entry);
        // An empty optional becomes "-", true becomes "T" and false becomes "F"; for example, the
        // states true, false and none give "T F -".
        states.append(!state ? QStringLiteral("-") : *state ? QStringLiteral("T") : QStringLiteral("F"));
    }
    // The letters are joined with single spaces so they compare directly against the expected
    // strings; zero entries give an empty string.
    return states.join(u' ');
}

// The members in document order as "id=true".
QStringList members_of(const JsonRef& marks)
{
    QStringList members;
    // Walks members() in the order the object keeps them, because the writing cases compare that
    // order as well as the values.
    for (const JsonValue::Member& member : marks->members())
        members.append(QString::fromStdString(member.key) + u'='
                       + (member.value->as_bool() ? QStringLiteral("true") : QStringLiteral("false")));
    return members;
}

} // namespace

// In a data-driven Qt test, each *_data slot fills a table of named rows, and the slot of the same
// name runs once per row, reading the columns by name and type through QFETCH.
class MarksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("document"); // a settings document
        // A JSON array of entries, whose command member is the id looked up among the document's
        // checkboxes.
        QTest::addColumn<QByteArray>("entries");
        // The expected states, one letter per entry as states_of writes them.
        QTest::addColumn<QString>("states");

        QTest::addRow("each id found, whatever the order")
            << QByteArray(R"({"checkboxes": {"B": false, "A": true}})")
            << QByteArray(R"([{"command": "A"}, {"command": "B"}, {"command": "C"}])") << "T F -";
        // Only JSON booleans count: the string "true", the number 1, null, an object and a list
        // all give "-", while "F" shows that false is still read.
        QTest::addRow("values that are no truth value give no state")
            << QByteArray(R"({"checkboxes": {"A": "true", "B": 1, "C": null, "D": {}, "E": [true], "F": false}})")
            << QByteArray(R"([{"command": "A"}, {"command": "B"}, {"command": "C"}, {"command": "D"},
                              {"command": "E"}, {"command": "F"}])")
            << "- - - - - F";
        // The last value written wins even when it is no truth value: A ends false, B goes from
        // "x" to false, and C goes from false to 1, which gives no state.
        QTest::addRow("of an id written twice the later value counts")
            << QByteArray(R"({"checkboxes": {"A": true, "B": "x", "A": false, "B": false, "C": false, "C": 1}})")
            << QByteArray(R"([{"command": "A"}, {"command": "B"}, {"command": "C"}])") << "F F -";
        // Lookup goes by id and not by place, so both A rows take the one saved true.
        QTest::addRow("every row of an id takes its state")
            << QByteArray(R"({"checkboxes": {"A": true}})")
            << QByteArray(R"([{"command": "A"}, {"command": "B"}, {"command": "A"}])") << "T - T";
        // Rows with no command member, with a null command, or that are not objects get no state
        // even though matching keys exist; an empty-string command is still an id and finds the ""
        // key.
        QTest::addRow("entries without id have no state")
            << QByteArray(R"({"checkboxes": {"null": true, "entry": true, "": true, "x": true}})")
            << QByteArray(R"([{"text": "x"}, {"command": null}, "entry", null, {"command": ""}])") << "- - - - T";
        // Non-string commands are looked up by their compact JSON text, such as "[1,2]" for [1,
        // 2]; the escaped quotes in the C string spell the object's key.
        QTest::addRow("ids that are no text read as their JSON text")
            << QByteArray("{\"checkboxes\": {\"42\": true, \"true\": false, \"[1,2]\": true, \"{\\\"a\\\":1}\": true}}")
            << QByteArray(R"([{"command": 42}, {"command": true}, {"command": [1, 2]}, {"command": {"a": 1}}])")
            << "T F T T";
        QTest::addRow("escaped and plain non-ASCII ids are one id")
            << QByteArray(R"({"checkboxes": {"Zo\u00eb\ud83d\ude00.App": true}})")
            << QByteArray("[{\"command\": \"Zo\xc3\xab\xf0\x9f\x98\x80.App\"}]") << "T";
        // Whether the member is absent or an empty object, every entry reads as "-".
        QTest::addRow("no marks member") << QByteArray(R"({"language": "de"})")
                                         << QByteArray(R"([{"command": "A"}])") << "-";
        QTest::addRow("no marks") << QByteArray(R"({"checkboxes": {}})") << QByteArray(R"([{"command": "A"}])")
                                  << "-";
    }

    void reading()
    {
        QFETCH(QByteArray, document);
        QFETCH(QByteArray, entries);
        QFETCH(QString, states);

        // The checkboxes member goes to SavedMarks as get returns it, including when the key is
        // absent.
        const SavedMarks saved(parse_json(document)->get("checkboxes"));
        QCOMPARE(states_of(saved, entries_of(entries)), states);
    }

    // A checkboxes member that is present but not an object must make SavedMarks throw JsonError
    // with the exact message compared below.
    void marks_that_are_no_object_are_refused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addRow("list") << QByteArray(R"({"checkboxes": [{"A": true}]})");
        QTest::addRow("null") << QByteArray(R"({"checkboxes": null})");
        QTest::addRow("text") << QByteArray(R"({"checkboxes": "A"})");
    }

    void marks_that_are_no_object_are_refused()
    {
        QFETCH(QByteArray, document);
        try {
            const SavedMarks saved(parse_json(document)->get("checkboxes"));
            // Reached only when the constructor returns instead of throwing.
            QFAIL("read as marks");
        } catch (const JsonError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("'checkboxes' is not a JSON object"));
        }
    }

    void writing_data()
    {
        QTest::addColumn<QByteArray>("entries");
        // One tick per entry, given in row order.
        QTest::addColumn<QList<bool>>("checked");
        QTest::addColumn<QStringList>("members");

        QTest::addRow("rows in their order")
            << QByteArray(R"([{"command": "B"}, {"command": "A"}, {"command": "C"}])") << QList<bool>{false, true, false}
            << QStringList{"B=false", "A=true", "C=false"};
        // Each id gets one member at the place of its first row, and a tick on any of its rows
        // makes it true.
        QTest::addRow("a tick on a later row of an id is saved at its first place")
            << QByteArray(R"([{"command": "A"}, {"command": "B"}, {"command": "A"}])") << QList<bool>{false, true, true}
            << QStringList{"A=true", "B=true"};
        // Ticks combine like a logical or: true followed by false stays true.
        QTest::addRow("an untick on a later row keeps the tick")
            << QByteArray(R"([{"command": "A"}, {"command": "A"}])") << QList<bool>{true, false}
            << QStringList{"A=true"};
        QTest::addRow("two unticked rows of an id")
            << QByteArray(R"([{"command": "A"}, {"command": "A"}])") << QList<bool>{false, false}
            << QStringList{"A=false"};
        QTest::addRow("entries without id are left out")
            << QByteArray(R"([{"text": "x"}, "entry", {"command": null}, null, {"command": "A"}])")
            << QList<bool>{true, true, true, true, false} << QStringList{"A=false"};
        // Non-string ids are written under their JSON text and merged like text ids, so the two 42
        // rows give "42=true".
        QTest::addRow("ids that are no text are saved as their JSON text")
            << QByteArray(R"([{"command": 42}, {"command": [1, 2]}, {"command": 42}])") << QList<bool>{false, true, true}
            << QStringList{"42=true", "[1,2]=true"};
        // The string "42" and the number 42 share one key, so false followed by true gives
        // "42=true".
        QTest::addRow("a text id and a number id of the same text are one id")
            << QByteArray(R"([{"command": "42"}, {"command": 42}])") << QList<bool>{false, true}
            << QStringList{"42=true"};
        QTest::addRow("non-ASCII id as written")
            << QByteArray("[{\"command\": \"Zo\xc3\xab\xf0\x9f\x98\x80.App\"}]") << QList<bool>{true}
            << QStringList{QStringLiteral("Zoë😀.App=true")};
        // Zero rows still give an object, one with no members.
        QTest::addRow("no rows") << QByteArray("[]") << QList<bool>{} << QStringList{};
    }

    void writing()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QList<bool>, checked);
        QFETCH(QStringList, members);

        const std::vector<JsonRef> rows = entries_of(entries);
        // Guards the table, because checked[place] below needs one tick per row.
        QCOMPARE(rows.size(), std::size_t(checked.size()));
        // The writer is given the row count up front; take then hands back the finished marks.
        MarksWriter writer(rows.size());
        // Rows are added in order, which fixes the member order compared below.
        for (std::size_t place = 0; place < rows.size(); ++place)
            writer.add(rows[place], checked[qsizetype(place)]);
        const JsonRef marks = writer.take();
        QVERIFY(marks->is_object());
        QCOMPARE(members_of(marks), members);

        // What is written reads back: every row with an id takes the saved state of its id.
        const SavedMarks saved(marks);
        for (std::size_t place = 0; place < rows.size(); ++place) {
            const std::optional<bool> state = saved.of(rows[place]);
            // Rows for which MarkId yields nothing must read back with no state.
            if (!MarkId(rows[place])) {
                QVERIFY(!state);
                continue;
            }
            QVERIFY(state);
            // The expected state is derived from the members list: true only if "id=true" appears
            // in it.
            QCOMPARE(*state, members.contains(QString::fromStdString(*MarkId(rows[place])) + QStringLiteral("=true")));
        }
    }
};

// Runs the tests without a GUI application, since no widget is created.
QTEST_GUILESS_MAIN(MarksTest)
#include "tst_marks.moc"
