/*
 * Doubles each ampersand in a copy; the argument stays unchanged.
 */
#include "app/labeltext.h"

QString shown_as_written(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}
