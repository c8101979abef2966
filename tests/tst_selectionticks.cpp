// The arithmetic of the clear-and-undo of the ticks, without a window: a clear unticks every
// ticked row and remembers the winget ids; the undo ticks again, by id, only rows that are
// unticked now. The window tests check that the button applies these answers to its boxes.

#include "catalogue/selectionticks.h"

#include <QTest>

using selection_ticks::Tick;
using Places = QList<qsizetype>;
using Ids = QSet<QString>;

// Registers Tick as a metatype so that QTest can hold QList<Tick> columns in the data tables and
// fetch them again with QFETCH.
Q_DECLARE_METATYPE(Tick)

namespace {

// A ticked row; with no id given, the row has std::nullopt for its winget id, the case the clear
// unticks but cannot remember.
Tick ticked(const char* id = nullptr)
{
    return {true, id ? std::optional<QString>(QString::fromLatin1(id)) : std::nullopt};
}

// The unticked counterpart, built the same way, so that each table row reads as a plain list of
// tick states.
Tick unticked(const char* id = nullptr)
{
    return {false, id ? std::optional<QString>(QString::fromLatin1(id)) : std::nullopt};
}

} // namespace

class SelectionTicksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clear_data()
    {
        QTest::addColumn<QList<Tick>>("ticks");
        QTest::addColumn<Places>("untick");
        QTest::addColumn<Ids>("remembered");

        QTest::addRow("nothing ticked") << QList<Tick>{unticked("A"), unticked()} << Places{} << Ids{};
        QTest::addRow("ticked rows in order, unticked ones left")
            << QList<Tick>{ticked("A"), unticked("B"), ticked("C")} << Places{0, 2} << Ids{"A", "C"};
        QTest::addRow("row without id is unticked but not remembered")
            << QList<Tick>{ticked(), ticked("A")} << Places{0, 1} << Ids{"A"};
        // The clear returns both positions, but the remembered ids form a set, so "A" appears
        // once.
        QTest::addRow("one entry in two categories is remembered once")
            << QList<Tick>{ticked("A"), ticked("A")} << Places{0, 1} << Ids{"A"};
    }

    void clear()
    {
        QFETCH(QList<Tick>, ticks);
        QFETCH(Places, untick);
        QFETCH(Ids, remembered);
        const selection_ticks::Clearing clearing = selection_ticks::plan_clear(ticks);
        QCOMPARE(clearing.untick, untick);
        QCOMPARE(clearing.remembered, remembered);
        // The count of ticked rows must match the number of positions the clear unticks: for A, B,
        // C with A and C ticked, both are 2.
        QCOMPARE(qsizetype(selection_ticks::ticked_count(ticks)), untick.size());
    }

    void undo_data()
    {
        QTest::addColumn<QList<Tick>>("ticks");
        QTest::addColumn<Ids>("remembered");
        QTest::addColumn<Places>("tick_again");

        QTest::addRow("remembered ids come back, others stay")
            << QList<Tick>{unticked("A"), unticked("B"), unticked("C")} << Ids{"A", "C"} << Places{0, 2};
        // "A" is remembered, but its row is already ticked, so the undo returns only position 1.
        QTest::addRow("row ticked meanwhile is left alone")
            << QList<Tick>{ticked("A"), unticked("C")} << Ids{"A", "C"} << Places{1};
        QTest::addRow("row without id never comes back") << QList<Tick>{unticked(), unticked("A")} << Ids{"A"}
                                                          << Places{1};
        // An id is matched against each row, not only the first row with it: positions 0 and 2
        // both carry "A".
        QTest::addRow("every row of a remembered id comes back")
            << QList<Tick>{unticked("A"), unticked("B"), unticked("A")} << Ids{"A"} << Places{0, 2};
        QTest::addRow("nothing remembered") << QList<Tick>{unticked("A")} << Ids{} << Places{};
    }

    void undo()
    {
        QFETCH(QList<Tick>, ticks);
        QFETCH(Ids, remembered);
        QFETCH(Places, tick_again);
        QCOMPARE(selection_ticks::plan_undo(ticks, remembered), tick_again);
    }

    void clear_then_undo_restores_the_ticks()
    {
        // Traced: the clear unticks positions 0 and 2 and remembers {A, C}. The undo finds them
        // unticked and ticks them again. Row 3 has no id and was unticked, so it stays unticked,
        // as before.
        QList<Tick> ticks{ticked("A"), unticked("B"), ticked("C"), unticked()};
        const QList<Tick> before = ticks;
        const selection_ticks::Clearing clearing = selection_ticks::plan_clear(ticks);
        // The plans only name positions, so the test flips the ticks itself, as the window does to
        // its boxes.
        for (const qsizetype i : clearing.untick)
            ticks[i].ticked = false;
        QCOMPARE(selection_ticks::ticked_count(ticks), 0);
        for (const qsizetype i : selection_ticks::plan_undo(ticks, clearing.remembered))
            ticks[i].ticked = true;
        for (qsizetype i = 0; i < ticks.size(); ++i)
            QCOMPARE(ticks[i].ticked, before[i].ticked);
    }
};

QTEST_MAIN(SelectionTicksTest)
#include "tst_selectionticks.moc"
