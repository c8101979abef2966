#pragma once

#include "catalogue/jsonvalue.h"

#include <QString>

#include <optional>
#include <string_view>

class QObject;

// The one way to read an application entry of the catalogue. Rows, the details panel, the
// command lines, the search, the saved marks, the icon cache and the context menus all ask
// here, so that an entry means the same thing to each of them:
// - a member that is absent or JSON null is missing;
// - a member that holds a number, a truth value, a list or an object reads as its JSON text;
// - only an entry whose `type` is missing or is the text "install" is installed; any other
//   `type`, null included, is not installed by any path.
namespace appentry {

inline constexpr std::string_view TEXT = "text";
inline constexpr std::string_view COMMAND = "command";
inline constexpr std::string_view INFO = "info";
inline constexpr std::string_view URL = "url";
inline constexpr std::string_view VERSION = "version";
inline constexpr std::string_view TYPE = "type";
inline constexpr std::string_view DEFAULT = "default";
inline constexpr std::string_view EXTRA_ARGS = "extra_args";
inline constexpr std::string_view ICON_URL = "icon_url";
inline constexpr char INSTALL_TYPE[] = "install";

// The Qt property under which a row's check box carries its entry.
inline constexpr char CHECKBOX_PROPERTY[] = "action";

// A member of any catalogue record by the rules above; nothing when it is missing.
std::optional<QString> member_text(const JsonRef& record, std::string_view key);

std::optional<QString> name(const JsonRef& entry); // `text`, the display name
// The display name; throws MissingKeyError for an entry without one.
QString required_name(const JsonRef& entry);
std::optional<QString> id(const JsonRef& entry); // `command`, the winget id
std::optional<QString> info(const JsonRef& entry);
QString url(const JsonRef& entry); // empty: no homepage
QString version(const JsonRef& entry);
QString extra_args(const JsonRef& entry);
QString icon_url(const JsonRef& entry);
bool is_install(const JsonRef& entry);
// The initial mark of the row: `default` as a truth value, false when missing.
bool is_default(const JsonRef& entry);

// The entry that a row's check box carries, or nullptr.
JsonRef of_checkbox(const QObject* checkbox);

} // namespace appentry
