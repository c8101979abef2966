#include "editing/editdialog.h"

#include "app/prompts.h"
#include "app/translator.h"
#include "catalogue/appentry.h"
#include "editing/entryfieldcheck.h"

#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

struct Field {
    const char* item_type;
    const char* key;
    const char* label_key; // nullptr: the fixed label
};

// The fields of each kind of record, top to bottom.
constexpr Field FIELDS[] = {
    {"app", "text", "display_name_label"},
    {"app", "command", "command_id_label"},
    {"app", "info", "info_tooltip_label"},
    {"app", "url", "homepage_url_label"},
    {"app", "version", nullptr},
    {"system", "text", "display_name_label"},
    {"system", "command", "command_id_label"},
    {"system", "type", "type_label"},
    {"link", "text", "display_name_label"},
    {"link", "url", "url_label"},
};

// The same in every language: it names the manifest folder the icon is looked up in.
const QString VERSION_LABEL = QStringLiteral("Version (für Icon)");

// However short the texts a dialog opens with, its fields have room for this many average
// characters of their font to type into.
constexpr int FIELD_WIDTH_IN_CHARACTERS = 72;

// The widest the dialog grows to show the texts it opens with: with a window frame around it,
// it still fits a screen of 1024x768 with room to spare. A longer text scrolls in its field.
constexpr int DIALOG_MAX_WIDTH = 960;

// A line edit that can tell how wide it has to be to show a text whole.
class EntryField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    int width_to_show(const QString& text) const
    {
        // A line edit keeps 2 px on either side of its text, and scrolls the text once the text
        // and a pixel for the cursor no longer fit between them. Some room after the last
        // character keeps it clear of the frame.
        constexpr int TEXT_SIDE_MARGIN = 2;
        const QMargins margins = textMargins() + contentsMargins();
        const int text_width = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 1 +
                               fontMetrics().averageCharWidth();
        const QSize contents(text_width + 2 * TEXT_SIDE_MARGIN + margins.left() + margins.right(), height());
        QStyleOptionFrame option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, this).width();
    }
};

// A label as a field's name inside a sentence: without its closing colon.
QString field_name(const QString& label)
{
    QString name = label.trimmed();
    while (name.endsWith(u':') || name.endsWith(u'\uFF1A'))
        name.chop(1);
    return name.trimmed();
}

} // namespace

EditDialog::EditDialog(const QString& item_type, QWidget* parent, const JsonRef& data)
    : QDialog(parent)
{
    const bool editing = data && data->is_object() && !data->members().empty();
    setWindowTitle(translator->get(editing ? QStringLiteral("edit_dialog_edit_title")
                                           : QStringLiteral("edit_dialog_add_title")));
    this->data = editing ? data : JsonValue::make_object();
    this->item_type = item_type;
    layout = new QFormLayout(this);

    for (const Field& field : FIELDS) {
        if (item_type != QLatin1String(field.item_type))
            continue;
        add_field(QString::fromLatin1(field.key),
                  field.label_key ? translator->get(QString::fromLatin1(field.label_key)) : VERSION_LABEL);
    }

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);

    fit_fields_to_texts();
}

void EditDialog::fit_fields_to_texts()
{
    // The main window's style sheet gives the fields their font only when they are polished;
    // measured before, the texts come out narrower than they are drawn.
    ensurePolished();
    int width = 0;
    for (const auto& [key, line_edit] : std::as_const(editors)) {
        const auto* field = static_cast<const EntryField*>(line_edit);
        width = std::max({width, field->fontMetrics().averageCharWidth() * FIELD_WIDTH_IN_CHARACTERS +
                                     field->width_to_show(QString()),
                          field->width_to_show(field->text())});
    }
    for (const auto& [key, line_edit] : std::as_const(editors))
        line_edit->setMinimumWidth(width);

    // The labels take their share of the width, and it differs from language to language.
    const int excess = minimumSizeHint().width() - DIALOG_MAX_WIDTH;
    if (excess > 0) {
        for (const auto& [key, line_edit] : std::as_const(editors))
            line_edit->setMinimumWidth(width - excess);
    }
}

void EditDialog::add_field(const QString& key, const QString& label)
{
    auto* line_edit = new EntryField(this);
    // A null shows as an empty field; a number or truth value as it stands in the file.
    line_edit->setText(appentry::member_text(data, key.toStdString()).value_or(QString()));
    line_edit->setCursorPosition(0); // a text longer than the field shows its start, not its tail
    line_edit->setAccessibleName(label);
    layout->addRow(label, line_edit);
    editors.append({key, line_edit});
}

JsonRef EditDialog::get_data() const
{
    JsonRef result = JsonValue::make_object();
    for (const auto& [key, line_edit] : editors)
        result->set(key.toStdString(), JsonValue::make_string(line_edit->text()));
    return result;
}

QLineEdit* EditDialog::editor(const QString& key) const
{
    for (const auto& [field_key, line_edit] : editors) {
        if (field_key == key)
            return line_edit;
    }
    return nullptr;
}

void EditDialog::accept()
{
    for (const auto& [key, line_edit] : std::as_const(editors)) {
        const std::optional<QString> problem = entryfieldcheck::problem(item_type, key, line_edit->text());
        if (!problem)
            continue;
        const auto* label = qobject_cast<QLabel*>(layout->labelForField(line_edit));
        prompts::warning(this, translator->get(QStringLiteral("edit_dialog_invalid_title")),
                         translator->get(QStringLiteral("edit_dialog_invalid_text"),
                                         {{QStringLiteral("field"), field_name(label ? label->text() : key)},
                                          {QStringLiteral("reason"), *problem}}));
        line_edit->setFocus();
        return; // the dialog stays open with what was typed
    }
    QDialog::accept();
}
