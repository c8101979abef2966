#include "editing/entryfieldcheck.h"

#include "app/translator.h"
#include "app/weblink.h"
#include "commands/actionkind.h"
#include "commands/commandsafety.h"

#include <algorithm>

namespace entryfieldcheck {
namespace {

QString reason(const char* key, const QString& value = QString())
{
    return translator->get(QString::fromLatin1(key), {{QStringLiteral("value"), value}});
}

// A name heads rows, buttons, questions and script steps; it is needed, and on one line.
std::optional<QString> name_problem(const QString& text)
{
    if (text.trimmed().isEmpty())
        return reason("edit_dialog_name_missing");
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; }))
        return reason("edit_dialog_one_line");
    return std::nullopt;
}

std::optional<QString> address_problem(const QString& text)
{
    if (is_web_address(text))
        return std::nullopt;
    return reason("edit_dialog_bad_address", text);
}

} // namespace

std::optional<QString> problem(const QString& item_type, const QString& key, const QString& text)
{
    if (key == QLatin1String("text"))
        return name_problem(text);
    if (item_type == QLatin1String("app")) {
        // The id goes into install and uninstall lines, which refuse anything but a package id.
        if (key == QLatin1String("command") && !commandsafety::is_package_id(text))
            return reason("edit_dialog_bad_id", text);
        if (key == QLatin1String("url") && !text.isEmpty()) // empty: no homepage
            return address_problem(text);
        return std::nullopt;
    }
    if (item_type == QLatin1String("link") && key == QLatin1String("url"))
        return address_problem(text); // a link without an address has nothing to open
    if (item_type == QLatin1String("system") && key == QLatin1String("type")
        && action_kind(text) == ActionKind::Unknown)
        return reason("edit_dialog_bad_type", text);
    return std::nullopt;
}

} // namespace entryfieldcheck
