// The install plan without a window: which entries an install runs, which it refuses, and
// when it ends without a word.

#include "support/testenv.h"

#include "catalogue/jsonreader.h"
#include "commands/installplan.h"

#include <QTest>

// Registers the outcome enum as a metatype, so that QTest can use it as the type of a data column.
Q_DECLARE_METATYPE(InstallPlan::Outcome)

class InstallPlanTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a JSON array of chosen entries and what plan_install must produce from it.
    // One bad entry refuses the whole plan and leaves no names and no steps. An entry without a
    // name drops the plan silently, as Nothing.
    void plans_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<InstallPlan::Outcome>("outcome");
        QTest::addColumn<QString>("refused_app");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("step_names"); // each step's line names the id that follows its name
        // False only when an install entry has no id: it is still named for confirmation, but
        // gives no step to run.
        QTest::addColumn<bool>("runnable");
        using O = InstallPlan::Outcome;

        QTest::addRow("nothing chosen") << QByteArray("[]") << O::Nothing << "" << QStringList{} << QStringList{}
                                        << true;
        QTest::addRow("two installs in order")
            << QByteArray(R"([{"text": "B", "command": "Vendor.B"}, {"text": "A", "command": "Vendor.A"}])")
            << O::Confirm << "" << QStringList{"B", "A"} << QStringList{"B=Vendor.B", "A=Vendor.A"} << true;
        QTest::addRow("other type is asked about but gives no step")
            << QByteArray(R"([{"text": "Link", "type": "link"}, {"text": "A", "command": "Vendor.A"}])") << O::Confirm
            << "" << QStringList{"Link", "A"} << QStringList{"A=Vendor.A"} << true;
        // The first entry is valid, yet the outcome is Nothing with empty names, so a single
        // nameless entry discards every other entry.
        QTest::addRow("entry without name ends silently")
            << QByteArray(R"([{"text": "A", "command": "Vendor.A"}, {"command": "Vendor.B"}])") << O::Nothing << ""
            << QStringList{} << QStringList{} << true;
        QTest::addRow("bad id refuses everything")
            << QByteArray(R"([{"text": "A", "command": "Vendor.A"}, {"text": "Evil", "command": "x & calc"}])")
            << O::Refused << "Evil" << QStringList{} << QStringList{} << true;
        QTest::addRow("command separator in extra arguments refuses")
            << QByteArray(R"([{"text": "Args", "command": "Vendor.A", "extra_args": "--x & calc"}])") << O::Refused
            << "Args" << QStringList{} << QStringList{} << true;
        // The refused entry comes second. refused_app must name it, not the valid entry before it.
        QTest::addRow("percent sign in extra arguments refuses")
            << QByteArray(R"([{"text": "A", "command": "Vendor.A"},
                              {"text": "Pct", "command": "Vendor.P", "extra_args": "--location %ProgramFiles%"}])")
            << O::Refused << "Pct" << QStringList{} << QStringList{} << true;
        // The id is checked only for installs, so an uninstall entry with "x & calc" still reaches
        // Confirm.
        QTest::addRow("bad id of a non-install entry is not judged")
            << QByteArray(R"([{"text": "Gone", "command": "x & calc", "type": "uninstall"}])") << O::Confirm << ""
            << QStringList{"Gone"} << QStringList{} << true;
        QTest::addRow("install without id is asked about, then nothing runs")
            << QByteArray(R"([{"text": "A", "command": "Vendor.A"}, {"text": "NoId"}])") << O::Confirm << ""
            << QStringList{"A", "NoId"} << QStringList{} << false;
    }

    void plans()
    {
        QFETCH(QByteArray, entries);
        QFETCH(InstallPlan::Outcome, outcome);
        QFETCH(QString, refused_app);
        QFETCH(QStringList, names);
        QFETCH(QStringList, step_names);
        QFETCH(bool, runnable);
        TestEnvironment env;
        const JsonRef root = parse_json(entries);
        QList<JsonRef> list;
        // plan_install takes a list of entries, so the parsed array's items are copied into one.
        for (const JsonRef& entry : root->items())
            list.append(entry);

        const InstallPlan plan = plan_install(list);
        QCOMPARE(plan.outcome, outcome);
        QCOMPARE(plan.refused_app, refused_app);
        // A reason is set exactly when the plan is refused, and is empty for Nothing and Confirm.
        QCOMPARE(plan.reason.isEmpty(), outcome != InstallPlan::Outcome::Refused);
        QCOMPARE(plan.app_names, names);
        QCOMPARE(plan.runnable, runnable);
        QStringList steps;
        for (const ScriptStep& step : plan.steps) {
            // Takes the id after the first '=': for example, "B=Vendor.B" gives "Vendor.B". If
            // there are more steps than expected, value() returns an empty string, contains("")
            // passes, and the final comparison reports the mismatch.
            const QString id = step_names.value(steps.size()).section(u'=', 1);
            QVERIFY2(step.command.startsWith(QStringLiteral("winget install")) && step.command.contains(id),
                     qPrintable(step.command));
            // Rebuilds the "name=id" form from each step, so the comparison below checks both the
            // order and the names.
            steps.append(step.text + u'=' + id);
        }
        QCOMPARE(steps, step_names);
    }
};

QTEST_MAIN(InstallPlanTest)
#include "tst_installplan.moc"
