/*
 * Builds the About dialog from translated texts and shows it modally over the main window.
 */
#include "mainwindow/aboutdialog.h"

#include "app/paths.h"
#include "app/translator.h"
#include "mainwindow/appinstaller.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    // The program name fills the "title" placeholder of the translated window title.
    const Translator::Named program_name{{QStringLiteral("title"), QStringLiteral("Tarnivo")}};
    setWindowTitle(translator->get(QStringLiteral("about_dialog_title"), program_name));
    setMinimumWidth(400);

    auto* layout = new QVBoxLayout(this);

    auto* version_label = new QLabel(QStringLiteral("Tarnivo v") + QString::fromLatin1(APP_VERSION), this);
    version_label->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    layout->addWidget(version_label, 0, Qt::AlignCenter);

    const QString year = QString::number(QDate::currentDate().year());
    const QString copyright = translator->get(QStringLiteral("copyright_text"),
                                              Translator::Named{{QStringLiteral("year"), year}});
    const QString description = translator->get(QStringLiteral("app_description"));
    auto* info_label = new QLabel(this);
    info_label->setTextFormat(Qt::RichText);
    info_label->setWordWrap(true);
    info_label->setText(QStringLiteral("<p>") + copyright + QStringLiteral("</p><p>") + description +
                        QStringLiteral("</p>"));
    layout->addWidget(info_label);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void AppInstaller::show_about_dialog()
{
    // The dialog lives on the stack: exec blocks until it is closed, and it is destroyed when this
    // method returns.
    AboutDialog dialog(this);
    dialog.exec();
}
