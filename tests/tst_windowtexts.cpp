// What the window shows and announces: catalogue texts exactly as written in every widget
// that would read "&" as a shortcut mark, a name for every control a screen reader or a
// keyboard reaches, and at its smallest size whole labels and pages that need no sideways
// scrolling, in each of the eight languages.
#include "support/catalogwindow.h"
#include "support/languages.h"
#include "support/windowfixture.h"

#include "editing/editdialog.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/draghandle.h"
#include "widgets/linelimitedlabel.h"
#include "widgets/selectionbadge.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Five ways an "&" reaches the screen: tab, category and link group titles, row names, system
// action and link buttons; "&&" must stay two characters. "Zeichen <b>" stands on no tab.
// (The addresses escape their slashes: moc would read a double slash as a comment.)
const QByteArray CATALOGUE = R"({
    "TabStructure": [{"tab_name": "Büro & Schule", "categories": ["Office & Dokumente", "A&&B"]},
                     {"tab_name": "Später", "categories": ["Noch nicht gezeigt"]}],
    "AppCategories": {
        "Office & Dokumente": [
            {"text": "Paint & Draw", "command": "Paint.Draw", "url": "https:\/\/example.org/paint"},
            {"text": "A very long application name that cannot fit into the name column of a row",
             "command": "Long.Name"}
        ],
        "A&&B": [{"text": "Rock&&Roll &Tools", "command": "Rock.Roll"}],
        "Noch nicht gezeigt": [{"text": "Später & &nie", "command": "Later.Never"}],
        "Zeichen <b>fett</b> & Co": [{"text": "Markup Paint", "command": "Markup.Paint", "type": "portable"}]
    },
    "SystemActions": [{"text": "Temp & Cache leeren", "command": "echo x", "type": "cmd"}],
    "WebLinks": {"Hilfe & Support": [{"text": "Forum &Wiki & mehr", "url": "https:\/\/example.org/forum"}]}
})";

enum class Where {
    TabTitle,
    CategoryBox,
    SecondCategoryBox,
    RowName,
    SecondRowName,
    RowNotBuiltYet,
    SystemActionButton,
    LinkBox,
    LinkButton,
    SearchRowName,
    SearchHeader,
};

// What Qt paints for a text in which "&" marks a shortcut: "&&" is one "&", "&x" is "x".
QString painted_with_mnemonics(const QString& text)
{
    QString painted;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        painted += text[i];
    }
    return painted;
}

QString accessible_name(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

QJsonObject language_file(const QString& code)
{
    QFile file(QStringLiteral(TARNIVO_SOURCE_DIR "/lang/") + code + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QList<QGroupBox*> boxes_of(QWidget* page)
{
    return qobject_cast<QScrollArea*>(page)->widget()->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
}

AppEntryWidget* row_for(const AppInstaller* window, const QString& command)
{
    for (QCheckBox* checkbox : window->checkboxes) {
        AppEntryWidget* row = row_of(checkbox); // none yet on a tab not shown
        if (row && row->action->text_or("command") == command)
            return row;
    }
    return nullptr;
}

AppEntryWidget* search_row(const AppInstaller* window, const QString& command)
{
    for (AppEntryWidget* row : window->search_results_container->findChildren<AppEntryWidget*>()) {
        if (row->action->text_or("command") == command)
            return row;
    }
    return nullptr;
}

// Everything a keyboard reaches or a pointer operates: the controls that need a name.
bool is_control(QWidget* widget)
{
    if (qobject_cast<QMenu*>(widget))
        return false; // its entries are checked one by one
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(widget)
        || qobject_cast<SelectionBadge*>(widget) || qobject_cast<DragHandle*>(widget)
        || qobject_cast<QTabBar*>(widget);
}

QString describe(QWidget* widget)
{
    QStringList path;
    for (QWidget* each = widget; each; each = each->parentWidget())
        path.prepend(QString::fromLatin1(each->metaObject()->className()) + u'#' + each->objectName());
    return path.join(u'/');
}

// The shipped catalogue: its rows and buttons are what a user sees first.
QByteArray shipped_catalogue()
{
    QFile file(QStringLiteral(TARNIVO_SOURCE_DIR "/apps.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The room a button's style leaves for its label at `width` (its own by default), against what
// the label needs in the button's own font (padding, border and font come from the sheet).
QString cut_label(QPushButton* button, int width = -1)
{
    QStyleOptionButton option;
    option.initFrom(button);
    if (width >= 0)
        option.rect.setWidth(width);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    if (room.width() >= needed)
        return QString();
    return QStringLiteral("'%1': %2 of %3 px").arg(button->text()).arg(room.width()).arg(needed);
}

// The label texts of the visible push buttons that show their label cut.
QStringList cut_labels(QWidget* top, const QWidget* except)
{
    QStringList cut;
    for (QPushButton* button : top->findChildren<QPushButton*>()) {
        if (button == except || !button->isVisible() || button->text().isEmpty())
            continue;
        if (const QString what = cut_label(button); !what.isEmpty())
            cut.append(what);
    }
    return cut;
}

// The labels of the header's and the bottom row's buttons that their layout may cut: it may
// squeeze a button down to its minimum width.
QStringList labels_cut_at_minimum(AppInstaller* window)
{
    QStringList cut;
    for (QPushButton* button : {window->dark_button, window->light_button, window->run_button,
                                window->update_button, window->repair_button}) {
        if (const QString what = cut_label(button, button->minimumWidth()); !what.isEmpty())
            cut.append(what);
    }
    return cut;
}

// The rows given less width than their columns need: their icons leave the column of the
// other rows' icons and their descriptions are cut.
QStringList squeezed_rows(const QWidget* content)
{
    QStringList squeezed;
    for (AppEntryWidget* row : content->findChildren<AppEntryWidget*>()) {
        if (row->width() < row->minimumSizeHint().width())
            squeezed.append(QStringLiteral("row %1: %2 of %3 px")
                                .arg(row->checkbox->text())
                                .arg(row->width())
                                .arg(row->minimumSizeHint().width()));
    }
    return squeezed;
}

// Shrinks the window as far as it goes, once it has taken in what changed.
void shrink_to_minimum(AppInstaller* window)
{
    run_deferred_deletes();
    QCoreApplication::processEvents();
    window->resize(QSize(1, 1));
    QTRY_COMPARE(window->size(), window->minimumSize());
    QCoreApplication::processEvents();
}

// The rows wholly inside the view of a page.
int whole_rows_in_view(QScrollArea* page)
{
    const QRect view = page->viewport()->rect();
    int whole = 0;
    for (AppEntryWidget* row : page->widget()->findChildren<AppEntryWidget*>()) {
        const QRect placed(row->mapTo(page->viewport(), QPoint(0, 0)), row->size());
        if (row->isVisible() && view.contains(placed))
            ++whole;
    }
    return whole;
}

// The text without its white space: where a label breaks its lines is its own affair.
QString letters(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// What the description of each row under `content` shows wrong: lines taller or wider than the
// label's room (a line drawn in part, or one cut off unseen), a shortened text without its
// ellipsis or its whole text as tool tip, a name read out that is not the whole text, or a
// row that is no longer the height of the others.
QStringList description_faults(const QWidget* content)
{
    QStringList faults;
    for (AppEntryWidget* row : content->findChildren<AppEntryWidget*>()) {
        QLabel* label = row->description_label;
        const QString whole = row->action->text_or("info");
        const auto fault = [&](const QString& what) {
            faults.append(row->action->text_or("text") + QStringLiteral(": ") + what);
        };
        if (row->height() != 54)
            fault(QStringLiteral("the row is %1 px high").arg(row->height()));
        // As the label paints it: every line at its real height, in the fonts its glyphs come from.
        const QRect room = label->contentsRect();
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                               int(label->alignment()) | Qt::TextWordWrap, label->text());
        if (needed.height() > room.height() || needed.width() > room.width())
            fault(QStringLiteral("'%1' needs %2x%3 px, has %4x%5")
                      .arg(label->text())
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(room.width())
                      .arg(room.height()));
        const QString shown = label->text();
        if (shown.endsWith(QChar(0x2026))) {
            if (!letters(whole).startsWith(letters(shown.chopped(1))))
                fault(QStringLiteral("shows '%1'").arg(shown));
            if (label->toolTip() != whole)
                fault(QStringLiteral("shortened, with the tool tip '%1'").arg(label->toolTip()));
        } else if (letters(shown) != letters(whole)) {
            fault(QStringLiteral("shows '%1' without an ellipsis").arg(shown));
        }
        if (accessible_name(label) != whole)
            fault(QStringLiteral("is read out as '%1'").arg(accessible_name(label)));
    }
    return faults;
}

// Scrolls a view from top to bottom a page at a time, so that it builds all of its rows.
void scroll_through(QScrollArea* view)
{
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
    }
}

} // namespace

Q_DECLARE_METATYPE(Where)

class WindowTextsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogWindow> fixture;

    // The widget that shows the text, and whether it reads "&" as a shortcut mark.
    QPair<QWidget*, QString> shown(Where where)
    {
        AppInstaller* window = fixture->window;
        QWidget* apps_page = window->tabs->widget(0);
        QWidget* links_page = window->tabs->widget(3);
        switch (where) {
        case Where::TabTitle:
            return {window->tabs->tabBar(), window->tabs->tabText(0)};
        case Where::CategoryBox:
            return {boxes_of(apps_page).at(0), boxes_of(apps_page).at(0)->title()};
        case Where::SecondCategoryBox:
            return {boxes_of(apps_page).at(1), boxes_of(apps_page).at(1)->title()};
        case Where::RowName:
            return {row_for(window, QStringLiteral("Paint.Draw"))->checkbox,
                    row_for(window, QStringLiteral("Paint.Draw"))->checkbox->text()};
        case Where::SecondRowName:
            return {row_for(window, QStringLiteral("Rock.Roll"))->checkbox,
                    row_for(window, QStringLiteral("Rock.Roll"))->checkbox->text()};
        case Where::RowNotBuiltYet: {
            QCheckBox* checkbox = checkbox_for(*window, QStringLiteral("Later.Never"));
            return {checkbox, checkbox->text()};
        }
        case Where::SystemActionButton: {
            auto* button = boxes_of(window->tabs->widget(2)).at(0)->findChild<QPushButton*>();
            return {button, button->text()};
        }
        case Where::LinkBox:
            return {boxes_of(links_page).at(0), boxes_of(links_page).at(0)->title()};
        case Where::LinkButton: {
            auto* button = boxes_of(links_page).at(0)->findChild<QPushButton*>();
            return {button, button->text()};
        }
        case Where::SearchRowName:
            window->search_bar->setText(QStringLiteral("paint"));
            return {search_row(window, QStringLiteral("Paint.Draw"))->checkbox,
                    search_row(window, QStringLiteral("Paint.Draw"))->checkbox->text()};
        case Where::SearchHeader:
            window->search_bar->setText(QStringLiteral("markup"));
            for (QLabel* label : window->search_results_container->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                if (label->text().startsWith(QLatin1String("---")))
                    return {label, label->text()};
            }
            return {nullptr, QString()};
        }
        return {nullptr, QString()};
    }

private Q_SLOTS:
    void cleanup() { fixture.reset(); }

    void catalogue_texts_are_shown_as_written_data()
    {
        QTest::addColumn<Where>("where");
        QTest::addColumn<QString>("written");
        QTest::addRow("tab title") << Where::TabTitle << QStringLiteral("Büro & Schule");
        QTest::addRow("category box") << Where::CategoryBox << QStringLiteral("Office & Dokumente");
        QTest::addRow("doubled in a category box") << Where::SecondCategoryBox << QStringLiteral("A&&B");
        QTest::addRow("row name") << Where::RowName << QStringLiteral("Paint & Draw");
        QTest::addRow("doubled and a letter in a row name")
            << Where::SecondRowName << QStringLiteral("Rock&&Roll &Tools");
        QTest::addRow("row on a tab not shown yet") << Where::RowNotBuiltYet << QStringLiteral("Später & &nie");
        QTest::addRow("system action button") << Where::SystemActionButton << QStringLiteral("Temp & Cache leeren");
        QTest::addRow("web link group") << Where::LinkBox << QStringLiteral("Hilfe & Support");
        QTest::addRow("web link button") << Where::LinkButton << QStringLiteral("Forum &Wiki & mehr");
        QTest::addRow("search result row") << Where::SearchRowName << QStringLiteral("Paint & Draw");
        QTest::addRow("search result header")
            << Where::SearchHeader << QStringLiteral("--- Zeichen <b>fett</b> & Co ---");
    }

    // A widget that reads "&" paints the text with its shortcut marks taken out and answers
    // Alt with the marked letter; catalogue texts must come through neither way.
    void catalogue_texts_are_shown_as_written()
    {
        QFETCH(Where, where);
        QFETCH(QString, written);
        fixture = std::make_unique<CatalogWindow>(CATALOGUE);
        const auto [widget, text] = shown(where);
        QVERIFY(widget);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->textFormat(), Qt::PlainText); // a label paints "&" itself, markup it must not
            QCOMPARE(text, written);
            return;
        }
        QCOMPARE(painted_with_mnemonics(text), written);
        QVERIFY2(QKeySequence::mnemonic(text).isEmpty(), qPrintable(QKeySequence::mnemonic(text).toString()));
    }

    // The marked letters of the fixture do nothing with Alt: no link opens, no row ticks.
    void alt_with_a_catalogue_letter_does_nothing()
    {
        fixture = std::make_unique<CatalogWindow>(CATALOGUE);
        AppInstaller* window = fixture->window;
        window->tabs->setCurrentIndex(3);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_W, Qt::AltModifier); // "Forum &Wiki & mehr"
        QTest::qWait(300); // a shortcut clicks a button only after its press animation
        QVERIFY(fixture->env.shell_requests.isEmpty());
        window->tabs->setCurrentIndex(0);
        QTest::keyClick(window, Qt::Key_T, Qt::AltModifier); // "Rock&&Roll &Tools"
        QTest::keyClick(window, Qt::Key_Space, Qt::AltModifier); // "Paint & Draw"
        QTest::qWait(300);
        for (QCheckBox* checkbox : window->checkboxes)
            QVERIFY(!checkbox->isChecked());
    }

    void every_control_has_a_name_data()
    {
        add_language_rows("language");
    }

    // Walks the whole window, search results included, and asks each control for the name a
    // screen reader announces; the controls without words of their own take theirs from the
    // language file.
    void every_control_has_a_name()
    {
        QFETCH(QString, language);
        fixture = std::make_unique<CatalogWindow>(CATALOGUE, language);
        AppInstaller* window = fixture->window;
        const QJsonObject texts = language_file(language);
        QVERIFY(!texts.isEmpty());
        window->search_bar->setText(QStringLiteral("paint"));
        run_deferred_deletes();
        // The details panel's labels are read by what they show: point at a row to fill them.
        QCoreApplication::processEvents(); // lays the results out
        QTest::mouseMove(search_row(window, QStringLiteral("Paint.Draw"))->description_label);
        QTRY_COMPARE(window->details_title->text(), QStringLiteral("Paint & Draw"));

        // The window's own dialogs, as they open from the menus.
        AboutDialog about(window);
        EditDialog app_editor(QStringLiteral("app"), window);
        EditDialog action_editor(QStringLiteral("system"), window);
        EditDialog link_editor(QStringLiteral("link"), window);
        QStringList unnamed;
        int controls = 0;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!is_control(widget))
                continue;
            ++controls;
            if (accessible_name(widget).trimmed().isEmpty())
                unnamed.append(describe(widget));
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        QVERIFY(controls > 30);

        QAccessibleInterface* tab_bar = QAccessible::queryAccessibleInterface(window->tabs->tabBar());
        QVERIFY(tab_bar->childCount() >= window->tabs->count()); // the tabs, then the scroll buttons
        for (int tab = 0; tab < tab_bar->childCount(); ++tab)
            QVERIFY(!tab_bar->child(tab)->text(QAccessible::Name).isEmpty());
        QCOMPARE(tab_bar->child(0)->text(QAccessible::Name), QStringLiteral("Büro & Schule"));
        for (QAction* menu_action : window->main_menu_bar->actions()) {
            QVERIFY(!menu_action->text().isEmpty());
            for (QAction* action : menu_action->menu()->actions())
                QVERIFY(action->isSeparator() || !action->text().isEmpty());
        }

        const auto text = [&](const char* key) { return texts.value(QLatin1String(key)).toString(); };
        QCOMPARE(accessible_name(window->search_bar), text("search_field_accessible_name"));
        QToolButton* clear_search = window->search_bar->findChild<QToolButton*>();
        QVERIFY(clear_search && clear_search->isVisible());
        QCOMPARE(accessible_name(clear_search), text("search_clear_accessible_name"));
        QCOMPARE(accessible_name(window->output_console), text("output_console_accessible_name"));
        QCOMPARE(accessible_name(window->tabs), text("tabs_accessible_name"));
        QCOMPARE(accessible_name(window->search_scroll_area), text("search_results_accessible_name"));
        QCOMPARE(accessible_name(window->clear_btn), text("clear_marks_accessible_name"));

        const auto for_app = [&](const char* key, const QString& app) {
            return text(key).replace(QStringLiteral("{app}"), app);
        };
        for (AppEntryWidget* row : {row_for(window, QStringLiteral("Paint.Draw")),
                                    search_row(window, QStringLiteral("Paint.Draw"))}) {
            QCOMPARE(accessible_name(row->checkbox), QStringLiteral("Paint & Draw"));
            QCOMPARE(accessible_name(row->selection_badge), for_app("row_select_accessible_name", "Paint & Draw"));
            QCOMPARE(accessible_name(row->drag_handle), for_app("row_move_accessible_name", "Paint & Draw"));
            QCOMPARE(accessible_name(row->homepage_button), for_app("row_homepage_accessible_name", "Paint & Draw"));
        }
        // The box shows a long name cut short; its name is the whole of it.
        QCheckBox* long_name = row_for(window, QStringLiteral("Long.Name"))->checkbox;
        QVERIFY(long_name->text().endsWith(QChar(0x2026)));
        QCOMPARE(accessible_name(long_name), row_for(window, QStringLiteral("Long.Name"))->action->text_or("text"));
    }

    void smallest_window_is_usable_data()
    {
        add_language_rows("language");
    }

    // Shrunk as far as it goes, the window still shows every button's label whole, pages that
    // need no sideways scrolling, a header of two lines at most and three whole rows; and it
    // still fits a 1,024 x 768 screen less a taskbar, with room for a title bar and borders.
    void smallest_window_is_usable()
    {
        QFETCH(QString, language);
        fixture = std::make_unique<CatalogWindow>(shipped_catalogue(), language);
        AppInstaller* window = fixture->window;
        window->tabs->setCurrentIndex(0);
        shrink_to_minimum(window);

        const QSize smallest = window->minimumSize();
        QVERIFY2(smallest.width() + 16 <= 1024 && smallest.height() + 40 <= 728,
                 qPrintable(QStringLiteral("%1x%2").arg(smallest.width()).arg(smallest.height())));

        LineLimitedLabel* subtitle = window->header_subtitle_label;
        const QStringList lines = subtitle->text().split(u'\n');
        QVERIFY2(lines.size() <= 2, qPrintable(subtitle->text()));
        QVERIFY(subtitle->contentsRect().height() >= lines.size() * subtitle->fontMetrics().height());
        for (const QString& line : lines)
            QVERIFY2(subtitle->fontMetrics().horizontalAdvance(line) <= subtitle->contentsRect().width(), qPrintable(line));
        if (letters(subtitle->text()) != letters(subtitle->full_text()))
            QCOMPARE(subtitle->toolTip(), subtitle->full_text());
        else
            QVERIFY(subtitle->toolTip().isEmpty());
        // A screen reader reads the whole subtitle, not the shortened lines.
        QCOMPARE(subtitle->accessibleName(), subtitle->full_text());

        auto* first_page = qobject_cast<QScrollArea*>(window->tabs->widget(0));
        QTRY_VERIFY(whole_rows_in_view(first_page) >= 3);

        QStringList faults;
        for (int tab = 0; tab < window->tabs->count(); ++tab) {
            window->tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents(); // builds and lays out the rows of the page
            auto* page = qobject_cast<QScrollArea*>(window->tabs->widget(tab));
            QVERIFY(page);
            const QWidget* content = page->widget();
            if (page->horizontalScrollBar()->maximum() > 0 || content->width() > page->viewport()->width()
                || content->minimumSizeHint().width() > page->viewport()->width())
                faults.append(QStringLiteral("page %1 scrolls sideways: %2 in %3 px")
                                  .arg(window->tabs->tabText(tab))
                                  .arg(content->minimumSizeHint().width())
                                  .arg(page->viewport()->width()));
            faults += cut_labels(page, nullptr);
            faults += squeezed_rows(content);
        }
        faults += cut_labels(window, window->clear_btn); // the header and the bottom row
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(window->minimumSize(), smallest); // no page opened makes the window jump wider
    }

    void row_descriptions_show_no_line_in_part_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("smallest");
        for (const QString& code : MENU_LANGUAGES) {
            QTest::addRow("%s, first start on 1024x768", qPrintable(code)) << code << false;
            QTest::addRow("%s, smallest window", qPrintable(code)) << code << true;
        }
    }

    // Where the description column is narrow, the shipped descriptions need three or four
    // lines in a row that has room for two: each shows whole or as the lines that fit, its last
    // ending in an ellipsis, in the tab pages and in the search results alike.
    void row_descriptions_show_no_line_in_part()
    {
        QFETCH(QString, language);
        QFETCH(bool, smallest);
        fixture = std::make_unique<CatalogWindow>(shipped_catalogue(), language);
        AppInstaller* window = fixture->window;
        window->tabs->setCurrentIndex(0);
        if (smallest)
            shrink_to_minimum(window);
        else
            window->resize(1024 - 16, 768 - 40); // what a first start takes there, less the frame
        QCoreApplication::processEvents();

        QStringList faults;
        int rows = 0;
        for (int tab = 0; tab < window->tabs->count(); ++tab) {
            auto* page = qobject_cast<QScrollArea*>(window->tabs->widget(tab));
            if (!page || !page->widget()->findChild<AppCategoryDropList*>())
                continue; // no application page
            window->tabs->setCurrentIndex(tab);
            scroll_through(page);
            faults += description_faults(page->widget());
            rows += page->widget()->findChildren<AppEntryWidget*>().size();
        }
        window->search_bar->setText(QStringLiteral(".")); // in every winget id
        QCoreApplication::processEvents();
        scroll_through(window->search_scroll_area);
        faults += description_faults(window->search_results_container);
        rows += window->search_results_container->findChildren<AppEntryWidget*>().size();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY2(rows >= 2 * 62, qPrintable(QString::number(rows))); // every shipped row, twice
    }

    // A page whose rows are built only when it is first opened already has its width: the
    // first page here has no rows at all; a description's long word wraps inside its row.
    void page_opened_later_fits_the_smallest_window_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addRow("rows") << 1;
        QTest::addRow("system actions") << 2;
    }

    // A page that is first shown later already has its width: the rows of an application page
    // are built only then (a description's long word wraps inside its row), and a system action
    // button takes the sheet's font and padding. The first page here has no rows at all.
    void page_opened_later_fits_the_smallest_window()
    {
        QFETCH(int, tab);
        fixture = std::make_unique<CatalogWindow>(R"({
            "TabStructure": [{"tab_name": "Leer", "categories": []}, {"tab_name": "Apps", "categories": ["A"]}],
            "AppCategories": {"A": [
                {"text": "Alpha", "command": "Alpha.App", "info": "Die Donaudampfschifffahrtsgesellschaftskapitänsmütze"},
                {"text": "Beta", "command": "Beta.App", "info": "Kurz"}]},
            "SystemActions": [{"text": "Temporäre Dateien, Miniaturansichten, Absturzberichte, Protokolle und Zwischenspeicher leeren",
                               "command": "echo x", "type": "cmd"}]
        })");
        AppInstaller* window = fixture->window;
        window->tabs->setCurrentIndex(0);
        shrink_to_minimum(window);
        const QSize smallest = window->minimumSize();
        window->tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents(); // builds the rows
        auto* page = qobject_cast<QScrollArea*>(window->tabs->currentWidget());
        QVERIFY2(page->widget()->minimumSizeHint().width() <= page->viewport()->width(),
                 qPrintable(QStringLiteral("%1 in %2 px").arg(page->widget()->minimumSizeHint().width())
                                .arg(page->viewport()->width())));
        QVERIFY2(cut_labels(page, nullptr).isEmpty(), qPrintable(cut_labels(page, nullptr).join(u'\n')));
        QVERIFY2(squeezed_rows(page->widget()).isEmpty(), qPrintable(squeezed_rows(page->widget()).join(u'\n')));
        QCOMPARE(window->minimumSize(), smallest);
    }

    // A language switch measures the window again: a longer language grows its minimum, and
    // a shorter one lets it shrink again; a new look keeps the labels whole as well.
    void language_switch_measures_the_window_again()
    {
        fixture = std::make_unique<CatalogWindow>(shipped_catalogue(), QStringLiteral("en"));
        AppInstaller* window = fixture->window;
        const int english = window->minimumSize().width();
        window->change_language(QStringLiteral("fr"));
        shrink_to_minimum(window);
        const int french = window->minimumSize().width();
        QVERIFY2(french > english, qPrintable(QStringLiteral("%1 after %2").arg(french).arg(english)));
        QVERIFY2(labels_cut_at_minimum(window).isEmpty(), qPrintable(labels_cut_at_minimum(window).join(u'\n')));
        QVERIFY2(cut_labels(window, window->clear_btn).isEmpty(), qPrintable(cut_labels(window, window->clear_btn).join(u'\n')));

        window->set_theme(QStringLiteral("light")); // styles the buttons anew
        shrink_to_minimum(window);
        QVERIFY2(labels_cut_at_minimum(window).isEmpty(), qPrintable(labels_cut_at_minimum(window).join(u'\n')));

        window->change_language(QStringLiteral("en"));
        shrink_to_minimum(window);
        QVERIFY2(window->minimumSize().width() < french, qPrintable(QString::number(window->minimumSize().width())));
    }

    // The clear button says what its next press does, in the language of the moment.
    void clear_button_name_follows_its_mode_and_language()
    {
        fixture = std::make_unique<CatalogWindow>(CATALOGUE);
        AppInstaller* window = fixture->window;
        window->checkboxes.first()->setChecked(true);
        fixture->env.answers.push_back(QMessageBox::Yes);
        QTest::mouseClick(window->clear_btn, Qt::LeftButton);
        QVERIFY(window->is_undo_mode);
        QCOMPARE(accessible_name(window->clear_btn), language_file(QStringLiteral("en")).value(QLatin1String("undo_clear_accessible_name")).toString());

        window->change_language(QStringLiteral("fr"));
        const QJsonObject french = language_file(QStringLiteral("fr"));
        QCOMPARE(accessible_name(window->clear_btn), french.value(QLatin1String("clear_marks_accessible_name")).toString());
        QCOMPARE(accessible_name(window->search_bar), french.value(QLatin1String("search_field_accessible_name")).toString());
        QCOMPARE(accessible_name(window->search_bar->findChild<QToolButton*>()),
                 french.value(QLatin1String("search_clear_accessible_name")).toString());
        QCOMPARE(accessible_name(window->output_console), french.value(QLatin1String("output_console_accessible_name")).toString());
        run_deferred_deletes();
    }
};

QTEST_MAIN(WindowTextsTest)
#include "tst_windowtexts.moc"
