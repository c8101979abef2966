#pragma once

#include <QString>

// The letters that stand in for a missing icon: "&" and "+" count as blanks; no word gives
// "?", one word its first two characters, more words the first character of each of the
// first two; in upper case. Characters are code points, so a letter outside the Basic
// Multilingual Plane is never cut in half.
QString name_initials(const QString& name);
