/*
 * Reads the named members of catalogue entries. Every text accessor goes through member_text,
 * which turns an absent member, a JSON null or a null record into nothing. Accessors returning
 * QString map nothing to an empty string, so an empty value and a missing one cannot be told
 * apart. is_install, is_default and of_checkbox read the type, the default flag and the entry a
 * check box carries.
 */
#include "catalogue/appentry.h"

#include <QObject>
#include <QVariant>

namespace appentry {

std::optional<QString> member_text(const JsonRef& record, std::string_view key)
{
    const JsonRef value = record ? record->get(key) : nullptr;
    if (!value || value->is_null())
        return std::nullopt;
    return record->text_or(key);
}

std::optional<QString> name(const JsonRef& entry)
{
    return member_text(entry, TEXT);
}

QString required_name(const JsonRef& entry)
{
    if (const std::optional<QString> text = name(entry))
        return *text;
    // The exception carries the key name "text".
    throw MissingKeyError(std::string(TEXT));
}

std::optional<QString> id(const JsonRef& entry)
{
    return member_text(entry, COMMAND);
}

std::optional<QString> info(const JsonRef& entry)
{
    return member_text(entry, INFO);
}

QString url(const JsonRef& entry)
{
    return member_text(entry, URL).value_or(QString());
}

QString version(const JsonRef& entry)
{
    return member_text(entry, VERSION).value_or(QString());
}

QString extra_args(const JsonRef& entry)
{
    return member_text(entry, EXTRA_ARGS).value_or(QString());
}

QString icon_url(const JsonRef& entry)
{
    return member_text(entry, ICON_URL).value_or(QString());
}

bool is_install(const JsonRef& entry)
{
    const JsonRef type = entry ? entry->get(TYPE) : nullptr;
    // A JSON null `type` is not treated as missing here: it fails is_string and gives false.
    if (!type)
        return true;
    // The comparison is exact, so "Install" is not installed.
    return type->is_string() && type->as_utf8() == INSTALL_TYPE;
}

bool is_default(const JsonRef& entry)
{
    return entry && entry->flag_or(DEFAULT, false);
}

JsonRef of_checkbox(const QObject* checkbox)
{
    // A missing property, or one holding another type, gives a default-constructed JsonRef.
    return checkbox ? checkbox->property(CHECKBOX_PROPERTY).value<JsonRef>() : nullptr;
}

} // namespace appentry
