// kestrum-cli as cron runs it: a process over generated files, compared with
// the window doing the same work.
#include "../app/WindowFixture.h"
#include "../import/ImportFixture.h"
#include "app/Pickers.h"
#include "platform/Clock.h"
#include "reports/ReportCatalogue.h"
#include "sources/TestServer.h"
#include "support/HandGenerator.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
struct TRun
{
    int Code = -1;
    QString Out, Err;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The rows of each query over a database file, their cells joined by "|".
QStringList Rows(const QString& file, std::initializer_list<const char*> queries)
{
    QStringList rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const char* sql : queries) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            rows << cells.join(QLatin1Char('|'));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// Every Master and Detail row of a database file, for comparing two files.
QStringList AllRows(const QString& file)
{
    return Rows(file, {"SELECT Hand, TableName, Date, Time, quote(Rake), Dealt, quote(AvgShare) FROM Master "
                       "ORDER BY Hand",
                       "SELECT Hand, Player, quote(Share) FROM Detail ORDER BY Hand, Player"});
}

class Cli : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    QString Folder = Dir.filePath("hh");
    QString Db = Dir.filePath("cli.db3");
    QHash<QString, int> Raked; // raked hands per file name
    bool EmptyEnvironment = false;

    void SetUp() override { QDir().mkpath(Folder); }

    // A file of hands for the table on that day; hand numbers never overlap.
    QString MakeFile(const QString& table, const QDate& day, bool tournament = false,
                     THandHistoryEncoding encoding = THandHistoryEncoding::Utf8)
    {
        static qint32 nextHand = 1000;
        THandGenerator generator{quint32(nextHand)};
        TGeneratedFile file = generator.MakeFile(table, day, 15, nextHand, tournament);
        nextHand += 1000;
        WriteHandHistory(Folder + "/" + file.FileName, file.Lines, encoding);
        Raked[file.FileName] = int(file.Expected.size());
        return file.FileName;
    }

    TRun Run(const QStringList& arguments, const QStringList& environment = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The settings the window saved are read from here, never the developer's own.
        env.insert("HOME", Dir.path());
        env.insert("XDG_CONFIG_HOME", Dir.filePath("config"));
        env.remove("KESTRUM_API_PASSWORD");
        for (const QString& pair : environment)
            env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        process.setProcessEnvironment(env);
        if (EmptyEnvironment) // as cron and services start it: no LANG, no HOME
            process.start(QStringLiteral("env"), QStringList{"-i", QStringLiteral(KESTRUM_CLI)} + arguments);
        else
            process.start(QStringLiteral(KESTRUM_CLI), arguments);
        process.closeWriteChannel();
        TRun run;
        if (!process.waitForFinished(60000))
            return run;
        run.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.Out = QString::fromUtf8(process.readAllStandardOutput());
        run.Err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QStringList Tables(const QString& db) const
    {
        QStringList tables;
        for (const QString& row : AllRows(db))
            if (row.count('|') == 6)
                tables << row.section('|', 1, 1);
        tables.removeDuplicates();
        tables.sort();
        return tables;
    }
};
} // namespace

TEST_F(Cli, ImportAndEveryReportMatchTheWindowToTheByte)
{
    MakeFile("Oak", QDate(2026, 11, 3));
    MakeFile("Maple", QDate(2026, 11, 3), false, THandHistoryEncoding::Windows1252);
    MakeFile("Elm", QDate(2026, 11, 4), false, THandHistoryEncoding::Utf16LEBom);
    MakeFile("Cup", QDate(2026, 11, 4), true);

    const TRun import = Run({"--database", Db, "import", Folder});
    EXPECT_EQ(import.Code, 0) << import.Err.toStdString();
    // The log holds each run's own time to the second: the window's run takes
    // the command line's, so that the import history can match too.
    const QDateTime cliTime = QDateTime::fromString(Rows(Db, {"SELECT max(Imported) FROM Imports"}).value(0),
                                                    QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(cliTime.isValid());
    Clock::SetNowSource([cliTime] { return QDateTime(cliTime.date(), cliTime.time(), Qt::UTC); });
    struct TClockBack
    {
        ~TClockBack() { Clock::SetNowSource({}); }
    } clockBack;

    TWindowFixture window;
    TMainForm& form = window.Open();
    window.PickerAnswer = Folder;
    form.HandHistoryPage().ShowBoth->click();
    form.HandHistoryPage().RefreshBtn->click();
    ASSERT_EQ(form.HandHistoryPage().LocalPage().HHLocalList->count(), 4);
    form.HandHistoryPage().SelectAllBtn->click();
    form.HandHistoryPage().ImportBtn->click();
    ASSERT_EQ(window.Boxes.Boxes.size(), 1);
    const QString windowCount = window.Boxes.Boxes[0].Text;
    const int raked = windowCount.section(' ', -1).toInt();
    EXPECT_EQ(import.Out, QStringLiteral("Files: 4, new hands: %1, hands read again: 0\n").arg(raked) +
                              windowCount + "\n");
    EXPECT_TRUE(import.Err.isEmpty()) << "no progress line when stderr is not a terminal";
    const QStringList rows = AllRows(window.DatabaseFolder() + "/Kestrum2.db3");
    EXPECT_GT(rows.size(), 40);
    EXPECT_EQ(AllRows(Db), rows);

    for (int item = 1; item < ReportItemTexts().size(); ++item) {
        SCOPED_TRACE(ReportItemTexts()[item].toStdString());
        form.ReportPage().ReportList->setCurrentIndex(item);
        form.ReportPage().LoadSQLBtn->click();
        window.SaveAnswer = Dir.filePath(QStringLiteral("window%1.csv").arg(item));
        form.ReportPage().ExportBtn->click();
        const QString cliFile = Dir.filePath(QStringLiteral("cli%1.csv").arg(item));
        const TRun report = Run({"report", QString::number(item), "--database", Db, "--csv", cliFile});
        EXPECT_EQ(report.Code, 0) << report.Err.toStdString();
        EXPECT_EQ(ReadAll(cliFile), ReadAll(window.SaveAnswer));
        const TRun toStdout = Run({"--database", Db, "report", ReportItemTexts()[item], "--csv", "-"});
        EXPECT_EQ(toStdout.Out.toUtf8(), ReadAll(window.SaveAnswer));
        const TRun table = Run({"--database", Db, "report", QString::number(item)});
        EXPECT_TRUE(table.Out.endsWith(form.ReportPage().ReportStatus->text() + "\n"))
            << table.Out.toStdString();
    }
    window.Close();
}

TEST_F(Cli, SinceAndUntilPickFilesByTheDateInTheirName)
{
    const QDate today = QDate::currentDate();
    MakeFile("A", QDate(2026, 11, 1));
    MakeFile("B", QDate(2026, 11, 2));
    MakeFile("C", QDate(2026, 11, 3));
    MakeFile("Y", today.addDays(-1));
    MakeFile("Z", today);
    WriteHandHistory(Folder + "/HHundated Oak.txt", {"Hand #1"}); // no date at characters 3 to 12
    const struct
    {
        QStringList Options;
        QStringList Tables;
    } cases[] = {
        {{}, {"A", "B", "C", "Y", "Z"}},
        {{"--since", "2026-11-02", "--until", "2026-11-02"}, {"B"}},
        {{"--until", "2026-11-02"}, {"A", "B"}},
        {{"--since", "yesterday"}, {"Y", "Z"}},
        {{"--since", "today", "--until", "today"}, {"Z"}},
        {{"--until", "yesterday", "--filter", "ring"}, {"A", "B", "C", "Y"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options.join(' ').toStdString());
        const QString db = Dir.filePath(QStringLiteral("span%1.db3").arg(++n));
        const TRun run = Run(QStringList{"import", "--database", db} + c.Options + QStringList{Folder});
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(Tables(db), c.Tables);
    }
}

TEST_F(Cli, FailuresAndBadUsage)
{
    const QString first = MakeFile("Oak", QDate(2026, 11, 3));
    const QString last = MakeFile("Elm", QDate(2026, 11, 3));
    const QString gone = Folder + "/HH2026-11-03 Gone.txt";

    // A file that can't be loaded: the files before it are committed and counted.
    TRun run = Run({"import", "--database", Db, Folder + "/" + first, gone, Folder + "/" + last});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "Error loading " + gone + "\n");
    EXPECT_EQ(run.Out,
              QStringLiteral("Files: 1, new hands: %1, hands read again: 0\nRaked hands imported:  %1\n")
                  .arg(Raked[first]));
    EXPECT_EQ(Tables(Db), QStringList{"Oak"});

    // Reading commands on a file that is not there: an error, and no file made.
    const QString missing = Dir.filePath("typo/cli.db3");
    for (const QStringList& reading :
         {QStringList{"report", "1"}, QStringList{"sql", "SELECT 1", "--csv", "-"}}) {
        run = Run(reading + QStringList{"--database", missing});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, "No database at " + missing + "\n");
        EXPECT_TRUE(run.Out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(missing));

    // The SQL's own error, as the window would show it.
    run = Run({"sql", "SELECT nope FROM Master", "--database", Db});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "SQLite3 Error 1 - no such column: nope\n");

    const struct
    {
        QStringList Arguments;
        const char* Says;
    } usage[] = {
        {{}, "No command given"},
        {{"export"}, "Unknown command \"export\""},
        {{"import"}, "import needs at least one PATH"},
        {{"import", "--since", "2026-13-01", Folder}, "--since takes a date"},
        {{"import", "--filter", "cash", Folder}, "--filter takes ring, tournaments or both"},
        {{"import", "--fast", Folder}, "Unknown option 'fast'"},
        {{"report", "15"}, "No report \"15\""},
        {{"report", "Rake by player"}, "No report \"Rake by player\""},
        {{"report", "1", "--start", "2026-11-03"}, "--start takes a date and time"},
        {{"sql"}, "sql takes one non-empty TEXT"},
        {{"remote", "fetch"}, "remote needs list or import"},
        {{"remote", "list", "HHa.txt"}, "remote list takes no entries"},
    };
    for (const auto& u : usage) {
        SCOPED_TRACE(u.Arguments.join(' ').toStdString());
        run = Run(QStringList{"--database", Db} + u.Arguments);
        EXPECT_EQ(run.Code, 2);
        EXPECT_TRUE(run.Err.startsWith("kestrum-cli: " + QLatin1String(u.Says))) << run.Err.toStdString();
    }
}

// What kestrum-cli writes is what it says: a failed write to stdout is a
// failure, text from outside cannot drive the terminal (CSV keeps its bytes),
// and secrets stay out of sight.
TEST_F(Cli, FailedWritesControlCharactersAndSecrets)
{
    const QString none = Dir.filePath("none");
    QDir().mkpath(none);
    ASSERT_EQ(Run({"import", "--database", Db, none}).Code, 0);
    for (const QStringList& arguments :
         {QStringList{"sql", "SELECT 1"}, QStringList{"sql", "SELECT 1", "--csv", "-"},
          QStringList{"--version"}}) {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(KESTRUM_CLI), QStringList{"--database", Db} + arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 1) << arguments.join(' ').toStdString();
        EXPECT_EQ(process.readAllStandardError().trimmed().split('\n').last(),
                  "Could not write to standard output: No space left on device");
    }

    const QString sql = "SELECT char(27) || ']0;t' || char(7) || char(155) || 'x' || char(9) || 'y' AS v";
    TRun run = Run({"--database", Db, "sql", sql});
    EXPECT_TRUE(run.Out.startsWith(QStringLiteral("v\n\uFFFD]0;t\uFFFD\uFFFDx\ty\n")))
        << run.Out.toStdString();
    run = Run({"--database", Db, "sql", sql, "--csv", "-"});
    EXPECT_TRUE(run.Out.contains(QStringLiteral("\x1b]0;t\x07\u009bx\ty"))) << "CSV as it is";
    run = Run({"--database", Db, "import", Dir.filePath("a\x1b[2Jb.txt")});
    EXPECT_TRUE(run.Err.contains(QStringLiteral("a\uFFFD[2Jb.txt"))) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QChar(27)));

    const QString port = QString::number(UnusedLocalPort());
    const QString passwordFile = Dir.filePath("pw");
    QFile file(passwordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pw\n");
    file.close();
    const QString warning = "Warning: " + passwordFile + " can be read by other users";
    for (const bool shared : {true, false}) {
        file.setPermissions(
            QFileDevice::ReadOwner | QFileDevice::WriteOwner |
            (shared ? QFileDevice::ReadGroup | QFileDevice::ReadOther : QFileDevice::Permissions()));
        run = Run({"remote", "list", "--server", "http://admin:secret@127.0.0.1", "--port", port,
                   "--password-file", passwordFile});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err.contains(warning), shared) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains("Could not connect to http://127.0.0.1:" + port + "/api"))
            << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains("secret"));
    }
}

TEST_F(Cli, RemoteListAndImportAgainstTheTestServer)
{
    TTestServer server;
    ASSERT_TRUE(server.Start());
    THandGenerator generator(5);
    QStringList names;
    int raked = 0;
    for (const char* table : {"Oak", "Elm"}) {
        TGeneratedFile file = generator.MakeFile(table, QDate(2026, 11, 3), 12, table[0] == 'O' ? 1 : 500);
        server.AddFile(file.FileName, EncodeHandHistory(file.Lines));
        names << file.FileName;
        raked += int(file.Expected.size());
    }
    const QStringList address{"--server", "127.0.0.1", "--port", QString::number(server.Port())};
    const QString password = "KESTRUM_API_PASSWORD=" + QLatin1String(TTestServer::Password);

    const QString none = Dir.filePath("none.db3");
    TRun run = Run(QStringList{"--database", none, "remote", "list"} + address, {password});
    EXPECT_FALSE(QFile::exists(none)) << "listing opens no database";
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    QStringList listed = run.Out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(listed.size(), 2);
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(names.begin(), names.end()));

    run = Run(QStringList{"remote", "import", "--database", Db} + address, {password});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out,
              QStringLiteral("Files: 2, new hands: %1, hands read again: 0\nRaked hands imported:  %1\n")
                  .arg(raked));
    EXPECT_EQ(Tables(Db), (QStringList{"Elm", "Oak"}));
    // A catch-up run leaves out what was imported on or after the second day after its date.
    run = Run(QStringList{"remote", "import", "--new", "--database", Db} + address, {password});
    EXPECT_EQ(run.Out, "Files: 0, new hands: 0, hands read again: 0\nRaked hands imported:  0\n");

    // The window's saved fields and remembered password stand in for options.
    QDir().mkpath(Dir.filePath("config/Ostravel"));
    QFile ini(Dir.filePath("config/Ostravel/Kestrum.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nServerIP=127.0.0.1\nFilePort=" + QByteArray::number(server.Port()) +
              "\nAPIPath=api\nRememberPW=1\nPassword=" + TTestServer::Password + "\n");
    ini.close();
    EXPECT_EQ(Run({"remote", "list"}).Out.split('\n', Qt::SkipEmptyParts), listed);

    QFile wrong(Dir.filePath("pw.txt"));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    wrong.write("not it\r\nsecond line\n");
    wrong.close();
    wrong.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const int down = UnusedLocalPort();
    const struct
    {
        QStringList Arguments;
        QStringList Environment;
        QString Err;
    } failures[] = {
        {{"remote", "import", "--password-file", wrong.fileName(), names[0]},
         {password},
         "Invalid password\n"},
        {{"remote", "list", "--port", QString::number(down)},
         {},
         QStringLiteral("Could not connect to http://127.0.0.1:%1/api\n").arg(down)},
        {{"remote", "list", "--server", " "}, {}, "No IP specified\n"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Arguments.join(' ').toStdString());
        run = Run(QStringList{"--database", Db} + f.Arguments, f.Environment);
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, f.Err);
    }
}

// Two scheduled runs that meet, or a run that meets a report still reading:
// each waits its turn, and every file is imported once.
TEST_F(Cli, RunsThatMeetWaitForEachOther)
{
    MakeFile("Oak", QDate(2026, 11, 3));
    MakeFile("Elm", QDate(2026, 11, 3));
    ASSERT_EQ(Run({"import", "--database", Db, Folder}).Code, 0);
    const QStringList rows = AllRows(Db);

    sqlite3* other = nullptr;
    sqlite3_open(Db.toUtf8().constData(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QProcess runs[2];
    for (QProcess& p : runs)
        p.start(QStringLiteral(KESTRUM_CLI), {"import", "--database", Db, Folder});
    for (QProcess& p : runs)
        ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(1500); // both are waiting for the other run now
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (QProcess& p : runs) {
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.readAllStandardOutput(),
                  QStringLiteral("Files: 2, new hands: 0, hands read again: %1\nRaked hands imported:  %1\n")
                      .arg(Raked.value(Raked.keys()[0]) + Raked.value(Raked.keys()[1]))
                      .toUtf8());
    }
    EXPECT_EQ(AllRows(Db), rows);
}

// Ctrl+C stops a long query and an import waiting for the lock alike: exit
// code 130, nothing on stdout, nothing in the database.
TEST_F(Cli, CtrlCStopsCleanly)
{
    // Not MakeFile: the files of the later tests keep their seeds.
    const TGeneratedFile file = THandGenerator{7}.MakeFile("Oak", QDate(2026, 11, 3), 15, 90000);
    WriteHandHistory(Folder + "/" + file.FileName, file.Lines);
    const QString none = Dir.filePath("none");
    QDir().mkpath(none);
    ASSERT_EQ(Run({"import", "--database", Db, none}).Code, 0); // makes the file
    sqlite3* other = nullptr;
    sqlite3_open(Db.toUtf8().constData(), &other);
    const struct
    {
        QStringList Arguments;
        bool HoldLock;
    } cases[] = {
        {{"sql", "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c"},
         false},
        {{"import", Folder}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.constFirst().toStdString());
        if (c.HoldLock) {
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        QProcess process;
        process.start(QStringLiteral(KESTRUM_CLI), QStringList{"--database", Db} + c.Arguments);
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(1000);
        ::kill(pid_t(process.processId()), SIGINT);
        EXPECT_TRUE(process.waitForFinished(5000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 130);
        EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
        if (c.HoldLock)
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(other);
    EXPECT_EQ(AllRows(Db).size(), 0);
}

// Cron and services start programs without a locale: names must come out as
// they do from a terminal, not as "?".
TEST_F(Cli, AnEmptyEnvironmentGivesTheSameRowsAndUtf8Csv)
{
    MakeFile("Oak", QDate(2026, 11, 3));
    MakeFile("Maple", QDate(2026, 11, 3), false, THandHistoryEncoding::Windows1252);
    ASSERT_EQ(Run({"import", "--database", Db, Folder}).Code, 0);
    const QString bare = Dir.filePath("bare.db3");
    EmptyEnvironment = true;
    TRun run = Run({"import", "--database", bare, Folder});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(AllRows(bare), AllRows(Db));
    run =
        Run({"report", "Proportional Rake by Player", "--database", bare, "--csv", Dir.filePath("bare.csv")});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    EmptyEnvironment = false;
    run = Run({"report", "Proportional Rake by Player", "--database", Db, "--csv", Dir.filePath("utf8.csv")});
    const QByteArray csv = ReadAll(Dir.filePath("utf8.csv"));
    EXPECT_TRUE(csv.contains("\"\xC5\xA0imon\"")) << "Šimon in UTF-8";
    EXPECT_EQ(ReadAll(Dir.filePath("bare.csv")), csv);
}

// The scheduled run with --new: a missed night is imported by the next run,
// nothing is read twice, and a file that grew is read again.
TEST_F(Cli, ACatchUpRunImportsEveryNightItMissed)
{
    const auto counts = [](int files, int fresh, int again) {
        return QStringLiteral("Files: %1, new hands: %2, hands read again: %3\nRaked hands imported:  %4\n")
            .arg(files)
            .arg(fresh)
            .arg(again)
            .arg(fresh + again);
    };
    const QString first = MakeFile("Oak", QDate(2026, 11, 1));
    EXPECT_EQ(Run({"import", "--new", "--database", Db, Folder}).Out, counts(1, Raked[first], 0));
    // Two nights missed.
    const QString second = MakeFile("Oak", QDate(2026, 11, 2));
    const QString third = MakeFile("Oak", QDate(2026, 11, 3));
    EXPECT_EQ(Run({"import", "--new", "--database", Db, Folder}).Out,
              counts(2, Raked[second] + Raked[third], 0));
    EXPECT_EQ(Run({"import", "--new", "--database", Db, Folder}).Out, counts(0, 0, 0));
    // The server went on writing the last file; --filter and the dates still apply first.
    QFile grown(Folder + "/" + third);
    ASSERT_TRUE(grown.open(QIODevice::Append));
    grown.write("\r\n");
    grown.close();
    EXPECT_EQ(Run({"import", "--new", "--until", "2026-11-02", "--database", Db, Folder}).Out,
              counts(0, 0, 0));
    EXPECT_EQ(Run({"import", "--new", "--database", Db, Folder}).Out, counts(1, 0, Raked[third]));
    const QString plain = Dir.filePath("plain.db3");
    Run({"import", "--database", plain, Folder});
    EXPECT_EQ(AllRows(Db), AllRows(plain));
}

// Rakeback from cron: the rates, the statement as a table and as CSV.
TEST_F(Cli, RakebackAndRates)
{
    const QString oak = MakeFile("Oak", QDate(2026, 11, 3));
    MakeFile("Elm", QDate(2026, 12, 1));
    ASSERT_EQ(Run({"import", "--database", Db, Folder}).Code, 0);
    const QString player =
        AllRows(Db).filter(QRegularExpression("^\\d+\\|[^|]+\\|[^|]+$")).first().section('|', 1, 1);
    const struct
    {
        QStringList Arguments;
        int Code;
        QString Out, Err;
    } steps[] = {
        {{"rates", "set", player, "12.5"}, 0, "", ""},
        {{"rates", "set", "Zz", "100"}, 0, "", ""},
        {{"rates", "set", "Zz", "100.5"}, 2, "", "kestrum-cli: Rate must be a number from 0 to 100\n"},
        {{"rates", "set", "Zz", "1,5"}, 2, "", "kestrum-cli: Rate must be a number from 0 to 100\n"},
        {{"rates", "list"}, 0, player + "\t12.50\nZz\t100.00\n", ""},
        {{"rates", "unset", "Zz"}, 0, "", ""},
        {{"rates", "list"}, 0, player + "\t12.50\n", ""},
        {{"rakeback", "--percent", "1e2"}, 2, "", "kestrum-cli: Rate must be a number from 0 to 100\n"},
        {{"rakeback", "--basis", "fair"}, 2, "", "kestrum-cli: --basis takes proportional or equal\n"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Arguments.join(' ').toStdString());
        const TRun run = Run(s.Arguments + QStringList{"--database", Db});
        EXPECT_EQ(run.Code, s.Code);
        EXPECT_EQ(run.Out, s.Out);
        EXPECT_TRUE(s.Err.isEmpty() ? run.Err.isEmpty() : run.Err.startsWith(s.Err)) << run.Err.toStdString();
    }
    const QStringList november{"--start", "2026-11-01 00:00:00", "--end", "2026-11-30 23:59:59", "--percent",
                               "10"};
    const QString file = Dir.filePath("rb.csv");
    TRun run = Run(QStringList{"rakeback", "--database", Db, "--csv", file} + november);
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    const QByteArray csv = ReadAll(file);
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBFPlayer,Hands,Rake,Percent,Rakeback\r\n"));
    EXPECT_TRUE(csv.contains("\"" + player.toUtf8() + "\",")) << "the player of the November table";
    EXPECT_TRUE(csv.contains(",12.50,")) << "a player's own rate overrides --percent";
    EXPECT_TRUE(csv.endsWith("\r\n"));
    // The same bytes on stdout (read back as text, which drops the mark).
    EXPECT_EQ(Run(QStringList{"rakeback", "--database", Db, "--csv", "-"} + november).Out.toUtf8(),
              csv.mid(3));
    // As a table: the header, the players, the total last.
    run = Run(QStringList{"rakeback", "--database", Db} + november);
    const QStringList lines = run.Out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.first().startsWith("Player"));
    EXPECT_TRUE(lines.last().startsWith("Total"));
    EXPECT_EQ(lines.size(), csv.count("\r\n"));
    // The window's Export CSV... gives the same bytes for the same period.
    TWindowFixture window;
    QDir().mkpath(window.DatabaseFolder());
    ASSERT_TRUE(QFile::copy(Db, window.DatabaseFolder() + "/Kestrum2.db3"));
    TRakebackPage& page = window.Open().RakebackPage();
    page.DefaultRateEdit->setText("10");
    page.RBStartDate->setDate(QDate(2026, 11, 1));
    page.RBStartTime->setTime(QTime(0, 0));
    page.RBEndDate->setDate(QDate(2026, 11, 30));
    page.RBEndTime->setTime(QTime(23, 59, 59));
    page.CalculateBtn->click();
    window.StatementAnswer = Dir.filePath("window.csv");
    page.ExportCsvBtn->click();
    EXPECT_EQ(ReadAll(window.StatementAnswer), csv);
    window.Close();
    // And a PDF from cron: no display, nothing on stderr.
    EmptyEnvironment = true;
    run = Run(QStringList{"rakeback", "--database", Db, "--pdf", Dir.filePath("rb.pdf")} + november);
    EmptyEnvironment = false;
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    EXPECT_TRUE(ReadAll(Dir.filePath("rb.pdf")).startsWith("%PDF"));
    run = Run({"rakeback", "--database", Dir.filePath("none.db3")});
    EXPECT_EQ(run.Err, "No database at " + Dir.filePath("none.db3") + "\n");
    (void)oak;
}
