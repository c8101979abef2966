// The main window as the user meets it: its widget tree, the two looks, the menus and the
// language switch, the About dialog, the details panel and the clear-and-undo of check marks.
#include "app/paths.h"
#include "app/translator.h"
#include "catalogue/jsonreader.h"
#include "icons/imagecachemanager.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/appinstaller.h"
#include "mainwindow/stylesheets.h"
#include "support/languages.h"
#include "support/testenv.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/draghandle.h"
#include "widgets/initials.h"
#include "widgets/linelimitedlabel.h"
#include "widgets/selectionbadge.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QEnterEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// One tab with two categories and four rows; Alpha.Browser is listed in both, so the window holds
// four check boxes for three commands, in the order Alpha Browser, Beta View, Gamma Tool, Alpha
// Browser, and only the first Alpha entry carries an info text. Tests that pick a check box by
// index rely on this order.
const QByteArray CATALOGUE = R"({
    "TabStructure": [
        {"tab_name": "Basics", "categories": ["Browsers", "Tools"]}
    ],
    "AppCategories": {
        "Browsers": [
            {"text": "Alpha Browser", "command": "Alpha.Browser", "info": "Fast browser"},
            {"text": "Beta View", "command": "Beta.View"}
        ],
        "Tools": [
            {"text": "Gamma Tool", "command": "Gamma.Tool"},
            {"text": "Alpha Browser", "command": "Alpha.Browser"}
        ]
    },
    "SystemActions": [],
    "WebLinks": {}
})";

QApplication* application()
{
    // QTEST_MAIN builds a QApplication for a test that uses widgets, so the cast yields the
    // running application, which the window takes as its first argument.
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// A window builds the rows of a list as they come into view; these windows are never shown,
// and the tests read the rows of the first tab.
std::unique_ptr<AppInstaller> make_window()
{
    // Every window made here starts with the language code "en"; only the lists of the tab shown
    // first get their pending rows built, rows of other tabs stay unbuilt.
    auto window = std::make_unique<AppInstaller>(application(), QStringLiteral("en"));
    for (AppCategoryDropList* list : window->tabs->currentWidget()->findChildren<AppCategoryDropList*>())
        list->build_pending_rows();
    return window;
}

// Releases what deleteLater handed to the event loop.
void flush_deferred_deletes()
{
    // Passing no receiver delivers the pending DeferredDelete events of every object, so menus
    // that a language switch handed to deleteLater are really gone before the test counts children
    // or checks a QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<QMenu*> menus_of(QMenuBar* bar)
{
    // Only actions that carry a menu count, in menu bar order, which the tests read as File, Help
    // and Language at indices 0, 1 and 2.
    QList<QMenu*> menus;
    for (QAction* action : bar->actions()) {
        if (action->menu())
            menus.append(action->menu());
    }
    return menus;
}

QAction* language_action(AppInstaller& window, const QString& name)
{
    const QList<QMenu*> menus = menus_of(window.main_menu_bar);
    // Searches the third menu, the language menu, by the visible name of the language; returns
    // nullptr when no entry has that text, so callers that dereference at once rely on the name
    // being offered.
    for (QAction* action : menus.at(2)->actions()) {
        if (action->text() == name)
            return action;
    }
    return nullptr;
}

QStringList action_texts(QMenu* menu)
{
    QStringList texts;
    // Separators read as "--", so a whole menu, separators included, compares as one list of
    // strings.
    for (QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("--") : action->text());
    return texts;
}

// The text of the Yes button of a question box parented to the window.
QString yes_button_text(QWidget* parent)
{
    // The box is never shown: it only needs to exist for Qt to name its Yes button from the
    // translators installed at that moment, so the text reveals which Qt translation is active.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    return box.button(QMessageBox::Yes)->text();
}

// Whether Qt's own translations hold the language (Debian: qt6-translations-l10n).
bool qt_translation_installed(const QString& language)
{
    QTranslator probe;
    // Tries to load qtbase with "_" and the locale's language from Qt's own translations folder;
    // the tests that need those files skip when it fails instead of failing.
    return probe.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// WCAG 2 relative luminance and contrast ratio.
double relative_luminance(const QColor& colour)
{
    auto channel = [](double value) {
        // Turns a gamma-encoded channel between 0 and 1 into linear light: 0.04 gives about
        // 0.0031, 0.5 gives about 0.214.
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has luminance 1 and black 0.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast_ratio(const QColor& first, const QColor& second)
{
    const double a = relative_luminance(first);
    const double b = relative_luminance(second);
    // The lighter luminance goes on top, so the order of the arguments does not matter: white
    // against black gives (1 + 0.05) / (0 + 0.05) = 21, two equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// What painted_text found: the colour of the text pixel, the colour behind it and their contrast
// ratio; a contrast left at 0 means no pixel changed between the grabs, which fails any check for
// 4.5.
struct PaintedText {
    QColor text;
    QColor background;
    double contrast = 0;
};

// The text of a widget as the window paints it, read from two grabs of the window: one as it
// shows and one with the widget's text made transparent (or, for a placeholder, taken away).
// Pixels that differ belong to the text, and what the second grab shows there stands behind
// it; the text pixel that stands out most is the one its strokes cover whole. Colour emoji
// keep their own colours in both grabs and so do not count.
PaintedText painted_text(QWidget* window, QWidget* widget)
{
    // The widget's rectangle in window coordinates; the window is grabbed rather than the widget
    // so the grab holds what parents paint behind it, and both grabs go to RGB32 so pixels compare
    // without alpha.
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    auto grab = [&] { return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage shown = grab();
    QImage behind;
    if (auto* line_edit = qobject_cast<QLineEdit*>(widget); line_edit && line_edit->text().isEmpty()) {
        const QString placeholder = line_edit->placeholderText();
        line_edit->setPlaceholderText(QString());
        behind = grab();
        // The placeholder is put back right after the grab, so the search field looks as before
        // for the rest of the test.
        line_edit->setPlaceholderText(placeholder);
    } else {
        const QString own_sheet = widget->styleSheet();
        // Appending keeps the widget's own declarations for the grab, and setting the saved sheet
        // back afterwards leaves the widget styled as it was.
        widget->setStyleSheet(own_sheet + QStringLiteral(" color: transparent;"));
        behind = grab();
        widget->setStyleSheet(own_sheet);
    }

    PaintedText painted;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor text(shown.pixel(x, y));
            const QColor background(behind.pixel(x, y));
            const double contrast = contrast_ratio(text, background);
            // Pixels equal in both grabs are skipped even though their ratio is 1, so a widget
            // with no visible text leaves the contrast at 0.
            if (text != background && contrast > painted.contrast)
                painted = {text, background, contrast};
        }
    }
    return painted;
}

// One rule of a style sheet: the text before a brace block and the text inside it, both trimmed.
struct Rule {
    QString selector;
    QString declarations;
};

QList<Rule> rules_of(const char* sheet)
{
    QList<Rule> rules;
    // A run without braces followed by one brace block with no braces inside; matches come in
    // sheet order, so the two sheets can be compared rule by rule by index.
    static const QRegularExpression rule_pattern(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    auto it = rule_pattern.globalMatch(QString::fromUtf8(sheet));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        rules.append({match.captured(1).trimmed(), match.captured(2).trimmed()});
    }
    return rules;
}

} // namespace

// Each test opens its own TestEnvironment, most with CATALOGUE, before it builds a window, and
// builds a new window rather than share one.
class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void construction_builds_the_tree();
    void run_button_installs_the_ticked_entries();
    void version_check_runs_once_the_event_loop_runs();
    void closing_saves_the_settings();
    void splitter_gives_the_details_panel_its_start_width();
    void theme_buttons_and_set_theme_data();
    void theme_buttons_and_set_theme();
    void style_sheets_hold_the_same_rules();
    void secondary_texts_stand_apart_in_both_looks_data();
    void secondary_texts_stand_apart_in_both_looks();
    void selection_badge_colours_data();
    void selection_badge_colours();
    void a_row_badge_shows_the_colours_of_its_mark_data();
    void a_row_badge_shows_the_colours_of_its_mark();
    void menus_and_texts_of_a_language();
    void language_switches_keep_three_menus();
    void choosing_the_current_language_changes_nothing();
    void language_switch_keeps_marks_tab_and_search();
    void missing_keys_show_the_key();
    void about_dialog_texts();
    void about_dialog_opens_from_the_help_menu();
    void texts_are_readable_in_both_looks_data();
    void texts_are_readable_in_both_looks();
    void window_fits_a_laptop_screen_data();
    void window_fits_a_laptop_screen();
    void qt_buttons_follow_the_language_data();
    void qt_buttons_follow_the_language();
    void qt_texts_beside_the_program_come_first();
    void about_dialog_names_the_licence_data();
    void about_dialog_names_the_licence();
    void initials_data();
    void initials();
    void details_panel_shows_an_entry_data();
    void details_panel_shows_an_entry();
    void details_panel_empties_on_tab_change_and_search();
    void hovered_row_shows_its_icon_from_the_cache();
    void details_panel_follows_the_pointer();
    void clear_with_nothing_ticked_informs();
    void clear_answered_no_changes_nothing();
    void clear_and_undo_by_winget_id();
};

void MainWindowTest::construction_builds_the_tree()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();

    // A window straight from make_window is hidden with updates off; the tests that look at pixels
    // show it and turn updates on themselves.
    QVERIFY(!window->isVisible());
    QVERIFY(!window->updatesEnabled());
    QCOMPARE(window->main_menu_bar, window->menuBar());
    QCOMPARE(window->run_button->objectName(), QStringLiteral("installButton"));
    QCOMPARE(window->update_button->objectName(), QStringLiteral("updateButton"));
    QCOMPARE(window->repair_button->objectName(), QStringLiteral("repairButton"));
    QCOMPARE(window->warning_label->objectName(), QStringLiteral("warningLabel"));
    QCOMPARE(window->header_subtitle_label->objectName(), QStringLiteral("HeaderSubtitle"));
    QCOMPARE(window->app_details_panel->objectName(), QStringLiteral("AppDetailsPanel"));
    QCOMPARE(window->details_icon->objectName(), QStringLiteral("DetailsIcon"));
    QCOMPARE(window->details_title->objectName(), QStringLiteral("DetailsTitle"));
    QCOMPARE(window->details_info->objectName(), QStringLiteral("DetailsInfo"));
    QCOMPARE(window->details_meta->objectName(), QStringLiteral("DetailsMeta"));

    QCOMPARE(window->run_button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(window->update_button->cursor().shape(), Qt::PointingHandCursor);
    // Unlike the install and update buttons, the repair button keeps the arrow cursor.
    QCOMPARE(window->repair_button->cursor().shape(), Qt::ArrowCursor);

    QCOMPARE(window->search_bar->placeholderText(), QStringLiteral("Alle Kategorien durchsuchen..."));
    QCOMPARE(window->search_bar->maximumWidth(), 520);
    QVERIFY(window->search_bar->isClearButtonEnabled());
    QCOMPARE(window->clear_btn->size(), QSize(30, 30));
    QCOMPARE(window->clear_btn->text(), QStringLiteral("❌"));
    QCOMPARE(window->clear_btn->toolTip(), QStringLiteral("Alle App-Markierungen aufheben"));

    QVERIFY(!window->tabs->isHidden());
    QVERIFY(window->search_scroll_area->isHidden());
    QVERIFY(window->search_scroll_area->widgetResizable());
    QCOMPARE(window->search_scroll_area->widget(), window->search_results_container);
    QCOMPARE(window->search_results_layout->spacing(), 0);
    QVERIFY(window->warning_label->isHidden());
    QVERIFY(window->output_console->isReadOnly());

    // The tabs and the panel share one horizontal splitter, the console sits below them.
    auto* content_splitter = qobject_cast<QSplitter*>(window->app_details_panel->parentWidget());
    QVERIFY(content_splitter);
    QCOMPARE(content_splitter->orientation(), Qt::Horizontal);
    QCOMPARE(content_splitter->indexOf(window->app_details_panel), 1);
    auto* splitter = qobject_cast<QSplitter*>(window->output_console->parentWidget());
    QVERIFY(splitter);
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    QCOMPARE(splitter->indexOf(content_splitter), 0);
    QCOMPARE(splitter->indexOf(window->output_console), 1);
    // The tabs are not a direct child of the splitter: their parent is the splitter's first
    // widget.
    QCOMPARE(window->tabs->parentWidget(), content_splitter->widget(0));

    // The first tab that the build adds empties the panel.
    QCOMPARE(window->details_title->text(), QString());
    QCOMPARE(window->details_info->text(), QString());
    QCOMPARE(window->details_icon->text(), QString());

    // The console begins with the translated hover hint, a blank line and the count; Available
    // counts rows, four here though Alpha.Browser is one command in two rows.
    QCOMPARE(window->output_console->toPlainText(),
             translator->get(QStringLiteral("info_hover_text")) +
                 QStringLiteral("\n\nWinget Apps - Available: 4 / Selected: 0"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tarnivo - V.1.1.15.0"));
}

void MainWindowTest::splitter_gives_the_details_panel_its_start_width()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    // Shown at 1400 by 900 with updates on, so the splitter lays out for real and gives the panel
    // its start width of 320.
    window->resize(1400, 900);
    window->show();
    window->setUpdatesEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->app_details_panel->width(), 320);

    // Only the list side grows with the window.
    window->resize(1600, 900);
    // QTRY_COMPARE lets the relayout after the resize run before the width is read.
    QTRY_COMPARE(window->app_details_panel->width(), 320);
}

void MainWindowTest::theme_buttons_and_set_theme_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("dark");
    // Only the exact lower-case "dark" selects the dark sheet; "Dark" and an empty name both give
    // the light one.
    QTest::addRow("dark") << "dark" << true;
    QTest::addRow("light") << "light" << false;
    QTest::addRow("capitalised is not dark") << "Dark" << false;
    QTest::addRow("empty") << "" << false;
}

void MainWindowTest::theme_buttons_and_set_theme()
{
    QFETCH(QString, theme);
    QFETCH(bool, dark);
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    QCOMPARE(window->styleSheet(), QString::fromUtf8(DARK_STYLESHEET)); // every start is dark

    window->set_theme(theme);
    QCOMPARE(window->styleSheet(), QString::fromUtf8(dark ? DARK_STYLESHEET : LIGHT_STYLESHEET));

    // Clicking the buttons after set_theme shows they switch from whatever state the row left,
    // light to dark included.
    QTest::mouseClick(window->light_button, Qt::LeftButton);
    QCOMPARE(window->styleSheet(), QString::fromUtf8(LIGHT_STYLESHEET));
    QTest::mouseClick(window->dark_button, Qt::LeftButton);
    QCOMPARE(window->styleSheet(), QString::fromUtf8(DARK_STYLESHEET));
}

void MainWindowTest::style_sheets_hold_the_same_rules()
{
    // Both sheets are split into rules that must match in number and, index by index, in selector.
    const QList<Rule> dark = rules_of(DARK_STYLESHEET);
    const QList<Rule> light = rules_of(LIGHT_STYLESHEET);
    QCOMPARE(light.size(), dark.size());

    // Beyond colours the sheets differ in five rules, each one declaration longer in the
    // light sheet: the hovered and pressed buttons, the console, the repair and action buttons.
    static const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{3,6}\\b|\\bwhite\\b"));
    // Declarations are compared with every colour replaced by "C", so only differences beyond
    // colour remain; differing collects them as 1-based rule numbers, so the fifteenth rule of the
    // sheets is 15. A rule added or moved in both sheets shifts these numbers.
    QList<int> differing;
    for (int i = 0; i < dark.size(); ++i) {
        QCOMPARE(light[i].selector, dark[i].selector);
        QString dark_shape = dark[i].declarations;
        QString light_shape = light[i].declarations;
        dark_shape.replace(colour, QStringLiteral("C"));
        light_shape.replace(colour, QStringLiteral("C"));
        if (dark_shape != light_shape) {
            differing.append(i + 1);
            // The extra declaration is counted by semicolons, so each declaration in these rules
            // must end with one.
            QCOMPARE(light[i].declarations.count(u';'), dark[i].declarations.count(u';') + 1);
        }
    }
    QCOMPARE(differing, (QList<int>{15, 16, 17, 26, 28}));
}

void MainWindowTest::secondary_texts_stand_apart_in_both_looks_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("spot");
    // Two looks times two spots make four rows, each named "<look>, <spot>".
    for (const char* theme : {"dark", "light"}) {
        for (const char* spot : {"header subtitle", "search result heading"})
            QTest::addRow("%s, %s", theme, spot) << theme << spot;
    }
}

// The header subtitle and the category headings of the search results are secondary texts:
// each look draws them in a grey of its own, apart from the text of the window. (That they
// stay readable is checked with the other texts.)
void MainWindowTest::secondary_texts_stand_apart_in_both_looks()
{
    QFETCH(QString, theme);
    QFETCH(QString, spot);
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    window->set_theme(theme);
    window->resize(1200, 800);
    window->show();
    window->setUpdatesEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QLabel* secondary = window->header_subtitle_label;
    // Searching for "Alpha" fills the results with a category heading; findChild takes the first
    // label named SearchResultHeader.
    if (spot == "search result heading") {
        window->search_bar->setText(QStringLiteral("Alpha"));
        secondary = window->search_results_container->findChild<QLabel*>(QStringLiteral("SearchResultHeader"));
    }
    QVERIFY(secondary);
    // QTRY_VERIFY runs the event loop until the label shows, for up to its default timeout.
    QTRY_VERIFY(secondary->isVisible());

    // The colour of the header title serves as the ordinary text colour the secondary text must
    // differ from.
    const QColor text = painted_text(window.get(), window->header_label).text;
    const QColor drawn = painted_text(window.get(), secondary).text;
    QVERIFY2(drawn != text, qPrintable(drawn.name()));
    // hslSaturation runs from 0 to 255, so below 64 is less than a quarter of full saturation.
    QVERIFY2(drawn.hslSaturation() < 64, qPrintable(drawn.name())); // a grey, no accent colour
}

void MainWindowTest::selection_badge_colours_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addRow("dark") << "dark";
    QTest::addRow("light") << "light";
}

// The badge of a row on screen tells a ticked entry from an unticked one, and the pointer
// resting on the row shows on the badge without hiding its mark. (The contrast of its text
// is checked with the other texts.)
void MainWindowTest::selection_badge_colours()
{
    QFETCH(QString, theme);
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    window->set_theme(theme);
    window->show();
    window->setUpdatesEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The second check box belongs to Beta View in CATALOGUE.
    QCheckBox* box = window->checkboxes[1];
    AppEntryWidget* row = row_of(box);
    QVERIFY(row && row->isVisible());
    SelectionBadge* badge = row->selection_badge;
    // Grabs the row where the badge lies and reads one pixel near the badge's left edge at half
    // height, the spot whose colour tells its state.
    const auto painted = [row, badge] {
        const QImage image = row->grab(badge->geometry()).toImage();
        return image.pixelColor(2, image.height() / 2);
    };
    const auto hover = [row](bool on) {
        if (on) {
            // An enter event at (5, 5) as local, scene and global position, sent straight to the
            // row, so the hover state changes without moving the real pointer.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(row, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(row, &leave);
        }
    };

    // The four states are read in the order unticked, ticked, ticked and hovered, hovered; a leave
    // first makes sure the first reading is of an unhovered row.
    hover(false);
    const QColor plain = painted();
    box->setChecked(true);
    const QColor ticked = painted();
    hover(true);
    const QColor ticked_hovered = painted();
    box->setChecked(false);
    const QColor hovered = painted();

    // Tick and hover each change the badge, and hovering a ticked row still differs from hovering
    // alone.
    QVERIFY2(ticked != plain, qPrintable(ticked.name()));
    QVERIFY2(hovered != plain, qPrintable(hovered.name()));
    QVERIFY2(ticked_hovered != hovered, qPrintable(hovered.name()));
}

void MainWindowTest::a_row_badge_shows_the_colours_of_its_mark_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addRow("dark") << "dark";
    QTest::addRow("light") << "light";
}

// The badge of a row on screen, ticked and unticked in turn, painted with its row: each
// change of the mark shows at once, exactly as the style sheet paints a badge of that state.
void MainWindowTest::a_row_badge_shows_the_colours_of_its_mark()
{
    QFETCH(QString, theme);
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    window->set_theme(theme);
    window->show();
    window->setUpdatesEnabled(true); // as the start-up does once the window is shown
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCheckBox* box = window->checkboxes[1];
    AppEntryWidget* row = row_of(box);
    QVERIFY(row && row->isVisible());
    SelectionBadge* badge = row->selection_badge;
    // painted returns the whole grab so images can be compared, inside reads the one pixel that
    // tells ticked from unticked.
    const auto painted = [row, badge] { return row->grab(badge->geometry()).toImage(); };
    const auto inside = [](const QImage& image) { return image.pixelColor(2, image.height() / 2); };

    const QColor plain = inside(painted());
    // Each change is read before any restyling, so the badge must repaint in its new state by
    // itself; then unpolish and polish make the style sheet style the badge afresh from its
    // current properties, and the grab must not change.
    for (const bool mark : {true, false, true}) {
        box->setChecked(mark);
        const QImage image = painted();
        QCOMPARE(inside(image) != plain, mark);
        badge->style()->unpolish(badge);
        badge->style()->polish(badge);
        QCOMPARE(image, painted()); // border, corners and mark as a badge styled afresh
    }
    // The loop leaves the mark set, so the click on the badge unticks it and the pixel returns to
    // its unticked colour.
    QTest::mouseClick(badge, Qt::LeftButton);
    QCOMPARE(inside(painted()), plain);
}

void MainWindowTest::menus_and_texts_of_a_language()
{
    TestEnvironment env(CATALOGUE, QStringLiteral("de"));
    // Built directly in German, without make_window, since only menus and texts are read.
    auto window = std::make_unique<AppInstaller>(application(), QStringLiteral("de"));

    const QList<QMenu*> menus = menus_of(window->main_menu_bar);
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->title(), QStringLiteral("&Datei"));
    QCOMPARE(menus[1]->title(), QStringLiteral("&Hilfe"));
    QCOMPARE(menus[2]->title(), QStringLiteral("&Sprache"));
    QCOMPARE(action_texts(menus[0]),
             (QStringList{QStringLiteral("Einstellungen exportieren..."), QStringLiteral("Einstellungen importieren...")}));
    QCOMPARE(action_texts(menus[1]),
             (QStringList{QStringLiteral("Nach Updates suchen..."), QStringLiteral("--"), QStringLiteral("Über Tarnivo")}));
    QCOMPARE(action_texts(menus[2]),
             (QStringList{"Deutsch", "English", "Español", "Français", "Português", "Русский", "中文", "日本語"}));

    // Every language entry must be checkable and in an exclusive group, and exactly one, Deutsch,
    // checked.
    QStringList checked;
    for (QAction* action : menus[2]->actions()) {
        QVERIFY(action->isCheckable());
        QVERIFY(action->actionGroup() && action->actionGroup()->isExclusive());
        if (action->isChecked())
            checked.append(action->text());
    }
    QCOMPARE(checked, QStringList{QStringLiteral("Deutsch")});

    QCOMPARE(window->header_label->text(), QStringLiteral("<h2>Tarnivo – der App-Installer für Windows</h2>"));
    QCOMPARE(window->header_label->textFormat(), Qt::RichText);
    QCOMPARE(window->dark_button->text(), QStringLiteral("Dunkel"));
    QCOMPARE(window->light_button->text(), QStringLiteral("Hell"));
    QCOMPARE(window->run_button->text(), QStringLiteral("Ausgewählte Apps installieren"));
    QCOMPARE(window->update_button->text(), QStringLiteral("Alle Apps aktualisieren"));
    QCOMPARE(window->repair_button->text(), QStringLiteral("Winget-Quellen reparieren"));
    QCOMPARE(window->repair_button->toolTip(), QString());
}

void MainWindowTest::language_switches_keep_three_menus()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    // A QPointer turns null once its menu is deleted, which is how the test learns that the menus
    // of the first language are freed.
    QPointer<QMenu> first_help_menu = menus_of(window->main_menu_bar).at(1);

    // Each switch runs from the triggered signal of an entry of the menus it replaces.
    const QStringList names{QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Deutsch"),
                            QStringLiteral("English"), QStringLiteral("Deutsch")};
    // The names alternate, so every trigger changes the language: five switches, ending in German.
    for (const QString& name : names) {
        QAction* action = language_action(*window, name);
        QVERIFY(action);
        action->trigger();
        QCOMPARE(menus_of(window->main_menu_bar).size(), 3);
    }
    // Only after the deferred deletes are sent do the counts below hold: three menus directly
    // under the bar, one action group, and the first Help menu gone.
    flush_deferred_deletes();

    QVERIFY(first_help_menu.isNull());
    QCOMPARE(window->main_menu_bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 3);
    QCOMPARE(window->findChildren<QActionGroup*>().size(), 1);
    QCOMPARE(window->current_lang_code, QStringLiteral("de"));
    const QList<QMenu*> menus = menus_of(window->main_menu_bar);
    QCOMPARE(menus[1]->title(), QStringLiteral("&Hilfe"));
    QCOMPARE(language_action(*window, QStringLiteral("Deutsch"))->isChecked(), true);
    QCOMPARE(language_action(*window, QStringLiteral("English"))->isChecked(), false);
    QCOMPARE(window->run_button->text(), QStringLiteral("Ausgewählte Apps installieren"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tarnivo - V.1.1.15.0"));
}

void MainWindowTest::choosing_the_current_language_changes_nothing()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    // The File menu object and a button text set by hand are kept, so choosing the language
    // already in use, English, can be seen to rebuild nothing and to write no settings file.
    QMenu* file_menu = menus_of(window->main_menu_bar).at(0);
    window->run_button->setText(QStringLiteral("untouched"));

    language_action(*window, QStringLiteral("English"))->trigger();
    flush_deferred_deletes();

    QCOMPARE(menus_of(window->main_menu_bar).at(0), file_menu);
    QCOMPARE(window->run_button->text(), QStringLiteral("untouched"));
    QVERIFY(!QFileInfo::exists(PROD_SETTINGS_FILE));
}

void MainWindowTest::missing_keys_show_the_key()
{
    TestEnvironment env(CATALOGUE);
    // An empty language file "xx" has no keys; switching to German first shows which texts a
    // key-less language overwrites and which keep the German of the switch before.
    env.write_file(resource_path(QStringLiteral("lang/xx.json")), "{}");
    auto window = make_window();
    language_action(*window, QStringLiteral("Deutsch"))->trigger();
    window->change_language(QStringLiteral("xx"));
    flush_deferred_deletes();

    const QList<QMenu*> menus = menus_of(window->main_menu_bar);
    QCOMPARE(menus.size(), 3);
    // The File menu keeps its German texts, while Help and Language show their keys as titles and
    // the about entry its key.
    QCOMPARE(menus[0]->title(), QStringLiteral("&Datei"));
    QCOMPARE(menus[1]->title(), QStringLiteral("help_menu"));
    QCOMPARE(menus[2]->title(), QStringLiteral("language_menu"));
    QCOMPARE(action_texts(menus[0]),
             (QStringList{QStringLiteral("Einstellungen exportieren..."), QStringLiteral("Einstellungen importieren...")}));
    QCOMPARE(action_texts(menus[1]).last(), QStringLiteral("about_action"));
    for (QAction* action : menus[2]->actions())
        QVERIFY2(!action->isChecked(), qPrintable(action->text())); // "xx" is none of the eight

    QCOMPARE(window->header_label->text(), QStringLiteral("<h2>header_title</h2>"));
    // Where a key is missing the subtitle and the tool tips are empty, not the key.
    QCOMPARE(window->header_subtitle_label->text(), QString());
    QCOMPARE(window->dark_button->text(), QStringLiteral("dark_theme_button"));
    QCOMPARE(window->run_button->toolTip(), QString());
    QCOMPARE(window->update_button->toolTip(), QString());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tarnivo - V.1.1.15.0"));
    // The hover hint shows its key, followed by the blank line before the count.
    QVERIFY(window->output_console->toPlainText().startsWith(QStringLiteral("info_hover_text\n\n")));
}

void MainWindowTest::about_dialog_texts()
{
    TestEnvironment env(CATALOGUE);
    const QString year = QString::number(QDate::currentDate().year());
    {
        AboutDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About Tarnivo"));
        QCOMPARE(dialog.minimumWidth(), 400);
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels[0]->text(), QStringLiteral("Tarnivo v1.1.15.0"));
        QCOMPARE(labels[1]->textFormat(), Qt::RichText);
        QVERIFY(labels[1]->wordWrap());
        QCOMPARE(labels[1]->text(), QStringLiteral("<p>© ") + year +
                                        QStringLiteral(" Ostrelda. Licensed under the GNU General Public License, "
                                                       "version 3 or later (GPL-3.0-or-later).</p><p>") +
                                        translator->get(QStringLiteral("app_description")) + QStringLiteral("</p>"));
    }
    // The translator is switched directly, without a window; each block builds a fresh dialog
    // after the switch, so its texts are those of the language then loaded.
    translator->load_language(QStringLiteral("de"));
    {
        AboutDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Über Tarnivo"));
        QVERIFY(dialog.findChildren<QLabel*>().at(1)->text().startsWith(QStringLiteral("<p>© ") + year +
                                                                        QStringLiteral(" Ostrelda. Lizenziert")));
    }
    env.write_file(resource_path(QStringLiteral("lang/xx.json")), "{}");
    // With the key-less language the dialog shows keys, and the body keeps its two paragraphs with
    // only the keys inside.
    translator->load_language(QStringLiteral("xx"));
    {
        AboutDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("about_dialog_title"));
        QCOMPARE(dialog.findChildren<QLabel*>().at(1)->text(),
                 QStringLiteral("<p>copyright_text</p><p>app_description</p>"));
    }
}

void MainWindowTest::about_dialog_opens_from_the_help_menu()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    // The About entry is the last action of the Help menu, after the separator.
    QAction* about = menus_of(window->main_menu_bar).at(1)->actions().last();

    // Presses Ok on the dialog once it runs; the timer repeats until it has, so nothing hangs.
    QPointer<AboutDialog> seen;
    QWidget* seen_parent = nullptr;
    // The test relies on about->trigger() returning only after the dialog has closed: the timer
    // fires every 20 ms within the dialog's own event loop, ignores ticks until the active modal
    // widget is an AboutDialog, then notes it and its parent and presses Ok.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = dialog;
        seen_parent = dialog->parentWidget();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    closer.start(20);
    about->trigger();
    closer.stop();

    // The dialog must have the window as its parent.
    QCOMPARE(seen_parent, window.get());
    QVERIFY(seen.isNull()); // the dialog lives for one showing
}

void MainWindowTest::texts_are_readable_in_both_looks_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("spot");
    // Fifteen spots in two looks make thirty rows; each names the widget whose text is measured
    // and, where it says so, the state it is put in first.
    const QStringList spots{"header subtitle", "banner title", "banner introduction", "hovered install button",
                            "update button", "hovered update button", "pressed update button",
                            "hovered action button", "ticked badge", "ticked badge of a hovered row",
                            "homepage button of a hovered row", "drag handle", "drag handle of a hovered row",
                            "search field placeholder", "search result heading"};
    for (const QString& theme : {QStringLiteral("dark"), QStringLiteral("light")}) {
        for (const QString& spot : spots)
            QTest::addRow("%s, %s", qPrintable(theme), qPrintable(spot)) << theme << spot;
    }
}

// Every text stands out from what is painted behind it by a contrast of at least 4.5:1, read
// from the pixels of the window as it shows.
void MainWindowTest::texts_are_readable_in_both_looks()
{
    QFETCH(QString, theme);
    QFETCH(QString, spot);
    // Its own catalogue: the one entry has a homepage URL for the homepage button spot and a
    // description, and the system action gives the system tools tab an action button.
    TestEnvironment env(R"({
        "TabStructure": [{"tab_name": "Basics", "categories": ["Browsers"]}],
        "AppCategories": {"Browsers": [{"text": "Alpha Browser", "command": "Alpha.Browser",
                                        "url": "https:\/\/example.org", "info": "Fast browser"}]},
        "SystemActions": [{"text": "Temp leeren", "command": "echo x", "type": "cmd"}],
        "WebLinks": {}
    })");
    auto window = make_window();
    window->set_theme(theme);
    window->resize(1200, 800);
    window->show();
    window->setUpdatesEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The pointer rests on no row and no button. (Qt drops a move to where the pointer already
    // is, which would leave a row under it hovered, so it first goes elsewhere.)
    QTest::mouseMove(window->header_label, QPoint(1, 1));
    QTest::mouseMove(window->header_label);
    QTRY_VERIFY(window->header_label->underMouse());

    // value(0) gives a null pointer rather than an out-of-range access when the list is empty.
    AppEntryWidget* row = row_of(window->checkboxes.value(0));
    QVERIFY(row);
    // hover_row and leave_row set the row's hover state by sending events straight to it,
    // independent of where the real pointer is.
    auto hover_row = [row] {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(row, &enter);
    };
    auto leave_row = [row] { // a row the pointer left, whatever Qt thinks lies under it
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row, &leave);
    };
    // Switches to the last tab and returns its frame named OwnAppsBanner, or null when there is
    // none.
    auto own_products_page = [&window] {
        window->tabs->setCurrentIndex(window->tabs->count() - 1);
        return window->tabs->currentWidget()->findChild<QFrame*>(QStringLiteral("OwnAppsBanner"));
    };
    QWidget* shown = nullptr;
    if (spot == "header subtitle") {
        shown = window->header_subtitle_label;
    } else if (spot == "banner title" || spot == "banner introduction") {
        QFrame* banner = own_products_page();
        QVERIFY(banner);
        // The banner's first label is its title and the second its introduction, in the order
        // findChildren returns them; value() gives null for a missing one, which QVERIFY(shown)
        // catches.
        shown = banner->findChildren<QLabel*>().value(spot == "banner title" ? 0 : 1);
    } else if (spot == "hovered install button") {
        shown = window->run_button;
    } else if (spot == "update button" || spot == "hovered update button") {
        shown = window->update_button;
    } else if (spot == "pressed update button") {
        // setDown(true) paints the pressed look without a click, so the button's action never
        // runs.
        window->update_button->setDown(true);
        shown = window->update_button;
    } else if (spot == "hovered action button") {
        window->tabs->setCurrentIndex(window->tabs->count() - 3); // the system tools tab
        shown = window->tabs->currentWidget()->findChild<QPushButton*>(QStringLiteral("actionButton"));
    } else if (spot == "ticked badge") {
        // Ticked, then left, so the badge is measured ticked and not hovered.
        row->checkbox->setChecked(true);
        leave_row();
        shown = row->selection_badge;
    } else if (spot == "ticked badge of a hovered row") {
        row->checkbox->setChecked(true);
        hover_row();
        shown = row->selection_badge;
    } else if (spot == "homepage button of a hovered row") {
        hover_row();
        shown = row->homepage_button;
    } else if (spot == "drag handle") {
        leave_row();
        shown = row->drag_handle;
    } else if (spot == "drag handle of a hovered row") {
        hover_row();
        shown = row->drag_handle;
    } else if (spot == "search field placeholder") {
        shown = window->search_bar;
    } else if (spot == "search result heading") {
        window->search_bar->setText(QStringLiteral("Alpha"));
        shown = window->search_results_container->findChild<QLabel*>(QStringLiteral("SearchResultHeader"));
    }
    QVERIFY(shown);
    QTRY_VERIFY(shown->isVisible());
    // Spots named "hovered ..." need the real pointer on the widget, and the wait for underMouse
    // makes sure hover styling applies before the grab.
    if (spot.startsWith(QStringLiteral("hovered"))) {
        QTest::mouseMove(shown);
        QTRY_VERIFY(shown->underMouse());
    }

    const PaintedText painted = painted_text(window.get(), shown);
    // 4.5:1 is the WCAG AA minimum for normal text; the message names both colours and the ratio
    // to two decimals.
    QVERIFY2(painted.contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                     .arg(painted.text.name(), painted.background.name())
                                                     .arg(painted.contrast, 0, 'f', 2)));
}

void MainWindowTest::window_fits_a_laptop_screen_data()
{
    add_language_rows("language");
}

// A screen 1,024 pixels wide holds the window in every language, and at its smallest the
// details panel still shows its icon above the name of the entry.
void MainWindowTest::window_fits_a_laptop_screen()
{
    QFETCH(QString, language);
    TestEnvironment env(CATALOGUE, language);
    auto window = std::make_unique<AppInstaller>(application(), language);
    window->show();
    window->setUpdatesEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // Both the size hint and the minimum the window sets must fit within 1024 pixels.
    QVERIFY2(window->minimumSizeHint().width() <= 1024, qPrintable(QString::number(window->minimumSizeHint().width())));
    QVERIFY2(window->minimumWidth() <= 1024, qPrintable(QString::number(window->minimumWidth())));

    // At its smallest, with an entry whose name and description need several lines.
    window->show_app_details(parse_json(R"({"text": "Alpha Browser With A Rather Long Name", "command": "Alpha.Browser",)"
                                        R"( "info": "A browser that opens pages quickly, blocks trackers, keeps tabs )"
                                        R"(in groups, syncs bookmarks across devices and reads pages aloud."})"));
    QTest::qWait(0); // the layouts take the new texts
    // QTRY_COMPARE waits until the window really has its minimum size before anything is measured.
    window->resize(window->minimumSize());
    QTRY_COMPARE(window->size(), window->minimumSize());
    QTest::qWait(0);
    // The subtitle makes the room with its lines, and has the height of all of them.
    LineLimitedLabel* subtitle = window->header_subtitle_label;
    // Lines are counted by the line breaks in the text the label shows, one more than the breaks.
    const int lines = static_cast<int>(subtitle->text().count(u'\n')) + 1;
    QVERIFY(subtitle->contentsRect().height() >= lines * subtitle->fontMetrics().height());
    const QRect icon = window->details_icon->geometry();
    const QRect name = window->details_title->geometry();
    QVERIFY2(name.height() >= window->details_title->fontMetrics().height(), "the name shows at least one line");
    // The icon's and the name's rectangles must not overlap; the message gives the icon's geometry
    // and the name's top edge.
    QVERIFY2(!icon.intersects(name), qPrintable(QStringLiteral("icon %1,%2 %3x%4, name at %5")
                                                    .arg(icon.x()).arg(icon.y()).arg(icon.width()).arg(icon.height())
                                                    .arg(name.y())));
}

void MainWindowTest::qt_buttons_follow_the_language_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("yes");
    // The expected Yes texts keep the ampersand of the shortcut; Chinese and Japanese put the
    // shortcut letter in parentheses after the word.
    QTest::addRow("de") << "de" << "&Ja";
    QTest::addRow("es") << "es" << "&Sí";
    QTest::addRow("fr") << "fr" << "&Oui";
    QTest::addRow("pt") << "pt" << "&Sim";
    QTest::addRow("ru") << "ru" << "&Да";
    QTest::addRow("zh") << "zh" << "是(&Y)";
    QTest::addRow("ja") << "ja" << "はい(&Y)";
}

// The buttons that Qt names itself (Yes, No, OK, Cancel of every box) speak the chosen
// language from the start and after every switch.
void MainWindowTest::qt_buttons_follow_the_language()
{
    QFETCH(QString, language);
    QFETCH(QString, yes);
    // Rows of languages whose Qt translations are absent are skipped instead of failing.
    if (!qt_translation_installed(language))
        QSKIP("Qt's own translations are not installed");
    {
        // First block: a start in English, a switch to the row's language and back; its
        // environment and window end with the block, before the second environment starts the
        // program in that language.
        TestEnvironment env(CATALOGUE);
        auto window = make_window();
        QCOMPARE(yes_button_text(window.get()), QStringLiteral("&Yes"));

        window->change_language(language);
        QCOMPARE(yes_button_text(window.get()), yes);
        window->change_language(QStringLiteral("en"));
        QCOMPARE(yes_button_text(window.get()), QStringLiteral("&Yes"));
    }
    TestEnvironment env(CATALOGUE, language); // a start in the language
    auto window = std::make_unique<AppInstaller>(application(), language);
    QCOMPARE(yes_button_text(window.get()), yes);
}

// windeployqt puts Qt's translations into "translations" beside the program; they are taken
// before those of the Qt the program was built with.
void MainWindowTest::qt_texts_beside_the_program_come_first()
{
    // Qt's own translations folder, the source of the French file copied below.
    const QString qt_folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!qt_translation_installed(QStringLiteral("de")) || !qt_translation_installed(QStringLiteral("fr")))
        QSKIP("Qt's own translations are not installed");
    TestEnvironment env(CATALOGUE);
    // The German qtbase file beside the program is a copy of the French one, so a French Yes can
    // only come from the folder beside the program; Qt's own German file would give "&Ja".
    QDir(env.base_dir()).mkpath(QStringLiteral("translations"));
    // A stand-in that shows where the texts came from: the French file under the German name.
    QVERIFY(QFile::copy(qt_folder + QStringLiteral("/qtbase_fr.qm"),
                        env.base_dir() + QStringLiteral("/translations/qtbase_de.qm")));
    auto window = make_window();
    window->change_language(QStringLiteral("de"));
    QCOMPARE(yes_button_text(window.get()), QStringLiteral("&Oui"));
}

void MainWindowTest::about_dialog_names_the_licence_data()
{
    add_language_rows("language");
}

// The program is free software: the About box says so in every language, not "all rights reserved".
void MainWindowTest::about_dialog_names_the_licence()
{
    QFETCH(QString, language);
    TestEnvironment env(CATALOGUE, language);
    AboutDialog dialog;
    const QString text = dialog.findChildren<QLabel*>().at(1)->text();
    QVERIFY2(text.startsWith(QStringLiteral("<p>© ") + QString::number(QDate::currentDate().year()) +
                             QStringLiteral(" Ostrelda")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(text));
}

void MainWindowTest::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Taken together the rows show the rule: the first letters of the first two words,
    // upper-cased, where a word ends at a blank or an ampersand; a single word gives its first two
    // characters, so "App" gives "AP"; with no word at all the result is "?".
    QTest::addRow("three words") << "Alpha Beta Gamma" << "AB";
    // Plus signs are dropped, so "z++" gives only "Z"; a dash is no separator and is kept, so
    // "9-Ball" gives "9-".
    QTest::addRow("plus signs") << "Delta++" << "DE";
    QTest::addRow("ampersand joins") << "Red&Blue Tools" << "RB";
    QTest::addRow("lone ampersand between") << "x & y" << "XY";
    QTest::addRow("digits and dash") << "9-Ball" << "9-";
    QTest::addRow("short word") << "z++" << "Z";
    QTest::addRow("one word") << "App" << "AP";
    QTest::addRow("empty") << "" << "?";
    QTest::addRow("blanks") << "  \t " << "?";
    QTest::addRow("only an ampersand") << "&" << "?";
    // A character outside the basic plane counts as one, not as its two UTF-16 halves, and
    // upper-casing comes after the two are taken: "ßeta" takes "ße", which becomes "SSE".
    QTest::addRow("outside the basic plane") << QString::fromUtf8("\xF0\x9D\x90\x80x") << QString::fromUtf8("\xF0\x9D\x90\x80X");
    QTest::addRow("full upper case") << QString::fromUtf8("ßeta") << QString::fromUtf8("SSE");
}

void MainWindowTest::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name_initials(name), expected);
    // The free function and AppInstaller's static member must agree on every row.
    QCOMPARE(AppInstaller::_detail_initials(name), expected);
}

void MainWindowTest::details_panel_shows_an_entry_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QSize>("image"); // picture file handed in by the row; empty: none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("icon_text");
    QTest::addColumn<QSize>("pixmap");

    // The panel's text when the entry has no info, an empty one or a null one.
    const QString none_text = QStringLiteral("No description available.");
    // The meta text holds the action's type word and, after a line break, the command: "install"
    // and a missing type read "Installieren", "link" reads "Entfernen", and an empty or missing
    // command leaves the second line empty.
    QTest::addRow("full entry, no picture")
        << QByteArray(R"({"text": "Alpha Beta", "info": "A browser", "command": "", "type": "install"})") << QSize()
        << "Alpha Beta" << "A browser" << "Installieren\n" << "AB" << QSize();
    // Without a text the title is "App", which also gives the initials "AP".
    QTest::addRow("no text, no type")
        << QByteArray(R"({"command": ""})") << QSize() << "App" << none_text << "Installieren\n" << "AP" << QSize();
    // An empty text stays an empty title, and its initials fall back to "?".
    QTest::addRow("empty text, other type")
        << QByteArray(R"({"text": "", "info": "", "type": "link"})") << QSize() << "" << none_text << "Entfernen\n"
        << "?" << QSize();
    // Markup is shown as plain characters, and the initials take its first two characters, "<b",
    // upper-cased.
    QTest::addRow("markup shown as written")
        << QByteArray(R"({"text": "<b>Bold</b>", "info": null})") << QSize() << "<b>Bold</b>" << none_text
        << "Installieren\n" << "<B" << QSize();
    // A picture is scaled to fit 72 by 72 keeping its shape: 200 by 100 gives 72 by 36, and 16 by
    // 16 grows to 72 by 72; with a picture the icon shows no initials.
    QTest::addRow("wide picture") << QByteArray(R"({"text": "Wide", "command": "W.Wide"})") << QSize(200, 100)
                                  << "Wide" << none_text << "Installieren\nW.Wide" << "" << QSize(72, 36);
    QTest::addRow("small picture grows") << QByteArray(R"({"text": "Tiny"})") << QSize(16, 16) << "Tiny"
                                         << none_text << "Installieren\n" << "" << QSize(72, 72);
}

void MainWindowTest::details_panel_shows_an_entry()
{
    QFETCH(QByteArray, entry);
    QFETCH(QSize, image);
    QFETCH(QString, title);
    QFETCH(QString, info);
    QFETCH(QString, meta);
    QFETCH(QString, icon_text);
    QFETCH(QSize, pixmap);
    TestEnvironment env(CATALOGUE);
    auto window = make_window();

    QString image_path;
    if (image.isValid()) {
        image_path = env.path(QStringLiteral("picture.png"));
        // A red ARGB picture of the row's size, saved as PNG under the environment's path.
        QImage picture(image, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(image_path));
    }
    const JsonRef action = parse_json(entry);
    window->show_app_details(action, image_path);

    QCOMPARE(window->details_title->text(), title);
    QCOMPARE(window->details_info->text(), info);
    QCOMPARE(window->details_meta->text(), meta);
    QCOMPARE(window->details_icon->text(), icon_text);
    // A label without a pixmap returns a null pixmap, whose size is 0 by 0.
    QCOMPARE(window->details_icon->pixmap().size(), pixmap.isValid() ? pixmap : QSize(0, 0));
    QVERIFY(window->details_info->textInteractionFlags() == Qt::TextSelectableByMouse);
    QVERIFY(window->details_meta->textInteractionFlags() == Qt::TextSelectableByMouse);
}

void MainWindowTest::details_panel_empties_on_tab_change_and_search()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    // Moving to index 1 is a real tab change away from the first tab.
    QVERIFY(window->tabs->count() >= 2);
    const QString picture = env.path(QStringLiteral("p.png"));
    // An empty 8 by 8 picture; only that a pixmap appears matters, not what it shows.
    QImage(8, 8, QImage::Format_ARGB32).save(picture);
    window->show_app_details(parse_json(R"({"text": "Alpha", "info": "x"})"), picture);
    QVERIFY(!window->details_icon->pixmap().isNull());

    window->tabs->setCurrentIndex(1);
    QCOMPARE(window->details_title->text(), QString());
    QCOMPARE(window->details_info->text(), QString());
    QCOMPARE(window->details_meta->text(), QString());
    QCOMPARE(window->details_icon->text(), QString());
    QVERIFY(window->details_icon->pixmap().isNull());

    // Every keystroke searches with the whole text; the field's own clear shows the tabs again.
    window->show_app_details(parse_json(R"({"text": "Alpha"})"));
    // After "gam" the tabs are hidden and the results shown, and the panel filled just before is
    // empty again.
    QTest::keyClicks(window->search_bar, QStringLiteral("gam"));
    QCOMPARE(window->details_title->text(), QString());
    QVERIFY(window->tabs->isHidden());
    QVERIFY(!window->search_scroll_area->isHidden());
    // The panel is filled again so that clearing the field can be seen to empty it too.
    window->show_app_details(parse_json(R"({"text": "Alpha"})"));
    window->search_bar->clear();
    QCOMPARE(window->details_title->text(), QString());
    QVERIFY(!window->tabs->isHidden());
    QVERIFY(window->search_scroll_area->isHidden());
}

void MainWindowTest::clear_with_nothing_ticked_informs()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    // "status" is replaced: after the click the console ends with the count line again.
    window->output_console->setPlainText(QStringLiteral("status"));

    QTest::mouseClick(window->clear_btn, Qt::LeftButton);

    // One information box, parented to the window, and no undo offered, since there was nothing to
    // clear.
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].kind, prompts::BoxKind::Information);
    QCOMPARE(env.boxes[0].parent, window.get());
    QCOMPARE(env.boxes[0].title, QStringLiteral("Keine Markierungen vorhanden"));
    QVERIFY(!window->is_undo_mode);
    QVERIFY(window->output_console->toPlainText().endsWith(QStringLiteral("Available: 4 / Selected: 0")));
}

void MainWindowTest::clear_answered_no_changes_nothing()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    // One ticked row makes the click ask a question instead of informing.
    window->checkbox_map.value(QStringLiteral("Beta.View"))->setChecked(true);

    QTest::mouseClick(window->clear_btn, Qt::LeftButton); // no queued answer: No

    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].kind, prompts::BoxKind::Question);
    // No is the default button, and with no answer queued it is the answer, so the mark and the
    // button stay as they were.
    QCOMPARE(env.boxes[0].default_button, QMessageBox::No);
    QVERIFY(window->checkbox_map.value(QStringLiteral("Beta.View"))->isChecked());
    QVERIFY(!window->is_undo_mode);
    QCOMPARE(window->clear_btn->text(), QStringLiteral("❌"));
}

void MainWindowTest::clear_and_undo_by_winget_id()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    QCOMPARE(window->checkboxes.size(), 4);
    // Alpha.Browser sits in two categories; only its first row is ticked.
    window->checkboxes[0]->setChecked(true);
    window->checkboxes[2]->setChecked(true);
    QVERIFY(!window->checkboxes[3]->isChecked());
    // The spy counts textChanged on the console: clearing four rows must rewrite it once, not once
    // per row.
    QSignalSpy console_writes(window->output_console, &QPlainTextEdit::textChanged);

    // Yes is queued as the answer to the question the click asks.
    env.answers.push_back(QMessageBox::Yes);
    QTest::mouseClick(window->clear_btn, Qt::LeftButton);

    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].title, QStringLiteral("App-Markierungen aufheben?"));
    // The question counts the ticked rows, 2 here.
    QCOMPARE(env.boxes[0].text,
             QStringLiteral("Dieses rote X setzt nicht die Suche zurück, sondern entfernt alle 2 App-Markierungen.\n\n"
                            "Die bisherige Auswahl kann danach über den grünen Rückgängig-Pfeil wiederhergestellt "
                            "werden.\n\nMöchtest du die Markierungen wirklich aufheben?"));
    for (QCheckBox* box : std::as_const(window->checkboxes)) {
        QVERIFY(!box->isChecked());
        QCOMPARE(row_of(box)->selection_badge->text(), QString());
        // Each badge loses its tick and its "selected" property reads "false".
        QCOMPARE(row_of(box)->selection_badge->property("selected").toString(), QStringLiteral("false"));
    }
    QCOMPARE(console_writes.size(), 1);
    QVERIFY(window->output_console->toPlainText().endsWith(QStringLiteral("Available: 4 / Selected: 0")));
    QVERIFY(window->is_undo_mode);
    // The backup holds winget ids, not rows, so restoring ticks every row of Alpha.Browser, its
    // second row too, though only its first was ticked.
    QCOMPARE(window->last_selection_backup, (QSet<QString>{QStringLiteral("Alpha.Browser"), QStringLiteral("Gamma.Tool")}));
    // In undo mode the button shows the return arrow with a green style.
    QCOMPARE(window->clear_btn->text(), QStringLiteral("\u21A9\uFE0F"));
    QCOMPARE(window->clear_btn->toolTip(), QStringLiteral("Rückgängig machen (Auswahl wiederherstellen)"));
    QVERIFY(window->clear_btn->styleSheet().contains(QStringLiteral("#2E7D32")));

    // A mark set while undo is offered stays.
    window->checkboxes[1]->setChecked(true);
    // The spy is cleared so the count below covers only the undo.
    console_writes.clear();
    QTest::mouseClick(window->clear_btn, Qt::LeftButton);

    // Still one box: the undo asks no question.
    QCOMPARE(env.boxes.size(), 1); // the undo asks nothing
    for (QCheckBox* box : std::as_const(window->checkboxes)) {
        QVERIFY(box->isChecked()); // both rows of Alpha.Browser, Gamma.Tool and the new mark
        QCOMPARE(row_of(box)->selection_badge->text(), QStringLiteral("✓"));
        QCOMPARE(row_of(box)->selection_badge->property("selected").toString(), QStringLiteral("true"));
    }
    QCOMPARE(console_writes.size(), 1);
    QVERIFY(window->output_console->toPlainText().endsWith(QStringLiteral("Available: 4 / Selected: 4")));
    // Undo mode ends with an empty backup, and the button returns to the cross with no style sheet
    // of its own.
    QVERIFY(!window->is_undo_mode);
    QVERIFY(window->last_selection_backup.isEmpty());
    QCOMPARE(window->clear_btn->text(), QStringLiteral("❌"));
    QCOMPARE(window->clear_btn->toolTip(), QStringLiteral("Alle App-Markierungen aufheben"));
    QCOMPARE(window->clear_btn->styleSheet(), QString());
}

void MainWindowTest::run_button_installs_the_ticked_entries()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();

    // The click's checked flag is no entry: with nothing ticked the install names nothing.
    QTest::mouseClick(window->run_button, Qt::LeftButton);
    // An information box with the no-selection title, taken from the translator, and no question.
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].kind, prompts::BoxKind::Information);
    QCOMPARE(env.boxes[0].title, translator->get(QStringLiteral("no_selection_title")));

    window->checkbox_map.value(QStringLiteral("Beta.View"))->setChecked(true);
    QTest::mouseClick(window->run_button, Qt::LeftButton); // answered No
    QCOMPARE(env.boxes.size(), 2);
    QCOMPARE(env.boxes[1].kind, prompts::BoxKind::Question);
    // The question lists the ticked entry by its text and leaves out unticked ones; answered No,
    // nothing is handed to the shell.
    QVERIFY(env.boxes[1].text.contains(QStringLiteral("Beta View")));
    QVERIFY(!env.boxes[1].text.contains(QStringLiteral("Gamma Tool")));
    QVERIFY(env.shell_requests.isEmpty());
}

void MainWindowTest::version_check_runs_once_the_event_loop_runs()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    // The console is read right after construction, before the event loop runs, while the version
    // check has not yet written.
    const QString selection_line = window->output_console->toPlainText();
    QVERIFY(!selection_line.contains(QStringLiteral("Winget Version")));
    QVERIFY(!selection_line.contains(QStringLiteral("WARNUNG")));

    // Whatever winget answers here, one line is appended below the selection line.
    QTRY_VERIFY_WITH_TIMEOUT(window->output_console->toPlainText() != selection_line, 15000);
    // Either outcome is accepted, winget found with its version or the warning, so the test runs
    // with or without winget; the wait before allows 15 seconds for the answer.
    const QString text = window->output_console->toPlainText();
    QVERIFY(text.startsWith(selection_line + u'\n'));
    const QString line = text.mid(selection_line.size() + 1);
    QVERIFY2(line.startsWith(QStringLiteral("System Check: Winget Version ")) ||
                 line == QStringLiteral("WARNUNG: Winget konnte nicht gefunden werden!"),
             qPrintable(line));
}

void MainWindowTest::closing_saves_the_settings()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    window->checkbox_map.value(QStringLiteral("Gamma.Tool"))->setChecked(true);

    // close() returns true once the close is accepted, and the settings file is written by then.
    QVERIFY(window->close());

    const JsonRef settings = read_json_object_file(PROD_SETTINGS_FILE);
    QCOMPARE(settings->text_or("language"), QStringLiteral("en"));
    const JsonRef marks = settings->object_member("checkboxes");
    QVERIFY(marks);
    QCOMPARE(marks->flag_or("Gamma.Tool", false), true);
    // The fallbacks are the opposite of the expected values, so each check passes only if the file
    // stores the flag itself: Gamma.Tool true and the unticked Beta.View false.
    QCOMPARE(marks->flag_or("Beta.View", true), false);
}

void MainWindowTest::language_switch_keeps_marks_tab_and_search()
{
    TestEnvironment env(CATALOGUE);
    auto window = make_window();
    window->checkbox_map.value(QStringLiteral("Gamma.Tool"))->setChecked(true);
    window->checkbox_map.value(QStringLiteral("Beta.View"))->setChecked(true);
    env.answers.push_back(QMessageBox::Yes);
    // Gamma.Tool and Beta.View are cleared with the answer Yes, then Gamma.Tool is ticked again
    // while undo is offered, the second tab chosen and a search typed.
    window->toggle_clear_undo(); // undo is now offered ...
    window->checkbox_map.value(QStringLiteral("Gamma.Tool"))->setChecked(true);
    window->tabs->setCurrentIndex(1);
    window->search_bar->setText(QStringLiteral("zzz"));

    language_action(*window, QStringLiteral("Deutsch"))->trigger();
    flush_deferred_deletes();

    // The marks as they stood at the switch survive, not the backup: Gamma.Tool ticked, Beta.View
    // not.
    QVERIFY(window->checkbox_map.value(QStringLiteral("Gamma.Tool"))->isChecked());
    QVERIFY(!window->checkbox_map.value(QStringLiteral("Beta.View"))->isChecked());
    QCOMPARE(window->tabs->currentIndex(), 1);
    QCOMPARE(window->search_bar->text(), QStringLiteral("zzz"));
    // ... and gone after the switch.
    QVERIFY(!window->is_undo_mode);
    QVERIFY(window->last_selection_backup.isEmpty());
    QCOMPARE(window->clear_btn->text(), QStringLiteral("❌"));
    // The switch writes the new language to the settings file, and the count shows the single
    // ticked row.
    QCOMPARE(read_json_object_file(PROD_SETTINGS_FILE)->text_or("language"), QStringLiteral("de"));
    QVERIFY(window->output_console->toPlainText().endsWith(QStringLiteral("Available: 4 / Selected: 1")));
}

void MainWindowTest::hovered_row_shows_its_icon_from_the_cache()
{
    TestEnvironment env(CATALOGUE);
    // A 200 by 100 brand picture saved under BRANDS_DIR as the command's name plus ".png", before
    // the window is built; entering the row shows it scaled to 72 by 36.
    QImage brand(200, 100, QImage::Format_ARGB32);
    brand.fill(Qt::blue);
    QDir().mkpath(BRANDS_DIR);
    QVERIFY(brand.save(join_path(BRANDS_DIR, QStringLiteral("Alpha.Browser.png"))));
    auto window = make_window();

    AppEntryWidget* row = row_of(window->checkboxes[0]);
    QVERIFY(row);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(row, &enter);

    QCOMPARE(window->details_title->text(), QStringLiteral("Alpha Browser"));
    QCOMPARE(window->details_info->text(), QStringLiteral("Fast browser"));
    QCOMPARE(window->details_meta->text(), QStringLiteral("Installieren\nAlpha.Browser"));
    QCOMPARE(window->details_icon->pixmap().size(), QSize(72, 36));
    QCOMPARE(window->details_icon->text(), QString());

    // Leaving the row keeps its entry in the panel; an entry without a picture shows initials.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(row, &leave);
    QCOMPARE(window->details_title->text(), QStringLiteral("Alpha Browser"));
    // Beta View's row action with no picture: initials "BV" and no pixmap.
    window->show_app_details(row_of(window->checkboxes[1])->action);
    QCOMPARE(window->details_icon->text(), QStringLiteral("BV"));
    QVERIFY(window->details_icon->pixmap().isNull());
}

// The pointer moved by real events: a row tells the panel when it is entered, and again when
// its icon arrives while the pointer still rests on it, and only then.
void MainWindowTest::details_panel_follows_the_pointer()
{
    TestEnvironment env(CATALOGUE);
    const QString picture = env.path(QStringLiteral("alpha.png"));
    QImage image(100, 50, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(picture));
    auto window = make_window();
    window->resize(1200, 800);
    window->show();
    window->setUpdatesEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    AppEntryWidget* alpha = row_of(window->checkboxes[0]); // no icon at hand
    AppEntryWidget* beta = row_of(window->checkboxes[1]);

    // A real pointer move onto the row's description; QTRY_COMPARE waits until the row's enter has
    // reached the panel.
    QTest::mouseMove(alpha->description_label);
    QTRY_COMPARE(window->details_title->text(), QStringLiteral("Alpha Browser"));
    QCOMPARE(window->details_icon->text(), QStringLiteral("AB"));

    // The icon for Alpha.Browser arrives while the pointer is still on its row, so the panel takes
    // the 100 by 50 picture, scaled to 72 by 36, and keeps the entry.
    Q_EMIT window->image_cache_manager->icon_ready(QStringLiteral("Alpha.Browser"), picture);
    QCOMPARE(window->details_icon->pixmap().size(), QSize(72, 36));
    QCOMPARE(window->details_title->text(), QStringLiteral("Alpha Browser"));

    QTest::mouseMove(beta->description_label);
    QTRY_COMPARE(window->details_title->text(), QStringLiteral("Beta View"));
    // The same icon arriving after the pointer moved on must leave Beta View, its initials and its
    // empty pixmap in the panel.
    Q_EMIT window->image_cache_manager->icon_ready(QStringLiteral("Alpha.Browser"), picture);
    QCOMPARE(window->details_title->text(), QStringLiteral("Beta View"));
    QCOMPARE(window->details_icon->text(), QStringLiteral("BV"));
    QVERIFY(window->details_icon->pixmap().isNull());
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
