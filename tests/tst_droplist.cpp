#include "support/catalogwindow.h"
#include "support/popupdriver.h"
#include "support/windowfixture.h"

#include "catalogue/jsonreader.h"
#include "mainwindow/appinstaller.h"
#include "widgets/appcategorydroplist.h"
#include "widgets/appentrywidget.h"
#include "widgets/draghandle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <memory>

namespace {

const QByteArray five_rows = R"({
    "TabStructure": [{"tab_name": "Apps", "categories": ["Cat"]}],
    "AppCategories": {
        "Cat": [
            {"text": "A", "command": "A.A"},
            {"text": "B", "command": "B.B"},
            {"text": "C", "command": "C.C"},
            {"text": "D", "command": "D.D"},
            {"text": "E", "command": "E.E"}
        ]
    }
})";

// "Cat" on both tabs, and a second category between.
const QByteArray shared_category = R"({
    "TabStructure": [{"tab_name": "One", "categories": ["Cat"]},
                     {"tab_name": "Two", "categories": ["Other", "Cat"]}],
    "AppCategories": {
        "Cat": [{"text": "A"}, {"text": "B"}, {"text": "C"}, {"text": "D"}, {"text": "E"}],
        "Other": [{"text": "X"}]
    }
})";

// "Hidden" stands on no tab: a reorder of it finds no list on screen.
const QByteArray hidden_category = R"({
    "TabStructure": [{"tab_name": "Apps", "categories": ["Cat"]}],
    "AppCategories": {
        "Cat": [{"text": "A", "command": "A.A"}, {"text": "B", "command": "B.B"}],
        "Hidden": [{"text": "X", "command": "X.X"}, {"text": "Y", "command": "Y.Y"}, {"text": "Z", "command": "Z.Z"}]
    }
})";

// One category far taller than the page.
QByteArray long_category(int rows)
{
    QByteArray entries;
    for (int row = 0; row < rows; ++row)
        entries += (row ? ", " : "") + QByteArray(R"({"text": "R)") + QByteArray::number(row) + R"("})";
    return R"({"TabStructure": [{"tab_name": "Apps", "categories": ["Cat"]}], "AppCategories": {"Cat": [)" +
           entries + "]}}";
}

// Pointer events as the window system brings them: to the window, which hands them to the
// widget under the pointer or to the one that holds the mouse, and which asks for a context
// menu after a right press. `at` is in the coordinates of `widget`.
void pointer(QTest::MouseAction action, QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* top = widget->window();
    const QPoint point = widget->mapTo(top, at);
    switch (action) {
    case QTest::MousePress:
        QTest::mousePress(top->windowHandle(), button, {}, point);
        break;
    case QTest::MouseRelease:
        QTest::mouseRelease(top->windowHandle(), button, {}, point);
        break;
    default:
        QTest::mouseMove(top->windowHandle(), point);
        break;
    }
}

void expect_nothing_grabbed()
{
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(QWidget::keyboardGrabber(), nullptr);
}

constexpr int FAR_ABOVE = -1;
constexpr int FAR_BELOW = 99;

// A point in the list's coordinates that lies in the given gap: just below the top of the row
// that the gap stands above, so that it is past the middle of the row before it.
int y_for_gap(const AppCategoryDropList* list, int gap)
{
    if (gap == FAR_ABOVE)
        return -400;
    if (gap == FAR_BELOW || gap >= list->entry_widgets.size())
        return list->height() + 400;
    return list->entry_widgets.at(gap)->y() + 4;
}

void check_invariant(const AppCategoryDropList* list)
{
    for (int position = 0; position < list->entry_widgets.size(); ++position) {
        QCOMPARE(list->entry_widgets.at(position)->index, position);
        QCOMPARE(list->entry_widgets.at(position)->category, std::optional<QString>(list->category_title));
    }
}

std::unique_ptr<QMimeData> payload_data(const QByteArray& bytes)
{
    auto mime = std::make_unique<QMimeData>();
    if (bytes.isNull())
        mime->setText(QStringLiteral("A"));
    else
        mime->setData(QString::fromLatin1(TARNIVO_DRAG_MIME_TYPE), bytes);
    return mime;
}

// Counts the reads of the program's type, as another application's data is fetched anew on
// every read.
class CountingMimeData : public QMimeData {
public:
    mutable int reads = 0;

protected:
    QVariant retrieveData(const QString& type, QMetaType wanted) const override
    {
        if (type == QLatin1String(TARNIVO_DRAG_MIME_TYPE))
            ++reads;
        return QMimeData::retrieveData(type, wanted);
    }
};

QByteArray payload_with_id_of(qsizetype length)
{
    return R"({"category": "Cat", "index": 0, "command": ")" + QByteArray(length, 'x') + R"("})";
}

} // namespace

class DropListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogWindow> fixture;
    AppCategoryDropList* list = nullptr;

    // Presses the grip of the row at `source`, moves the pointer to `y` in the list and lets go.
    void drag(int source, int y)
    {
        DragHandle* handle = list->entry_widgets.at(source)->drag_handle;
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        const QPoint target = handle->mapFrom(list, QPoint(list->width() / 2, y));
        QTest::mouseMove(handle, target);
        QVERIFY(list->drop_marker->isVisible());
        QCoreApplication::processEvents(); // the rows below the marker move down by its height
        QTest::mouseRelease(handle, Qt::LeftButton, {}, target);
    }

    void expect_at_rest()
    {
        QVERIFY(list->drop_marker->isHidden());
        QCOMPARE(list->list_layout->indexOf(list->drop_marker), -1);
        QVERIFY(!list->drop_index);
        QVERIFY(!list->internal_drag_widget);
    }

    void expect_untouched(const QByteArray& before, const QDateTime& modified)
    {
        QCOMPARE(row_names(list), QStringLiteral("A B C D E"));
        QCOMPARE(entry_names(fixture->window->config, QStringLiteral("Cat")), QStringLiteral("A B C D E"));
        QCOMPARE(fixture->catalogue_bytes(), before);
        QCOMPARE(QFileInfo(fixture->catalogue_path()).lastModified(), modified);
    }

    void expect_moved(const QString& order)
    {
        QCOMPARE(row_names(list), order);
        QCOMPARE(entry_names(fixture->window->config, QStringLiteral("Cat")), order);
        const JsonRef saved = parse_json(fixture->catalogue_bytes());
        QCOMPARE(entry_names(saved, QStringLiteral("Cat")), order);
    }

    void open(const QByteArray& catalogue)
    {
        fixture = std::make_unique<CatalogWindow>(catalogue);
        list = fixture->list(QStringLiteral("Cat"));
        QVERIFY(list);
    }

private Q_SLOTS:
    void cleanup()
    {
        list = nullptr;
        fixture.reset();
    }

    void grip_drag_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("order"); // empty: nothing moves and nothing is written
        QTest::addRow("first to gap 3") << 0 << 3 << "B C A D E";
        QTest::addRow("fourth up to gap 1") << 3 << 1 << "A D B C E";
        QTest::addRow("last far above the list") << 4 << FAR_ABOVE << "E A B C D";
        QTest::addRow("middle far below the list") << 2 << FAR_BELOW << "A B D E C";
        QTest::addRow("own gap") << 1 << 1 << "";
        QTest::addRow("gap just below") << 1 << 2 << "";
        QTest::addRow("last far below") << 4 << FAR_BELOW << "";
        QTest::addRow("first far above") << 0 << FAR_ABOVE << "";
    }

    // Real mouse events on the grip: the marker follows, the release point decides, the
    // catalogue is saved and only then the one row moves.
    void grip_drag()
    {
        QFETCH(int, source);
        QFETCH(int, gap);
        QFETCH(QString, order);
        open(five_rows);
        const QByteArray before = fixture->catalogue_bytes();
        const QDateTime modified = QFileInfo(fixture->catalogue_path()).lastModified();
        QTest::qWait(20); // a rewrite would show in the modification time

        drag(source, y_for_gap(list, gap));
        expect_at_rest();
        QVERIFY(!list->entry_widgets.at(0)->drag_handle->_dragging);
        if (order.isEmpty())
            expect_untouched(before, modified);
        else
            expect_moved(order);
        check_invariant(list);
    }

    // The marker stands in the gap under the pointer while the grip is held.
    void marker_follows_pointer()
    {
        open(five_rows);
        DragHandle* handle = list->entry_widgets.at(0)->drag_handle;
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        QTest::mouseMove(handle, handle->mapFrom(list, QPoint(10, y_for_gap(list, 3))));
        QCOMPARE(list->drop_index, std::optional<int>(3));
        QCOMPARE(list->list_layout->indexOf(list->drop_marker), 3);
        QCOMPARE(list->internal_drag_widget, list->entry_widgets.at(0));
        QCoreApplication::processEvents();
        QCOMPARE(list->drop_marker->height(), 3);
        QCOMPARE(list->drop_marker->y(), list->entry_widgets.at(2)->geometry().bottom() + 1);

        // Back near the press point the marker stays; the release point still decides.
        QTest::mouseMove(handle, handle->rect().center() + QPoint(1, 0));
        QCOMPARE(list->drop_index, std::optional<int>(3));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->rect().center() + QPoint(1, 0));
        expect_at_rest();
        QCOMPARE(row_names(list), QStringLiteral("A B C D E"));
    }

    void move_within_start_distance()
    {
        open(five_rows);
        const QByteArray before = fixture->catalogue_bytes();
        const QDateTime modified = QFileInfo(fixture->catalogue_path()).lastModified();
        DragHandle* handle = list->entry_widgets.at(0)->drag_handle;
        const QPoint press = handle->rect().center();
        const QPoint near = press + QPoint(0, QApplication::startDragDistance() - 1);

        QTest::mousePress(handle, Qt::LeftButton, {}, press);
        QTest::mouseMove(handle, near);
        QVERIFY(list->drop_marker->isHidden());
        QVERIFY(!handle->_dragging);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, near);
        expect_at_rest();
        expect_untouched(before, modified);

        // Moving without the left button held is no drag either.
        QTest::mousePress(handle, Qt::RightButton, {}, press);
        QTest::mouseMove(handle, handle->mapFrom(list, QPoint(10, y_for_gap(list, 4))));
        QTest::mouseRelease(handle, Qt::RightButton, {}, press);
        expect_at_rest();
        expect_untouched(before, modified);
    }

    void gap_under_position()
    {
        open(five_rows);
        QCOMPARE(list->_index_for_y(-1000), 0);
        QCOMPARE(list->_index_for_y(100000), 5);
        for (int position = 0; position < 5; ++position) {
            const QWidget* row = list->entry_widgets.at(position);
            const double middle = row->y() + row->height() / 2.0;
            const int on_or_below = static_cast<int>(std::ceil(middle));
            QCOMPARE(list->_index_for_y(on_or_below), position + 1); // on the middle: the gap below
            QCOMPARE(list->_index_for_y(on_or_below - 1), position);
        }
        AppCategoryDropList empty(QStringLiteral("Empty"), list->entry_widgets.first()->height());
        QCOMPARE(empty._index_for_y(0), 0);
    }

    void reorder_entry_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("order");
        QTest::addRow("down") << 0 << 3 << true << "B C A D E";
        QTest::addRow("up") << 4 << 0 << true << "E A B C D";
        QTest::addRow("target clamped") << 2 << 9 << true << "A B D E C";
        QTest::addRow("negative target") << 3 << -4 << true << "D A B C E";
        QTest::addRow("own gap") << 1 << 1 << false << "A B C D E";
        QTest::addRow("gap below") << 1 << 2 << false << "A B C D E";
        QTest::addRow("source past the end") << 5 << 0 << false << "A B C D E";
        QTest::addRow("negative source") << -1 << 0 << false << "A B C D E";
    }

    void reorder_entry()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(bool, moved);
        QFETCH(QString, order);
        open(five_rows);
        QCOMPARE(list->reorder_entry(source, target), moved);
        QCOMPARE(row_names(list), order);
        check_invariant(list);
        for (int position = 0; position < 5; ++position)
            QCOMPARE(list->list_layout->itemAt(position)->widget(), list->entry_widgets.at(position));
    }

    void external_drop_data()
    {
        QTest::addColumn<QByteArray>("payload"); // null: the data has another type only
        QTest::addColumn<bool>("entered");
        QTest::addColumn<bool>("moved_over");
        QTest::addColumn<QString>("order"); // empty: nothing moves
        QTest::addRow("valid")
            << QByteArray(R"({"category": "Cat", "index": 0, "command": "A.A"})") << true << true << "B C A D E";
        QTest::addRow("index as text")
            << QByteArray(R"({"category": "Cat", "index": " 1 "})") << true << true << "A C B D E";
        QTest::addRow("fractional index")
            << QByteArray(R"({"category": "Cat", "index": 0.9})") << true << true << "B C A D E";
        QTest::addRow("index true")
            << QByteArray(R"({"category": "Cat", "index": true})") << true << true << "A C B D E";
        QTest::addRow("no index") << QByteArray(R"({"category": "Cat"})") << true << true << "";
        QTest::addRow("index out of range")
            << QByteArray(R"({"category": "Cat", "index": 12345678901234})") << true << true << "";
        QTest::addRow("unreadable index") << QByteArray(R"({"category": "Cat", "index": "one"})") << true << true << "";
        QTest::addRow("null index") << QByteArray(R"({"category": "Cat", "index": null})") << true << true << "";
        QTest::addRow("other category") << QByteArray(R"({"category": "Other", "index": 0})") << true << false << "";
        QTest::addRow("no category") << QByteArray(R"({"index": 0})") << true << false << "";
        QTest::addRow("empty object") << QByteArray("{}") << false << false << "";
        QTest::addRow("array") << QByteArray(R"([{"category": "Cat", "index": 0}])") << false << false << "";
        QTest::addRow("invalid utf-8")
            << QByteArray("{\"category\": \"Cat\xff\", \"index\": 0}") << false << false << "";
        QTest::addRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF{\"category\": \"Cat\", \"index\": 0}") << false << false << "";
        QTest::addRow("not json") << QByteArray("category=Cat&index=0") << false << false << "";
        QTest::addRow("other type") << QByteArray() << false << false << "";
        QTest::addRow("long id") << payload_with_id_of(4000) << true << true << "B C A D E";
        QTest::addRow("far larger than an entry")
            << payload_with_id_of(DRAG_PAYLOAD_SIZE_LIMIT) << false << false << "";
    }

    // Data of the program's type from another application, within the category only.
    void external_drop()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, entered);
        QFETCH(bool, moved_over);
        QFETCH(QString, order);
        open(five_rows);
        const QByteArray before = fixture->catalogue_bytes();
        const QDateTime modified = QFileInfo(fixture->catalogue_path()).lastModified();
        QTest::qWait(20);
        const std::unique_ptr<QMimeData> mime = payload_data(payload);
        const QPoint over_gap_3(20, y_for_gap(list, 3));

        QDragEnterEvent enter(over_gap_3, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &enter);
        QCOMPARE(enter.isAccepted(), entered);
        QVERIFY(list->drop_marker->isHidden()); // no marker before the first move

        QDragMoveEvent move(over_gap_3, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &move);
        QCOMPARE(move.isAccepted(), moved_over);
        QCOMPARE(list->drop_marker->isVisible(), moved_over);
        QCOMPARE(list->drop_index, moved_over ? std::optional<int>(3) : std::nullopt);

        // The gap of the last accepted move counts, not the drop point.
        QDropEvent drop(QPointF(20, y_for_gap(list, 1)), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &drop);
        expect_at_rest();
        if (order.isEmpty()) {
            expect_untouched(before, modified);
        } else {
            QVERIFY(drop.isAccepted());
            expect_moved(order);
        }
        check_invariant(list);
    }

    void external_drop_without_move()
    {
        open(five_rows);
        const QByteArray before = fixture->catalogue_bytes();
        const QDateTime modified = QFileInfo(fixture->catalogue_path()).lastModified();
        const std::unique_ptr<QMimeData> mime = payload_data(R"({"category": "Cat", "index": 0})");
        QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, y_for_gap(list, 3)), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &drop);
        QVERIFY(!drop.isAccepted());
        expect_at_rest();
        expect_untouched(before, modified);

        // Leaving takes the marker away.
        QDragEnterEvent enter_again(QPoint(20, 20), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &enter_again);
        QDragMoveEvent move(QPoint(20, y_for_gap(list, 2)), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &move);
        QVERIFY(list->drop_marker->isVisible());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(list, &leave);
        expect_at_rest();
    }

    void external_drag_reads_its_data_once_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("order"); // empty: nothing moves
        QTest::addRow("entry of the list") << QByteArray(R"({"category": "Cat", "index": 0})") << "B C A D E";
        QTest::addRow("entry of another list") << QByteArray(R"({"category": "Other", "index": 0})") << "";
        QByteArray members;
        for (int member = 0; member < 30000; ++member)
            members += ", \"m" + QByteArray::number(member) + "\": " + QByteArray::number(member);
        QTest::addRow("huge") << R"({"category": "Cat", "index": 0)" + members + "}" << "";
    }

    // Moving over the list costs no reading: the data is read once as the drag enters. A
    // later drag reads again, also when its data comes in the same object.
    void external_drag_reads_its_data_once()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, order);
        open(five_rows);
        CountingMimeData mime;
        mime.setData(QString::fromLatin1(TARNIVO_DRAG_MIME_TYPE), payload);

        QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &enter);
        for (int step = 0; step < 40; ++step) {
            QDragMoveEvent move(QPoint(20, y_for_gap(list, step % 4)), Qt::MoveAction, &mime, Qt::LeftButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(list, &move);
        }
        QDragMoveEvent move(QPoint(20, y_for_gap(list, 3)), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &move);
        QDropEvent drop(QPointF(20, y_for_gap(list, 3)), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &drop);

        QCOMPARE(mime.reads, 1);
        expect_at_rest();
        QCOMPARE(row_names(list), order.isEmpty() ? QStringLiteral("A B C D E") : order);

        // The next drag brings other data in the same object: it is read, and it counts.
        mime.setData(QString::fromLatin1(TARNIVO_DRAG_MIME_TYPE), R"({"category": "Elsewhere", "index": 1})");
        QDragEnterEvent enter_again(QPoint(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &enter_again);
        QVERIFY(enter_again.isAccepted());
        QDragMoveEvent move_again(QPoint(20, y_for_gap(list, 2)), Qt::MoveAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
        QCoreApplication::sendEvent(list, &move_again);
        QDragLeaveEvent leave; // before any check: Qt keeps the target of an unfinished drag
        QCoreApplication::sendEvent(list, &leave);
        QVERIFY(!move_again.isAccepted());
        QCOMPARE(mime.reads, 2);
        expect_at_rest();
    }

    // A category shown on two tabs: every list of it moves the row, not only the first.
    void category_on_two_tabs()
    {
        open(shared_category);
        const QList<AppCategoryDropList*> lists = fixture->lists(QStringLiteral("Cat"));
        QCOMPARE(lists.size(), 2);
        drag(0, y_for_gap(list, 3));
        expect_moved(QStringLiteral("B C A D E"));
        fixture->show_every_tab(); // the other tab builds its rows now, in the order they have
        for (const AppCategoryDropList* each : lists) {
            QCOMPARE(row_names(each), QStringLiteral("B C A D E"));
            check_invariant(each);
        }
        QCOMPARE(row_names(fixture->list(QStringLiteral("Other"))), QStringLiteral("X"));
    }

    // Moving rows changes no mark: whatever the console shows stays, and the ticks stay.
    void move_in_place_keeps_the_console()
    {
        open(five_rows);
        fixture->window->checkboxes.at(1)->setChecked(true);
        const QString status = QStringLiteral("--- Winget Update ---\nCreating script...");
        fixture->window->output_console->setPlainText(status);

        drag(0, y_for_gap(list, 3));
        expect_moved(QStringLiteral("B C A D E"));
        QCOMPARE(fixture->window->output_console->toPlainText(), status);
        QVERIFY(list->entry_widgets.at(0)->checkbox->isChecked());
    }

    // With no list of the category on screen the tabs are built again: the marks come back,
    // one not yet saved included, and the selection line is written after them, once more
    // than a rebuild and a load of the marks write it on their own.
    void move_without_a_list_rebuilds()
    {
        open(hidden_category);
        AppInstaller* window = fixture->window;
        checkbox_for(*window, QStringLiteral("B.B"))->setChecked(true); // not saved
        window->output_console->setPlainText(QStringLiteral("status"));
        QSignalSpy writes(window->output_console, &QPlainTextEdit::textChanged);

        window->reorder_app_in_category(QStringLiteral("Hidden"), 0, 3);
        const int reorder_writes = static_cast<int>(writes.size());

        QCOMPARE(entry_names(window->config, QStringLiteral("Hidden")), QStringLiteral("Y Z X"));
        QCOMPARE(entry_names(parse_json(fixture->catalogue_bytes()), QStringLiteral("Hidden")),
                 QStringLiteral("Y Z X"));
        QVERIFY(fixture->list(QStringLiteral("Cat")) != list); // rebuilt
        QVERIFY(checkbox_for(*window, QStringLiteral("B.B"))->isChecked());
        QVERIFY(!checkbox_for(*window, QStringLiteral("A.A"))->isChecked());
        QVERIFY(window->output_console->toPlainText().endsWith(QStringLiteral("Available: 5 / Selected: 1")));

        writes.clear();
        window->rebuild_all_tabs();
        window->load_settings();
        QCOMPARE(reorder_writes, writes.size() + 1);
        run_deferred_deletes();
    }

    void other_button_calls_the_drag_off_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addRow("right") << Qt::RightButton;
        QTest::addRow("middle") << Qt::MiddleButton;
    }

    // Another button pressed during a drag calls it off: no menu opens over the half-done
    // move, the grip lets go of the mouse, and neither the release nor the next press and
    // move anywhere in the window moves or saves a thing.
    void other_button_calls_the_drag_off()
    {
        QFETCH(Qt::MouseButton, button);
        open(five_rows);
        const QByteArray before = fixture->catalogue_bytes();
        const QDateTime modified = QFileInfo(fixture->catalogue_path()).lastModified();
        QTest::qWait(20);
        DragHandle* handle = list->entry_widgets.at(0)->drag_handle;
        const QPoint over_gap_3 = handle->mapFrom(list, QPoint(list->width() / 2, y_for_gap(list, 3)));
        MenuDriver menu; // closes a menu that pops up, and tells

        pointer(QTest::MousePress, handle, handle->rect().center());
        pointer(QTest::MouseMove, handle, over_gap_3);
        QCOMPARE(QWidget::mouseGrabber(), handle);
        QCOMPARE(list->drop_index, std::optional<int>(3));

        pointer(QTest::MousePress, handle, over_gap_3, button);
        expect_at_rest();
        expect_nothing_grabbed();
        pointer(QTest::MouseRelease, handle, over_gap_3, button);
        QVERIFY(!menu.opened);
        // The left button, still held, starts nothing new.
        pointer(QTest::MouseMove, handle, over_gap_3 + QPoint(0, 30));
        expect_at_rest();
        pointer(QTest::MouseRelease, handle, over_gap_3 + QPoint(0, 30));
        expect_at_rest();
        expect_nothing_grabbed();

        QWidget* elsewhere = list->entry_widgets.at(3)->description_label;
        pointer(QTest::MousePress, elsewhere, QPoint(5, 5));
        pointer(QTest::MouseMove, elsewhere, QPoint(5, 85));
        pointer(QTest::MouseRelease, elsewhere, QPoint(5, 85));
        expect_at_rest();
        expect_nothing_grabbed();
        expect_untouched(before, modified);
        QVERIFY(!menu.opened);

        // A right click on the grip at rest still brings the category's menu.
        pointer(QTest::MousePress, handle, handle->rect().center(), Qt::RightButton);
        pointer(QTest::MouseRelease, handle, handle->rect().center(), Qt::RightButton);
        QTRY_VERIFY(menu.opened);
    }

    // Escape calls a drag off: the row stays, nothing is saved, the grip lets go, and the
    // button still held starts no new drag.
    void escape_calls_the_drag_off()
    {
        open(five_rows);
        const QByteArray before = fixture->catalogue_bytes();
        const QDateTime modified = QFileInfo(fixture->catalogue_path()).lastModified();
        QTest::qWait(20);
        DragHandle* handle = list->entry_widgets.at(1)->drag_handle;
        const QPoint over_gap_4 = handle->mapFrom(list, QPoint(list->width() / 2, y_for_gap(list, 4)));

        pointer(QTest::MousePress, handle, handle->rect().center());
        pointer(QTest::MouseMove, handle, over_gap_4);
        QVERIFY(list->drop_marker->isVisible());
        QTest::keyClick(fixture->window->windowHandle(), Qt::Key_Escape);
        expect_at_rest();
        expect_nothing_grabbed();

        const QPoint over_gap_0 = handle->mapFrom(list, QPoint(list->width() / 2, y_for_gap(list, 0)));
        pointer(QTest::MouseMove, handle, over_gap_0);
        expect_at_rest();
        pointer(QTest::MouseRelease, handle, over_gap_0);
        expect_at_rest();
        expect_untouched(before, modified);

        // The next drag is an ordinary one.
        pointer(QTest::MousePress, handle, handle->rect().center());
        pointer(QTest::MouseMove, handle, over_gap_4);
        QCoreApplication::processEvents();
        pointer(QTest::MouseRelease, handle, over_gap_4);
        expect_moved(QStringLiteral("A C D B E"));
        expect_nothing_grabbed();
    }

    void keys_stay_with_the_grip_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addRow("Ctrl+Tab: next tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::addRow("Alt+F: the File menu") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::addRow("Ctrl+K: a window shortcut") << int(Qt::Key_K) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::addRow("Tab: next field") << int(Qt::Key_Tab) << Qt::KeyboardModifiers();
    }

    // During a drag every key stays with the grip, wherever the focus stands: no tab, menu,
    // shortcut or focus change acts under the pointer, and the release drops as usual.
    void keys_stay_with_the_grip()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        open(shared_category);
        AppInstaller* window = fixture->window;
        int shortcut_runs = 0;
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), window);
        connect(shortcut, &QShortcut::activated, this, [&shortcut_runs] { ++shortcut_runs; });
        QCOMPARE(window->tabs->currentIndex(), 0);
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        DragHandle* handle = list->entry_widgets.at(0)->drag_handle;
        const auto over_gap = [&](int gap) {
            return handle->mapFrom(list, QPoint(list->width() / 2, y_for_gap(list, gap)));
        };

        pointer(QTest::MousePress, handle, handle->rect().center());
        pointer(QTest::MouseMove, handle, over_gap(2));
        QWidget* focus = QApplication::focusWidget(); // the press gave it to the page
        QVERIFY(focus);
        QTest::keyClick(window->windowHandle(), Qt::Key(key), modifiers);
        QWidget* popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
        QCOMPARE(popup, nullptr);
        QCOMPARE(shortcut_runs, 0);
        QCOMPARE(window->tabs->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), focus);
        QCOMPARE(QWidget::mouseGrabber(), handle);

        pointer(QTest::MouseMove, handle, over_gap(3)); // the drag goes on
        QCOMPARE(list->drop_index, std::optional<int>(3));
        QCoreApplication::processEvents();
        pointer(QTest::MouseRelease, handle, over_gap(3));
        expect_at_rest();
        expect_nothing_grabbed();
        expect_moved(QStringLiteral("B C A D E"));

        // At rest the keys act again.
        QTest::keyClick(window->windowHandle(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(shortcut_runs, 1);
    }

    void hidden_list_calls_the_drag_off_data()
    {
        QTest::addColumn<bool>("rebuild"); // else another tab is made current
        QTest::addRow("other tab") << false;
        QTest::addRow("rebuild") << true;
    }

    // A list taken out of sight during a drag calls it off: the grip lets go, and the release
    // moves and saves nothing.
    void hidden_list_calls_the_drag_off()
    {
        QFETCH(bool, rebuild);
        open(shared_category);
        AppInstaller* window = fixture->window;
        const QByteArray before = fixture->catalogue_bytes();
        const QDateTime modified = QFileInfo(fixture->catalogue_path()).lastModified();
        QTest::qWait(20);
        DragHandle* handle = list->entry_widgets.at(0)->drag_handle;
        const QPoint over_gap_3 =
            handle->mapTo(window, handle->mapFrom(list, QPoint(list->width() / 2, y_for_gap(list, 3))));

        pointer(QTest::MousePress, handle, handle->rect().center());
        pointer(QTest::MouseMove, window, over_gap_3);
        QCOMPARE(list->drop_index, std::optional<int>(3));
        if (rebuild)
            window->rebuild_all_tabs();
        else
            window->tabs->setCurrentIndex(1);
        QVERIFY(list->drop_marker->isHidden());
        QVERIFY(!list->internal_drag_widget);
        expect_nothing_grabbed();

        pointer(QTest::MouseMove, window, over_gap_3 + QPoint(0, 10));
        pointer(QTest::MouseRelease, window, over_gap_3 + QPoint(0, 10));
        expect_nothing_grabbed();
        window->tabs->setCurrentIndex(0);
        list = fixture->list(QStringLiteral("Cat"));
        expect_untouched(before, modified);
        run_deferred_deletes();
    }

    // The message box that reports a failed save comes after the grip has let go of the
    // mouse, so it can be answered with it.
    void failed_save_box_gets_the_mouse()
    {
        open(five_rows);
        fixture->window->app_config_file = fixture->env.path(QStringLiteral("no/such/folder/apps.json"));
        QList<QWidget*> grabbers; // mouse, then keyboard, for each box
        prompts::set_box_responder([&grabbers](const prompts::Box&) {
            grabbers << QWidget::mouseGrabber() << QWidget::keyboardGrabber();
            return QMessageBox::Ok;
        });
        DragHandle* handle = list->entry_widgets.at(0)->drag_handle;
        const QPoint over_gap_3 = handle->mapFrom(list, QPoint(list->width() / 2, y_for_gap(list, 3)));

        pointer(QTest::MousePress, handle, handle->rect().center());
        pointer(QTest::MouseMove, handle, over_gap_3);
        QCOMPARE(QWidget::mouseGrabber(), handle);
        pointer(QTest::MouseRelease, handle, over_gap_3);
        QCOMPARE(grabbers, (QList<QWidget*>{nullptr, nullptr}));
        expect_at_rest();
        expect_nothing_grabbed();
    }

    // Near the top or bottom edge of the visible page a drag scrolls it, and goes on while
    // the pointer rests there, so that a gap out of view can be reached.
    void drag_at_the_edge_scrolls_the_page()
    {
        open(long_category(40));
        auto* area = qobject_cast<QScrollArea*>(list->parentWidget());
        for (QWidget* above = list->parentWidget(); !area && above; above = above->parentWidget())
            area = qobject_cast<QScrollArea*>(above);
        QVERIFY(area);
        QWidget* viewport = area->viewport();
        QScrollBar* bar = area->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        QVERIFY(bar->maximum() > 0);
        DragHandle* handle = list->entry_widgets.at(0)->drag_handle;
        const auto in_handle = [&](int viewport_y) {
            return handle->mapFrom(viewport, QPoint(viewport->width() / 2, viewport_y));
        };

        pointer(QTest::MousePress, handle, handle->rect().center());
        pointer(QTest::MouseMove, handle, in_handle(viewport->height() / 2));
        QCOMPARE(bar->value(), 0); // clear of the edges
        const int gap_in_the_middle = *list->drop_index;

        pointer(QTest::MouseMove, handle, in_handle(viewport->height() - 5));
        QVERIFY(bar->value() > 0);
        const int first_step = bar->value();
        QTRY_VERIFY(bar->value() > 3 * first_step); // resting at the edge, it goes on
        QTRY_VERIFY(*list->drop_index > gap_in_the_middle + 3); // the marker stays under the pointer

        pointer(QTest::MouseMove, handle, in_handle(viewport->height() / 2));
        const int gap = *list->drop_index;
        QVERIFY(gap > gap_in_the_middle);
        QCoreApplication::processEvents();
        pointer(QTest::MouseRelease, handle, in_handle(viewport->height() / 2));
        expect_at_rest();
        list->build_pending_rows(); // those below the view, to see the whole order
        const QStringList order = row_names(list).split(u' ');
        QCOMPARE(order.indexOf(QStringLiteral("R0")), gap - 1);
        const QByteArray saved = fixture->catalogue_bytes();
        QCOMPARE(entry_names(parse_json(saved), QStringLiteral("Cat")), row_names(list));

        // At the top edge it goes back up; called off, it leaves the page where it got to.
        const int scrolled_down = bar->value();
        handle = list->entry_widgets.at(list->_index_for_y(list->mapFrom(viewport, viewport->rect().center()).y()))
                     ->drag_handle;
        pointer(QTest::MousePress, handle, handle->rect().center());
        pointer(QTest::MouseMove, handle, in_handle(5));
        QTRY_VERIFY(bar->value() < scrolled_down);
        QTest::keyClick(fixture->window->windowHandle(), Qt::Key_Escape);
        pointer(QTest::MouseRelease, handle, in_handle(5));
        expect_at_rest();
        QCOMPARE(fixture->catalogue_bytes(), saved);
    }

    // A move whose save fails is taken back in memory: rows, catalogue and file agree.
    void failed_save_is_undone()
    {
        open(five_rows);
        const QByteArray before = fixture->catalogue_bytes();
        const QString readable_path = fixture->catalogue_path();
        fixture->window->app_config_file = fixture->env.path(QStringLiteral("no/such/folder/apps.json"));
        fixture->window->output_console->setPlainText(QStringLiteral("before the move"));
        const JsonRef moved_entry = list->entry_widgets.at(0)->action;

        drag(0, y_for_gap(list, 3));
        expect_at_rest();
        QCOMPARE(row_names(list), QStringLiteral("A B C D E"));
        QCOMPARE(entry_names(fixture->window->config, QStringLiteral("Cat")), QStringLiteral("A B C D E"));
        QCOMPARE(fixture->window->config->object_member("AppCategories")->array_member("Cat")->items().front(),
                 moved_entry);
        check_invariant(list);
        QCOMPARE(TestEnvironment::read_file(readable_path), before);
        QCOMPARE(fixture->env.boxes.size(), 1); // the store reports its failure itself
        QCOMPARE(fixture->window->output_console->toPlainText(), QStringLiteral("before the move"));
        QCOMPARE(fixture->env.boxes.first().kind, prompts::BoxKind::Critical);
    }
};

QTEST_MAIN(DropListTest)
#include "tst_droplist.moc"
