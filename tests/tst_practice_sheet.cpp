// The practice sheet (练习帖) as a PDF, read back by poppler's tools: the pages and the paper asked,
// in every row the model in full ink, the faint copies to trace and empty cells where the geometry
// puts them, no font in it, and the same bytes for the same inputs.
#include "byte_compare.h"
#include "export/practice_pdf.h"
#include "fonts/face_catalogue.h"
#include "fonts/gallery.h"
#include "render/signature_art.h"
#include "practice_fixture.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace sig;
using namespace practice;

// PracticeSheet, SignatureArt and SheetProblem are registered so the data functions can hold them
// as columns.
Q_DECLARE_METATYPE(sig::PracticeSheet)
Q_DECLARE_METATYPE(sig::SignatureArt)
Q_DECLARE_METATYPE(sig::SheetProblem)

namespace {

// pdftoppm renders at this resolution and inkIn gets the same value to map millimetre cell
// rectangles to pixels; if the two differ, the cells checked no longer fall on the drawn ones.
constexpr double kDpi = 100.0;

// Typed art in the given face with every other Design field at its default.
SignatureArt typed(const QString &name, const QString &face)
{
    Design design;
    design.face = face;
    return TypedSignature{name, design};
}

// The date is fixed at 2026-12-12 so the output depends only on the fields passed in.
PracticeSheet sheetOf(SheetPaper paper, int rows, int copies, int pages, double cellMm, SheetGuides guides)
{
    PracticeSheet sheet;
    sheet.paper = paper;
    sheet.rows = rows;
    sheet.copies = copies;
    sheet.pages = pages;
    sheet.cellMm = cellMm;
    sheet.guides = guides;
    sheet.date = QDate(2026, 12, 12);
    return sheet;
}

} // namespace

// Each PDF is written into m_folder and read back with poppler's pdfinfo, pdffonts and pdftoppm,
// so the checks see what a reader sees and not what the writer meant.
class TestPracticeSheet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Returns the written path, or an empty string when the write fails; callers check for the
    // empty string before running a tool.
    QString written(const QByteArray &pdf, const QString &name)
    {
        const QString path = m_folder.filePath(name);
        return writeFile(path, pdf) ? path : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // At least five tile faces must install, and each poppler tool is checked here, so a
        // missing one fails once with its name instead of in every row.
        QVERIFY(installTileFaces() >= 5);
        registerCatalogueFaces();
        QVERIFY(m_folder.isValid());
        for (const char *tool : {"pdftoppm", "pdfinfo", "pdffonts"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    }

    // Rows cover each paper, each guide style, zero copies and drawn art, with the page size
    // pdfinfo should print in points.
    void shouldLayOutThePagesAndRowsAsked_data()
    {
        QTest::addColumn<SignatureArt>("art");
        QTest::addColumn<PracticeSheet>("sheet");
        QTest::addColumn<QString>("pageSize"); // as pdfinfo prints it, in points
        QTest::newRow("A4, 8 rows, 3 copies, 1 page, Chinese")
            << typed(QStringLiteral("王羲之"), tileFace(3)) << sheetOf(SheetPaper::A4, 8, 3, 1, 16, SheetGuides::Auto)
            << QStringLiteral("595.276 x 841.89");
        QTest::newRow("A5, 5 rows, 2 copies, 3 pages, 米字格")
            << typed(QStringLiteral("司马相如"), tileFace(2)) << sheetOf(SheetPaper::A5, 5, 2, 3, 18, SheetGuides::Mi)
            << QStringLiteral("419.528 x 595.276");
        QTest::newRow("Letter, 12 rows, no copy, 2 pages, four lines")
            << typed(QStringLiteral("Wang Xizhi"), QStringLiteral("Great Vibes"))
            << sheetOf(SheetPaper::Letter, 12, 0, 2, 12, SheetGuides::Auto) << QStringLiteral("612 x 792");
        QTest::newRow("A4, drawn, 6 rows, 4 copies, 2 pages")
            << SignatureArt(drawnSignature()) << sheetOf(SheetPaper::A4, 6, 4, 2, 20, SheetGuides::Tian)
            << QStringLiteral("595.276 x 841.89");
    }
    void shouldLayOutThePagesAndRowsAsked()
    {
        QFETCH(SignatureArt, art);
        QFETCH(PracticeSheet, sheet);
        QFETCH(QString, pageSize);
        const QByteArray pdf = practicePdf(art, sheet, QStringLiteral("名"));
        QVERIFY(!pdf.isEmpty());
        const QString path = written(pdf, QStringLiteral("sheet.pdf"));
        QVERIFY(!path.isEmpty());

        const QString info = toolOutput(QStringLiteral("pdfinfo"), {path}).value_or(QString());
        // The trailing newline in the pattern keeps a count of 1 from matching "Pages: 10".
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(sheet.pages))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Page size:       %1 pts").arg(pageSize)), qPrintable(info));
        // pdffonts prints its two heading lines and then one line a font: here none.
        const std::optional<QString> fonts = toolOutput(QStringLiteral("pdffonts"), {path});
        QVERIFY(fonts.has_value());
        // Only the two heading lines: any embedded or referenced font would add a line.
        QCOMPARE(fonts->split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);

        // pdftoppm writes one PNG a page, named p-1.png and so on, from the prefix p in m_folder.
        QVERIFY(toolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                         QString::number(kDpi), path, m_folder.filePath(QStringLiteral("p"))})
                     .has_value());
        // The cell rectangles come from practiceGeometry with the art's width-to-height ratio, so
        // the test looks where the layout says each cell is.
        const SheetGeometry geometry = practiceGeometry(sheet, artBox(art).width() / artBox(art).height());
        QCOMPARE(geometry.rows.size(), sheet.rows);
        for (int number = 1; number <= sheet.pages; ++number) {
            // The page number in the file name is padded to two digits once there are ten or more
            // pages, so page 1 of ten is p-01.png.
            const QString pagePath = m_folder.filePath(
                QStringLiteral("p-%1.png").arg(number, sheet.pages >= 10 ? 2 : 1, 10, QLatin1Char('0')));
            const QImage page(pagePath);
            QVERIFY2(!page.isNull(), qPrintable(pagePath));
            for (int row = 0; row < sheet.rows; ++row)
                for (int column = 0; column < geometry.columns; ++column) {
                    const CellInk ink = inkIn(page, geometry.cellRect(row, column), kDpi);
                    const QByteArray where = QStringLiteral("page %1 row %2 column %3: %4 dark, %5 faint")
                                                 .arg(number).arg(row).arg(column).arg(ink.dark).arg(ink.faint).toUtf8();
                    // The role depends on the column alone: the model needs at least 8 dark
                    // pixels, a traced copy no dark and at least 8 faint ones, an empty cell none
                    // of either.
                    switch (cellRole(sheet, column)) {
                    case CellRole::Model: QVERIFY2(ink.dark >= 8, where.constData()); break;
                    case CellRole::Trace: QVERIFY2(ink.dark == 0 && ink.faint >= 8, where.constData()); break;
                    case CellRole::Empty: QVERIFY2(ink.dark == 0 && ink.faint == 0, where.constData()); break;
                    }
                }
            // Removed so a later row with fewer pages cannot read a page image left from this one.
            QFile::remove(pagePath);
        }
    }

    // The same art, sheet and date give the same bytes; the date is in them.
    void shouldGiveTheSameBytesForTheSameInputs()
    {
        const SignatureArt art = typed(QStringLiteral("王羲之"), tileFace(3));
        PracticeSheet sheet = sheetOf(SheetPaper::A4, 8, 3, 2, 16, SheetGuides::Mi);
        const QByteArray first = practicePdf(art, sheet, QStringLiteral("王羲之"));
        QVERIFY(!first.isEmpty());
        COMPARE_BYTES(practicePdf(art, sheet, QStringLiteral("王羲之")), first, QStringLiteral("sheet.pdf"));
        const SignatureArt drawn = drawnSignature();
        COMPARE_BYTES(practicePdf(drawn, sheet, QStringLiteral("王羲之")),
                      practicePdf(drawn, sheet, QStringLiteral("王羲之")), QStringLiteral("drawn.pdf"));
        // One day later must change the bytes, which shows the date is written into the PDF.
        sheet.date = sheet.date.addDays(1);
        QVERIFY(practicePdf(art, sheet, QStringLiteral("王羲之")) != first);
    }

    // The guides and the models are the same on every page: each outline is written once for the
    // document (a form) and placed, so that ten pages cost little more than one.
    void shouldWriteEachRepeatedOutlineOnce()
    {
        // The same sheet is made with one page and with ten, so the two sizes can be compared.
        PracticeSheet sheet = sheetOf(SheetPaper::A4, 8, 3, 1, 16, SheetGuides::Mi);
        const SignatureArt art = typed(QStringLiteral("王羲之"), tileFace(3));
        const QByteArray one = practicePdf(art, sheet, QStringLiteral("王羲之"));
        sheet.pages = 10;
        const QByteArray ten = practicePdf(art, sheet, QStringLiteral("王羲之"));
        // Inner guides, borders, the faint copies and the model.
        QCOMPARE(ten.count("/Subtype /Form"), 4);
        // The trailing space keeps "/Type /Pages", the page tree, out of the count.
        QCOMPARE(ten.count("/Type /Page "), 10);
        // Since the outlines are shared forms, ten pages must stay under twice the size of one.
        QVERIFY2(ten.size() < 2 * one.size(), qPrintable(QStringLiteral("%1 vs %2").arg(ten.size()).arg(one.size())));
    }

    // A sheet its paper cannot hold is refused with the most the paper allows; nothing is drawn.
    void shouldRefuseASheetThePaperCannotHold_data()
    {
        // Each row gives a sheet, the problem practiceGeometry must report and the limit it must
        // give alongside; for a cell too small the limit is the smallest height, 8.
        QTest::addColumn<PracticeSheet>("sheet");
        QTest::addColumn<SheetProblem>("problem");
        QTest::addColumn<int>("limit");
        QTest::newRow("cell of 5 mm") << sheetOf(SheetPaper::A4, 8, 3, 1, 5, SheetGuides::Auto)
                                      << SheetProblem::CellTooSmall << 8;
        QTest::newRow("cell of 150 mm on A4") << sheetOf(SheetPaper::A4, 1, 0, 1, 150, SheetGuides::Auto)
                                              << SheetProblem::CellTooLarge << 51;
        QTest::newRow("30 rows of 16 mm on A4") << sheetOf(SheetPaper::A4, 30, 3, 1, 16, SheetGuides::Auto)
                                                << SheetProblem::TooManyRows << 14;
        QTest::newRow("8 copies of 20 mm on A5") << sheetOf(SheetPaper::A5, 4, 8, 1, 20, SheetGuides::Auto)
                                                 << SheetProblem::TooManyCopies << 2;
    }
    void shouldRefuseASheetThePaperCannotHold()
    {
        QFETCH(PracticeSheet, sheet);
        QFETCH(SheetProblem, problem);
        QFETCH(int, limit);
        // A fixed ratio of 1.8 stands in for the art's shape; either way, practicePdf with real
        // art must then return no bytes.
        const SheetGeometry geometry = practiceGeometry(sheet, 1.8);
        QCOMPARE(geometry.problem, problem);
        QCOMPARE(geometry.limit, limit);
        QVERIFY(practicePdf(typed(QStringLiteral("王羲之"), tileFace(3)), sheet, QStringLiteral("王羲之")).isEmpty());
    }

    // Nothing to draw: no page.
    void shouldDrawNothingForASignatureWithoutInk()
    {
        // A name of spaces and an empty Drawing both give no PDF, while the drawn fixture still
        // gives one, so the refusal is about ink and not about drawn art.
        const PracticeSheet sheet = sheetOf(SheetPaper::A4, 8, 3, 1, 16, SheetGuides::Auto);
        QVERIFY(practicePdf(typed(QStringLiteral("   "), tileFace(3)), sheet, QStringLiteral("   ")).isEmpty());
        QVERIFY(practicePdf(Drawing{}, sheet, QStringLiteral("x")).isEmpty());
        QVERIFY(!practicePdf(drawnSignature(), sheet, QStringLiteral("x")).isEmpty());
    }

    void shouldClampEveryNumberIntoItsRange()
    {
        // Each field is out of range: zero rows, negative copies, ten thousand pages and a NaN
        // cell height, which falls back to the default cell height, not to a bound.
        PracticeSheet wild = sheetOf(SheetPaper::A4, 0, -3, 10000, std::nan(""), SheetGuides::Mi);
        const PracticeSheet clamped = clampedPracticeSheet(wild);
        QCOMPARE(clamped.rows, kMinSheetRows);
        QCOMPARE(clamped.copies, 0);
        QCOMPARE(clamped.pages, kMaxSheetPages);
        QCOMPARE(clamped.cellMm, PracticeSheet{}.cellMm);
        // Zero pages and a huge cell then check the other ends: the fewest pages and the largest
        // cell.
        wild.pages = 0;
        wild.cellMm = 1e9;
        QCOMPARE(clampedPracticeSheet(wild).pages, kMinSheetPages);
        QCOMPARE(clampedPracticeSheet(wild).cellMm, kMaxSheetCellMm);
    }
};

// QTEST_MAIN supplies main with a QGuiApplication, and the moc include provides the Q_OBJECT code.
QTEST_MAIN(TestPracticeSheet)
#include "tst_practice_sheet.moc"
