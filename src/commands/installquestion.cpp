/*
 * Builds the apps part of the install question: one elided bullet line for each name up to
 * INSTALL_QUESTION_NAMES, and one counting line for the rest.
 */
#include "commands/installquestion.h"

#include "app/translator.h"

QString install_question_apps(const QStringList& names, const QFontMetrics& metrics, int max_line_width)
{
    QStringList lines;
    for (QString name : names.mid(0, INSTALL_QUESTION_NAMES)) {
        for (QChar& c : name) {
            // A line break inside a name would start a new box line that elidedText does not
            // measure, so every kind of line break becomes a blank.
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = u' '; // one line per name
        }
        lines.append(metrics.elidedText(QStringLiteral("• ") + name, Qt::ElideRight, max_line_width));
    }
    if (names.size() > INSTALL_QUESTION_NAMES) {
        // With 18 names and the limit of 15, rest is "3".
        const QString rest = QString::number(names.size() - INSTALL_QUESTION_NAMES);
        lines.append(translator->get(QStringLiteral("install_confirm_more"), QStringLiteral("… and {count} more"),
                                     {{QStringLiteral("count"), rest}}));
    }
    return lines.join(u'\n');
}
