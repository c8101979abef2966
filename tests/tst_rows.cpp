#include "support/catalogwindow.h"
#include "support/testenv.h"

#include "catalogue/jsonreader.h"
#include "icons/imagecachemanager.h"
#include "mainwindow/stylesheets.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/draghandle.h"
#include "widgets/initials.h"
#include "widgets/selectionbadge.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Nothing the rows ask for may leave the machine.
IconSources offline_sources()
{
    IconSources sources;
    sources.raw_base = QStringLiteral("http://127.0.0.1:9/raw/");
    sources.listing_base = QStringLiteral("http://127.0.0.1:9/list/");
    sources.manifest_timeout_ms = 200;
    sources.image_timeout_ms = 200;
    return sources;
}

JsonRef entry(const QByteArray& json)
{
    return parse_json(json);
}

// The width a name check box gives its text, as its style lays it out.
int text_room(const QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
}

// The name is cut with a visible ellipsis and fits the room the box paints it in.
void expect_cut_to_fit(const QCheckBox* box, const QString& name)
{
    const QString shown = box->text();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(name.startsWith(shown.chopped(1)));
    QVERIFY(box->fontMetrics().horizontalAdvance(shown) <= text_room(box));
}

} // namespace

class RowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<ImageCacheManager> icons;
    std::unique_ptr<QWidget> host;

    AppEntryWidget* make_row(const JsonRef& action, bool reorder_enabled = false)
    {
        auto* row = new AppEntryWidget(action, icons.get(), host.get(), std::nullopt, -1, reorder_enabled);
        host->layout()->addWidget(row);
        return row;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        icons = std::make_unique<ImageCacheManager>(offline_sources());
        host = std::make_unique<QWidget>();
        new QVBoxLayout(host.get());
        host->resize(900, 400);
    }

    void cleanup()
    {
        host.reset();
        icons.reset();
        env.reset();
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addRow("plus joins two words") << "Paint + Draw" << "PD";
        QTest::addRow("ampersand splits") << "rock&roll" << "RR";
        QTest::addRow("one word") << "zip" << "ZI";
        QTest::addRow("one letter") << "x" << "X";
        QTest::addRow("hyphen does not split") << "e-mail" << "E-";
        QTest::addRow("third word unused") << "one two three" << "OT";
        QTest::addRow("empty") << "" << "?";
        QTest::addRow("only separators") << " & + \t " << "?";
        QTest::addRow("runs of blanks") << "  visual   studio " << "VS";
        QTest::addRow("emoji kept whole") << "\U0001F600x" << "\U0001F600X";
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(name_initials(name), initials);
        QCOMPARE(AppEntryWidget::_initials(name), initials);
    }

    void selection_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<bool>("checked");
        QTest::addRow("no type, default") << QByteArray(R"({"text": "A", "default": true})") << true << true;
        QTest::addRow("install, no default") << QByteArray(R"({"text": "A", "type": "install"})") << true << false;
        QTest::addRow("Install, default")
            << QByteArray(R"({"text": "A", "type": "Install", "default": true})") << false << false;
        QTest::addRow("uninstall, default")
            << QByteArray(R"({"text": "A", "type": "uninstall", "default": true})") << false << false;
    }

    // The badge follows the box through `toggled` alone, and an entry that cannot be installed
    // can never be ticked, neither by its name nor by its badge.
    void selection()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, selectable);
        QFETCH(bool, checked);
        const JsonRef action = entry(json);
        AppEntryWidget* row = make_row(action);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));

        QCOMPARE(row->bulk_selectable, selectable);
        QCOMPARE(row->checkbox->isCheckable(), selectable);
        QCOMPARE(row->checkbox->isChecked(), checked);
        QCOMPARE(row->selection_badge->text(), checked ? QStringLiteral("\u2713") : QString());
        QCOMPARE(row->selection_badge->property("selected").toString(), checked ? "true" : "false");
        QCOMPARE(row->selection_badge->isEnabled(), selectable);
        QCOMPARE(row->selection_badge->cursor().shape(), selectable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QCOMPARE(row->checkbox->property("action").value<JsonRef>(), action); // the record itself

        QSignalSpy toggled(row->checkbox, &QCheckBox::toggled);
        // On the name itself: the box reacts only where its text stands.
        QTest::mouseClick(row->checkbox, Qt::LeftButton, {}, QPoint(4, row->checkbox->height() / 2));
        QTest::mousePress(row->selection_badge, Qt::LeftButton);
        QTest::mouseRelease(row->selection_badge, Qt::LeftButton);
        if (!selectable) {
            QCOMPARE(toggled.count(), 0);
            QVERIFY(!row->checkbox->isChecked());
            QCOMPARE(row->selection_badge->text(), QString());
            return;
        }
        QCOMPARE(toggled.count(), 2); // the name, then the badge
        QCOMPARE(row->checkbox->isChecked(), checked);

        // A right press is not a click; a double click is two presses.
        QTest::mousePress(row->selection_badge, Qt::RightButton);
        QTest::mouseRelease(row->selection_badge, Qt::RightButton);
        QCOMPARE(toggled.count(), 2);
        QTest::mousePress(row->selection_badge, Qt::LeftButton);
        QTest::mouseRelease(row->selection_badge, Qt::LeftButton);
        QCOMPARE(row->selection_badge->property("selected").toString(), checked ? "false" : "true");
        QTest::mouseDClick(row->selection_badge, Qt::LeftButton);
        QCOMPARE(toggled.count(), 4);
        QCOMPARE(row->checkbox->isChecked(), checked);

        // Whatever toggles the box, the badge follows.
        row->checkbox->setChecked(!checked);
        QCOMPARE(row->selection_badge->text(), checked ? QString() : QStringLiteral("\u2713"));
        QCOMPARE(row->selection_badge->property("selected").toString(), checked ? "false" : "true");
    }

    void shape()
    {
        const QString long_name(200, u'W');
        AppEntryWidget* long_row = make_row(entry(QStringLiteral(R"({"text": "%1", "info": "Beschreibung"})")
                                                      .arg(long_name).toUtf8()));
        AppEntryWidget* short_row = make_row(entry("{\"text\": \"Zip\", \"url\": \"https://example.org/\"}"));

        // (moc reads "//" inside a raw string as a comment, so addresses stand in plain strings.)
        // The name is cut to the column at its right end, measured in the row's own font.
        const QString shown = long_row->checkbox->text();
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(shown.size() < long_name.size());
        QVERIFY(long_row->fontMetrics().horizontalAdvance(shown) <= 242);
        QVERIFY(long_row->checkbox->toolTip().isEmpty());
        QCOMPARE(short_row->checkbox->text(), QStringLiteral("Zip"));

        QCOMPARE(long_row->row_icon->text(), QStringLiteral("WW"));
        QCOMPARE(long_row->description_label->text(), QStringLiteral("Beschreibung"));
        QVERIFY(!long_row->homepage_button->isEnabled());
        QCOMPARE(long_row->homepage_button->toolTip(), QStringLiteral("Keine Homepage hinterlegt"));
        QVERIFY(short_row->homepage_button->isEnabled());
        QCOMPARE(short_row->homepage_button->toolTip(), QStringLiteral("https://example.org/"));

        // Without reordering the grip is hidden and its column takes no room.
        AppEntryWidget* reorder_row = make_row(entry(R"({"text": "Grip"})"), true);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QVERIFY(short_row->drag_handle->isHidden());
        QVERIFY(!reorder_row->drag_handle->isHidden());
        QCOMPARE(short_row->selection_badge->x(), 9);
        QCOMPARE(reorder_row->selection_badge->x(), 9 + 22 + 10);
        QCOMPARE(short_row->checkbox->width(), 250);
        QVERIFY(short_row->height() >= 54);
    }

    void long_name_in_the_painting_font_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addRow("dark") << QByteArray(DARK_STYLESHEET);
        QTest::addRow("light") << QByteArray(LIGHT_STYLESHEET);
    }

    // Under the window's style sheet the name is painted larger and bolder than the row's own
    // font: a name cut to fit is measured in the font that paints it, so its ellipsis shows.
    void long_name_in_the_painting_font()
    {
        QFETCH(QByteArray, sheet);
        host->setStyleSheet(QString::fromUtf8(sheet));
        // Fits in the row's font, not in the name's: it used to be shown whole and clipped.
        QString name = QStringLiteral("Microsoft Visual Studio");
        const QFontMetrics row_font = host->fontMetrics();
        while (row_font.horizontalAdvance(name + QStringLiteral(" Mx")) <= 242)
            name += QStringLiteral(" Mx");
        AppEntryWidget* row = make_row(entry(QStringLiteral(R"({"text": "%1"})").arg(name).toUtf8()));
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));

        QCheckBox* box = row->checkbox;
        const int room = text_room(box);
        QVERIFY(room <= 250);
        QVERIFY(box->fontMetrics().horizontalAdvance(name) > room); // the name does not fit as painted
        expect_cut_to_fit(box, name);
        QCOMPARE(box->accessibleName(), name); // the whole name for those who do not see it
    }

    // In the window the same holds for rows built at once and for rows built later, when
    // scrolling brings them into view.
    void long_name_in_the_window()
    {
        const QString name = QStringLiteral("Microsoft Visual Studio Community Edition Preview");
        QByteArray entries;
        for (int row = 0; row < 40; ++row)
            entries += (row ? ", " : "") + QStringLiteral(R"({"text": "%1 %2"})").arg(name).arg(row).toUtf8();
        icons.reset(); // the window has its own
        env.reset();
        CatalogWindow fixture(R"({"TabStructure": [{"tab_name": "Apps", "categories": ["Cat"]}],
                                  "AppCategories": {"Cat": [)" + entries + "]}}");
        AppCategoryDropList* list = fixture.list(QStringLiteral("Cat"));
        QVERIFY(list);
        QVERIFY(list->waiting_rows() > 0);
        expect_cut_to_fit(list->entry_widgets.first()->checkbox, name + QStringLiteral(" 0"));
        list->build_pending_rows();
        expect_cut_to_fit(list->entry_widgets.last()->checkbox, name + QStringLiteral(" 39"));
    }

    void entry_without_text_is_refused()
    {
        QVERIFY_THROWS_EXCEPTION(MissingKeyError, make_row(entry(R"({"command": "A.B"})")));
    }

    // Entering sets "true" on the row and its six children and restyles each at once; leaving
    // sets "false". A style rule that depends on the property shows whether it was re-polished.
    void hover()
    {
        host->setStyleSheet(QStringLiteral(
            "QLabel#AppRowDescription[rowHovered=\"true\"] { color: #ff0000; }"
            "QWidget#AppEntryWidget[hovered=\"true\"] { background-color: #00ff00; }"));
        AppEntryWidget* row = make_row(entry(R"({"text": "Hover", "info": "Text"})"), true);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        const QList<QWidget*> children{row->drag_handle, row->selection_badge, row->checkbox,
                                       row->row_icon, row->description_label, row->homepage_button};

        QCOMPARE(row->property("hovered"), QVariant(false));
        for (QWidget* child : children)
            QVERIFY(!child->property("rowHovered").isValid());

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(row, &enter);
        QCOMPARE(row->property("hovered").toString(), QStringLiteral("true"));
        for (QWidget* child : children)
            QCOMPARE(child->property("rowHovered").toString(), QStringLiteral("true"));
        QCOMPARE(row->description_label->palette().color(QPalette::WindowText), QColor(0xff, 0, 0));
        QCOMPARE(row->palette().color(QPalette::Window), QColor(0, 0xff, 0));

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row, &leave);
        QCOMPARE(row->property("hovered").toString(), QStringLiteral("false"));
        for (QWidget* child : children)
            QCOMPARE(child->property("rowHovered").toString(), QStringLiteral("false"));
        QVERIFY(row->description_label->palette().color(QPalette::WindowText) != QColor(0xff, 0, 0));
    }

    void icon_ready()
    {
        const QString square = env->path(QStringLiteral("square.png"));
        QImage image(64, 40, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(square));
        const QString broken = env->path(QStringLiteral("broken.png"));
        env->write_file(broken, "not a picture");

        AppEntryWidget* row = make_row(entry(R"({"text": "Seven Zip", "command": "Seven.Zip"})"));
        AppEntryWidget* no_id = make_row(entry(R"({"text": "No Id"})"));

        Q_EMIT icons->icon_ready(QStringLiteral("Other.App"), square);
        QCOMPARE(row->row_icon->text(), QStringLiteral("SZ"));
        Q_EMIT icons->icon_ready(QStringLiteral("Seven.Zip"), broken);
        QCOMPARE(row->row_icon->text(), QStringLiteral("SZ"));
        Q_EMIT icons->icon_ready(QString(), square);
        QCOMPARE(no_id->row_icon->text(), QStringLiteral("NI"));

        Q_EMIT icons->icon_ready(QStringLiteral("Seven.Zip"), square);
        QVERIFY(row->row_icon->text().isEmpty());
        QCOMPARE(row->row_icon->pixmap().size(), QSize(32, 20)); // fitted, aspect ratio kept

        // A picture once shown is never replaced by the initials again.
        Q_EMIT icons->icon_ready(QStringLiteral("Seven.Zip"), broken);
        QCOMPARE(row->row_icon->pixmap().size(), QSize(32, 20));
    }

    void homepage_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::addRow("https") << "https://example.org/download" << true;
        QTest::addRow("http upper case") << "HTTP://example.org" << true;
        QTest::addRow("file") << "file:///C:/Windows/System32/calc.exe" << false;
        QTest::addRow("local program") << "C:\\Windows\\System32\\calc.exe" << false;
        QTest::addRow("unc path") << "\\\\server\\share\\setup.exe" << false;
        QTest::addRow("other scheme") << "ms-settings:privacy" << false;
        QTest::addRow("no host") << "https:calc.exe" << false;
        QTest::addRow("quote breaks out") << "https://example.org/\" --utility-cmd-prefix=calc" << false;
    }

    // Only web addresses reach the shell; anything else would start a program or open a file.
    void homepage()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        const JsonRef action = JsonValue::make_object();
        action->set("text", JsonValue::make_string(QStringLiteral("Site")));
        action->set("url", JsonValue::make_string(url));
        AppEntryWidget* row = make_row(action);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));

        QTest::mouseClick(row->homepage_button, Qt::LeftButton);
        if (opened) {
            QCOMPARE(env->shell_requests.size(), 1);
            QCOMPARE(env->shell_requests.first().verb, QStringLiteral("open"));
            QCOMPARE(env->shell_requests.first().file, url); // handed on unchanged
            QVERIFY(env->boxes.isEmpty());
        } else {
            QVERIFY(env->shell_requests.isEmpty());
            QCOMPARE(env->boxes.size(), 1);
            QCOMPARE(env->boxes.first().kind, prompts::BoxKind::Warning);
            QCOMPARE(env->boxes.first().title, QStringLiteral("Address refused"));
            QVERIFY(env->boxes.first().text.contains(url));
        }
    }
};

QTEST_MAIN(RowTest)
#include "tst_rows.moc"
