#pragma once

#include <QString>

#include <optional>

// What the entry editor refuses to store: the values that the install, the links and the
// system actions would refuse later, checked with their own rules when OK is pressed.
// Records already in a catalogue are not judged here; they are read as they stand.
namespace entryfieldcheck {

// Why `text`, typed into the field `key` of an editor for `item_type` ("app", "system" or
// "link"), cannot be stored (a translated sentence), or nothing when it can. Fields without
// a rule, and empty optional ones (an application's homepage, its version), always can.
std::optional<QString> problem(const QString& item_type, const QString& key, const QString& text);

} // namespace entryfieldcheck
