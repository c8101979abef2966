#pragma once

#include "catalogue/jsonvalue.h"

#include <QCheckBox>

// The name check box of a catalogue row. It carries its entry in the `action` property like
// every row's box, and also holds it where reading it costs no property lookup: saving and
// loading the marks read the entry of every box. A box that is given another entry through
// the property holds that one.
class EntryCheckBox : public QCheckBox {
public:
    explicit EntryCheckBox(const QString& text, QWidget* parent = nullptr);

    const JsonRef& entry() const { return entry_; }

    // The width the box gives its text, as its style lays the box out at its present width.
    int text_width() const;

protected:
    bool event(QEvent* event) override;

private:
    JsonRef entry_;
};

// The entry that a row's check box carries, or nullptr; cheap for the boxes of the rows.
JsonRef entry_of_checkbox(const QCheckBox* checkbox);
