#pragma once

#include "app/prompts.h"
#include "platform/platform.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <memory>

// A program folder, a per-user data folder and a temporary folder of its own for one test,
// with the program's paths, the translator and the seams (message boxes, file dialogs,
// shell, error box, process end) pointed at it. Restores the seams when destroyed.
class TestEnvironment {
public:
    // `catalogue`: the bytes of apps.json beside the program; a null array writes none.
    // The language files of the source tree are copied beside the program.
    explicit TestEnvironment(const QByteArray& catalogue = QByteArray("{}"), const QString& language = QStringLiteral("en"));
    ~TestEnvironment();

    QString base_dir() const;     // the program folder
    QString app_data_dir() const; // <APPDATA>/Tarnivo
    QString temp_dir() const;     // the temporary folder
    QString path(const QString& relative) const; // inside the test's root folder

    void write_file(const QString& path, const QByteArray& bytes) const;
    static QByteArray read_file(const QString& path);

    // Message boxes: every box is recorded; questions take the queued answers in order
    // (No when the queue is empty).
    QList<prompts::Box> boxes;
    std::deque<QMessageBox::StandardButton> answers;
    // File dialogs: recorded, answered in order (cancel when the queue is empty).
    QList<prompts::FileRequest> file_requests;
    std::deque<QString> file_answers;
    // Shell requests and start-up error boxes: recorded, nothing is started.
    QList<platform::ShellRequest> shell_requests;
    QList<QPair<QString, QString>> error_boxes;

private:
    QTemporaryDir root_;
    QByteArray old_appdata_;
    QByteArray old_tmpdir_;
};

// Thrown instead of ending the process when the program would end with `code`.
struct ProcessEnded {
    int code;
};
