// --practice-sheet run as a separate process, against the export function the studio's page saves
// through: the same choices and date give the same bytes; bad input writes nothing.
#include "byte_compare.h"
#include "cli_fixture.h"
#include "export/practice_pdf.h"
#include "fonts/face_catalogue.h"
#include "practice_fixture.h"

#include <QTemporaryDir>

using namespace sig;
using namespace practice;

// Registering PracticeSheet and Design as metatypes lets QTest::addColumn and QFETCH carry them as
// data columns, so each row can state the expected sheet and design as values.
Q_DECLARE_METATYPE(sig::PracticeSheet)
Q_DECLARE_METATYPE(sig::Design)

namespace {

// Turns a mix of narrow literals and Chinese names into a QStringList, so argument lists can be
// written inline and joined with + as the tests below do.
QStringList args(std::initializer_list<QAnyStringView> items)
{
    QStringList list;
    for (QAnyStringView item : items)
        list.append(item.toString());
    return list;
}

// A default PracticeSheet with only the date set, so a row states only what its arguments change;
// every other field must equal what the command line derives when that option is left out.
PracticeSheet sheetOn(QDate date)
{
    PracticeSheet sheet;
    sheet.date = date;
    return sheet;
}

// A default Design with only the face set, so a row with no shaping options expects the command
// line to keep every other Design default.
Design inFace(const QString &face)
{
    Design design;
    design.face = face;
    return design;
}

} // namespace

// Each test starts the program through runCli in m_folder and compares the file it writes with
// practicePdf called in this process; every output lives in the one temporary folder, so each test
// uses its own file name and rows of one test overwrite it.
class TestPracticeCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        // The tile faces must be installed here too, since the expected bytes are rendered in this
        // process and must use the same faces the child draws with.
        installTileFaces();
        QVERIFY(m_folder.isValid());
    }

    // Each row pairs command-line arguments with the name, design and sheet they should amount to;
    // the first gives only a name and a date and so expects tile 3's face, the one the row title
    // names as used when no --tile is given.
    void shouldWriteTheSheetAsTheStudioSavesIt_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Design>("design");
        QTest::addColumn<PracticeSheet>("sheet");
        const QDate day(2026, 12, 12);
        QTest::newRow("defaults, tile 3's face")
            << args({"--chinese", "王羲之", "--sheet-date", "2026-12-12"}) << QStringLiteral("王羲之")
            << inFace(tileFace(3)) << sheetOn(day);
        // The second row sets every sheet option and shapes the design; each flag in its argument
        // list matches one field set on a5 or shaped.
        PracticeSheet a5 = sheetOn(QDate(2027, 1, 2));
        a5.paper = SheetPaper::A5;
        a5.rows = 4;
        a5.copies = 1;
        a5.pages = 3;
        a5.cellMm = 20;
        a5.guides = SheetGuides::Mi;
        Design shaped = inFace(tileFace(2));
        shaped.slant = 10;
        shaped.weight = 0.5;
        QTest::newRow("A5, 4 rows, 1 copy, 3 pages, 20 mm, mi, shaped in tile 2's face")
            << args({"--chinese", "司马相如", "--tile", "2", "--slant", "10", "--weight", "0.5", "--sheet-paper", "a5",
                     "--sheet-rows", "4", "--sheet-copies", "1", "--sheet-pages", "3", "--sheet-cell", "20",
                     "--sheet-guides", "mi", "--sheet-date", "2027-01-02"})
            << QStringLiteral("司马相如") << shaped << a5;
        PracticeSheet letter = sheetOn(day);
        letter.paper = SheetPaper::Letter;
        letter.guides = SheetGuides::Lines;
        Design navy = inFace(QStringLiteral("Great Vibes"));
        // The colour name navy must come out as QColor(0, 0, 128) compared through rgba(), so its
        // alpha of 255 has to match as well.
        navy.ink = QColor(0, 0, 128).rgba();
        QTest::newRow("Letter, four lines, a romanised name in a family, navy")
            << args({"--english", "Wang Xizhi", "--design-face", "Great Vibes", "--ink", "navy", "--sheet-paper",
                     "letter", "--sheet-guides", "lines", "--sheet-date", "2026-12-12"})
            << QStringLiteral("Wang Xizhi") << navy << letter;
    }
    // Adds --practice-sheet last, requires status 0 with nothing on stderr, then builds the
    // expected PDF from the row's name and design with the name again as the title. The non-empty
    // check keeps two empty outputs from comparing equal.
    void shouldWriteTheSheetAsTheStudioSavesIt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QFETCH(Design, design);
        QFETCH(PracticeSheet, sheet);
        const QString out = m_folder.filePath(QStringLiteral("sheet.pdf"));
        const CliRun run = runCli(arguments + args({"--practice-sheet", out}), m_folder.path());
        QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
        const QByteArray expected = practicePdf(TypedSignature{name, design}, sheet, name);
        QVERIFY(!expected.isEmpty());
        COMPARE_BYTES(fileBytes(out), expected, QStringLiteral("sheet.pdf"));
    }

    // Without --sheet-date, the sheet carries today's date.
    void shouldDateTheSheetTodayByDefault()
    {
        const QString out = m_folder.filePath(QStringLiteral("today.pdf"));
        const CliRun run = runCli(args({"--chinese", "王羲之", "--practice-sheet", out}), m_folder.path());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The expected sheet carries the date taken after the child has run, with the same default
        // face as the first data row.
        const QByteArray expected =
            practicePdf(TypedSignature{QStringLiteral("王羲之"), inFace(tileFace(3))}, sheetOn(QDate::currentDate()),
                        QStringLiteral("王羲之"));
        COMPARE_BYTES(fileBytes(out), expected, QStringLiteral("today.pdf"));
    }

    // Each row gives arguments, the exit status and a fragment that stderr must contain. Option
    // errors end with 2; the zero-width space passes the name checks but draws nothing and ends
    // with 1. Fragments are matched with contains, so a message may say more, as with "holds the
    // model and at most 5 copies".
    void shouldRefuseBadInputAndWriteNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QStringList name = args({"--chinese", "王羲之"});
        QTest::newRow("0 pages") << name + args({"--sheet-pages", "0"}) << 2
                                 << QStringLiteral("--sheet-pages takes a number of pages from 1 to 100, not \u201c0\u201d");
        QTest::newRow("10000 pages") << name + args({"--sheet-pages", "10000"}) << 2
                                     << QStringLiteral("--sheet-pages takes a number of pages from 1 to 100");
        QTest::newRow("0 rows") << name + args({"--sheet-rows", "0"}) << 2
                                << QStringLiteral("--sheet-rows takes a number of rows from 1 to 30");
        // Thirty rows lie inside the range of 1 to 30, yet with the default 16 mm cells on the
        // default A4 paper only 14 fit, and the message says so.
        QTest::newRow("rows that do not fit") << name + args({"--sheet-rows", "30"}) << 2
                                              << QStringLiteral("--sheet-rows 30: only 14 rows of 16 mm cells fit on A4");
        QTest::newRow("cell too small") << name + args({"--sheet-cell", "3"}) << 2
                                        << QStringLiteral("--sheet-cell takes a height in millimetres from 8 to 200");
        QTest::newRow("cell larger than the paper")
            << name + args({"--sheet-cell", "120", "--sheet-paper", "a5"}) << 2
            << QStringLiteral("--sheet-cell 120: cells 120 mm high do not fit on A5");
        QTest::newRow("copies beyond the row") << name + args({"--sheet-copies", "9"}) << 2
                                               << QStringLiteral("holds the model and at most 5 copies");
        QTest::newRow("unknown paper") << name + args({"--sheet-paper", "a3"}) << 2
                                       << QStringLiteral("--sheet-paper takes a4, a5 or letter");
        QTest::newRow("bad date") << name + args({"--sheet-date", "2026-02-30"}) << 2
                                  << QStringLiteral("--sheet-date takes a date as YYYY-MM-DD");
        // With no --chinese or --english, the refusal names --practice-sheet itself, and a name of
        // only spaces counts as no name.
        QTest::newRow("no name") << args({"--sheet-rows", "4"}) << 2
                                 << QStringLiteral("--practice-sheet needs a name");
        QTest::newRow("a name of spaces") << args({"--chinese", "   "}) << 2
                                          << QStringLiteral("--practice-sheet needs a name");
        QTest::newRow("an option of the tiles") << name + args({"--trim"}) << 2
                                                << QStringLiteral("--trim does not go with --practice-sheet");
        QTest::newRow("a name with nothing to draw") << args({"--chinese", "\u200b"}) << 1
                                                     << QStringLiteral("has nothing to draw");
    }
    // Before each run kept.pdf is written with known bytes, so a refusal must leave them
    // untouched. Removing it first gives every row the same starting file.
    void shouldRefuseBadInputAndWriteNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString out = m_folder.filePath(QStringLiteral("kept.pdf"));
        QFile::remove(out);
        QVERIFY(writeFile(out, "the user's own file"));
        const CliRun run = runCli(arguments + args({"--practice-sheet", out}), m_folder.path());
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(fileBytes(out), QByteArray("the user's own file"));
        // Any other file whose name contains "kept" would be a leftover beside the target, so only
        // kept.pdf may remain.
        QCOMPARE(filesIn(m_folder.path()).filter(QStringLiteral("kept")), QStringList{QStringLiteral("kept.pdf")});
    }

    // The help must list each sheet option with its placeholder, and --help must end with status
    // 0.
    void shouldDocumentTheSheetInItsHelp()
    {
        const CliRun run = runCli({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        const QString help = QString::fromUtf8(run.out);
        for (const char *option : {"--practice-sheet <file.pdf>", "--sheet-paper <paper>", "--sheet-rows <N>",
                                   "--sheet-copies <N>", "--sheet-pages <N>", "--sheet-cell <mm>",
                                   "--sheet-guides <guides>", "--sheet-date <YYYY-MM-DD>"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }
};

// QTEST_MAIN supplies main, and the moc include provides the Q_OBJECT code for this class.
QTEST_MAIN(TestPracticeCli)
#include "tst_practice_cli.moc"
