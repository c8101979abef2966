#pragma once

#include <QString>

// The program's start-up sequence: identity, single instance, catalogue check, language,
// translator, main window, event loop. Returns the process's exit code.
int run_tarnivo(int argc, char** argv);

// The interface language at start: "en" without a settings file; else its `language` text,
// and when that is missing, empty, not a text or the file cannot be read, the language part
// of the system locale (or "en" when the system names none).
QString choose_language(const QString& settings_file_path);

// The language part of a locale name: the text before the first "_" ("de_DE" -> "de").
QString language_of_locale(const QString& locale_name);
