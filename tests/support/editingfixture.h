#pragma once

#include "support/catalogwindow.h"
#include "support/popupdriver.h"

#include "app/translator.h"
#include "catalogue/jsonvalue.h"

#include <QByteArray>
#include <QDialogButtonBox>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPushButton;
class QGroupBox;

using Fields = QList<QPair<QString, QString>>;

// The text of a key in the shipped English language file, filled with `named`; a marker text
// when the file lacks the key, so that a comparison with it fails.
QString english(const char* key, const Translator::Named& named = {});

// JSON written with single quotes, which reads well inside C++ strings. (The moc reads a raw
// string literal as ordinary strings and takes a "//" in it for a comment.)
QByteArray json(const char* single_quoted);
QString text(const char* single_quoted);

// A catalogue as the program writes it, so that an unchanged save gives the same bytes.
QByteArray as_written(const QByteArray& json);

// The compact JSON text of a value, for comparing records.
QString compact(const JsonRef& value);

// Fills the fields of an EditDialog (each cleared, then typed) and presses `button`. When
// `seen` is given, it receives the dialog's title and then "<key>=<text>" for each field as
// the dialog showed it.
std::function<void(QWidget*)> fill_in(const Fields& fields, QDialogButtonBox::StandardButton button,
                                      QStringList* seen = nullptr);

// A window over a catalogue, with the places of its records named the way the menus do:
// "app:<category>:<index>", "system:SystemActions:<index>", "link:<group>:<index>".
class EditingWindow : public CatalogWindow {
public:
    explicit EditingWindow(const QByteArray& catalogue) : CatalogWindow(as_written(catalogue)) {}

    // The widget whose right click opens the record's menu: a row's check box in the first
    // list of the category, or the button.
    QWidget* widget_of(const QString& place) const;
    // The buttons of a group box of the system tools or web links page, in order.
    QList<QPushButton*> buttons_of(const QString& box_title) const;
    // The group box of a category title on a tab page (tab counted from 0), or nullptr.
    QGroupBox* category_box(const QString& title, int tab) const;
    // The record at a place of a catalogue document, or nullptr.
    static JsonRef record_at(const JsonRef& catalogue, const QString& place);
    // The texts of the widgets of the record's list: rows of a category, buttons of a group.
    QStringList shown_names(const QString& place) const;

    // Right-clicks the widget, answers the menu that opens by `path` and lets the chosen
    // item run; returns what the menu offered (empty when no menu opened).
    QStringList choose(QWidget* widget, const QStringList& path, QPoint at = QPoint());
    bool menu_opened = false;
};
