#pragma once

#include "catalogue/jsonvalue.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

// Every level of nesting costs stack in the writer and when a tree is freed, and a deep
// document balloons when it is written with indentation. No file of the program comes near
// this; a deeper one is refused instead of crashing the program.
inline constexpr std::size_t JSON_MAX_DEPTH = 512;

// Strict reading shared by the catalogue, the settings file and the language files:
// the bytes must be UTF-8 without a byte-order mark and hold one JSON text (RFC 8259).
// A member name that occurs twice in one object keeps its first place and its last value.
// Every failure throws JsonError with a message for the user.
JsonRef parse_json(const QByteArray& bytes);

// As parse_json, and the top level must be an object.
JsonRef parse_json_object(const QByteArray& bytes);
// Whether parse_json_object takes the bytes; a null array it never does.
bool is_json_object(const QByteArray& bytes);

// The bytes of the file; a missing file, a folder or a read error throws JsonError.
QByteArray read_file_bytes(const QString& path);

// Reads and parses the file; a missing file, a folder or a read error throws JsonError too.
JsonRef read_json_file(const QString& path);

// As read_json_file, and the top level must be an object.
JsonRef read_json_object_file(const QString& path);
