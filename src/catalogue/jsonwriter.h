#pragma once

#include "catalogue/jsonvalue.h"

#include <QByteArray>
#include <string>

enum class NonAscii {
    Raw,    // characters above U+007F as UTF-8 (the catalogue)
    Escaped // characters above U+007E as \uXXXX, surrogate pairs above U+FFFF (the settings file)
};

// The program's one layout for the files it writes: four spaces of indentation per level,
// one member or element per line, ": " after keys, "{}" and "[]" for empty containers,
// CR LF line breaks and no line break after the final bracket. A document written, read
// and written again comes out byte for byte the same.
QByteArray write_json(const JsonRef& value, NonAscii non_ascii);

// One line of compact JSON, for values shown as text.
std::string json_compact_text(const JsonRef& value);
