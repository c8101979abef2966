#include "widgets/initials.h"

#include <QChar>
#include <QList>

namespace {

// The words of `name` as lists of code points, split at runs of white space.
QList<QList<char32_t>> words_of(const QString& name)
{
    QList<QList<char32_t>> words;
    QList<char32_t> current;
    for (char32_t c : name.toUcs4()) {
        if (c == U'&' || c == U'+' || QChar::isSpace(c)) {
            if (!current.isEmpty())
                words.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        words.append(current);
    return words;
}

} // namespace

QString name_initials(const QString& name)
{
    const QList<QList<char32_t>> words = words_of(name);
    QList<char32_t> letters;
    if (words.isEmpty())
        return QStringLiteral("?");
    if (words.size() == 1) {
        letters = words.front().mid(0, 2);
    } else {
        letters = {words[0].front(), words[1].front()};
    }
    return QString::fromUcs4(letters.constData(), letters.size()).toUpper();
}
