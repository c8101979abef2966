#pragma once

#include "catalogue/jsonvalue.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QDialogButtonBox;
class QFormLayout;
class QLineEdit;

// The form through which a catalogue record is edited or a new one is filled in: one line per
// key of the record's kind ("app", "system" or "link"), with OK and Cancel. The dialog never
// changes the record; its caller reads get_data() once it was accepted. OK is accepted only
// when every field holds what the install, the links and the system actions can use; otherwise
// a message names the first field that does not, and the dialog stays open as typed.
class EditDialog : public QDialog {
    Q_OBJECT

public:
    explicit EditDialog(const QString& item_type, QWidget* parent = nullptr, const JsonRef& data = nullptr);

    JsonRef data; // the record shown (only read), or a new empty one
    QString item_type;
    QFormLayout* layout = nullptr;
    QList<QPair<QString, QLineEdit*>> editors; // key and its field, in field order
    QDialogButtonBox* buttons = nullptr;

    void add_field(const QString& key, const QString& label);
    // One text member per field, in field order, exactly as typed.
    JsonRef get_data() const;
    // The field of a key, or nullptr.
    QLineEdit* editor(const QString& key) const;

    void accept() override;

private:
    // Makes the fields wide enough to show the texts they open with whole, within a width that
    // fits a small screen.
    void fit_fields_to_texts();
};
