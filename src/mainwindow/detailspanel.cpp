#include "mainwindow/appinstaller.h"

#include "app/translator.h"
#include "catalogue/appentry.h"
#include "icons/imagecachemanager.h"
#include "widgets/initials.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace {

constexpr int DETAILS_ICON_SIZE = 72;

// A panel shorter than its texts would make its layout squeeze every item, the fixed-size icon
// included, which keeps its size and slides over the name. Instead the texts give up their
// lower lines: the description first, then the meta line, the name last.
void fit_texts_to_panel(QWidget* panel, QLabel* icon, QLabel* name, QLabel* description, QLabel* meta)
{
    QLayout* layout = panel->layout();
    const QMargins margins = layout->contentsMargins();
    // Never shorter than the icon and one line of the name (three gaps: icon, name,
    // description, meta line), so what the texts give up cannot make the window smaller still.
    panel->setMinimumHeight(margins.top() + icon->height() + 3 * layout->spacing() +
                            name->fontMetrics().lineSpacing() + margins.bottom());

    const std::array<QLabel*, 3> shortening_order{description, meta, name};
    for (QLabel* label : shortening_order)
        label->setMaximumHeight(QWIDGETSIZE_MAX);
    const int text_width = panel->contentsRect().width() - margins.left() - margins.right();
    int spare = panel->height() - layout->totalHeightForWidth(panel->width());
    for (QLabel* label : shortening_order) {
        if (spare >= 0)
            break;
        const int needed = label->heightForWidth(text_width);
        const int allowed = qMax(0, needed + spare);
        label->setMaximumHeight(allowed);
        spare += needed - allowed;
    }
}

// Fits the texts again whenever the panel changes its size, before its layout places them.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget* watched, std::function<void()> on_resize)
        : QObject(watched), on_resize_(std::move(on_resize))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            on_resize_();
        return false;
    }

private:
    std::function<void()> on_resize_;
};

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
    new ResizeWatch(panel, [this] { _fit_details_texts(); });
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
    } else {
        details_icon->setPixmap(QPixmap());
        details_icon->setText(_detail_initials(title));
    }
    _fit_details_texts();
}

void AppInstaller::_fit_details_texts()
{
    if (!app_details_panel || !details_title)
        return;
    fit_texts_to_panel(app_details_panel, details_icon, details_title, details_info, details_meta);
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
    _fit_details_texts();
}

QString AppInstaller::_detail_initials(const QString& text)
{
    return name_initials(text);
}
