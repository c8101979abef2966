#include "mainwindow/appinstaller.h"

#include "app/translator.h"
#include "catalogue/appentry.h"
#include "icons/imagecachemanager.h"
#include "widgets/initials.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int DETAILS_ICON_SIZE = 72;

} // namespace

QFrame* AppInstaller::create_app_details_panel()
{
    auto* panel = new QFrame(central_widget);
    panel->setObjectName(QStringLiteral("AppDetailsPanel"));
    panel->setMinimumWidth(300);
    panel->setMaximumWidth(390);
    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(16, 16, 16, 16);
    panel_layout->setSpacing(10);
    // The window's sheet paints every widget in the page colour; the text labels let the
    // panel's own colour show through instead of standing on strips of another shade.
    panel->setStyleSheet(QStringLiteral("QLabel#DetailsTitle, QLabel#DetailsInfo, QLabel#DetailsMeta "
                                        "{ background: transparent; }"));

    details_icon = new QLabel(QStringLiteral("?"), panel);
    details_icon->setObjectName(QStringLiteral("DetailsIcon"));
    details_icon->setFixedSize(DETAILS_ICON_SIZE, DETAILS_ICON_SIZE);
    details_icon->setAlignment(Qt::AlignCenter);

    details_title = new QLabel(QStringLiteral("App-Info"), panel);
    details_title->setObjectName(QStringLiteral("DetailsTitle"));
    details_title->setWordWrap(true);
    details_title->setTextFormat(Qt::PlainText); // catalogue texts are shown as written, never as markup

    details_info = new QLabel(QStringLiteral("Mit der Maus über eine App fahren. Die Details bleiben hier fest "
                                             "stehen, ohne die Liste zu verschieben."),
                              panel);
    details_info->setObjectName(QStringLiteral("DetailsInfo"));
    details_info->setWordWrap(true);
    details_info->setTextFormat(Qt::PlainText);
    details_info->setTextInteractionFlags(Qt::TextSelectableByMouse);

    details_meta = new QLabel(QString(), panel);
    details_meta->setObjectName(QStringLiteral("DetailsMeta"));
    details_meta->setWordWrap(true);
    details_meta->setTextFormat(Qt::PlainText);
    details_meta->setTextInteractionFlags(Qt::TextSelectableByMouse);

    panel_layout->addWidget(details_icon);
    panel_layout->addWidget(details_title);
    panel_layout->addWidget(details_info);
    panel_layout->addWidget(details_meta);
    panel_layout->addStretch(1);
    return panel;
}

void AppInstaller::show_app_details(const JsonRef& action, const QString& image_path)
{
    if (!details_title || !action)
        return;

    const QString title = appentry::name(action).value_or(QStringLiteral("App"));
    QString description = appentry::info(action).value_or(QString());
    if (description.isEmpty())
        description = translator->get(QStringLiteral("context_menu_no_description"));
    const QString app_id = appentry::id(action).value_or(QString());
    const bool installs = appentry::is_install(action);

    details_title->setText(title);
    details_info->setText(description);
    details_meta->setText((installs ? QStringLiteral("Installieren") : QStringLiteral("Entfernen")) + u'\n' + app_id);

    QString icon_path = image_path;
    if (icon_path.isEmpty() && !app_id.isEmpty())
        icon_path = image_cache_manager->get_icon(action);

    const QPixmap pixmap = icon_path.isEmpty() ? QPixmap() : image_cache_manager->pixmap(icon_path);
    if (!pixmap.isNull()) {
        details_icon->setText(QString());
        details_icon->setPixmap(pixmap.scaled(DETAILS_ICON_SIZE, DETAILS_ICON_SIZE, Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation));
        return;
    }
    details_icon->setPixmap(QPixmap());
    details_icon->setText(_detail_initials(title));
}

void AppInstaller::reset_app_details()
{
    if (!details_title)
        return;
    details_title->setText(QString());
    details_info->setText(QString());
    details_meta->setText(QString());
    details_icon->setPixmap(QPixmap());
    details_icon->setText(QString());
}

QString AppInstaller::_detail_initials(const QString& text)
{
    return name_initials(text);
}
