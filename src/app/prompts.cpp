/*
 * Sends every message box and file dialog through two private dispatchers, show and choose_file.
 * Each hands the request to a responder installed by tests when one is set, and otherwise runs the
 * real Qt dialog. The public helpers only pack their arguments into a Box or FileRequest. The
 * responders are shared namespace state that stays until it is replaced, and an empty function
 * brings the real dialogs back.
 */
#include "app/prompts.h"

#include <QFileDialog>

namespace prompts {
namespace {

// Set by tests; empty: the real dialogs.
BoxResponder box_responder;
FileResponder file_responder;

QMessageBox::Icon icon_of(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Information:
        return QMessageBox::Information;
    case BoxKind::Warning:
        return QMessageBox::Warning;
    case BoxKind::Critical:
        return QMessageBox::Critical;
    case BoxKind::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton show(const Box& box)
{
    if (box_responder)
        return box_responder(box);
    const bool is_question = box.kind == BoxKind::Question;
    // Questions get Yes and No; every other kind gets a single Ok.
    QMessageBox message(icon_of(box.kind), box.title, box.text,
                        is_question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, box.parent);
    // Texts carry names and addresses from the catalogue: shown as typed, never as markup.
    message.setTextFormat(Qt::PlainText);
    // The default button is applied only to questions, so a default passed with another kind is
    // ignored.
    if (is_question && box.default_button != QMessageBox::NoButton)
        message.setDefaultButton(box.default_button);
    const int answer = message.exec();
    // The clicked button is mapped back to its standard value; when no button was clicked (the box
    // was closed another way), the exec result is used as is.
    return message.clickedButton() ? message.standardButton(message.clickedButton())
                                   : static_cast<QMessageBox::StandardButton>(answer);
}

QString choose_file(const FileRequest& request)
{
    if (file_responder)
        return file_responder(request);
    if (request.kind == FileDialogKind::Save)
        return QFileDialog::getSaveFileName(request.parent, request.title, request.proposed, request.filter);
    return QFileDialog::getOpenFileName(request.parent, request.title, request.proposed, request.filter);
}

} // namespace

void information(QWidget* parent, const QString& title, const QString& text)
{
    show(Box{BoxKind::Information, parent, title, text, QMessageBox::NoButton});
}

void warning(QWidget* parent, const QString& title, const QString& text)
{
    show(Box{BoxKind::Warning, parent, title, text, QMessageBox::NoButton});
}

void critical(QWidget* parent, const QString& title, const QString& text)
{
    show(Box{BoxKind::Critical, parent, title, text, QMessageBox::NoButton});
}

bool question(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButton default_button)
{
    // Any answer but Yes counts as no, including a closed box or a responder returning another
    // button.
    return show(Box{BoxKind::Question, parent, title, text, default_button}) == QMessageBox::Yes;
}

QString save_file_name(QWidget* parent, const QString& title, const QString& proposed, const QString& filter)
{
    return choose_file(FileRequest{FileDialogKind::Save, parent, title, proposed, filter});
}

QString open_file_name(QWidget* parent, const QString& title, const QString& proposed, const QString& filter)
{
    return choose_file(FileRequest{FileDialogKind::Open, parent, title, proposed, filter});
}

void set_box_responder(BoxResponder responder)
{
    box_responder = std::move(responder);
}

void set_file_responder(FileResponder responder)
{
    file_responder = std::move(responder);
}

} // namespace prompts
