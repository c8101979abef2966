#include "tabs/ownapps.h"

#include "app/paths.h"
#include "app/weblink.h"
#include "mainwindow/appinstaller.h"
#include "tabs/scrollpage.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// Only products that are really ours and really in the Store belong here; the page shows the
// banner alone while there are none.
constexpr std::array<OwnApp, 0> own_app_table{};

QFrame* create_banner(QWidget* parent)
{
    auto* banner = new QFrame(parent);
    banner->setObjectName(QStringLiteral("OwnAppsBanner"));
    // The gradient runs from the top left to the bottom right corner. Qt's sheets know no CSS
    // linear-gradient: with one the banner paints no background at all, and in the light look
    // its light texts stand on the light page. The labels let the gradient show through.
    banner->setStyleSheet(QStringLiteral(
        "QFrame#OwnAppsBanner { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1e293b, stop:1 #0f172a); "
        "border: 1px solid #3b82f6; border-radius: 10px; padding: 18px; } "
        "QFrame#OwnAppsBanner QLabel { background: transparent; }"));
    auto* banner_layout = new QVBoxLayout(banner);

    auto* title = new QLabel(QStringLiteral("\U0001F31F Entdecken Sie unsere weiteren exklusiven Windows-Anwendungen"),
                             banner);
    title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #60a5fa; margin-bottom: 6px;"));
    title->setWordWrap(true); // on one line it alone would make the page wider than a small screen

    auto* intro = new QLabel(
        QStringLiteral("Entdecken Sie hier unsere weiteren professionellen Software-Lösungen, die speziell für "
                       "maximale Produktivität, Sicherheit und einen optimalen Workflow im Alltag entwickelt "
                       "wurden.<br><br>Klicken Sie bei einer Anwendung einfach auf <b>„\U0001F6CD\uFE0F Im Microsoft "
                       "Store ansehen“</b>, um die jeweilige Produktseite im Microsoft Store aufzurufen und weitere "
                       "Details zu erfahren."),
        banner);
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("font-size: 10.5pt; color: #f1f5f9; line-height: 1.4;"));

    banner_layout->addWidget(title);
    banner_layout->addWidget(intro);
    return banner;
}

// The product's picture, or the parcel sign when there is no file; a file that does not load
// leaves the area empty.
void set_card_picture(QLabel* picture, const QString& icon)
{
    const QString path = resource_path(QStringLiteral("icons/our_apps/") + icon);
    if (QFileInfo::exists(path)) {
        const QPixmap pixmap(path);
        picture->setPixmap(pixmap.isNull() ? pixmap
                                           : pixmap.scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    picture->setText(QStringLiteral("\U0001F4E6"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(QStringLiteral("font-size: 26pt; border: none; background: transparent;"));
}

} // namespace

std::span<const OwnApp> own_apps()
{
    return own_app_table;
}

std::span<const OwnApp>& shown_own_apps()
{
    static std::span<const OwnApp> shown = own_apps();
    return shown;
}

QFrame* create_own_app_card(const OwnApp& app, QWidget* parent, QWidget* main_window)
{
    auto* card = new QFrame(parent);
    card->setStyleSheet(QStringLiteral(
        "QFrame { background-color: #1e293b; border: 1px solid #334155; border-radius: 8px; } "
        "QFrame:hover { border-color: #38bdf8; background-color: #243248; }"));
    auto* card_layout = new QHBoxLayout(card);
    card_layout->setContentsMargins(16, 14, 16, 14);
    card_layout->setSpacing(16);

    auto* picture = new QLabel(card);
    picture->setFixedSize(60, 60);
    picture->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    set_card_picture(picture, QString::fromUtf16(app.icon));
    card_layout->addWidget(picture);

    auto* text_column = new QVBoxLayout;
    text_column->setSpacing(4);
    auto* name = new QLabel(QString::fromUtf16(app.name), card);
    name->setStyleSheet(QStringLiteral(
        "font-weight: bold; font-size: 12pt; color: #38bdf8; border: none; background: transparent;"));
    auto* description = new QLabel(QString::fromUtf16(app.desc), card);
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("font-weight: normal; font-size: 10pt; color: #e2e8f0; border: none; "
                                              "background: transparent; line-height: 1.3;"));
    text_column->addWidget(name);
    text_column->addWidget(description);
    card_layout->addLayout(text_column, 1);

    auto* store_button = new QPushButton(QStringLiteral("\U0001F6CD\uFE0F Im Microsoft Store ansehen"), card);
    store_button->setCursor(Qt::PointingHandCursor);
    store_button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #0078d4; color: white; border: none; padding: 10px 18px; "
        "border-radius: 6px; font-weight: bold; font-size: 10pt; min-width: 210px; } "
        "QPushButton:hover { background-color: #106ebe; }"));
    const QString store_url = QString::fromUtf16(app.store_url);
    QObject::connect(store_button, &QPushButton::clicked, main_window,
                     [main_window, store_url] { open_web_address(main_window, store_url); });
    card_layout->addWidget(store_button);
    return card;
}

QWidget* AppInstaller::create_own_apps_tab()
{
    return build_scroll_page(tabs, [this](const ScrollPage& scroll_page) {
        scroll_page.layout->setContentsMargins(16, 16, 16, 16);
        scroll_page.layout->setSpacing(14);
        scroll_page.layout->addWidget(create_banner(scroll_page.content));
        for (const OwnApp& app : shown_own_apps())
            scroll_page.layout->addWidget(create_own_app_card(app, scroll_page.content, this));
    });
}
