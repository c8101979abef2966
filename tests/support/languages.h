#pragma once

#include <QStringList>
#include <QTest>

// The languages the Language menu offers.
inline const QStringList MENU_LANGUAGES = {"de", "en", "es", "fr", "pt", "ru", "zh", "ja"};

// A data column named `column` with one row per language of the menu.
inline void add_language_rows(const char* column)
{
    QTest::addColumn<QString>(column);
    for (const QString& code : MENU_LANGUAGES)
        QTest::addRow("%s", qPrintable(code)) << code;
}
