#pragma once

#include <QString>

// A text from outside the program (a catalogue name, a category or tab title) for a widget
// that reads "&" as the mark of a keyboard shortcut: buttons, check boxes, group box titles,
// tab titles and menu entries. Every "&" is doubled, so the widget shows the text as written
// ("Office & Dokumente", and "&&" stays "&&") and no accidental Alt shortcut comes with it.
QString shown_as_written(const QString& text);
