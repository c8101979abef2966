// The command operations of the main window with scripted answers: what is asked, what is
// written into the script of a run and what the shell is asked to start.
#include "app/paths.h"
#include "app/translator.h"
#include "support/commandwindow.h"
#include "support/popupdriver.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

// Each test seeds the console with this text; a console still equal to it afterwards shows the
// operation wrote nothing into it.
const QString BEFORE = QStringLiteral("before");
// Every expected script ends with a pause after a CRLF, which keeps the console window open until
// a key is pressed.
const QByteArray TAIL = "\r\npause\r\n";

// The title goes in as given, so callers pass it as the script must hold it, with "&" already
// written as "^&".
QByteArray script_head(const char* title)
{
    return QByteArray("@echo off\r\ntitle ") + title + "\r\n";
}

// Args sits between the quoted id and the agreement flags with a blank on each side, so an empty
// args leaves two blanks there, e.g. `--id "A.A"  --accept-package-agreements`.
QByteArray install_step(const char* text, const char* id, const char* args = "")
{
    return QByteArray("echo.\r\necho --- ") + text + " ---\r\nwinget install -e --id \"" + id + "\" " + args
        + " --accept-package-agreements --accept-source-agreements\r\n";
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<CommandWindow> win;

    // Shortcut to the window under test, reached through the CommandWindow harness.
    AppInstaller& w() { return win->window(); }
    QString console_text() { return win->console()->toPlainText(); }

    // The one run that the shell was asked to start: its request must name the one script in
    // the temporary folder, elevated. Returns the script's bytes.
    QByteArray started_script()
    {
        const QStringList files = script_files();
        // Any count other than exactly one script and one request logs what was found and returns
        // empty bytes, so the caller's QCOMPARE fails with that warning in the log.
        if (files.size() != 1 || env->shell_requests.size() != 1) {
            qWarning() << "scripts" << files << "requests" << env->shell_requests.size();
            return QByteArray();
        }
        const platform::ShellRequest& request = env->shell_requests.first();
        // The request must use the native-separator form of the script path and carry no
        // parameters, so the shell starts the script file itself.
        if (request.verb != QLatin1String("runas") || request.file != QDir::toNativeSeparators(files.first())
            || !request.parameters.isEmpty()) {
            qWarning() << "request" << request.verb << request.file << request.parameters;
            return QByteArray();
        }
        return TestEnvironment::read_file(files.first());
    }

    // Nothing started means both no shell request and no script file left in the temporary folder.
    void expect_nothing_started()
    {
        QVERIFY(env->shell_requests.isEmpty());
        QVERIFY(script_files().isEmpty());
    }

private Q_SLOTS:
    void init()
    {
        // Each test function, and each data row, gets a fresh environment and window; the
        // environment is created first and destroyed last.
        env = std::make_unique<TestEnvironment>();
        win = std::make_unique<CommandWindow>();
        // Seeds the console so that later checks can tell whether an operation cleared or wrote to
        // it.
        win->console()->setPlainText(BEFORE);
    }

    void cleanup()
    {
        // The window is destroyed before the environment, the reverse of the order in init.
        win.reset();
        env.reset();
    }

    // --- run_commands ---------------------------------------------------------------

    void nothing_ticked_data()
    {
        // 0 to 3 pick one of the cases below; each case leaves nothing that run_commands would
        // install.
        QTest::addColumn<int>("rows"); // which rows the window holds

        QTest::addRow("no rows") << 0;
        QTest::addRow("rows not ticked") << 1;
        // A type other than install, including "Install" with a capital, does not count as a tick;
        // case matters here.
        QTest::addRow("only other types ticked") << 2;
        // A ticked box whose row has a null entry is not counted either.
        QTest::addRow("ticked box without entry") << 3;
    }

    void nothing_ticked()
    {
        QFETCH(int, rows);
        if (rows == 1) {
            win->add_row(record({{"text", "A"}, {"command", "A.A"}}));
            win->add_row(record({{"text", "B"}, {"command", "B.B"}}));
        } else if (rows == 2) {
            win->add_row(record({{"text", "A"}, {"command", "A.A"}, {"type", "link"}}), true);
            win->add_row(record({{"text", "B"}, {"command", "B.B"}, {"type", "Install"}}), true);
        } else if (rows == 3) {
            // The second argument of add_row ticks the row's box.
            win->add_row(nullptr, true);
        }
        w().run_commands();
        // The information box is the only prompt: no question is asked before it.
        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes[0].kind, prompts::BoxKind::Information);
        QCOMPARE(env->boxes[0].parent, &w());
        QCOMPARE(env->boxes[0].title, "Nothing selected");
        QCOMPARE(env->boxes[0].text, "Please tick at least one application to install.");
        expect_nothing_started();
        QCOMPARE(console_text(), BEFORE);
    }

    void answer_no_starts_nothing()
    {
        win->add_row(record({{"text", "Alpha"}, {"command", "A.A"}}), true);
        win->add_row(record({{"text", "Beta"}, {"command", "B.B"}}), true);
        // The scripted reply to the question box is No, so the run ends after asking.
        env->answers = {QMessageBox::No};
        w().run_commands();
        QCOMPARE(env->boxes.size(), 1);
        const prompts::Box& box = env->boxes[0];
        QCOMPARE(box.kind, prompts::BoxKind::Question);
        QCOMPARE(box.parent, &w());
        QCOMPARE(box.title, "Confirm installation");
        // The question counts the ticked apps and lists their names one per line with a bullet, in
        // row order.
        QCOMPARE(box.text, QStringLiteral("Install the following 2 app(s)?\n\n• Alpha\n• Beta"));
        // No is the default button, so pressing Enter alone does not start an install.
        QCOMPARE(box.default_button, QMessageBox::No);
        expect_nothing_started();
        QCOMPARE(console_text(), BEFORE);
    }

    void yes_installs_ticked_rows_in_list_order()
    {
        QCheckBox* alpha = win->add_row(record({{"text", "Alpha"}, {"command", "A.A"}, {"type", "install"}}));
        QCheckBox* link = win->add_row(record({{"text", "Link"}, {"command", "L.L"}, {"type", "link"}}));
        win->add_row(record({{"text", "Unticked"}, {"command", "U.U"}}));
        // extra_args is placed after the quoted id; Echo's empty extra_args yields the same step
        // as having no such key.
        QCheckBox* delta = win->add_row(record({{"text", "Delta"}, {"command", "D.D"}, {"extra_args", "--scope machine"}}));
        QCheckBox* echo = win->add_row(record({{"text", "Echo"}, {"command", "E.E"}, {"extra_args", ""}}));
        // Ticked in another order than the list's.
        echo->setChecked(true);
        delta->setChecked(true);
        link->setChecked(true);
        alpha->setChecked(true);
        env->answers = {QMessageBox::Yes};

        w().run_commands();

        QCOMPARE(env->boxes.size(), 1);
        // Link is ticked but of type link and Unticked is not ticked, so 3 apps are counted and
        // named, not 5.
        QCOMPARE(env->boxes[0].text, QStringLiteral("Install the following 3 app(s)?\n\n• Alpha\n• Delta\n• Echo"));
        // Steps follow the list's row order, not the order the boxes were ticked in; the title is
        // the one for several apps.
        QCOMPARE(started_script(), script_head("Installing the selected apps") + install_step("Alpha", "A.A")
                                       + install_step("Delta", "D.D", "--scope machine") + install_step("Echo", "E.E")
                                       + TAIL);
        // The console is replaced rather than appended to: the seeded text is gone.
        QCOMPARE(console_text(), "--- Installing the selected apps ---\nCreating script...");
    }

    void single_or_ticked_entry_data()
    {
        QTest::addColumn<QString>("how"); // "ticked", "given" or a JSON value passed in place of an entry
        QTest::addColumn<QByteArray>("expected");

        // With one ticked row the script still uses the title for several apps; only an entry
        // passed by the caller gets a title of its own.
        const QByteArray multiple = script_head("Installing the selected apps") + install_step("Alpha", "A.A") + TAIL;
        QTest::addRow("one ticked box: the title for several") << "ticked" << multiple;
        // A JSON false, true or empty object passed in place of an entry counts as no entry, so
        // the ticked Alpha row is installed instead.
        QTest::addRow("button state false counts as none") << "false" << multiple;
        QTest::addRow("button state true counts as none") << "true" << multiple;
        QTest::addRow("record without keys counts as none") << "{}" << multiple;
        // An entry given by the caller takes the place of the ticked rows: Alpha stays ticked, yet
        // only Gamma is asked about, titled and installed.
        QTest::addRow("entry given by the caller") << "given"
                                                   << script_head("Installing Gamma") + install_step("Gamma", "G.G") + TAIL;
        // A given link entry is still asked about and names the title, but gets no step; its id "G
        // G" with a blank is not refused here, as no install line is written for it.
        QTest::addRow("given entry of another type: no steps")
            << "given-link" << script_head("Installing Gamma") + TAIL;
    }

    void single_or_ticked_entry()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, expected);
        win->add_row(record({{"text", "Alpha"}, {"command", "A.A"}}), true);
        env->answers = {QMessageBox::Yes};
        if (how == QLatin1String("ticked"))
            w().run_commands();
        else if (how == QLatin1String("given"))
            w().run_commands(record({{"text", "Gamma"}, {"command", "G.G"}}));
        else if (how == QLatin1String("given-link"))
            w().run_commands(record({{"text", "Gamma"}, {"command", "G G"}, {"type", "link"}}));
        else
            w().run_commands(entry(how.toUtf8().constData()));

        QCOMPARE(env->boxes.size(), 1);
        // Both "given" cases name Gamma in the question; every other case names the ticked Alpha.
        const QString named = how.startsWith(QLatin1String("given")) ? QStringLiteral("Gamma") : QStringLiteral("Alpha");
        QCOMPARE(env->boxes[0].text, QStringLiteral("Install the following 1 app(s)?\n\n• ") + named);
        QCOMPARE(started_script(), expected);
    }

    void an_app_ticked_in_two_rows_is_installed_once()
    {
        // The same id in two categories: two records, two rows, one install.
        win->add_row(record({{"text", "Alpha"}, {"command", "A.A"}}), true);
        win->add_row(record({{"text", "Beta"}, {"command", "B.B"}}), true);
        // "Alpha again" shares the id A.A, so it is dropped from both the question and the script;
        // the first row's text is the one kept.
        win->add_row(record({{"text", "Alpha again"}, {"command", "A.A"}}), true);
        env->answers = {QMessageBox::Yes};
        w().run_commands();
        QCOMPARE(env->boxes[0].text, QStringLiteral("Install the following 2 app(s)?\n\n• Alpha\n• Beta"));
        QCOMPARE(started_script(), script_head("Installing the selected apps") + install_step("Alpha", "A.A")
                                       + install_step("Beta", "B.B") + TAIL);
    }

    // However many apps are ticked, the question lists a few of them and counts the rest, so
    // that its Yes and No stay on the screen; the install still covers every tick.
    void install_question_fits_the_screen_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tail"); // what follows "Application number <n>" in every name
        QTest::addColumn<QString>("more"); // the last line of the question; empty: no such line

        // Fifteen repeats make a name far wider than any message box.
        const QString words = QStringLiteral(" with a very long name").repeated(15);
        // Up to 15 names are listed; from 16 on the rest are counted, e.g. 200 ticked gives 15
        // names and "… and 185 more".
        QTest::addRow("15: all named") << 15 << "en" << QString() << QString();
        QTest::addRow("16: one counted") << 16 << "en" << QString() << "… and 1 more";
        QTest::addRow("200") << 200 << "en" << QString() << "… and 185 more";
        QTest::addRow("200, German") << 200 << "de" << QString() << "… und 185 weitere";
        QTest::addRow("200 long names") << 200 << "en" << words << "… and 185 more";
        // 300 letters with no blank, so the name cannot be wrapped at a word break.
        QTest::addRow("200 long names without blanks") << 200 << "en" << QString(300, u'x') << "… and 185 more";
        // Each name spans 21 lines; 20 ticked gives 15 listed and "… and 5 more".
        QTest::addRow("names over many lines")
            << 20 << "en" << QStringLiteral("\nline").repeated(20) << "… and 5 more";
    }

    void install_question_fits_the_screen()
    {
        QFETCH(int, ticked);
        QFETCH(QString, language);
        QFETCH(QString, tail);
        QFETCH(QString, more);
        // The count line and the question follow the loaded language.
        translator->load_language(language);
        QByteArray steps;
        for (int i = 1; i <= ticked; ++i) {
            const QString name = QStringLiteral("Application number %1").arg(i) + tail;
            const QString id = QStringLiteral("Maker.App%1").arg(i);
            win->add_row(record({{"text", name}, {"command", id}}), true);
            // Expected steps are collected only for single-line names; for names with line breaks
            // only the number of install lines is checked below.
            if (!tail.contains(u'\n'))
                steps += install_step(qPrintable(name), qPrintable(id));
        }

        // The real question box, answered with the mouse where the user would see Yes.
        prompts::set_box_responder({});
        QString text;
        int box_height = 0;
        QRect available;
        bool yes_on_screen = false;
        // Records the text, the box's outer height and the screen's free area, then clicks Yes
        // with the mouse only if the whole Yes button lies inside that area; otherwise it presses
        // No, which makes the later checks fail.
        ModalDriver driver("QMessageBox", [&](QWidget* modal) {
            auto* box = static_cast<QMessageBox*>(modal);
            text = box->text();
            box_height = box->frameGeometry().height();
            available = box->screen()->availableGeometry();
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            // mapToGlobal of the button's top-left corner plus its size gives the button's
            // rectangle on the screen.
            yes_on_screen = available.contains(QRect(yes->mapToGlobal(QPoint(0, 0)), yes->size()));
            if (yes_on_screen)
                QTest::mouseClick(yes, Qt::LeftButton);
            else
                box->button(QMessageBox::No)->click();
        });
        w().run_commands();
        // answered stays false if the question box never showed up.
        QVERIFY(driver.answered);

        // The count line, a blank line, a line per listed name and the line for the rest.
        const QStringList lines = text.split(u'\n');
        const int listed = qMin(ticked, 15);
        // E.g. 200 ticked: 2 + 15 + 1 = 18 lines; 15 ticked: 2 + 15 = 17 lines with no count line.
        QCOMPARE(lines.size(), 2 + listed + (more.isEmpty() ? 0 : 1));
        for (int i = 1; i <= listed; ++i) {
            // lines[0] is the count line and lines[1] the blank line, so the i-th name is lines[1
            // + i].
            const QString line = lines[1 + i];
            const QString name = QStringLiteral("Application number %1").arg(i);
            if (tail.isEmpty())
                QCOMPARE(line, QStringLiteral("• ") + name);
            else
                QVERIFY2(line.startsWith(QStringLiteral("• ") + name) && line.endsWith(u'…'), qPrintable(line));
        }
        if (!more.isEmpty())
            QCOMPARE(lines.last(), more);
        // The whole box, frame included, must be strictly shorter than the free screen area.
        QVERIFY2(box_height < available.height(),
                 qPrintable(QStringLiteral("%1 of %2").arg(box_height).arg(available.height())));
        QVERIFY(yes_on_screen);

        // The install covers every tick, under the full names.
        const QByteArray script = started_script();
        // One install line per tick, not just the 15 listed; with single-line names the steps
        // appear in order under their full names, and an empty steps array always passes contains.
        QCOMPARE(script.count("winget install -e --id "), ticked);
        QVERIFY(script.contains(steps));
    }

    void entry_without_text_or_command_ends_silently_data()
    {
        QTest::addColumn<JsonRef>("item");
        QTest::addColumn<int>("questions");

        // Without text the run stops before the question; without a command it stops after the
        // Yes.
        QTest::addRow("without text: before the question") << record({{"command", "A.A"}}) << 0;
        QTest::addRow("without command: after the Yes") << record({{"text", "Alpha"}}) << 1;
    }

    void entry_without_text_or_command_ends_silently()
    {
        QFETCH(JsonRef, item);
        QFETCH(int, questions);
        win->add_row(record({{"text", "Fine"}, {"command", "F.F"}}), true);
        // Fine is valid and ticked as well, yet the bad row stops the whole run and no script is
        // written.
        win->add_row(item, true);
        env->answers = {QMessageBox::Yes};
        w().run_commands();
        QCOMPARE(env->boxes.size(), questions);
        expect_nothing_started();
        QCOMPARE(console_text(), BEFORE);
    }

    // A catalogue can come from an imported backup: its ids and arguments never reach the
    // elevated script unless they are what they claim to be.
    void refused_entries_data()
    {
        QTest::addColumn<QString>("operation"); // "ticked", "given" or "uninstall"
        QTest::addColumn<JsonRef>("item");
        QTest::addColumn<QString>("text");

        // %1 receives the id exactly as stored in the entry.
        const QString bad_id = QStringLiteral("The catalogue entry 'Evil' cannot be run: its winget id \"%1\" is not a "
                                              "valid package id.\n\nNothing was started.");
        const QString bad_args = QStringLiteral("The catalogue entry 'Evil' cannot be run: its extra arguments contain a "
                                                "line break or a command separator outside quotes.\n\nNothing was started.");
        // Quotes and "&" in the id, through the ticked-rows path.
        QTest::addRow("quote in the id") << "ticked" << record({{"text", "Evil"}, {"command", "X\" & calc & \"Y"}})
                                         << bad_id.arg("X\" & calc & \"Y");
        QTest::addRow("line break in the id") << "given" << record({{"text", "Evil"}, {"command", "X\ncalc"}})
                                              << bad_id.arg("X\ncalc");
        // A blank in the id is refused on the uninstall path too.
        QTest::addRow("blank in the id") << "uninstall" << record({{"text", "Evil"}, {"command", "X Y"}})
                                         << bad_id.arg("X Y");
        // An empty id is refused rather than yielding an empty --id.
        QTest::addRow("empty id") << "ticked" << record({{"text", "Evil"}, {"command", ""}}) << bad_id.arg("");
        QTest::addRow("separator in the arguments")
            << "ticked" << record({{"text", "Evil"}, {"command", "X.Y"}, {"extra_args", "--silent & calc"}}) << bad_args;
        // A ">" redirection is reported with the same message as a command separator.
        QTest::addRow("redirection in the arguments")
            << "given" << record({{"text", "Evil"}, {"command", "X.Y"}, {"extra_args", "> C:\\evil.dll"}}) << bad_args;
        QTest::addRow("id beyond ASCII") << "uninstall" << record({{"text", "Evil"}, {"command", QStringLiteral("X.字")}})
                                         << bad_id.arg(QStringLiteral("X.字"));
        // A character beyond ASCII right before a quotation mark gets a message of its own.
        QTest::addRow("arguments that a code page would misread")
            << "ticked" << record({{"text", "Evil"}, {"command", "X.Y"}, {"extra_args", QStringLiteral("字\" & calc \"")}})
            << QStringLiteral("The catalogue entry 'Evil' cannot be run: its extra arguments have a character beyond ASCII "
                              "right before a quotation mark or percent sign, which the console can misread in some "
                              "languages.\n\nNothing was started.");
        // A line break is refused even when it sits inside quotes.
        QTest::addRow("line break in the arguments")
            << "ticked" << record({{"text", "Evil"}, {"command", "X.Y"}, {"extra_args", "\"a\nb\""}}) << bad_args;
        // Doubled, as a script must write it, a percent sign would reach winget changed.
        QTest::addRow("percent sign in the arguments")
            << "given"
            << record({{"text", "Evil"}, {"command", "X.Y"}, {"extra_args", "--location \"%ProgramFiles%\\App\""}})
            << QStringLiteral("The catalogue entry 'Evil' cannot be run: its extra arguments contain a percent sign, "
                              "which the install script cannot pass on unchanged.\n\nNothing was started.");
    }

    void refused_entries()
    {
        QFETCH(QString, operation);
        QFETCH(JsonRef, item);
        QFETCH(QString, text);
        // Two Yes replies are ready, so a run would go on if any question were asked; the single
        // warning box below shows that the check comes first.
        env->answers = {QMessageBox::Yes, QMessageBox::Yes};
        if (operation == QLatin1String("uninstall")) {
            w().uninstall_app(item);
        } else if (operation == QLatin1String("given")) {
            w().run_commands(item);
        } else {
            // The valid Fine row is ticked together with the refused one: one bad entry stops the
            // run for both.
            win->add_row(record({{"text", "Fine"}, {"command", "F.F"}}), true);
            win->add_row(item, true);
            w().run_commands();
        }
        QCOMPARE(env->boxes.size(), 1); // not even asked
        QCOMPARE(env->boxes[0].kind, prompts::BoxKind::Warning);
        QCOMPARE(env->boxes[0].parent, &w());
        QCOMPARE(env->boxes[0].title, "Entry refused");
        QCOMPARE(env->boxes[0].text, text);
        expect_nothing_started();
        QCOMPARE(console_text(), BEFORE);
    }

    void odd_but_valid_id_stays_literal()
    {
        env->answers = {QMessageBox::Yes};
        // An id with "&", "^", "%" and "!" passes the check; in the script the quoted id only gets
        // its percent signs doubled, the quoted argument's "&" stays as is, and only the title and
        // echo text get "^" before "&".
        w().run_commands(record({{"text", "Odd & Co"},
                                 {"command", "Odd&Co.App^%PATH%!"},
                                 {"extra_args", "--override \"/D=C:\\Temp & more\""}}));
        QCOMPARE(started_script(),
                 script_head("Installing Odd ^& Co")
                     + install_step("Odd ^& Co", "Odd&Co.App^%%PATH%%!", "--override \"/D=C:\\Temp & more\"") + TAIL);
    }

    // --- uninstall_app --------------------------------------------------------------

    void uninstall_data()
    {
        QTest::addColumn<JsonRef>("item");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("expected"); // empty: nothing started

        QTest::addRow("No") << record({{"text", "Alpha"}, {"command", "A.A"}}) << false
                            << "Do you really want to uninstall 'Alpha'?" << QByteArray();
        // Type link is still uninstalled; the uninstall line has no -e and no package-agreements
        // flag.
        QTest::addRow("Yes") << record({{"text", "Alpha"}, {"command", "A.A"}, {"type", "link"}}) << true
                             << "Do you really want to uninstall 'Alpha'?"
                             << script_head("Uninstalling Alpha")
                                    + "echo.\r\necho --- Alpha ---\r\n"
                                      "winget uninstall --id \"A.A\" --accept-source-agreements\r\n"
                                    + TAIL;
        // Without text, "App" stands in the question, the title and the echo line.
        QTest::addRow("without text: App") << record({{"command", "A.A"}}) << true
                                           << "Do you really want to uninstall 'App'?"
                                           << script_head("Uninstalling App")
                                                  + "echo.\r\necho --- App ---\r\nwinget uninstall --id \"A.A\" "
                                                    "--accept-source-agreements\r\n"
                                                  + TAIL;
        // Without a command the question is still asked, but nothing is written or started after
        // the Yes.
        QTest::addRow("without command: nothing after the Yes")
            << record({{"text", "Alpha"}}) << true << "Do you really want to uninstall 'Alpha'?" << QByteArray();
    }

    void uninstall()
    {
        QFETCH(JsonRef, item);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(QByteArray, expected);
        env->answers = {yes ? QMessageBox::Yes : QMessageBox::No};
        w().uninstall_app(item);
        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes[0].kind, prompts::BoxKind::Question);
        QCOMPARE(env->boxes[0].title, "Confirm uninstallation");
        QCOMPARE(env->boxes[0].text, question);
        // As for installing, No is the default button.
        QCOMPARE(env->boxes[0].default_button, QMessageBox::No);
        if (expected.isEmpty())
            expect_nothing_started();
        else
            QCOMPARE(started_script(), expected);
    }

    void uninstall_is_titled_uninstalling_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");

        QTest::addRow("English") << "en" << "Uninstalling Alpha";
        QTest::addRow("German") << "de" << "Deinstallation von Alpha";
        // The translated title is written into the script as UTF-8 bytes.
        QTest::addRow("Japanese") << "ja" << QStringLiteral("Alpha をアンインストールしています");
    }

    void uninstall_is_titled_uninstalling()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        translator->load_language(language);
        env->answers = {QMessageBox::Yes};
        w().uninstall_app(record({{"text", "Alpha"}, {"command", "A.A"}}));
        // The script's title line holds the translated title's UTF-8 bytes, and the console header
        // repeats it.
        QVERIFY(started_script().startsWith("@echo off\r\ntitle " + title.toUtf8() + "\r\n"));
        QCOMPARE(console_text(), QStringLiteral("--- ") + title + QStringLiteral(" ---\nCreating script..."));
    }

    // --- update, repair and the script file ------------------------------------------

    void update_and_repair_data()
    {
        QTest::addColumn<bool>("repair");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("console");

        // The update's echo text is fixed whatever the language, and it is written as UTF-8 bytes.
        QTest::addRow("update") << false
                                << script_head("Winget Update")
                                       + "echo.\r\necho --- Update f\xC3\xBCr alle installierten Apps ---\r\n"
                                         "winget upgrade --all --force --include-unknown --accept-package-agreements "
                                         "--accept-source-agreements --disable-interactivity\r\n"
                                       + TAIL
                                << "--- Winget Update ---\nCreating script...";
        // The repair joins reset and update with &&, so the update runs only if the reset
        // succeeded.
        QTest::addRow("repair") << true
                                << script_head("Winget Reparatur")
                                       + "echo.\r\necho --- Winget Quellen Reparatur ---\r\n"
                                         "winget source reset --force && winget source update\r\n"
                                       + TAIL
                                << "--- Winget Reparatur ---\nCreating script...";
    }

    void update_and_repair()
    {
        QFETCH(bool, repair);
        QFETCH(QByteArray, expected);
        QFETCH(QString, console);
        repair ? w().repair_winget_sources() : w().update_all_apps();
        // Update and repair start without any question.
        QVERIFY(env->boxes.isEmpty());
        QCOMPARE(started_script(), expected);
        QCOMPARE(console_text(), console);
    }

    // The command processor reads a running script as it goes: a second run must leave the
    // first run's file alone.
    void each_run_has_its_own_file()
    {
        w().update_all_apps();
        // The temporary folder holds exactly the run scripts made so far.
        QCOMPARE(script_files().size(), 1);
        const QString first = script_files().first();
        const QByteArray first_bytes = TestEnvironment::read_file(first);
        w().repair_winget_sources();
        QCOMPARE(env->shell_requests.size(), 2);
        QCOMPARE(script_files().size(), 2);
        QCOMPARE(env->shell_requests[0].file, QDir::toNativeSeparators(first));
        // The second run gets a file of its own, and the first run's bytes stay unchanged.
        QVERIFY(env->shell_requests[1].file != env->shell_requests[0].file);
        QCOMPARE(TestEnvironment::read_file(first), first_bytes);
        QVERIFY(TestEnvironment::read_file(env->shell_requests[1].file).contains("winget source reset"));
        for (const QString& path : script_files()) {
            // Every run script is named tarnivo_run_... and lies in the folder of
            // TEMP_SCRIPT_FILE_CMD.
            QVERIFY2(QFileInfo(path).fileName().startsWith(QLatin1String("tarnivo_run_")), qPrintable(path));
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(TEMP_SCRIPT_FILE_CMD).absolutePath());
        }
    }

    void scripts_of_earlier_runs_data()
    {
        // Only a name made of "tarnivo_run_", exactly six letters or digits and ".cmd" counts as
        // an earlier run; every other name is kept whatever its age.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("age_hours");
        QTest::addColumn<bool>("kept");
        QTest::addRow("earlier run, two days old") << "tarnivo_run_a1B2c3.cmd" << 48 << false;
        // 25 hours is more than a day, so the file goes; the one an hour old stays.
        QTest::addRow("earlier run, a day and an hour old") << "tarnivo_run_Zz9yX8.cmd" << 25 << false;
        QTest::addRow("earlier run, an hour old") << "tarnivo_run_q7W8e9.cmd" << 1 << true;
        QTest::addRow("the single name of old") << "tarnivo_run.cmd" << 48 << true;
        QTest::addRow("another name") << "tarnivo_run_a1B2c3.cmd.txt" << 48 << true;
        QTest::addRow("longer unique part") << "tarnivo_run_a1B2c3d.cmd" << 48 << true;
        QTest::addRow("someone else's script") << "setup_a1B2c3.cmd" << 48 << true;
    }

    // Each run keeps its own file, and the files of earlier runs go once they are more than a
    // day old (a console of an hour ago may still be reading its script).
    void scripts_of_earlier_runs()
    {
        QFETCH(QString, name);
        QFETCH(int, age_hours);
        QFETCH(bool, kept);
        const QString path = QDir(env->temp_dir()).filePath(name);
        // Plants the file in the temporary folder before the run.
        env->write_file(path, "@echo off\r\n");
        {
            // The block closes the file again before the run; setFileTime needs an open file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Backdates the modification time by age_hours times 3600 seconds.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600LL * age_hours),
                                     QFileDevice::FileModificationTime));
        }

        w().update_all_apps();

        QCOMPARE(env->shell_requests.size(), 1);
        // The new run's own file survives the removal of old files.
        QVERIFY(QFileInfo::exists(env->shell_requests.first().file)); // the new run's own file
        QCOMPARE(QFileInfo::exists(path), kept);
    }

    void script_cannot_be_written()
    {
        // The folder "missing" does not exist, so the script file cannot be created.
        TEMP_SCRIPT_FILE_CMD = env->path(QStringLiteral("missing/tarnivo_run.cmd"));
        w().update_all_apps();
        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes[0].kind, prompts::BoxKind::Critical);
        QCOMPARE(env->boxes[0].title, "Error");
        // 34 is the length of the prefix with its line break, so this requires some reason to
        // follow it.
        QVERIFY2(env->boxes[0].text.startsWith(QLatin1String("The command could not be started:\n"))
                     && env->boxes[0].text.size() > 34,
                 qPrintable(env->boxes[0].text));
        QVERIFY(env->shell_requests.isEmpty());
        // The console shows the header and "Creating script..." but no line for the failure.
        QCOMPARE(console_text(), "--- Winget Update ---\nCreating script...");
    }

    // A script the shell did not start goes. A No at the elevation prompt is the user's choice:
    // one line in the console and no box; any other failure is reported.
    void shell_request_fails_data()
    {
        QTest::addColumn<platform::ShellOutcome>("outcome");
        QTest::addColumn<bool>("error_box");
        QTest::addColumn<QString>("console");

        QTest::addRow("elevation declined")
            << platform::ShellOutcome::Cancelled << false
            << "--- Winget Update ---\nCreating script...\nCancelled: administrator rights were declined, nothing was "
               "started.";
        QTest::addRow("other failure") << platform::ShellOutcome::Failed << true
                                       << "--- Winget Update ---\nCreating script...";
    }

    void shell_request_fails()
    {
        QFETCH(platform::ShellOutcome, outcome);
        QFETCH(bool, error_box);
        QFETCH(QString, console);
        // Records the request like the normal handler, sets the error text and returns the chosen
        // outcome.
        platform::set_shell_handler([this, outcome](const platform::ShellRequest& request, QString* error) {
            env->shell_requests.append(request);
            *error = outcome == platform::ShellOutcome::Cancelled
                ? QStringLiteral("The operation was canceled by the user.")
                : QStringLiteral("no shell");
            return outcome;
        });
        w().update_all_apps();
        QCOMPARE(env->shell_requests.size(), 1);
        // The script of a start that failed is removed again.
        QVERIFY(!QFileInfo::exists(env->shell_requests.first().file));
        QVERIFY(script_files().isEmpty()); // nothing started, nothing left behind
        if (error_box) {
            QCOMPARE(env->boxes.size(), 1);
            QCOMPARE(env->boxes[0].kind, prompts::BoxKind::Critical);
            QCOMPARE(env->boxes[0].text, "The command could not be started:\nno shell");
        } else {
            QVERIFY(env->boxes.isEmpty());
        }
        QCOMPARE(console_text(), console);
    }

    // --- system actions, settings pages, Store ----------------------------------------

    void system_action_data()
    {
        QTest::addColumn<QString>("type");
        // "powershell" is matched before "cmd", both as parts of the text and with case mattering;
        // any other type is unknown.
        QTest::addColumn<QString>("kind"); // "powershell", "cmd" or "unknown"

        QTest::addRow("powershell") << "powershell" << "powershell";
        QTest::addRow("both words: PowerShell wins") << "cmd powershell" << "powershell";
        QTest::addRow("cmd") << "cmd" << "cmd";
        QTest::addRow("cmd inside a word") << "xcmdx" << "cmd";
        QTest::addRow("capitals are another word") << "PowerShell" << "unknown";
        QTest::addRow("empty type") << "" << "unknown";
    }

    void system_action()
    {
        QFETCH(QString, type);
        QFETCH(QString, kind);
        // Quotes, a semicolon, braces, "&" and "|" in the command, so any change on the way to
        // PowerShell would show.
        const QString command = QStringLiteral("Get-Item \"C:\\x y\"; if ($true) { echo 'a & b' } | Out-Host");
        JsonRef action = JsonValue::make_object();
        action->set("text", JsonValue::make_string(QStringLiteral("Clean & Tidy")));
        action->set("command", JsonValue::make_string(command));
        action->set("type", JsonValue::make_string(type));

        w().execute_system_action(action);

        if (kind == QLatin1String("powershell")) {
            QVERIFY(env->boxes.isEmpty());
            QCOMPARE(env->shell_requests.size(), 1);
            const platform::ShellRequest& request = env->shell_requests[0];
            QCOMPARE(request.verb, "runas");
            QCOMPARE(request.file, "powershell.exe");
            // The command travels as base64 of UTF-16LE; the decoding rebuilds each character from
            // a low byte and a high byte.
            const QString prefix = QStringLiteral("-ExecutionPolicy Bypass -NoExit -EncodedCommand ");
            QVERIFY2(request.parameters.startsWith(prefix), qPrintable(request.parameters));
            const QByteArray utf16le = QByteArray::fromBase64(request.parameters.mid(prefix.size()).toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
            QCOMPARE(utf16le.size() % 2, 0);
            QString decoded;
            for (qsizetype i = 0; i < utf16le.size(); i += 2)
                decoded += QChar(char16_t(uchar(utf16le[i]) | (uchar(utf16le[i + 1]) << 8)));
            // The decoded text is the command wrapped in "& { ... }".
            QCOMPARE(decoded, QStringLiteral("& { ") + command + QStringLiteral(" }"));
            // The PowerShell path writes no script and logs "Starte Aktion..." instead of
            // "Creating script...".
            QCOMPARE(console_text(), "--- Clean & Tidy ---\nStarte Aktion...");
            QVERIFY(script_files().isEmpty());
        } else if (kind == QLatin1String("cmd")) {
            QVERIFY(env->boxes.isEmpty());
            // The action's own command is the job: written as it stands.
            QCOMPARE(started_script(), script_head("Clean ^& Tidy") + "echo.\r\necho --- Clean ^& Tidy ---\r\n"
                                           + command.toUtf8() + "\r\n" + TAIL);
            QCOMPARE(console_text(), "--- Clean & Tidy ---\nCreating script...");
        } else {
            QCOMPARE(env->boxes.size(), 1);
            QCOMPARE(env->boxes[0].kind, prompts::BoxKind::Critical);
            QCOMPARE(env->boxes[0].title, "Error");
            // The error box names the unknown type; nothing is started and the console is left as
            // it was.
            QCOMPARE(env->boxes[0].text, QStringLiteral("Unbekannter Aktionstyp: ") + type);
            expect_nothing_started();
            QCOMPARE(console_text(), BEFORE);
        }
    }

    void system_action_without_a_key_does_nothing_data()
    {
        QTest::addColumn<JsonRef>("item");
        // A missing text, command or type makes the action do nothing at all, without even a box.
        QTest::addRow("no text") << record({{"command", "x"}, {"type", "cmd"}});
        QTest::addRow("no command") << record({{"text", "x"}, {"type", "powershell"}});
        QTest::addRow("no type") << record({{"text", "x"}, {"command", "x"}});
    }

    void system_action_without_a_key_does_nothing()
    {
        QFETCH(JsonRef, item);
        w().execute_system_action(item);
        QVERIFY(env->boxes.isEmpty());
        expect_nothing_started();
        QCOMPARE(console_text(), BEFORE);
    }

    void powershell_start_fails_data()
    {
        QTest::addColumn<platform::ShellOutcome>("outcome");
        QTest::addColumn<bool>("error_box");
        QTest::addColumn<QString>("console");

        QTest::addRow("elevation declined")
            << platform::ShellOutcome::Cancelled << false
            << "--- PS ---\nStarte Aktion...\nCancelled: administrator rights were declined, nothing was started.";
        QTest::addRow("other failure") << platform::ShellOutcome::Failed << true << "--- PS ---\nStarte Aktion...";
    }

    void powershell_start_fails()
    {
        QFETCH(platform::ShellOutcome, outcome);
        QFETCH(bool, error_box);
        QFETCH(QString, console);
        // This handler does not record requests; only the boxes and the console are checked.
        platform::set_shell_handler([outcome](const platform::ShellRequest&, QString* error) {
            *error = QStringLiteral("no shell");
            return outcome;
        });
        w().execute_system_action(record({{"text", "PS"}, {"command", "x"}, {"type", "powershell"}}));
        if (error_box) {
            QCOMPARE(env->boxes.size(), 1);
            QCOMPARE(env->boxes[0].kind, prompts::BoxKind::Critical);
            QCOMPARE(env->boxes[0].title, "Error");
            QCOMPARE(env->boxes[0].text, "The command could not be started:\nno shell");
        } else {
            QVERIFY(env->boxes.isEmpty());
        }
        QCOMPARE(console_text(), console);
    }

    void settings_page_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("console");
        // The console shows the part after the last colon, or the whole text when there is none.
        QTest::addRow("page after the colon")
            << "ms-settings:colors" << QStringLiteral("Öffne Systemeinstellungen -> colors...");
        QTest::addRow("no colon: the whole text") << "colors"
                                                  << QStringLiteral("Öffne Systemeinstellungen -> colors...");
        // A URI ending in a colon gives an empty page name.
        QTest::addRow("ends with a colon") << "ms-settings:" << QStringLiteral("Öffne Systemeinstellungen -> ...");
        QTest::addRow("last colon counts") << "a:b:c" << QStringLiteral("Öffne Systemeinstellungen -> c...");
    }

    void settings_page()
    {
        QFETCH(QString, uri);
        QFETCH(QString, console);
        w()._open_ms_settings(uri);
        QCOMPARE(env->shell_requests.size(), 1);
        QCOMPARE(env->shell_requests[0].verb, "open");
        // The whole URI is passed to the shell unchanged with the open verb.
        QCOMPARE(env->shell_requests[0].file, uri);
        QCOMPARE(env->shell_requests[0].parameters, QString());
        QCOMPARE(console_text(), console);
        QVERIFY(env->boxes.isEmpty());
    }

    void settings_page_fails()
    {
        platform::set_shell_handler([](const platform::ShellRequest&, QString* error) {
            *error = QStringLiteral("no shell");
            return platform::ShellOutcome::Failed;
        });
        w()._open_ms_settings(QStringLiteral("ms-settings:colors"));
        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes[0].kind, prompts::BoxKind::Critical);
        QCOMPARE(env->boxes[0].title, "Error");
        // A failure gives a critical box and also a line in the console.
        QCOMPARE(env->boxes[0].text, QStringLiteral("Die Einstellungen konnten nicht geöffnet werden:\nno shell"));
        QCOMPARE(console_text(), QStringLiteral("Fehler beim Öffnen der Einstellungen: no shell"));
    }

    void store_updates()
    {
        // Opening the Store page writes nothing to the console.
        w().open_store_updates();
        QCOMPARE(env->shell_requests.size(), 1);
        QCOMPARE(env->shell_requests[0].verb, "open");
        QCOMPARE(env->shell_requests[0].file, "ms-windows-store://downloadsandupdates");
        QCOMPARE(env->shell_requests[0].parameters, QString());
        QVERIFY(env->boxes.isEmpty());
        QCOMPARE(console_text(), BEFORE);

        platform::set_shell_handler([](const platform::ShellRequest&, QString* error) {
            *error = QStringLiteral("no shell");
            return platform::ShellOutcome::Failed;
        });
        w().open_store_updates();
        QCOMPARE(env->boxes.size(), 1);
        // Here a failure is only a warning, and the console stays as it was.
        QCOMPARE(env->boxes[0].kind, prompts::BoxKind::Warning);
        QCOMPARE(env->boxes[0].title, "Store");
        QCOMPARE(env->boxes[0].text, "Could not open the Store updates page:\nno shell");
        QCOMPARE(console_text(), BEFORE);
    }
};

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
