// A file written over where it lies, in a folder that admits no new file: the previous
// contents are whole on disk at every moment, in the file or in the copy kept before the
// write, and a failed write tells whether it left the file as it was.

#include "catalogue/atomicfile.h"
#include "catalogue/jsonreader.h"
#include "support/closedfolder.h"
#include "support/inplacefault.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>

namespace {

// A catalogue of one category with `entries` rows, laid out as the program writes it.
QByteArray catalogue_of(int entries)
{
    QByteArray text = "{\r\n    \"AppCategories\": {\r\n        \"Werkzeuge\": [\r\n";
    for (int i = 0; i < entries; ++i) {
        text += QStringLiteral("            {\r\n                \"text\": \"Programm %1\",\r\n"
                               "                \"command\": \"Maker.Programm%1\"\r\n            }%2\r\n")
                    .arg(i)
                    .arg(i + 1 < entries ? QStringLiteral(",") : QString())
                    .toUtf8();
    }
    return text + "        ]\r\n    }\r\n}";
}

const QByteArray kBefore = catalogue_of(200);
const QByteArray kAfter = catalogue_of(201);

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entries_of(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TestInPlaceSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(kBefore.size() > 3000); }
    void write_over_the_file_data();
    void write_over_the_file();
    void killed_part_way_data();
    void killed_part_way();
    void failed_saves_in_a_row_data();
    void failed_saves_in_a_row();
};

void TestInPlaceSave::write_over_the_file_data()
{
    QTest::addColumn<qint64>("fails_from"); // the byte at which the device fails; -1: it does not
    QTest::addColumn<bool>("for_good");     // the write back fails as well
    QTest::addColumn<bool>("copy_blocked"); // the copy's folder cannot be made
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QByteArray>("file_after");

    QTest::addRow("written whole") << qint64(-1) << false << false << true << false << kAfter;
    QTest::addRow("fails at byte 3000, written back") << qint64(3000) << false << false << false << false << kBefore;
    QTest::addRow("fails for good from byte 3000")
        << qint64(3000) << true << false << false << true << kBefore.left(3000);
    QTest::addRow("fails for good from the first byte")
        << qint64(0) << true << false << false << true << QByteArray("");
    QTest::addRow("no copy can be kept") << qint64(0) << true << true << false << false << kBefore;
}

void TestInPlaceSave::write_over_the_file()
{
    QFETCH(qint64, fails_from);
    QFETCH(bool, for_good);
    QFETCH(bool, copy_blocked);
    QFETCH(bool, saved);
    QFETCH(bool, damaged);
    QFETCH(QByteArray, file_after);

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    const QString path = root.filePath(QStringLiteral("program/apps.json"));
    const QString data = root.filePath(QStringLiteral("data"));
    write_file(path, kBefore);
    if (copy_blocked)
        write_file(data, "a file where the folder of the copy would be");
    InPlaceCopy copy(data + QStringLiteral("/apps-before-save.json"), is_json_object);

    QString error;
    bool result = false;
    int writes = 0;
    {
        const ClosedFolder closed(program, ClosedFolder::By::Permissions);
        if (!closed.refuses_new_files())
            QSKIP("the folder cannot be closed to this process here");
        std::optional<InPlaceFault> fault;
        if (fails_from >= 0)
            fault.emplace(fails_from, for_good);
        result = replace_file(path, kAfter, &error, &copy);
        writes = fault ? fault->writes() : -1;
    }

    QCOMPARE(result, saved);
    QCOMPARE(copy.damaged, damaged);
    QCOMPARE(read_file(path), file_after);
    QCOMPARE(entries_of(program), QStringList{QStringLiteral("apps.json")});
    if (copy_blocked) {
        // Without the copy the file is not opened for writing at all.
        QCOMPARE(writes, 0);
        QVERIFY2(error.contains(data), qPrintable(error));
        return;
    }
    // The previous contents are whole in the copy, whatever became of the file; the copy is
    // kept after a save that went through as well.
    QCOMPARE(read_file(copy.path), kBefore);
    QCOMPARE(entries_of(data), QStringList{QStringLiteral("apps-before-save.json")});
    if (!saved)
        QCOMPARE(error, qt_error_string(EIO));
}

void TestInPlaceSave::killed_part_way_data()
{
    QTest::addColumn<qint64>("killed_at");
    QTest::addColumn<bool>("damaged_before"); // an earlier failed save left the file cut short
    QTest::addRow("at the first byte") << qint64(0) << false;
    QTest::addRow("at byte 3000") << qint64(3000) << false;
    QTest::addRow("at the first byte, after a save that damaged the file") << qint64(0) << true;
}

// A helper process starts the write over the file and is killed part way through it, as a
// power cut would end the program: the copy holds the last whole contents, also when the file
// was damaged before.
void TestInPlaceSave::killed_part_way()
{
    QFETCH(qint64, killed_at);
    QFETCH(bool, damaged_before);

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    const QString path = root.filePath(QStringLiteral("program/apps.json"));
    const QString data = root.filePath(QStringLiteral("data"));
    const QString copy = data + QStringLiteral("/apps-before-save.json");
    const QString contents = root.filePath(QStringLiteral("new.json"));
    write_file(path, damaged_before ? kBefore.left(3000) : kBefore);
    if (damaged_before)
        write_file(copy, kBefore);
    write_file(contents, kAfter);

    QProcess helper;
    {
        // Immutable binds the helper even when it runs as root; plain permissions bind it
        // where it does not.
        auto closed = std::make_unique<ClosedFolder>(program, ClosedFolder::By::Immutable);
        if (!closed->refuses_new_files()) {
            closed.reset();
            closed = std::make_unique<ClosedFolder>(program, ClosedFolder::By::Permissions);
        }
        if (!closed->refuses_new_files())
            QSKIP("the folder cannot be closed here");
        helper.start(QStringLiteral(TARNIVO_KILLED_SAVE_EXE),
                     {path, copy, contents, QString::number(killed_at)});
        QVERIFY(helper.waitForFinished(30000));
    }
    if (helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 3)
        QSKIP("the folder admitted a new file to the helper");
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

    QCOMPARE(read_file(copy), kBefore);
    QCOMPARE(entries_of(data), QStringList{QStringLiteral("apps-before-save.json")});
    QCOMPARE(read_file(path), kAfter.left(killed_at));
}

namespace {

// What meets one save over the file in place.
enum class Fault {
    None,
    WrittenBack,  // the device fails at byte 3000; the previous contents are put back
    ForGood,      // the device fails at byte 3000 for good: putting back fails as well
    ForGoodAtOne, // the same from the first byte: the file is left empty
    CannotOpen,   // the file cannot be opened for writing at all (a volume gone read-only)
    CopyLost,     // the copy was removed before this save, which then fails for good
};

struct Step {
    Fault fault;
    bool saved;
    bool damaged;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

void TestInPlaceSave::failed_saves_in_a_row_data()
{
    QTest::addColumn<QList<Step>>("steps");

    const Step damaging{Fault::ForGood, false, true};
    QTest::addRow("fails for good, then once more") << QList<Step>{damaging, damaging};
    QTest::addRow("fails for good, then twice more") << QList<Step>{damaging, damaging, damaging};
    QTest::addRow("left empty, then fails twice more")
        << QList<Step>{{Fault::ForGoodAtOne, false, true}, damaging, {Fault::ForGoodAtOne, false, true}};
    QTest::addRow("putting back fails, then a save goes through")
        << QList<Step>{damaging, {Fault::None, true, false}};
    QTest::addRow("fails for good, then cannot open the file")
        << QList<Step>{damaging, {Fault::CannotOpen, false, true}, {Fault::CannotOpen, false, true}};
    QTest::addRow("cannot open a whole file") << QList<Step>{{Fault::CannotOpen, false, false}, damaging};
    QTest::addRow("written back, then fails for good")
        << QList<Step>{{Fault::WrittenBack, false, false}, damaging, damaging};
    QTest::addRow("fails for good, the copy is lost, fails again")
        << QList<Step>{damaging, {Fault::CopyLost, false, true}, damaging};
    QTest::addRow("saves go through between failures")
        << QList<Step>{damaging, {Fault::None, true, false}, damaging, {Fault::None, true, false}};
}

// However many saves in place fail in a row, and however, the last catalogue that was whole
// on disk stays on disk whole: in the file, or in the copy that the failed save's box names.
// The copy never takes the bytes of a damaged file.
void TestInPlaceSave::failed_saves_in_a_row()
{
    QFETCH(QList<Step>, steps);

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    const QString path = root.filePath(QStringLiteral("program/apps.json"));
    const QString copy_path = root.filePath(QStringLiteral("data/apps-before-save.json"));
    write_file(path, kBefore);

    QByteArray last_whole = kBefore; // what the program last read or wrote whole
    const ClosedFolder closed(program, ClosedFolder::By::Permissions);
    if (!closed.refuses_new_files())
        QSKIP("the folder cannot be closed to this process here");
    for (int i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const QByteArray contents = catalogue_of(210 + i);
        std::optional<InPlaceFault> fault;
        if (step.fault == Fault::WrittenBack)
            fault.emplace(3000, false);
        else if (step.fault == Fault::ForGood || step.fault == Fault::CopyLost)
            fault.emplace(3000, true);
        else if (step.fault == Fault::ForGoodAtOne)
            fault.emplace(0, true);
        if (step.fault == Fault::CopyLost)
            QVERIFY(QFile::remove(copy_path));
        const QFileDevice::Permissions permissions = QFile::permissions(path);
        if (step.fault == Fault::CannotOpen)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));

        InPlaceCopy copy(copy_path, is_json_object, last_whole);
        QString error;
        const bool saved = replace_file(path, contents, &error, &copy);
        QVERIFY(QFile::setPermissions(path, permissions));
        fault.reset();

        const QString at = QStringLiteral("step %1").arg(i + 1);
        QVERIFY2(saved == step.saved, qPrintable(at + QStringLiteral(": ") + error));
        QVERIFY2(copy.damaged == step.damaged, qPrintable(at));
        if (saved)
            last_whole = contents;
        const QByteArray file = read_file(path);
        QVERIFY2(is_json_object(file) != copy.damaged, qPrintable(at));
        if (file == last_whole)
            continue;
        // The file is not the last whole catalogue: the copy is, and the box names it.
        QVERIFY2(copy.damaged, qPrintable(at));
        QVERIFY2(read_file(copy_path) == last_whole, qPrintable(at));
    }
    QCOMPARE(entries_of(program), QStringList{QStringLiteral("apps.json")});
}

QTEST_GUILESS_MAIN(TestInPlaceSave)
#include "tst_inplacesave.moc"
