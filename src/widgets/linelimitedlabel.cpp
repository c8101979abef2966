#include "widgets/linelimitedlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>

namespace {

// Below this many average characters a line says too little to be worth its room.
constexpr int MINIMUM_LINE_CHARACTERS = 16;

} // namespace

LineLimitedLabel::LineLimitedLabel(int max_lines, QWidget* parent)
    : QLabel(parent), max_lines_(std::max(1, max_lines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false); // the lines are broken here, at the width the label has
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LineLimitedLabel::set_full_text(const QString& text)
{
    full_text_ = text;
    setAccessibleName(text); // what is read out is the whole text, however it is shortened
    updateGeometry();
    fit();
}

int LineLimitedLabel::frame_height() const
{
    // Frame and style sheet padding: what the label's size has beyond its contents.
    return height() - contentsRect().height() + 2 * margin();
}

int LineLimitedLabel::text_width() const
{
    return contentsRect().width() - 2 * margin();
}

int LineLimitedLabel::text_height() const
{
    return contentsRect().height() - 2 * margin();
}

QSize LineLimitedLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int frame_width = width() - contentsRect().width() + 2 * margin();
    return {metrics.horizontalAdvance(full_text_) + frame_width + 1,
            max_lines_ * metrics.lineSpacing() + frame_height()};
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    const QSize whole = sizeHint();
    const int frame_width = width() - contentsRect().width() + 2 * margin();
    return {std::min(whole.width(), MINIMUM_LINE_CHARACTERS * fontMetrics().averageCharWidth() + frame_width),
            whole.height()};
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void LineLimitedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        fit();
    }
}

// Breaks the text at word boundaries (inside a word only when the word alone is wider than
// the line) and puts all that does not fit the earlier lines into the last one, elided.
LineLimitedLabel::Lines LineLimitedLabel::broken_into(int lines, int width) const
{
    if (lines <= 0)
        return {QString(), true};
    const QFontMetrics metrics = fontMetrics();
    QTextLayout layout(full_text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    bool cut = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == lines - 1) {
            const QString rest = full_text_.mid(line.textStart()).simplified();
            // Elided in fractions of a pixel, the line can still round up to one pixel more
            // than its width, and lose the end of its ellipsis.
            QString last = metrics.elidedText(rest, Qt::ElideRight, width);
            for (int room = width - 1; room > 0 && metrics.horizontalAdvance(last) > width; --room)
                last = metrics.elidedText(rest, Qt::ElideRight, room);
            cut = last != rest;
            shown.append(last);
            break;
        }
        shown.append(full_text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return {shown.join(u'\n'), cut};
}

// The height the lines take as they are painted. A line whose glyphs come from a fallback
// font (Chinese, Japanese) is taller than the label's own font says.
int LineLimitedLabel::painted_height(const QString& text, int width) const
{
    return fontMetrics().boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::AlignTop, text).height();
}

// As many lines as the label's height holds whole, up to its most: a line that does not fit
// whole is not shown at all, rather than with its lower part cut off.
void LineLimitedLabel::fit()
{
    const int width = text_width();
    if (width <= 0 || full_text_.isEmpty()) {
        elided_ = false;
        setText(full_text_);
        setToolTip(QString());
        return;
    }
    const int height = text_height();
    Lines shown;
    for (int lines = max_lines_; lines >= 0; --lines) {
        shown = broken_into(lines, width);
        if (lines == 0 || painted_height(shown.text, width) <= height)
            break;
    }
    elided_ = shown.cut;
    setText(shown.text);
    setToolTip(shown.cut ? full_text_ : QString());
}
