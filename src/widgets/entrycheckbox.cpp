/*
 * Mirrors the `action` property of a row's check box in a field, refreshed at each change of that
 * property, so reading the entry skips the lookup.
 */
#include "widgets/entrycheckbox.h"

#include "catalogue/appentry.h"

#include <QDynamicPropertyChangeEvent>
#include <QStyle>
#include <QStyleOptionButton>

EntryCheckBox::EntryCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
}

bool EntryCheckBox::event(QEvent* event)
{
    // Setting a dynamic property sends this event, so each new entry reaches the field.
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == appentry::CHECKBOX_PROPERTY)
        entry_ = appentry::of_checkbox(this);
    return QCheckBox::event(event);
}

int EntryCheckBox::text_width() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's contents rectangle is the part beside the indicator where the text is drawn.
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
}

JsonRef entry_of_checkbox(const QCheckBox* checkbox)
{
    // A box made elsewhere (a plain QCheckBox with the property) reads the property.
    if (const auto* box = dynamic_cast<const EntryCheckBox*>(checkbox))
        return box->entry();
    return appentry::of_checkbox(checkbox);
}
