#pragma once

#include <QColor>

class QLineEdit;

// Gives the placeholder text of `line_edit` the colour `colour`, and keeps it there when a
// style sheet sets the field's palette again. Qt's style sheets of this version draw a
// placeholder in the text colour at half strength, which on the program's backgrounds falls
// short of a readable contrast; they have no property of their own for it.
void keep_placeholder_colour(QLineEdit* line_edit, const QColor& colour);
