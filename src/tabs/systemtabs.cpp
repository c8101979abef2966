/*
 * Builds two scrollable pages of the installer window. The first has buttons for system actions,
 * read from the config's "SystemActions" array, and then a fixed box of buttons that open Windows
 * settings pages. The second has web-link buttons grouped in one box per member of the config's
 * "WebLinks" object. Every button comes from action_button, which parents it to its box and adds
 * it to that box's layout. Buttons read from the config are also hooked to a context menu by their
 * kind, section and position within that section.
 */
#include "mainwindow/appinstaller.h"

#include "app/labeltext.h"
#include "app/weblink.h"
#include "tabs/scrollpage.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// One fixed button of the "Windows-Einstellungen" box.
struct SettingsLink {
    const char16_t* text;
    const char16_t* tooltip;
    const char16_t* uri;
};

// Each uri uses the ms-settings scheme and is handed unchanged to _open_ms_settings when its
// button is clicked.
constexpr std::array<SettingsLink, 6> settings_links{{
    {u"Fenster-Andocken (Snap)", u"Öffnet die Einstellungen für das Andocken von Fenstern.",
     u"ms-settings:multitasking"},
    {u"Standardbrowser festlegen", u"Öffnet die Auswahl der Standard-Apps.", u"ms-settings:defaultapps"},
    {u"Dark-/Light-Modus festlegen", u"Öffnet die Farbanpassungs-Einstellungen.", u"ms-settings:colors"},
    {u"Programme deinstallieren", u"Öffnet die 'Apps & Features'-Liste.", u"ms-settings:appsfeatures"},
    {u"Energieeinstellungen (Akku)", u"Öffnet die Energie- & Akkueinstellungen.", u"ms-settings:powersleep"},
    {u"Benachrichtigungen verwalten", u"Öffnet die Benachrichtigungs-Einstellungen.", u"ms-settings:notifications"},
}};

// A button of the two pages, styled by its object name, added to its box's layout.
QPushButton* action_button(const QString& text, QGroupBox* box, QVBoxLayout* box_layout)
{
    auto* button = new QPushButton(text, box);
    button->setObjectName(QStringLiteral("actionButton"));
    box_layout->addWidget(button);
    return button;
}

} // namespace

QWidget* AppInstaller::create_system_tools_tab()
{
    // The lambda fills the page's content widget and layout; build_scroll_page returns the
    // finished page.
    return build_scroll_page(tabs, [this](const ScrollPage& scroll_page) {
        auto* actions_box = new QGroupBox(QStringLiteral("System-Aktionen"), scroll_page.content);
        auto* actions_layout = new QVBoxLayout(actions_box);
        // Without a config or a "SystemActions" array, the actions box is still added, just empty,
        // above the settings box.
        const JsonRef system_actions = config ? config->array_member("SystemActions") : nullptr;
        if (system_actions) {
            // Counts each action's index in the "SystemActions" array, so the third action reaches
            // the menu hook as 2.
            int position = 0;
            for (const JsonRef& action : system_actions->items()) {
                QPushButton* button =
                    action_button(shown_as_written(action->required_text("text")), actions_box, actions_layout);
                // The catalogue's own record: an edit made in place is what runs.
                connect(button, &QPushButton::clicked, this, [this, action] { execute_system_action(action); });
                _hook_button_menu(button, QStringLiteral("system"), QStringLiteral("SystemActions"), position++);
            }
        }
        scroll_page.layout->addWidget(actions_box);

        auto* settings_box = new QGroupBox(QStringLiteral("Windows-Einstellungen"), scroll_page.content);
        auto* settings_layout = new QVBoxLayout(settings_box);
        for (const SettingsLink& link : settings_links) {
            QPushButton* button = action_button(QString::fromUtf16(link.text), settings_box, settings_layout);
            button->setToolTip(QString::fromUtf16(link.tooltip));
            // Converted once per button and captured by value, so a click does not convert the
            // text again.
            const QString uri = QString::fromUtf16(link.uri);
            connect(button, &QPushButton::clicked, this, [this, uri] { _open_ms_settings(uri); });
        }
        scroll_page.layout->addWidget(settings_box);
    });
}

QWidget* AppInstaller::create_links_tab()
{
    return build_scroll_page(tabs, [this](const ScrollPage& scroll_page) {
        const JsonRef web_links = config ? config->object_member("WebLinks") : nullptr;
        // Without "WebLinks", the page keeps no boxes at all.
        if (!web_links)
            return;
        for (const JsonValue::Member& category : web_links->members()) {
            auto* box = new QGroupBox(shown_as_written(QString::fromStdString(category.key)), scroll_page.content);
            auto* box_layout = new QVBoxLayout(box);
            // A category whose value is not an array still gets its titled box, with no buttons.
            if (category.value->is_array()) {
                // Restarts at 0 for every category, so the menu gets each link's index within its
                // own category's array.
                int position = 0;
                for (const JsonRef& link : category.value->items()) {
                    const QString text = link->required_text("text");
                    const QString url = link->required_text("url"); // as it stood at this build
                    QPushButton* button = action_button(shown_as_written(text), box, box_layout);
                    connect(button, &QPushButton::clicked, this, [this, url] { open_web_address(this, url); });
                    // The section passed on is the category key, matching the object member the
                    // link was read from.
                    _hook_button_menu(button, QStringLiteral("link"), QString::fromStdString(category.key),
                                      position++);
                }
            }
            scroll_page.layout->addWidget(box);
        }
    });
}
