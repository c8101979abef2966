/*
 * Provides helpers for editing tests. They cover English texts from the shipped language file,
 * JSON written with single quotes, re-writing a catalogue in the program's layout, and a callback
 * that fills an EditDialog. EditingWindow resolves place strings such as "app:Browser:2" to the
 * widget to right-click, the catalogue record, or the names shown. choose drives the menu through
 * a MenuDriver, then lets the chosen action and its deferred deletions run.
 */
#include "support/editingfixture.h"

#include "catalogue/jsonreader.h"
#include "catalogue/jsonwriter.h"
#include "editing/editdialog.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

QString english(const char* key, const Translator::Named& named)
{
    // Static, so the language file is read once, on the first call, and kept for the rest of the
    // program.
    static const JsonRef table = read_json_object_file(QStringLiteral(TARNIVO_SOURCE_DIR "/lang/en.json"));
    const JsonRef text = table->get(key);
    // The marker names the key, so a failed comparison shows which text was missing.
    if (!text || !text->is_string())
        return QStringLiteral("<no English text for %1>").arg(QString::fromLatin1(key));
    if (named.isEmpty())
        return text->as_qstring();
    // A text whose placeholders cannot be filled gives a marker that no real text matches.
    return fill_placeholders(text->as_qstring(), named).value_or(QStringLiteral("<cannot fill>"));
}

QByteArray json(const char* single_quoted)
{
    // Every single quote becomes a double quote: "{'a':'b'}" gives {"a":"b"}. A text needing a
    // literal apostrophe cannot be written this way.
    return QByteArray(single_quoted).replace('\'', '"');
}

QString text(const char* single_quoted)
{
    return QString::fromUtf8(json(single_quoted));
}

QByteArray as_written(const QByteArray& json)
{
    // Parsing and writing with raw non-ASCII gives the bytes a save produces, so a test can expect
    // an unchanged save to match byte for byte.
    return write_json(parse_json(json), NonAscii::Raw);
}

QString compact(const JsonRef& value)
{
    return value ? QString::fromStdString(json_compact_text(value)) : QStringLiteral("<none>");
}

std::function<void(QWidget*)> fill_in(const Fields& fields, QDialogButtonBox::StandardButton button, QStringList* seen)
{
    // fields and button are copied into the callback, while seen is kept as a pointer and must
    // outlive the dialog's call.
    return [fields, button, seen](QWidget* widget) {
        auto* dialog = qobject_cast<EditDialog*>(widget);
        // Any other widget passed in is ignored, so the callback can be offered every pop-up.
        if (!dialog)
            return;
        if (seen) {
            seen->append(dialog->windowTitle());
            for (const auto& [key, line_edit] : dialog->editors)
                seen->append(key + u'=' + line_edit->text());
        }
        for (const auto& [key, text] : fields) {
            QLineEdit* line_edit = dialog->editor(key);
            // A field the dialog lacks only warns. The remaining fields are still filled and the
            // button is still pressed.
            if (!line_edit) {
                qWarning("the dialog has no field %s", qPrintable(key));
                continue;
            }
            // Clearing first makes the typed text replace the value the dialog was opened with.
            line_edit->clear();
            QTest::keyClicks(line_edit, text);
        }
        QTest::mouseClick(dialog->buttons->button(button), Qt::LeftButton);
    };
}

QWidget* EditingWindow::widget_of(const QString& place) const
{
    const QStringList parts = place.split(u':');
    // "app:Browser:2" splits into "app", "Browser" and "2", giving index 2. A missing or
    // non-numeric index gives 0 through toInt.
    const int index = parts.value(2).toInt();
    if (parts.value(0) == QLatin1String("app")) {
        AppCategoryDropList* found = list(parts.value(1));
        if (found)
            found->build_pending_rows(); // a tab builds its rows when first shown; this one may not have been
        // An index at or past the row count gives nullptr instead of reading outside the list.
        return found && index < found->entry_widgets.size() ? found->entry_widgets.at(index)->checkbox : nullptr;
    }
    const QList<QPushButton*> buttons =
        buttons_of(parts.value(0) == QLatin1String("system") ? QStringLiteral("System-Aktionen") : parts.value(1));
    return index < buttons.size() ? buttons.at(index) : nullptr;
}

QList<QPushButton*> EditingWindow::buttons_of(const QString& box_title) const
{
    for (int tab = 0; tab < window->tabs->count(); ++tab) {
        for (QGroupBox* box : window->tabs->widget(tab)->findChildren<QGroupBox*>()) {
            if (box->title() == box_title)
                return box->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        }
    }
    return {};
}

QGroupBox* EditingWindow::category_box(const QString& title, int tab) const
{
    for (QGroupBox* box : window->tabs->widget(tab)->findChildren<QGroupBox*>()) {
        if (box->title() == title)
            return box;
    }
    return nullptr;
}

JsonRef EditingWindow::record_at(const JsonRef& catalogue, const QString& place)
{
    const QStringList parts = place.split(u':');
    JsonRef list;
    if (parts.value(0) == QLatin1String("system")) {
        list = catalogue->array_member("SystemActions");
    } else {
        const JsonRef groups =
            catalogue->object_member(parts.value(0) == QLatin1String("app") ? "AppCategories" : "WebLinks");
        list = groups ? groups->array_member(parts.value(1).toStdString()) : nullptr;
    }
    const int index = parts.value(2).toInt();
    // An index past the list's end, or a missing group or list, gives nullptr.
    return list && index < static_cast<int>(list->items().size()) ? list->items()[index] : nullptr;
}

QStringList EditingWindow::shown_names(const QString& place) const
{
    const QStringList parts = place.split(u':');
    QStringList names;
    if (parts.value(0) == QLatin1String("app")) {
        if (const AppCategoryDropList* found = list(parts.value(1))) {
            for (const AppEntryWidget* row : found->entry_widgets)
                names.append(row->checkbox->text());
        }
        return names;
    }
    // Reads button texts in child order, using the same box choice as widget_of.
    for (const QPushButton* button :
         buttons_of(parts.value(0) == QLatin1String("system") ? QStringLiteral("System-Aktionen") : parts.value(1)))
        names.append(button->text());
    return names;
}

QStringList EditingWindow::choose(QWidget* widget, const QStringList& path, QPoint at)
{
    reveal(widget);
    // The driver exists before the right click and is read after it for what the menu offered and
    // whether it opened.
    MenuDriver menu(path);
    right_click(widget, at);
    // The chosen item runs from the event loop, so it has run only after this call.
    QCoreApplication::processEvents(); // the chosen item runs from the event loop
    // Widgets deleted with deleteLater by the item are destroyed before the test looks at the
    // window again.
    run_deferred_deletes();
    menu_opened = menu.opened;
    return menu.items;
}
