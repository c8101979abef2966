#pragma once

#include <QLabel>
#include <QString>

// A label that shows its text on at most `max_lines` lines of its width, and never on more
// than its height holds whole: a text that needs more ends its last line shown in an ellipsis
// and is given whole as the tool tip. A screen reader reads the whole text. Its own height is
// that of all its lines, so the rows around it do not move as the window changes width.
class LineLimitedLabel : public QLabel {
public:
    explicit LineLimitedLabel(int max_lines, QWidget* parent = nullptr);

    void set_full_text(const QString& text);
    QString full_text() const { return full_text_; }
    // Whether the text shown is shorter than the whole text.
    bool elided() const { return elided_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Lines {
        QString text;
        bool cut = false;
    };

    int frame_height() const;
    int text_width() const;
    int text_height() const;
    Lines broken_into(int lines, int width) const;
    int painted_height(const QString& text, int width) const;
    void fit();

    int max_lines_;
    QString full_text_;
    bool elided_ = false;
};
