#pragma once

#include <QString>

// The stand-in for a missing picture: "&" and "+" count as blanks; no word gives "?", one
// word its first two characters, more words the first character of each of the first two;
// upper case. Shared by the rows and the details panel so both show the same letters.
QString name_initials(const QString& name);
