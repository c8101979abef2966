#pragma once

#include <QLabel>

// The small square in front of a row's name: shows "✓" while the row is ticked and emits
// clicked on a left press.
class SelectionBadge : public QLabel {
    Q_OBJECT

public:
    explicit SelectionBadge(QWidget* parent = nullptr);

    // The style sheets give the badge its look from its properties. After a property change
    // it restyles when it is next painted, not at once: a load that changes the marks of a
    // thousand rows then restyles only the badges that are on screen.
    void restyle_before_next_paint();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool restyle_due_ = false;
};
