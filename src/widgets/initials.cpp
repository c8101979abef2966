#include "widgets/initials.h"

#include <QStringList>

namespace {

// Splits at runs of white space, counting "&" and "+" as white space.
QStringList initials_words(const QString& name)
{
    QStringList words;
    QString word;
    for (const QChar c : name) {
        if (c.isSpace() || c == u'&' || c == u'+') {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The first `count` characters of a word; a character outside the basic plane is not split.
QString leading_characters(const QString& word, int count)
{
    qsizetype end = 0;
    for (int taken = 0; taken < count && end < word.size(); ++taken) {
        const bool pair = word.at(end).isHighSurrogate() && end + 1 < word.size()
                          && word.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return word.left(end);
}

} // namespace

QString name_initials(const QString& name)
{
    const QStringList words = initials_words(name);
    if (words.isEmpty())
        return QStringLiteral("?");
    if (words.size() == 1)
        return leading_characters(words.first(), 2).toUpper();
    return (leading_characters(words.at(0), 1) + leading_characters(words.at(1), 1)).toUpper();
}
