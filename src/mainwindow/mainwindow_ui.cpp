#include "mainwindow/appinstaller.h"

#include "widgets/linelimitedlabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

void AppInstaller::init_ui()
{
    main_menu_bar = menuBar(); // filled by retranslate_ui

    // Header: title and subtitle on the left, the two theme buttons on the right.
    auto* header_layout = new QHBoxLayout();
    header_label = new QLabel(central_widget);
    header_label->setTextFormat(Qt::RichText); // the title is set as a level-2 heading
    header_layout->addWidget(header_label);
    header_layout->addSpacing(18);
    // The subtitle takes the room between the title and the theme buttons, on two lines at
    // most: a narrow window shows it shortened, and whole as its tool tip, so that no language
    // makes the window wider than a laptop screen or its header taller than the title.
    header_subtitle_label = new LineLimitedLabel(2, central_widget);
    header_subtitle_label->setObjectName(QStringLiteral("HeaderSubtitle"));
    // Its colour comes from the look's sheet: no one grey is readable on both backgrounds.
    header_subtitle_label->setStyleSheet(QStringLiteral("font-size: 9pt; padding-top: 6px;"));
    header_layout->addWidget(header_subtitle_label, 1);
    header_layout->addStretch(0);
    dark_button = new QPushButton(central_widget);
    connect(dark_button, &QPushButton::clicked, this, [this] { set_theme(QStringLiteral("dark")); });
    header_layout->addWidget(dark_button);
    light_button = new QPushButton(central_widget);
    connect(light_button, &QPushButton::clicked, this, [this] { set_theme(QStringLiteral("light")); });
    header_layout->addWidget(light_button);
    main_layout->addLayout(header_layout, 0);
    main_layout->addWidget(create_separator(), 0);

    // Search row.
    auto* search_layout = new QHBoxLayout();
    auto* search_label = new QLabel(QStringLiteral("🔍"), central_widget);
    search_label->setStyleSheet(QStringLiteral("font-size: 14pt; margin-right: 5px;"));
    search_layout->addWidget(search_label);
    search_bar = new QLineEdit(central_widget);
    search_bar->setPlaceholderText(QStringLiteral("Alle Kategorien durchsuchen..."));
    search_bar->setMaximumWidth(520);
    search_bar->setClearButtonEnabled(true);
    connect(search_bar, &QLineEdit::textChanged, this, [this](const QString& text) { perform_search(text); });
    search_layout->addWidget(search_bar, 1);
    search_layout->addStretch(2);
    clear_btn = new QPushButton(QStringLiteral("❌"), central_widget);
    clear_btn->setToolTip(QStringLiteral("Alle App-Markierungen aufheben (mit Rückgängig-Option)"));
    clear_btn->setFixedSize(30, 30);
    connect(clear_btn, &QPushButton::clicked, this, [this] { toggle_clear_undo(); });
    search_layout->addWidget(clear_btn);
    main_layout->addLayout(search_layout, 0);

    // Tabs (or search results) beside the details panel, the output console below them.
    auto* splitter = new QSplitter(Qt::Vertical, central_widget);
    auto* content_splitter = new QSplitter(Qt::Horizontal, splitter);
    auto* list_container = new QWidget(content_splitter);
    auto* list_layout = new QVBoxLayout(list_container);
    list_layout->setContentsMargins(0, 0, 0, 0);
    tabs = new QTabWidget(list_container);
    connect(tabs, &QTabWidget::currentChanged, this, [this] { reset_app_details(); });
    search_scroll_area = new QScrollArea(list_container);
    search_scroll_area->setWidgetResizable(true);
    search_results_container = new QWidget(search_scroll_area);
    search_results_layout = new QVBoxLayout(search_results_container);
    search_results_layout->setSpacing(0);
    search_scroll_area->setWidget(search_results_container);
    search_scroll_area->hide();
    list_layout->addWidget(tabs);
    list_layout->addWidget(search_scroll_area);
    app_details_panel = create_app_details_panel();
    content_splitter->addWidget(list_container);
    content_splitter->addWidget(app_details_panel);
    content_splitter->setSizes({860, 320});
    content_splitter->setStretchFactor(0, 1);
    content_splitter->setStretchFactor(1, 0);
    splitter->addWidget(content_splitter);
    output_console = new QPlainTextEdit(splitter);
    output_console->setReadOnly(true);
    splitter->addWidget(output_console);
    splitter->setSizes({720, 120});
    main_layout->addWidget(splitter, 0);

    warning_label = new QLabel(central_widget);
    warning_label->setObjectName(QStringLiteral("warningLabel"));
    warning_label->setStyleSheet(QStringLiteral("color:#ff4d4d; font-weight:bold;"));
    main_layout->addWidget(warning_label, 0);

    // Bottom row: install and update centred, the repair button apart at the right.
    auto* bottom_layout = new QHBoxLayout();
    bottom_layout->addStretch(1);
    run_button = new QPushButton(central_widget);
    run_button->setObjectName(QStringLiteral("installButton"));
    run_button->setCursor(Qt::PointingHandCursor);
    // clicked(bool) passes the button's checked state; the install always means "the ticked ones".
    connect(run_button, &QPushButton::clicked, this, [this] { run_commands(nullptr); });
    bottom_layout->addWidget(run_button);
    bottom_layout->addSpacing(10);
    update_button = new QPushButton(central_widget);
    update_button->setObjectName(QStringLiteral("updateButton"));
    update_button->setCursor(Qt::PointingHandCursor);
    connect(update_button, &QPushButton::clicked, this, [this] { update_all_apps(); });
    bottom_layout->addWidget(update_button);
    bottom_layout->addStretch(1);
    bottom_layout->addSpacing(20);
    repair_button = new QPushButton(central_widget);
    repair_button->setObjectName(QStringLiteral("repairButton"));
    connect(repair_button, &QPushButton::clicked, this, [this] { repair_winget_sources(); });
    bottom_layout->addWidget(repair_button);
    main_layout->addLayout(bottom_layout, 0);

    // The check runs inside the event loop, so its line lands below the first selection line.
    QTimer::singleShot(1000, this, &AppInstaller::check_winget_version);
}

QFrame* AppInstaller::create_separator()
{
    auto* line = new QFrame(central_widget);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void AppInstaller::_keep_button_labels_whole()
{
    // A style sheet's min-width becomes the button's minimum width, and the layout squeezes a
    // label wider than that and cuts it at both ends. The width the label needs, measured in
    // the font and padding the sheet gives the button, is its minimum instead (and the sheet's
    // min-width is part of that need). A new look polishes the buttons again, which puts the
    // sheet's minimum back: hence after every change of look or language.
    for (QPushButton* button : {dark_button, light_button, run_button, update_button, repair_button}) {
        button->ensurePolished();
        button->setMinimumWidth(button->sizeHint().width());
    }
}
