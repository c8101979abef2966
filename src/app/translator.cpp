/*
 * Holds one language's texts, loaded from a flat JSON object of key to text, and installs Qt's own
 * translation file for the same language. load_language clears and refills `translations`, then
 * load_qt_texts swaps the QTranslator installed in the application. get looks a key up, falling
 * back to a default text or the key itself, and passes the result through fill_placeholders only
 * when named values are given. fill_placeholders is a brace template filler that either fills
 * every placeholder or gives up. The global `translator` is the one instance the rest of the
 * program uses.
 */
#include "app/translator.h"

#include "app/paths.h"
#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Translator* translator = nullptr;

Translator::Translator(const QString& language_code)
{
    load_language(language_code);
}

Translator::~Translator()
{
    // The translator is removed from Qt only while an application object exists. After that,
    // unique_ptr simply deletes it.
    if (qt_texts && QCoreApplication::instance())
        QCoreApplication::removeTranslator(qt_texts.get());
}

void Translator::load_language(const QString& language_code)
{
    // Cleared first so that keys from an earlier language do not survive a switch.
    translations.clear();
    QString path = resource_path(QStringLiteral("lang/") + language_code + QStringLiteral(".json"));
    QString language_in_use = language_code;
    // An unknown code such as "xx" falls back to en.json, and Qt's texts then follow "en" as well.
    if (!QFileInfo::exists(path)) {
        path = resource_path(QStringLiteral("lang/en.json"));
        language_in_use = QStringLiteral("en");
    }
    // Qt's texts are chosen before the file is parsed, so they follow the language whose file was
    // picked even when that file turns out to be unreadable.
    load_qt_texts(language_in_use);
    try {
        const JsonRef table = read_json_object_file(path);
        for (const JsonValue::Member& member : table->members()) {
            Text text;
            if (member.value->is_string()) {
                text.value = member.value->as_qstring();
            } else {
                // A value that is not a string keeps its compact JSON text and is never filled, so
                // braces in it stay as they are.
                text.value = QString::fromStdString(json_compact_text(member.value));
                text.fillable = false;
            }
            // QHash::insert replaces an existing entry, so if a key comes twice among the members,
            // the later one wins.
            translations.insert(QString::fromStdString(member.key), text);
        }
    } catch (const JsonError&) {
        translations.clear(); // silently: every lookup falls back to its default or key
    }
}

void Translator::load_qt_texts(const QString& language_code)
{
    if (qt_texts && QCoreApplication::instance())
        QCoreApplication::removeTranslator(qt_texts.get()); // widgets are told and fetch Qt's texts anew
    qt_texts.reset();

    // "pt" and "zh" find qtbase_pt_BR and qtbase_zh_CN through the locale's likely region.
    const QLocale locale(language_code);
    const QStringList folders{resource_path(QStringLiteral("translations")),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // A fresh QTranslator is used so that a failed search leaves nothing installed; the old one
    // was already removed above.
    auto loaded = std::make_unique<QTranslator>();
    bool found = false;
    for (const QString& folder : folders) {
        for (const QString& name : {QStringLiteral("qtbase"), QStringLiteral("qt")}) {
            // The folder beside the program is searched before Qt's own folder, and "qtbase"
            // before "qt" in each. For "de", the first candidate is qtbase_de.qm. A file that
            // loads but holds no messages is skipped.
            if (loaded->load(locale, name, QStringLiteral("_"), folder) && !loaded->isEmpty()) {
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    // When nothing is found, Qt keeps its untranslated texts.
    if (!found)
        return;
    qt_texts = std::move(loaded);
    // Without an application object, the translator is kept but not installed.
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(qt_texts.get());
}

QString Translator::get(const QString& key, const std::optional<QString>& default_text, const Named& named) const
{
    QString candidate;
    bool fillable = true;
    auto found = translations.constFind(key);
    if (found != translations.constEnd()) {
        candidate = found->value;
        fillable = found->fillable;
    } else if (default_text) {
        candidate = *default_text;
    } else {
        candidate = key;
    }
    if (named.isEmpty() || !fillable)
        return candidate;
    // If filling fails, the text comes back unfilled. For example, "Hi {name}" given only ("user",
    // "Ann") returns "Hi {name}".
    return fill_placeholders(candidate, named).value_or(candidate);
}

namespace {

bool is_plain_name(const QString& name)
{
    // Names must consist of letters, digits or "_" and must not start with a digit: "name_1"
    // passes, while "1x" and "a.b" do not.
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> fill_placeholders(const QString& text, const Translator::Named& named)
{
    QString out;
    out.reserve(text.size());
    // Worked example: "{{a}} {n}" with n = "5" gives "{a} 5". "{{" becomes "{", "a" is copied,
    // "}}" becomes "}", the blank is copied, and "{n}" is replaced by "5".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'}') {
            if (i + 1 < text.size() && text.at(i + 1) == u'}') {
                out += u'}';
                ++i;
                continue;
            }
            return std::nullopt; // a single closing brace
        }
        if (c != u'{') {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == u'{') {
            out += u'{';
            ++i;
            continue;
        }
        // The name ends at the first "}", so "{a{b}" gives the name "a{b", which is not plain and
        // is refused.
        const qsizetype end = text.indexOf(u'}', i + 1);
        if (end < 0)
            return std::nullopt; // an opening brace without its partner
        const QString name = text.mid(i + 1, end - i - 1);
        if (!is_plain_name(name))
            return std::nullopt; // {}, {0}, {name:>4} and the like
        // If a name appears twice among the named values, the first pair wins.
        auto value = std::find_if(named.begin(), named.end(), [&](const auto& pair) { return pair.first == name; });
        if (value == named.end())
            return std::nullopt;
        out += value->second;
        // The loop's ++i then moves past the closing brace.
        i = end;
    }
    return out;
}
