#include "widgets/placeholdercolour.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>

namespace {

const char kColourProperty[] = "tarnivoPlaceholderColour";

void apply(QLineEdit* line_edit)
{
    const QColor colour = line_edit->property(kColourProperty).value<QColor>();
    QPalette palette = line_edit->palette();
    if (!colour.isValid() || palette.color(QPalette::PlaceholderText) == colour)
        return; // also ends the palette change that the line below causes
    palette.setColor(QPalette::PlaceholderText, colour);
    line_edit->setPalette(palette);
}

// Puts the colour back after every palette change, which is how a style sheet reaches the field.
class PlaceholderColourKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::Polish)
            apply(static_cast<QLineEdit*>(watched));
        return false;
    }
};

} // namespace

void keep_placeholder_colour(QLineEdit* line_edit, const QColor& colour)
{
    if (!line_edit->property(kColourProperty).isValid())
        line_edit->installEventFilter(new PlaceholderColourKeeper(line_edit));
    line_edit->setProperty(kColourProperty, colour);
    apply(line_edit);
}
