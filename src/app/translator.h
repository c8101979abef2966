#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

class QTranslator;

// Serves every translatable text by key from the language file of one language
// (lang/<code>.json beside the program, lang/en.json when the code has none), and puts Qt's
// own texts (the buttons of message boxes and dialogs, the standard context menus) into the
// same language where Qt's translation of it is installed.
class Translator {
public:
    // Named values for the {name} placeholders of a text.
    using Named = QList<QPair<QString, QString>>;

    explicit Translator(const QString& language_code = QStringLiteral("en"));
    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // Replaces the table with the language's file; an unreadable file gives an empty table.
    // Qt's own texts follow the language whose file is used.
    void load_language(const QString& language_code);

    // The key's text, else `default_text`, else the key itself. Only when named values are
    // given are they filled in: {name} takes its value, {{ and }} stand for one brace. A text
    // that cannot be filled completely comes back unfilled.
    QString get(const QString& key, const std::optional<QString>& default_text = std::nullopt,
                const Named& named = {}) const;
    QString get(const QString& key, const Named& named) const { return get(key, std::nullopt, named); }

    bool is_empty() const { return translations.isEmpty(); }

private:
    struct Text {
        QString value;
        bool fillable = true; // false for table values that are not JSON strings
    };
    QHash<QString, Text> translations;

    // Qt's own texts in the language of the file in use: qtbase_<code>.qm (or the qt_<code>.qm
    // that bundles it) from the folder "translations" beside the program, else from Qt's own
    // translations folder. Nothing is installed when neither has the language.
    void load_qt_texts(const QString& language_code);
    std::unique_ptr<QTranslator> qt_texts;
};

// Fills {name} placeholders; returns nullopt when the text cannot be filled completely.
std::optional<QString> fill_placeholders(const QString& text, const Translator::Named& named);

// The process's one translator, created by the start-up before the main window.
extern Translator* translator;

// Shorthands for the common lookups.
inline QString tr_text(const QString& key) { return translator->get(key); }
