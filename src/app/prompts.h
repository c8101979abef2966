#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Every message box and file dialog of the program goes through here, so that tests can
// answer them without a person (set_box_responder, set_file_responder).
namespace prompts {

enum class BoxKind { Information, Warning, Critical, Question };

struct Box {
    BoxKind kind;
    QWidget* parent;
    QString title;
    QString text;
    QMessageBox::StandardButton default_button; // NoButton: none named
};

void information(QWidget* parent, const QString& title, const QString& text);
void warning(QWidget* parent, const QString& title, const QString& text);
void critical(QWidget* parent, const QString& title, const QString& text);

// A Yes/No question; true only for Yes. The default button is No unless told otherwise.
bool question(QWidget* parent, const QString& title, const QString& text,
              QMessageBox::StandardButton default_button = QMessageBox::No);

enum class FileDialogKind { Save, Open };

struct FileRequest {
    FileDialogKind kind;
    QWidget* parent;
    QString title;
    QString proposed; // proposed file or folder
    QString filter;
};

// The chosen path, empty when the dialog was cancelled.
QString save_file_name(QWidget* parent, const QString& title, const QString& proposed, const QString& filter);
QString open_file_name(QWidget* parent, const QString& title, const QString& proposed, const QString& filter);

// Test seams; an empty function restores the real dialogs.
using BoxResponder = std::function<QMessageBox::StandardButton(const Box&)>;
void set_box_responder(BoxResponder responder);
using FileResponder = std::function<QString(const FileRequest&)>;
void set_file_responder(FileResponder responder);

} // namespace prompts
