// The strict reader and the exact writer that the catalogue, the settings file and the
// language files share.

#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "catalogue/memberlookup.h"
#include "support/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds depth opening brackets followed by as many closing ones, so a depth of 3 gives [[[]]]:
// arrays nested exactly depth deep with nothing else, which lets the tests sit right on
// JSON_MAX_DEPTH and one level past it.
QByteArray nested_arrays(std::size_t depth)
{
    return QByteArray(static_cast<qsizetype>(depth), '[') + QByteArray(static_cast<qsizetype>(depth), ']');
}

// Collects the keys of an object in the order members() keeps them, which is how the duplicate
// tests see at which place a repeated name ended up; the object is dereferenced without a check,
// so it must not be null.
QStringList member_names(const JsonRef& object)
{
    QStringList names;
    for (const auto& member : object->members())
        names << QString::fromStdString(member.key);
    return names;
}

} // namespace

// Each slot whose name ends in _data adds the rows that QTest runs through the slot of the same
// name without that suffix, one run per row.
class TestJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void round_trip_is_byte_exact_data();
    void round_trip_is_byte_exact();
    void hand_layout_is_rewritten_data();
    void hand_layout_is_rewritten();
    void settings_mode_escapes_non_ascii_data();
    void settings_mode_escapes_non_ascii();
    void duplicate_member_keeps_first_place_and_last_value();
    void repeated_names_in_objects_of_any_size_data();
    void repeated_names_in_objects_of_any_size();
    void lookup_by_name_data();
    void lookup_by_name();
    void unreadable_input_is_refused_data();
    void unreadable_input_is_refused();
    void nesting_up_to_the_limit_is_read();
    void object_file_needs_an_object_data();
    void object_file_needs_an_object();
    void unreadable_files_are_refused_data();
    void unreadable_files_are_refused();
};

void TestJson::round_trip_is_byte_exact_data()
{
    QTest::addColumn<QByteArray>("mode_raw"); // "raw" or "escaped"
    QTest::addColumn<QByteArray>("document");

    // Every document here is already in the layout the writer produces, four-space indents and one
    // member or item per line, so it must come back byte for byte: keys keep their written order,
    // unknown keys survive, and numbers such as 2.50, -0.0, 1E+5 and integers wider than 64 bits
    // keep their spelling.
    QTest::addRow("catalogue with unsorted and unknown keys") << QByteArray("raw") << crlf(R"({
    "WebLinks": {
        "Zeta": [
            {
                "url": "https://example.org/z",
                "text": "Z"
            }
        ],
        "Alpha": []
    },
    "x_unknown": {
        "nested": [
            1,
            2.50,
            -0.0,
            1E+5,
            18446744073709551615,
            -9223372036854775808,
            123456789012345678901234567890,
            true,
            false,
            null
        ],
        "empty_object": {},
        "empty_array": []
    },
    "TabStructure": {
        "not": "an array"
    },
    "AppCategories": {
        "Browser": [
            {
                "text": "Browser One",
                "command": "Maker.Browser",
                "default": 1,
                "type": "install",
                "zz_extra": [
                    []
                ]
            }
        ]
    },
    "SystemActions": []
})");
    QTest::addRow("non-ASCII as UTF-8") << QByteArray("raw")
                                        << crlf("{\n    \"Grüße\": \"Übersicht – 日本語 😀 \x7f ~\",\n"
                                                "    \"Ελληνικά\": [\n        \"ß\"\n    ]\n}");
    QTest::addRow("control characters and escapes") << QByteArray("raw") << crlf(
        R"({
    "escapes": "quote \" backslash \\ slash / b\b t\t n\n f\f r\r",
    "others": "\u0000 \u0001 \u001f \u000b",
    "key with \"quote\"": "\\u0041 stays text"
})");
    // Without members the object is written on one line, with no line end inside or after it.
    QTest::addRow("empty object") << QByteArray("raw") << QByteArray("{}");
    QTest::addRow("top-level array") << QByteArray("raw") << crlf("[\n    {},\n    [],\n    \"\"\n]");
    QTest::addRow("settings file") << QByteArray("escaped") << crlf(R"({
    "checkboxes": {
        "Zo\u00eb.App": true,
        "Emoji\ud83d\ude00": false,
        "Plain.App": true
    },
    "window_geometry": "01d9d0cb00030000",
    "language": "de"
})");
}

// Compares twice: the first write must equal the input, and reading and writing that output once
// more must still equal it, so a file rewritten on every save does not drift from one save to the
// next.
void TestJson::round_trip_is_byte_exact()
{
    QFETCH(QByteArray, mode_raw);
    QFETCH(QByteArray, document);
    const NonAscii mode = mode_raw == "raw" ? NonAscii::Raw : NonAscii::Escaped;

    const QByteArray first = write_json(parse_json(document), mode);
    QCOMPARE(first, document);
    QCOMPARE(write_json(parse_json(first), mode), document);
}

void TestJson::hand_layout_is_rewritten_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // Blanks and tabs between tokens, several members on one line and a trailing line end all give
    // way to the fixed layout, while the members keep their order, b before a, and empty
    // containers are written as {} and [].
    QTest::addRow("tabs and several members on one line")
        << QByteArray("{\t\"b\" :1 ,\"a\":[ 1,{ } ,[ ]],\n\t\t\"c\":{\"d\":\"e\"}}\n")
        << crlf("{\n    \"b\": 1,\n    \"a\": [\n        1,\n        {},\n        []\n    ],\n"
                "    \"c\": {\n        \"d\": \"e\"\n    }\n}");
    // In raw mode escapes of non-ASCII characters are decoded and written as UTF-8, a surrogate
    // pair escape as the one character it stands for.
    QTest::addRow("escaped non-ASCII becomes UTF-8")
        << QByteArray(R"({"name":"\u00dcbersicht \ud83d\ude00"})")
        << crlf("{\n    \"name\": \"Übersicht 😀\"\n}");
    QTest::addRow("needless escapes are dropped")
        << QByteArray(R"({"a":"\/\u0041\u007e"})")
        << crlf("{\n    \"a\": \"/A~\"\n}");
    QTest::addRow("LF and CR LF layouts")
        << QByteArray("{\r\n\"a\": [\n\"x\"\r\n]\n}\r\n")
        << crlf("{\n    \"a\": [\n        \"x\"\n    ]\n}");
    QTest::addRow("upper-case control escape") << QByteArray(R"({"a":"\u001F"})")
                                               << crlf("{\n    \"a\": \"\\u001f\"\n}");
}

void TestJson::hand_layout_is_rewritten()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(write_json(parse_json(input), NonAscii::Raw), expected);
}

void TestJson::settings_mode_escapes_non_ascii_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    // The text is written once as a key and once as a value, so each row checks both: printable
    // ASCII is written as it is, while DEL, though ASCII, is escaped.
    QTest::addRow("printable ASCII stays") << QStringLiteral(" !~A/z") << QByteArray(R"(" !~A/z")");
    QTest::addRow("DEL") << QStringLiteral("\x7f") << QByteArray(R"("\u007f")");
    QTest::addRow("Latin-1") << QStringLiteral("Zoë") << QByteArray(R"("Zo\u00eb")");
    // Hex digits are lower case, and characters beyond Latin-1 take the same four-digit escape.
    QTest::addRow("lower-case hex digits") << QStringLiteral("ÿ€") << QByteArray(R"("\u00ff\u20ac")");
    // Each character above U+FFFF becomes two escapes, high surrogate first, which the read back
    // through parse_json has to join again.
    QTest::addRow("above U+FFFF as surrogate pair") << QStringLiteral("😀𝄞")
                                                   << QByteArray(R"("\ud83d\ude00\ud834\udd1e")");
    QTest::addRow("control characters") << QStringLiteral("\t\x01") << QByteArray(R"("\t\u0001")");
}

void TestJson::settings_mode_escapes_non_ascii()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);

    // The one member has the text as key and as value, so the expected bytes are the opening
    // brace, CR LF, four spaces, the written key, ": ", the written value, CR LF and the closing
    // brace.
    JsonRef document = JsonValue::make_object();
    document->set(text.toStdString(), JsonValue::make_string(text));
    const QByteArray bytes = write_json(document, NonAscii::Escaped);
    QCOMPARE(bytes, "{\r\n    " + written + ": " + written + "\r\n}");
    // Each byte must lie below 0x7f, which rules out UTF-8 sequences and DEL alike; the cast
    // matters because a plain char may be signed, and then bytes from 0x80 up would read as
    // negative and pass.
    for (char c : bytes)
        QVERIFY(static_cast<unsigned char>(c) < 0x7f);

    // Reading the escaped bytes must restore the text exactly, for the key as for the value.
    const JsonRef back = parse_json(bytes);
    QCOMPARE(QString::fromStdString(back->members().front().key), text);
    QCOMPARE(back->members().front().value->as_qstring(), text);
}

void TestJson::duplicate_member_keeps_first_place_and_last_value()
{
    // The second "a" turns an object into an array but "a" stays first, "b" changes from 2 to
    // "two" in its first place, and the nested object "c" follows the same rule for its own "d".
    const JsonRef document = parse_json(R"({"a": {"x": 1}, "b": 2, "a": [3], "c": {"d": 1, "e": 2, "d": 3}, "b": "two"})");
    QCOMPARE(member_names(document), (QStringList{"a", "b", "c"}));
    QVERIFY(document->get("a")->is_array());
    QCOMPARE(document->get("a")->items().front()->as_integer(), 3);
    QCOMPARE(document->get("b")->as_qstring(), QStringLiteral("two"));
    QCOMPARE(member_names(document->get("c")), (QStringList{"d", "e"}));
    QCOMPARE(document->get("c")->get("d")->as_integer(), 3);
}

void TestJson::repeated_names_in_objects_of_any_size_data()
{
    QTest::addColumn<int>("count");           // distinct names, m0 .. m<count - 1>, in order
    QTest::addColumn<QList<int>>("repeated"); // names written once more afterwards, in order
    // Rows of 3, 8, 9 and 5000 distinct names, with repeats of the first, the last and middle
    // names; in the large row m0 comes back twice, so its third value is the one kept.
    QTest::addRow("small") << 3 << QList<int>{0, 2, 0};
    QTest::addRow("eight names") << 8 << QList<int>{0, 7};
    QTest::addRow("nine names") << 9 << QList<int>{8, 0, 8};
    QTest::addRow("many names") << 5000 << QList<int>{0, 4999, 2500, 0, 17};
}

// Whatever the size of the object: each name at its first place, with its last value.
void TestJson::repeated_names_in_objects_of_any_size()
{
    QFETCH(int, count);
    QFETCH(QList<int>, repeated);

    // For count 3 and repeats {0, 2, 0} the text is {"m0": 0, "m1": 1, "m2": 2, "m0": 100000,
    // "m2": 100001, "m0": 100002}, so the expected names are m0, m1, m2 and the expected values
    // 100002, 1 and 100001.
    QByteArray text("{");
    QStringList expected_names;
    QList<int> expected_values;
    for (int name = 0; name < count; ++name) {
        text += QByteArray(name ? ", " : "") + "\"m" + QByteArray::number(name) + "\": " + QByteArray::number(name);
        expected_names << QStringLiteral("m%1").arg(name);
        expected_values << name;
    }
    for (int again = 0; again < repeated.size(); ++again) {
        // Counting up from 100000 gives each repeat its own value, above any first value of these
        // rows (the largest is 4999), so a value kept from the wrong occurrence shows.
        const int value = 100000 + again;
        text += ", \"m" + QByteArray::number(repeated.at(again)) + "\": " + QByteArray::number(value);
        expected_values[repeated.at(again)] = value;
    }
    text += "}";

    const JsonRef document = parse_json(text);
    QCOMPARE(member_names(document), expected_names);
    for (int name = 0; name < count; ++name)
        QCOMPARE(document->members().at(name).value->as_integer(), expected_values.at(name));
}

void TestJson::lookup_by_name_data()
{
    QTest::addColumn<int>("count"); // members m0 .. m<count - 1>, their values their numbers
    QTest::addRow("no member") << 0;
    QTest::addRow("one member") << 1;
    QTest::addRow("nine members") << 9;
    QTest::addRow("many members") << 5000;
}

// Finds what a walk finds, without walking: every member, nothing for a name the object lacks.
void TestJson::lookup_by_name()
{
    QFETCH(int, count);
    JsonRef object = JsonValue::make_object();
    for (int name = 0; name < count; ++name)
        object->members().push_back({"m" + std::to_string(name), JsonValue::make_integer(name)});

    const MemberLookup lookup(object);
    // members_walked() is a counter of the JsonValue class; reading it before the lookups and
    // comparing after shows that no lookup, found or missing, walked the members.
    const std::uint64_t walked_before = JsonValue::members_walked();
    for (int name = 0; name < count; ++name) {
        const JsonRef value = lookup.get("m" + std::to_string(name));
        QVERIFY(value);
        QCOMPARE(value->as_integer(), name);
    }
    for (const char* absent : {"", "m", "M0", "m0 ", "x"})
        QVERIFY(!lookup.get(absent));
    QVERIFY(!lookup.get("m" + std::to_string(count)));
    QCOMPARE(JsonValue::members_walked(), walked_before);

    // Of two members of one name, the first, as get() finds it.
    object->members().push_back({"m0", JsonValue::make_string(std::string("later"))});
    const MemberLookup with_twin(object);
    QCOMPARE(with_twin.get("m0"), object->get("m0"));
    // Anything but an object holds no members.
    QVERIFY(!MemberLookup(nullptr).get("m0"));
    QVERIFY(!MemberLookup(JsonValue::make_array()).get("m0"));
}

void TestJson::unreadable_input_is_refused_data()
{
    QTest::addColumn<QByteArray>("input");

    // Rows of three kinds: encodings other than plain UTF-8 (a byte-order mark, also after blanks,
    // UTF-16, invalid sequences in strings, keys and outside them, a lone surrogate escape), text
    // that is not strict JSON, and input that goes past one document or past the nesting limit.
    QTest::addRow("empty") << QByteArray("");
    QTest::addRow("white space only") << QByteArray(" \r\n\t");
    QTest::addRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{}");
    QTest::addRow("byte-order mark after blanks") << QByteArray(" \xEF\xBB\xBF{}");
    // The length is passed because the bytes hold NULs, where the constructor from a plain char
    // pointer would stop; the trailing NUL row does the same.
    QTest::addRow("UTF-16 with byte-order mark") << QByteArray("\xFF\xFE{\0}\0", 6);
    QTest::addRow("Latin-1 byte in a string") << QByteArray("{\"a\": \"Gr\xFC\xDF\"}");
    QTest::addRow("lone continuation byte") << QByteArray("{\"a\": \"\x80\"}");
    QTest::addRow("truncated sequence") << QByteArray("{\"a\": \"\xE2\x82\"}");
    QTest::addRow("overlong encoding") << QByteArray("{\"a\": \"\xC0\xAF\"}");
    QTest::addRow("encoded surrogate") << QByteArray("{\"a\": \"\xED\xA0\x80\"}");
    QTest::addRow("beyond U+10FFFF") << QByteArray("{\"a\": \"\xF4\x90\x80\x80\"}");
    QTest::addRow("invalid byte in a key") << QByteArray("{\"\xFF\": 1}");
    QTest::addRow("non-ASCII outside strings") << QByteArray("{\"a\": 1}\xC3\xA4");
    QTest::addRow("lone surrogate escape") << QByteArray(R"({"a": "\ud800"})");
    QTest::addRow("raw control character in a string") << QByteArray("{\"a\": \"x\ty\"}");
    QTest::addRow("trailing comma") << QByteArray(R"({"a": 1,})");
    QTest::addRow("single quotes") << QByteArray("{'a': 1}");
    QTest::addRow("comment") << QByteArray("{} // note");
    QTest::addRow("NaN") << QByteArray(R"({"a": NaN})");
    QTest::addRow("two documents") << QByteArray("{}{}");
    QTest::addRow("trailing NUL") << QByteArray("{}\0", 3);
    QTest::addRow("unclosed object") << QByteArray(R"({"a": [1, 2])");
    QTest::addRow("nested too deep") << nested_arrays(JSON_MAX_DEPTH + 1);
}

void TestJson::unreadable_input_is_refused()
{
    QFETCH(QByteArray, input);
    try {
        parse_json(input);
        QFAIL("the input was read");
    } catch (const JsonError& error) {
        QVERIFY(std::string(error.what()).size() > 0);
        QVERIFY(!QByteArray(error.what()).startsWith("[json.exception"));
    }
}

void TestJson::nesting_up_to_the_limit_is_read()
{
    // Exactly JSON_MAX_DEPTH levels must be read, and the writer's output of that deepest document
    // must read again and write the same bytes, so reader and writer agree on the limit.
    const QByteArray deepest = nested_arrays(JSON_MAX_DEPTH);
    const JsonRef document = parse_json(deepest);
    QCOMPARE(write_json(parse_json(write_json(document, NonAscii::Raw)), NonAscii::Raw),
             write_json(document, NonAscii::Raw));
}

void TestJson::object_file_needs_an_object_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");

    QTest::addRow("object") << QByteArray(R"({"a": 1})") << true;
    QTest::addRow("array") << QByteArray("[]") << false;
    QTest::addRow("string") << QByteArray(R"("text")") << false;
    QTest::addRow("number") << QByteArray("7") << false;
    QTest::addRow("null") << QByteArray("null") << false;
}

void TestJson::object_file_needs_an_object()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    // read_json_file accepts any top-level value, so in each row a refusal can only come from the
    // object requirement.
    QVERIFY(read_json_file(path)); // any top level is JSON
    bool read = true;
    try {
        read_json_object_file(path);
    } catch (const JsonError&) {
        read = false;
    }
    QCOMPARE(read, readable);
}

void TestJson::unreadable_files_are_refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("missing file") << QStringLiteral("missing.json");
    QTest::addRow("folder") << QStringLiteral("folder.json");
}

void TestJson::unreadable_files_are_refused()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // Both rows use the same folder, where folder.json is created as a directory and missing.json
    // never exists, so one row finds nothing and the other finds something that is not a file;
    // each must end in JsonError.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.json")));
    QVERIFY_THROWS_EXCEPTION(JsonError, read_json_file(dir.filePath(name)));
}

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
