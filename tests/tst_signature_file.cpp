// The file of a saved signature: what is written reads back the same, and no bytes whatever make the
// reader crash, allocate without bound or hand back a signature that is not sane.
#include "model/signature_file.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

using namespace sig;

// Registering both types lets them serve as QTest data columns and be read back with QFETCH in the
// data-driven tests below.
Q_DECLARE_METATYPE(sig::SavedSignature)
Q_DECLARE_METATYPE(sig::SignatureFileError)

namespace {

// A fixed instant with milliseconds, in UTC, so the round trip checks that the saved time keeps
// both its milliseconds and its zone; drawingFileWith spells the same instant out as text.
const QDateTime kSaved = QDateTime(QDate(2026, 12, 12), QTime(22, 30, 5, 123), Qt::UTC);

// Brace-initialises InkStroke in member order, points then width; the default width of 5 is what
// the second stroke of validDrawingFile relies on.
InkStroke strokeOf(std::vector<InkPoint> points, double width = 5.0)
{
    return {std::move(points), width};
}

// The default title is not ASCII, so even the plain round-trip rows carry a Unicode title through
// the writer and reader.
SavedSignature savedDrawing(Drawing drawing, const QString &title = QStringLiteral("手写"))
{
    return {title, kSaved, std::move(drawing)};
}

// The name serves both as the title and as the typed text, so the typed file contains
// "title":"<name>", which the "title a number" case replaces.
SavedSignature savedTyped(const QString &name, const Design &design)
{
    return {name, kSaved, TypedSignature{name, design}};
}

// Every field is set away from its default so a field the writer drops or the reader ignores fails
// the comparison: a path with a space and non-ASCII folders, a fractional size, a negative
// spacing, and a weight of 0.1 + 0.2, which is not exactly 0.3 and so survives only if all digits
// of the double are kept.
Design everyField()
{
    Design d;
    d.face = QStringLiteral("Long Cang");
    d.faceFile = QStringLiteral("/home/用户/.local/share/signature-designer/fonts/My Face.ttf");
    d.points = 37.25;
    d.spacing = -3.5;
    d.slant = 12.0;
    d.weight = 0.1 + 0.2;
    d.ink = 0xFF1F3A93u;
    d.background = 0x80FFFFFFu;
    return d;
}

// A small valid file of each kind, for the prefix and tampering cases.
QByteArray validDrawingFile()
{
    // The tampering cases search this file's text for "10.5", "[100,120,0,-1]", "[104,121,8,-1]"
    // and "\"width\":6", so these values must stay as they are or replaced() aborts the test.
    Drawing d;
    d.strokes.push_back(strokeOf({{10.5, 20.25, 0, 0.5}, {11, 22, 16, 0.75}, {13.125, 25, 33, 1}}, 6));
    // Pressure -1 marks points without pressure, as the "drawing without pressure" round-trip row
    // also uses.
    d.strokes.push_back(strokeOf({{100, 120, 0, -1}, {104, 121, 8, -1}}));
    return encodeSignatureFile(savedDrawing(d));
}

QByteArray validTypedFile()
{
    // everyField() yields the "points":37.25, "slant":12 and "#ff1f3a93" text that the refusal
    // rows rewrite; ink 0xFF1F3A93 is written as those eight lowercase hex digits.
    return encodeSignatureFile(savedTyped(QStringLiteral("王羲之"), everyField()));
}

// A drawing's file written by hand, its strokes' JSON as given.
QByteArray drawingFileWith(const QByteArray &strokes)
{
    // The strokes text is spliced in raw after "strokes":, and the two closing braces end the
    // drawing object and then the outer object, so a caller may pass any JSON value, or invalid
    // text, as the strokes.
    return R"({"format":"signature-designer.signature","version":1,"title":"t","saved":"2026-12-12T22:30:05.123Z",)"
           R"("kind":"drawing","drawing":{"ink":"#ff000000","background":"#00000000","strokes":)" +
           strokes + "}}";
}

// Aborting when the text is absent keeps a change in the writer's output from turning a refusal
// row into one that tests nothing; QByteArray::replace rewrites every occurrence, not just the
// first.
QByteArray replaced(QByteArray bytes, const char *from, const char *to)
{
    if (!bytes.contains(from))
        qFatal("the fixture lacks %s", from);
    return bytes.replace(from, to);
}

} // namespace

class TestSignatureFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldReadBackTheSameSignature_data()
    {
        QTest::addColumn<SavedSignature>("signature");
        Drawing pressures;
        pressures.strokes.push_back(strokeOf({{0, 0, 0, 0}, {1, 1, 5, 0.5}, {540, 300, 10, 1}}, 1));
        QTest::newRow("drawing with pressures") << savedDrawing(pressures);
        Drawing mouse;
        mouse.ink = 0xFFC0272Du;
        mouse.background = 0xFFFFFFFFu;
        mouse.strokes.push_back(strokeOf({{5, 6, 0, -1}, {7, 8, 12.5, -1}}, 30));
        QTest::newRow("drawing without pressure, coloured") << savedDrawing(mouse);
        Drawing odd;
        // Doubles that need the shortest exact printing to survive: a sum that is not 0.3,
        // neighbours of round numbers, a subnormal, negative zero and very large and small
        // magnitudes. All must lie inside the ranges the reader clamps to, or the comparison would
        // fail.
        odd.strokes.push_back(strokeOf({{0.1 + 0.2, 1e-300, 1.0 / 3.0, 0.1 + 0.2},
                                        {std::nextafter(100.0, 200.0), -0.0, 1e300, 5e-324},
                                        {123456.789e-3, 299.99999999999994, 86400000.125, 0.9999999999999999}},
                                       std::nextafter(4.0, 5.0)));
        QTest::newRow("odd doubles") << savedDrawing(odd);
        Drawing longStroke;
        InkStroke many;
        // Twenty thousand points: x cycles in [0, 540), y in [0, 300), time grows by 7.3 per point
        // and pressure steps through 0..1 in hundredths of 99; the row passes only while this fits
        // kMaxSignaturePoints and the byte limit.
        for (int i = 0; i < 20000; ++i)
            many.points.push_back({std::fmod(i * 0.137, 540.0), std::fmod(i * 0.071, 300.0), i * 7.3, (i % 100) / 99.0});
        longStroke.strokes.push_back(many);
        QTest::newRow("a long stroke") << savedDrawing(longStroke);
        // A null title and no strokes at all must still make a valid file; QString compares null
        // and empty as equal.
        QTest::newRow("an empty drawing") << savedDrawing(Drawing{}, QString());
        QTest::newRow("typed, every field") << savedTyped(QStringLiteral("王羲之"), everyField());
        Design fit = everyField();
        // With no size, the typed design is fitted to width; the row checks that an absent value
        // comes back absent rather than as a number.
        fit.points.reset();
        QTest::newRow("typed, fit to width") << savedTyped(QStringLiteral("Wang Xizhi"), fit);
        QTest::newRow("typed, defaults") << savedTyped(QStringLiteral("司马相如"), Design{});
        // Characters a JSON writer must escape (quote, newline, tab, backslash), a surrogate pair,
        // a combining accent, right-to-left text, a direction override and a NUL character, in
        // both the title and the typed name.
        QTest::newRow("typed, Unicode name")
            << SavedSignature{QStringLiteral("标题 \"引号\"\n\t/\\ 😀"), kSaved,
                              TypedSignature{QStringLiteral("שלום e\u0301 𠀀 \u202E\u0000x"), everyField()}};
    }
    // Besides comparing the fields, re-encoding what was read must give the identical bytes, so
    // the writer's output is a fixed point of a read and write.
    void shouldReadBackTheSameSignature()
    {
        QFETCH(SavedSignature, signature);
        const QByteArray bytes = encodeSignatureFile(signature);
        const SignatureFileResult read = decodeSignatureFile(bytes);
        QCOMPARE(read.error, SignatureFileError::None);
        QVERIFY(read.signature.has_value());
        QVERIFY(read.signature->art == signature.art);
        QCOMPARE(read.signature->title, signature.title);
        QCOMPARE(read.signature->saved, signature.saved);
        QCOMPARE(encodeSignatureFile(*read.signature), bytes);
    }

    // The numbers are written as the sane values the program would draw.
    void shouldWriteOnlySaneNumbers()
    {
        Drawing wild;
        // A NaN x, a pressure of 7 and a width of 1000 cannot be written as they are (plain JSON
        // has no NaN), so the writer clamps first; reading back must equal clampedDrawing(wild),
        // the same sanitising the program applies.
        wild.strokes.push_back(strokeOf({{qQNaN(), 1, 0, 0.5}, {1, 2, 3, 7}}, 1000));
        const SignatureFileResult read = decodeSignatureFile(encodeSignatureFile(savedDrawing(wild)));
        QCOMPARE(read.error, SignatureFileError::None);
        QVERIFY(std::get<Drawing>(read.signature->art) == clampedDrawing(wild));
    }

    void shouldRefuseBadFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<SignatureFileError>("error");
        // The detail is the path of the offending field, such as drawing.strokes[1].points[1], and
        // empty for errors about the file as a whole.
        QTest::addColumn<QString>("detail");
        const QByteArray drawing = validDrawingFile();
        const QByteArray typed = validTypedFile();
        using E = SignatureFileError;
        QTest::newRow("empty") << QByteArray() << E::Empty << QString();
        // Half a valid file must be reported as Truncated, not NotJson, so the reader tells JSON
        // that stops early apart from JSON that is malformed.
        QTest::newRow("cut short") << drawing.left(drawing.size() / 2) << E::Truncated << QString();
        // A newline after the cut must not make the file look malformed instead of cut short.
        QTest::newRow("cut short, then a newline") << typed.left(40) + "\n" << E::Truncated << QString();
        // The length is given explicitly so the NUL bytes are kept rather than ending the array.
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << E::NotJson << QString();
        QTest::newRow("garbage after the object") << drawing + "xyz" << E::NotJson << QString();
        // A number that overflows a double is refused by Qt's parser as a whole, so it is NotJson
        // rather than a value to clamp.
        QTest::newRow("beyond a double") << replaced(drawing, "10.5", "1e999") << E::NotJson << QString();
        QTest::newRow("NaN") << replaced(drawing, "10.5", "NaN") << E::NotJson << QString();
        // Valid JSON that is not an object, or lacks the format marker, is NotOurs rather than a
        // field error.
        QTest::newRow("an array") << QByteArray("[1,2,3]") << E::NotOurs << QString();
        QTest::newRow("another format") << replaced(typed, "signature-designer.signature", "other.thing") << E::NotOurs << QString();
        QTest::newRow("no format") << QByteArray(R"({"version":1,"kind":"typed"})") << E::NotOurs << QString();
        // The version that was found is reported too, 7 here, as the test function checks.
        QTest::newRow("later version") << replaced(typed, "\"version\":1", "\"version\":7") << E::LaterVersion << QString();
        // The version must be a JSON integer: both the text "1" and 0.5 are WrongType with the
        // detail "version".
        QTest::newRow("version as text") << replaced(typed, "\"version\":1", "\"version\":\"1\"") << E::WrongType << QStringLiteral("version");
        QTest::newRow("version 0.5") << replaced(typed, "\"version\":1", "\"version\":0.5") << E::WrongType << QStringLiteral("version");
        QTest::newRow("no title") << replaced(typed, "\"title\"", "\"titel\"") << E::MissingField << QStringLiteral("title");
        QTest::newRow("title a number") << replaced(typed, "\"title\":\"王羲之\"", "\"title\":5") << E::WrongType << QStringLiteral("title");
        QTest::newRow("saved no time") << replaced(typed, "\"saved\":\"2026", "\"saved\":\"x2026") << E::WrongType << QStringLiteral("saved");
        QTest::newRow("unknown kind") << replaced(typed, "\"kind\":\"typed\"", "\"kind\":\"photo\"") << E::WrongType << QStringLiteral("kind");
        // A kind of "typed" with no "typed" object is a missing field, named by its key.
        QTest::newRow("typed without its object") << replaced(typed, "\"typed\":{", "\"typex\":{") << E::MissingField << QStringLiteral("typed");
        QTest::newRow("typed points text") << replaced(typed, "\"points\":37.25", "\"points\":\"37\"") << E::WrongType << QStringLiteral("typed.points");
        QTest::newRow("typed slant missing") << replaced(typed, "\"slant\"", "\"slang\"") << E::MissingField << QStringLiteral("typed.slant");
        // Seven hex digits are not a colour, so the detail names the field, typed.ink.
        QTest::newRow("typed ink no colour") << replaced(typed, "#ff1f3a93", "#ff1f3a9") << E::WrongType << QStringLiteral("typed.ink");
        QTest::newRow("strokes an object") << drawingFileWith(R"({"a":[]})") << E::WrongType << QStringLiteral("drawing.strokes");
        QTest::newRow("a stroke a number") << drawingFileWith("[5]") << E::WrongType << QStringLiteral("drawing.strokes[0]");
        // The hand-written prefix with an empty stroke list is itself accepted, so the
        // neighbouring drawingFileWith rows fail only because of their strokes.
        QTest::newRow("written by hand") << drawingFileWith("[]") << E::None << QString();
        // The detail names the whole point, not the coordinate within it.
        QTest::newRow("a point of three") << replaced(drawing, "[104,121,8,-1]", "[104,121,8]") << E::WrongType << QStringLiteral("drawing.strokes[1].points[1]");
        QTest::newRow("a point's number as text") << replaced(drawing, "[104,121,8,-1]", "[104,\"121\",8,-1]") << E::WrongType << QStringLiteral("drawing.strokes[1].points[1]");
        QTest::newRow("a stroke without width") << replaced(drawing, "\"width\":6", "\"wide\":6") << E::MissingField << QStringLiteral("drawing.strokes[0].width");
        // The size limit comes before parsing: one byte over, even of blanks that would otherwise
        // count as empty, is TooLarge.
        QTest::newRow("above the size") << QByteArray(kMaxSignatureFileBytes + 1, ' ') << E::TooLarge << QString();
        // Fifty MiB of '[' would nest without end; the size check means the parser never sees
        // them.
        QTest::newRow("50 MB") << QByteArray(50 * 1024 * 1024, '[') << E::TooLarge << QString();
    }
    void shouldRefuseBadFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(SignatureFileError, error);
        QFETCH(QString, detail);
        const SignatureFileResult read = decodeSignatureFile(bytes);
        QCOMPARE(read.error, error);
        QCOMPARE(read.detail, detail);
        // A signature is handed back exactly when there is no error, and never together with one.
        QCOMPARE(read.signature.has_value(), error == SignatureFileError::None);
        if (error == SignatureFileError::LaterVersion)
            QCOMPARE(read.version, 7);
    }

    // Every prefix of a valid file is refused or (all but trailing blanks) read as the whole.
    void shouldNeverMisreadAFileCutShort_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("drawing") << validDrawingFile();
        QTest::newRow("typed") << validTypedFile();
        // Re-indenting gives prefixes that end inside spaces and newlines, not only inside tokens.
        QTest::newRow("indented") << QJsonDocument::fromJson(validTypedFile()).toJson(QJsonDocument::Indented);
    }
    void shouldNeverMisreadAFileCutShort()
    {
        QFETCH(QByteArray, bytes);
        const SignatureFileResult whole = decodeSignatureFile(bytes);
        QVERIFY(whole.signature.has_value());
        // A prefix may decode only to the whole signature, which happens when the cut removes only
        // trailing blanks; otherwise length 0 must be Empty and every other length Truncated,
        // never NotJson or a field error.
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            const SignatureFileResult read = decodeSignatureFile(bytes.left(length));
            if (read.signature) {
                QVERIFY2(*read.signature == *whole.signature, qPrintable(QString::number(length)));
                continue;
            }
            QVERIFY2(read.error == (length == 0 ? SignatureFileError::Empty : SignatureFileError::Truncated),
                     qPrintable(QStringLiteral("%1: %2").arg(length).arg(int(read.error))));
        }
    }

    // Numbers a program never writes come back sane: too large, moved into range (beyond a double,
    // Qt's parser refuses them: see "beyond a double" above); too many strokes or points refused.
    void shouldMakeHostileNumbersSane()
    {
        // 1e308 and -1e308 are finite and so parse; the reader must move them into range, here to
        // kMaxPoints and kMinSlant.
        QByteArray typed = replaced(validTypedFile(), "\"points\":37.25", "\"points\":1e308");
        typed = replaced(typed, "\"slant\":12", "\"slant\":-1e308");
        const SignatureFileResult t = decodeSignatureFile(typed);
        QCOMPARE(t.error, SignatureFileError::None);
        const Design &design = std::get<TypedSignature>(t.signature->art).design;
        // A design read from a file is already a fixed point of clampedDesign, meaning every field
        // is within range.
        QVERIFY(design == clampedDesign(design));
        QCOMPARE(design.slant, kMinSlant);
        QCOMPARE(design.points, std::optional<double>(kMaxPoints));
        // This rewrites the second stroke's first point with extreme x, y and time and a pressure
        // of 99; the width replaced next belongs to the first stroke.
        QByteArray drawing = replaced(validDrawingFile(), "[100,120,0,-1]", "[1e300,-1e300,1.7e308,99]");
        drawing = replaced(drawing, "\"width\":6", "\"width\":1e308");
        const SignatureFileResult d = decodeSignatureFile(drawing);
        QCOMPARE(d.error, SignatureFileError::None);
        const Drawing &read = std::get<Drawing>(d.signature->art);
        QVERIFY(read == clampedDrawing(read));
        QCOMPARE(read.strokes[0].width, kMaxPenWidth);
        for (const InkStroke &stroke : read.strokes)
            for (const InkPoint &p : stroke.points) {
                QVERIFY(std::isfinite(p.time));
                // The coordinates are bounded only loosely, to five pad sizes, rather than to
                // particular clamped values.
                QVERIFY(std::abs(p.x) <= 5 * kPadWidth && std::abs(p.y) <= 5 * kPadHeight);
            }
    }
    void shouldBoundTheCounts_data()
    {
        QTest::addColumn<QByteArray>("strokes");
        QByteArray manyStrokes;
        // The loop runs limit + 1 times, one stroke past kMaxSignatureStrokes.
        for (qsizetype i = 0; i <= kMaxSignatureStrokes; ++i)
            manyStrokes += QByteArray(i == 0 ? "" : ",") + R"({"width":5,"points":[[1,1,0,-1]]})";
        QTest::newRow("strokes") << manyStrokes;
        QByteArray manyPoints = R"({"width":5,"points":[)";
        // Likewise one point past kMaxSignaturePoints, all within a single stroke.
        for (qsizetype i = 0; i <= kMaxSignaturePoints; ++i)
            manyPoints += i == 0 ? "[1,1,0,0]" : ",[1,1,0,0]";
        QTest::newRow("points") << manyPoints + "]}";
    }
    void shouldBoundTheCounts()
    {
        QFETCH(QByteArray, strokes);
        const QByteArray bytes = drawingFileWith("[" + strokes + "]");
        // Staying under the byte limit makes sure TooLarge comes from the count, not from the size
        // check.
        QVERIFY(bytes.size() <= kMaxSignatureFileBytes);
        const SignatureFileResult read = decodeSignatureFile(bytes);
        QCOMPARE(read.error, SignatureFileError::TooLarge);
    }
};

// No GUI application is needed, so the test runs on a headless machine.
QTEST_GUILESS_MAIN(TestSignatureFile)
#include "tst_signature_file.moc"
