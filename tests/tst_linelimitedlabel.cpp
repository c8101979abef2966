// The label that breaks its text itself: as many whole lines as its height holds, measured
// as they are painted, also where the glyphs come from a taller fallback font.
#include "widgets/linelimitedlabel.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QTest>

namespace {

const QString LATIN = QStringLiteral("Schneller, quelloffener Browser mit starkem Tracking-Schutz und vielen Erweiterungen.");
const QString SHORT = QStringLiteral("Kurz");
// Drawn from a CJK font, whose lines are taller than those of the label's own font.
const QString CHINESE = QStringLiteral("快速、开源的浏览器，具有强大的跟踪保护和大量扩展程序，可在所有设备上同步。");

constexpr int WIDTH = 200;

int line_spacing()
{
    return QFontMetrics(QApplication::font()).lineSpacing();
}

// The height of `lines` lines of `text` as a label in the application font paints them.
int painted_height(const QString& text, int lines)
{
    return QFontMetrics(QApplication::font())
        .boundingRect(QRect(0, 0, WIDTH, 10000), Qt::AlignLeft | Qt::AlignTop, QStringList(lines, text.left(1)).join(u'\n'))
        .height();
}

} // namespace

class LineLimitedLabelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keeps_to_the_whole_lines_that_fit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        const int two_latin_lines = 2 * line_spacing() + 2;
        QTest::addRow("latin, cut to two lines") << LATIN << two_latin_lines << 2 << true;
        QTest::addRow("latin, whole") << SHORT << two_latin_lines << 1 << false;
        QTest::addRow("chinese, room for two latin lines only") << CHINESE << two_latin_lines << 1 << true;
        QTest::addRow("chinese, room for two of its lines") << CHINESE << painted_height(CHINESE, 2) << 2 << true;
        QTest::addRow("no room for one line") << LATIN << line_spacing() / 2 << 0 << true;
    }

    void keeps_to_the_whole_lines_that_fit()
    {
        QFETCH(QString, text);
        QFETCH(int, height);
        QFETCH(int, lines);
        QFETCH(bool, elided);
        // Without a CJK font the Chinese cases would measure boxes of the label's own font.
        QVERIFY2(painted_height(CHINESE, 1) > line_spacing(), "no CJK font with taller lines installed");

        LineLimitedLabel label(2);
        label.setFixedSize(WIDTH, height);
        label.set_full_text(text);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));

        const QString shown = label.text();
        QCOMPARE(shown.isEmpty() ? 0 : shown.count(u'\n') + 1, lines);
        const QRect room = label.contentsRect();
        const QRect needed = label.fontMetrics().boundingRect(room, int(label.alignment()), shown);
        if (lines > 0) // an empty text still measures one line high
            QVERIFY2(needed.height() <= room.height(), qPrintable(QStringLiteral("%1 of %2 px").arg(needed.height()).arg(room.height())));
        for (const QString& line : shown.split(u'\n'))
            QVERIFY2(label.fontMetrics().horizontalAdvance(line) <= room.width(), qPrintable(line));
        QCOMPARE(label.elided(), elided);
        if (lines > 0)
            QCOMPARE(shown.endsWith(QChar(0x2026)), elided);
        QCOMPARE(label.toolTip(), elided ? text : QString());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&label);
        QCOMPARE(face->text(QAccessible::Name), text); // read out whole, however it is shortened
    }
};

QTEST_MAIN(LineLimitedLabelTest)
#include "tst_linelimitedlabel.moc"
