// The data that ships beside the program (apps.json, the language files, the logo) read
// the way the program reads it: a shipped file that the strict reader refuses, a language
// that lacks a key or mangles a placeholder, or a catalogue entry that cannot be installed
// would only show on a user's machine.

#include "support/languages.h"
#include "support/testenv.h"

#include "app/paths.h"
#include "app/translator.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonvalue.h"
#include "catalogue/jsonwriter.h"
#include "icons/imagecachemanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

namespace {

const QString kSourceDir = QStringLiteral(TARNIVO_SOURCE_DIR);

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The file read by the program's strict reader; null, with the reader's message, when it refuses it.
JsonRef read_shipped(const QString& relative, QString* error)
{
    try {
        return read_json_object_file(kSourceDir + u'/' + relative);
    } catch (const JsonError& failure) {
        *error = relative + QStringLiteral(": ") + QString::fromUtf8(failure.what());
        return nullptr;
    }
}

// Reads a shipped file into `variable`, or fails the test function with the reader's message.
#define READ_SHIPPED(variable, relative)                                    \
    QString variable##_error;                                               \
    const JsonRef variable = read_shipped(relative, &variable##_error);     \
    QVERIFY2(variable, qPrintable(variable##_error))

// The identifier rule of the winget manifest schema (dot-separated parts of 1 to 32
// characters, 2 to 8 parts, no blanks, quotes, path or wildcard characters, no control
// characters), with the single quote excluded as well: the id ends up on a command line.
bool is_plausible_winget_id(const QString& id)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[^.\s\\/:*?"'<>|\x00-\x1f\x7f]{1,32}(\.[^.\s\\/:*?"'<>|\x00-\x1f\x7f]{1,32}){1,7}$)"));
    return id.size() <= 128 && pattern.match(id).hasMatch();
}

bool is_https_address(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty()
        && !address.contains(QRegularExpression(QStringLiteral(R"([\s"'<>])")));
}

// The {name} placeholders of a text, doubled braces left out.
QStringList placeholders(QString text)
{
    text.replace(QStringLiteral("{{"), QString()).replace(QStringLiteral("}}"), QString());
    static const QRegularExpression pattern(QStringLiteral(R"(\{([^{}]*)\})"));
    QStringList names;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    names.sort();
    return names;
}

QString text_member(const JsonRef& record, const char* key)
{
    return record->string_member(key).value_or(QString());
}

} // namespace

class ShippedDataTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogue_reads_and_keeps_its_layout();
    void catalogue_tabs_name_existing_categories();
    void app_entry_is_installable_data();
    void app_entry_is_installable();
    void system_actions_and_web_links_are_usable();
    void language_file_matches_english_data();
    void language_file_matches_english();
    void logo_files_hold_every_size();
    void brand_icons_belong_to_shipped_entries();
    void program_licence_is_the_gpl();
};

void ShippedDataTest::catalogue_reads_and_keeps_its_layout()
{
    READ_SHIPPED(doc, QStringLiteral("apps.json"));
    QVERIFY(doc->array_member("TabStructure"));
    QVERIFY(doc->object_member("AppCategories"));
    QVERIFY(doc->array_member("SystemActions"));
    QVERIFY(doc->object_member("WebLinks"));
    QVERIFY(!doc->array_member("TabStructure")->items().empty());

    // The program's first save of an unchanged catalogue must not rewrite the shipped file.
    QCOMPARE(write_json(doc, NonAscii::Raw), file_bytes(kSourceDir + QStringLiteral("/apps.json")));
}

void ShippedDataTest::catalogue_tabs_name_existing_categories()
{
    READ_SHIPPED(doc, QStringLiteral("apps.json"));
    const JsonRef categories = doc->object_member("AppCategories");

    QSet<QString> on_tabs;
    for (const JsonRef& tab : doc->array_member("TabStructure")->items()) {
        const QString name = text_member(tab, "tab_name");
        QVERIFY2(!name.isEmpty(), "a tab without a name");
        const JsonRef titles = tab->array_member("categories");
        QVERIFY2(titles && !titles->items().empty(), qPrintable(name));
        for (const JsonRef& title : titles->items()) {
            QVERIFY2(title->is_string(), qPrintable(name));
            QVERIFY2(categories->contains(title->as_utf8()), qPrintable(name + ": " + title->as_qstring()));
            on_tabs.insert(title->as_qstring());
        }
    }

    // Every category is on a tab and holds entries; an id twice would share one check mark.
    QSet<QString> ids;
    for (const JsonValue::Member& category : categories->members()) {
        const QString title = QString::fromStdString(category.key);
        QVERIFY2(on_tabs.contains(title), qPrintable(title + " is on no tab"));
        QVERIFY2(category.value->is_array() && !category.value->items().empty(), qPrintable(title));
        for (const JsonRef& entry : category.value->items()) {
            const QString id = text_member(entry, "command");
            QVERIFY2(!ids.contains(id), qPrintable(id + " is listed twice"));
            ids.insert(id);
        }
    }
}

void ShippedDataTest::app_entry_is_installable_data()
{
    QTest::addColumn<JsonRef>("entry");
    READ_SHIPPED(doc, QStringLiteral("apps.json"));
    const JsonRef categories = doc->object_member("AppCategories");
    QVERIFY(categories);
    for (const JsonValue::Member& category : categories->members()) {
        if (!category.value->is_array())
            continue; // reported by catalogue_tabs_name_existing_categories
        int index = 0;
        for (const JsonRef& entry : category.value->items())
            QTest::addRow("%s #%d %s", category.key.c_str(), index++, entry->is_object() ? qPrintable(text_member(entry, "text")) : "?")
                << entry;
    }
}

void ShippedDataTest::app_entry_is_installable()
{
    QFETCH(JsonRef, entry);
    QVERIFY(entry->is_object());

    QVERIFY(!text_member(entry, "text").trimmed().isEmpty());
    QVERIFY(!text_member(entry, "info").trimmed().isEmpty());
    const QString id = text_member(entry, "command");
    QVERIFY2(is_plausible_winget_id(id), qPrintable(id));
    const QString url = text_member(entry, "url");
    QVERIFY2(is_https_address(url), qPrintable(url));

    // The optional keys, when present, in the form their readers expect.
    if (const JsonRef type = entry->get("type"))
        QCOMPARE(type->as_qstring(), QStringLiteral("install"));
    if (const JsonRef initial = entry->get("default"))
        QVERIFY(initial->is_bool());
    if (entry->contains("icon_url"))
        QVERIFY2(is_https_address(text_member(entry, "icon_url")), qPrintable(text_member(entry, "icon_url")));
}

void ShippedDataTest::system_actions_and_web_links_are_usable()
{
    READ_SHIPPED(doc, QStringLiteral("apps.json"));

    const auto& actions = doc->array_member("SystemActions")->items();
    QVERIFY(!actions.empty());
    for (const JsonRef& action : actions) {
        const QString text = text_member(action, "text");
        QVERIFY(!text.isEmpty());
        QVERIFY2(!text_member(action, "command").trimmed().isEmpty(), qPrintable(text));
        // PowerShell gets the command inside a double-quoted argument: a quote would end it.
        const QString type = text_member(action, "type");
        QVERIFY2(type == u"cmd" || type == u"powershell", qPrintable(text + ": " + type));
        if (type == u"powershell")
            QVERIFY2(!text_member(action, "command").contains(u'"'), qPrintable(text));
    }

    const JsonRef groups = doc->object_member("WebLinks");
    QVERIFY(!groups->members().empty());
    for (const JsonValue::Member& group : groups->members()) {
        QVERIFY2(group.value->is_array() && !group.value->items().empty(), group.key.c_str());
        for (const JsonRef& link : group.value->items()) {
            QVERIFY2(!text_member(link, "text").isEmpty(), group.key.c_str());
            QVERIFY2(is_https_address(text_member(link, "url")), qPrintable(text_member(link, "url")));
        }
    }
}

void ShippedDataTest::language_file_matches_english_data()
{
    QTest::addColumn<QString>("code");
    QStringList codes = MENU_LANGUAGES;
    // A language file that nobody listed is shipped too, so it is checked as well.
    for (const QString& name : QDir(kSourceDir + QStringLiteral("/lang")).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString code = name.chopped(5);
        if (!codes.contains(code))
            codes << code;
    }
    for (const QString& code : codes)
        QTest::addRow("%s", qPrintable(code)) << code;
}

void ShippedDataTest::language_file_matches_english()
{
    QFETCH(QString, code);
    const QString relative = QStringLiteral("lang/") + code + QStringLiteral(".json");
    READ_SHIPPED(english, QStringLiteral("lang/en.json"));
    READ_SHIPPED(table, relative);

    QStringList missing;
    for (const JsonValue::Member& member : english->members()) {
        if (!table->contains(member.key))
            missing << QString::fromStdString(member.key);
    }
    QStringList extra;
    for (const JsonValue::Member& member : table->members()) {
        if (!english->contains(member.key))
            extra << QString::fromStdString(member.key);
    }
    QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(u", ")));
    QVERIFY2(extra.isEmpty(), qPrintable("not in en.json: " + extra.join(u", ")));

    for (const JsonValue::Member& member : table->members()) {
        const QString key = QString::fromStdString(member.key);
        QVERIFY2(member.value->is_string(), qPrintable(key));
        const QString text = member.value->as_qstring();
        const QString source = english->get(member.key)->as_qstring();
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(key));

        const QStringList names = placeholders(source);
        QVERIFY2(placeholders(text) == names,
                 qPrintable(key + ": {" + placeholders(text).join(u',') + "} instead of {" + names.join(u',') + "}"));
        // Filled as the program fills it: every placeholder takes its value.
        Translator::Named named;
        for (const QString& name : names)
            named.append({name, QStringLiteral("<%1>").arg(name)});
        if (!named.isEmpty()) {
            const std::optional<QString> filled = fill_placeholders(text, named);
            QVERIFY2(filled.has_value(), qPrintable(key));
            for (const auto& [name, value] : named)
                QVERIFY2(filled->contains(value), qPrintable(key + ": " + name));
        }

        // A menu title keeps its one keyboard mnemonic.
        if (source.count(u'&') == 1 && !source.contains(QStringLiteral("&&")))
            QVERIFY2(text.count(u'&') == 1 && !text.endsWith(u'&'), qPrintable(key + ": " + text));
    }

    // Laid out like every other file of the program (and so shows clean diffs).
    QCOMPARE(write_json(table, NonAscii::Raw), file_bytes(kSourceDir + u'/' + relative));

    // And the program's own translator serves it.
    TestEnvironment env(QByteArray("{}"), code);
    QCOMPARE(translator->get(QStringLiteral("file_menu")), table->get("file_menu")->as_qstring());
    QCOMPARE(translator->get(QStringLiteral("config_file_not_found_text"), {{QStringLiteral("path"), QStringLiteral("C:/x")}}),
             fill_placeholders(table->get("config_file_not_found_text")->as_qstring(), {{QStringLiteral("path"), QStringLiteral("C:/x")}}).value());
}

void ShippedDataTest::logo_files_hold_every_size()
{
    QImageReader png(kSourceDir + QStringLiteral("/icons/logo.png"));
    QCOMPARE(png.format(), QByteArray("png"));
    QCOMPARE(png.size(), QSize(256, 256));
    QVERIFY(!png.read().isNull());

    if (!QImageReader::supportedImageFormats().contains("ico"))
        QSKIP("Qt's ICO reader is not installed");
    QImageReader ico(kSourceDir + QStringLiteral("/icons/logo.ico"), "ico");
    QSet<int> sizes;
    for (int i = 0; i < ico.imageCount(); ++i) {
        QVERIFY(ico.jumpToImage(i));
        const QImage image = ico.read();
        QVERIFY2(!image.isNull(), qPrintable(ico.errorString()));
        QCOMPARE(image.width(), image.height());
        QVERIFY(image.hasAlphaChannel());
        sizes.insert(image.width());
    }
    QCOMPARE(sizes, (QSet<int>{16, 32, 48, 256}));
}

// The brand icons beside the program: each belongs to an entry of the shipped catalogue, is
// a small picture that loads, and is what the icon cache answers for that entry, so the
// entry never asks the network. The theme's licence notice lies beside them.
void ShippedDataTest::brand_icons_belong_to_shipped_entries()
{
    READ_SHIPPED(doc, QStringLiteral("apps.json"));
    QList<JsonRef> entries;
    for (const JsonValue::Member& category : doc->object_member("AppCategories")->members()) {
        for (const JsonRef& entry : category.value->items())
            entries.append(entry);
    }
    TestEnvironment env(file_bytes(kSourceDir + QStringLiteral("/apps.json")));
    const QDir shipped(kSourceDir + QStringLiteral("/brands"));
    const QStringList pictures = shipped.entryList({QStringLiteral("*.png")}, QDir::Files);
    QVERIFY2(pictures.size() >= 30, "the brand icons are missing: run tools/render-brand-icons.sh");
    QVERIFY(QDir().mkpath(BRANDS_DIR));
    for (const QString& name : pictures)
        QVERIFY(QFile::copy(shipped.filePath(name), QDir(BRANDS_DIR).filePath(name)));

    ImageCacheManager cache;
    QSet<QString> shown;
    for (const JsonRef& entry : entries) {
        const QString found = cache.get_icon(entry);
        if (!found.isEmpty())
            shown.insert(QFileInfo(found).fileName());
    }
    for (const QString& name : pictures) {
        QVERIFY2(shown.contains(name), qPrintable(name + " is the brand icon of no shipped entry"));
        QImageReader reader(shipped.filePath(name), "png");
        QCOMPARE(reader.size(), QSize(64, 64));
        QVERIFY2(!reader.read().isNull(), qPrintable(name + ": " + reader.errorString()));
        QVERIFY2(QFileInfo(shipped.filePath(name)).size() < 8 * 1024, qPrintable(name + " is larger than an icon needs"));
    }
    QVERIFY(cache.active_downloads.size() == entries.size() - pictures.size());

    const QByteArray notice = file_bytes(shipped.filePath(QStringLiteral("COPYING-papirus")));
    QVERIFY(notice.contains("papirus-icon-theme"));
    QVERIFY(notice.contains("GPL-3"));
}

void ShippedDataTest::program_licence_is_the_gpl()
{
    const QByteArray licence = file_bytes(kSourceDir + QStringLiteral("/LICENSE"));
    QVERIFY(licence.startsWith("                    GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007"));
    QVERIFY(licence.contains("END OF TERMS AND CONDITIONS"));
    const QByteArray readme = file_bytes(kSourceDir + QStringLiteral("/README.md"));
    QVERIFY(readme.contains("GPL-3.0-or-later"));
}

QTEST_MAIN(ShippedDataTest)
#include "tst_shipped_data.moc"
