#pragma once

#include <QByteArray>

// A catalogue exactly as the program writes it, with unsorted keys, unknown keys and
// values of unexpected types, non-ASCII text and control characters.
QByteArray written_catalogue();
