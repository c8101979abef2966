#pragma once

#include <QLabel>

// The small square in front of a row's name: shows "✓" while the row is ticked and emits
// clicked on a left press.
class SelectionBadge : public QLabel {
    Q_OBJECT

public:
    explicit SelectionBadge(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
