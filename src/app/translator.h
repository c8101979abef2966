#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Serves every translatable text by key from the language file of one language
// (lang/<code>.json beside the program, lang/en.json when the code has none).
class Translator {
public:
    // Named values for the {name} placeholders of a text.
    using Named = QList<QPair<QString, QString>>;

    explicit Translator(const QString& language_code = QStringLiteral("en"));

    // Replaces the table with the language's file; an unreadable file gives an empty table.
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
};

// Fills {name} placeholders; returns nullopt when the text cannot be filled completely.
std::optional<QString> fill_placeholders(const QString& text, const Translator::Named& named);

// The process's one translator, created by the start-up before the main window.
extern Translator* translator;

// Shorthands for the common lookups.
inline QString tr_text(const QString& key) { return translator->get(key); }
