// The command line run as a separate process, against the window and the export it must match.
#include "model/tile_catalogue.h"
#include "fonts/face_catalogue.h"
#include "cli_fixture.h"
#include "export/image_export.h"
#include "pinyin/pinyin.h"
#include "tile_fixture.h"
#include "ui/common_dlg.h"
#include "byte_compare.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

using namespace sig;

Q_DECLARE_METATYPE(ExportOptions)

namespace {

const QString kChinese = QStringLiteral("王羲之");
const QString kEnglish = QStringLiteral("Wang Xizhi");

ExportOptions choices(ExportFormat format, int scale, ExportBackground background, std::optional<QColor> ink,
                      bool trim = false, bool withCaption = true)
{
    ExportOptions options;
    options.format = format;
    options.scale = scale;
    options.background = background;
    options.ink = ink;
    options.trim = trim;
    options.withCaption = withCaption;
    return options;
}

QStringList args(std::initializer_list<QAnyStringView> items)
{
    QStringList list;
    for (QAnyStringView item : items)
        list.append(item.toString());
    return list;
}

QStringList nameArguments(const QString &chinese, const QString &english)
{
    return {QStringLiteral("--chinese"), chinese, QStringLiteral("--english"), english};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray bundledFontBytes(const char *file)
{
    return fileBytes(QStringLiteral(SIGNATURE_FONTS_DIR "/") + QString::fromLatin1(file));
}

// The font with every byte of its glyph outlines zeroed: a whole, readable file whose character map
// still names a glyph for each letter, every one of them empty.
QByteArray withBlankGlyphs(QByteArray font)
{
    const auto number = [&font](qsizetype at, int size) {
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | static_cast<uchar>(font[at + i]);
        return qsizetype(value);
    };
    for (qsizetype entry = 12; entry < 12 + 16 * number(4, 2); entry += 16) {
        if (font.mid(entry, 4) == "glyf")
            font.replace(number(entry + 8, 4), number(entry + 12, 4), QByteArray(number(entry + 12, 4), '\0'));
    }
    return font;
}

bool hasRawControlCharacters(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c != QLatin1Char('\n') && (c.category() == QChar::Other_Control || c == QChar(0x202E));
    });
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

    TileWindowFixture m_fixture;
    QTemporaryDir m_folder;
    QTemporaryDir m_chineseLocale; // a zh_CN.UTF-8 locale made with localedef: none need be installed
    std::optional<bool> m_chineseLocaleMade;

    bool makeChineseLocale()
    {
        if (!m_chineseLocaleMade) {
            const QStringList arguments{QStringLiteral("-i"), QStringLiteral("zh_CN"), QStringLiteral("-f"),
                                        QStringLiteral("UTF-8"),
                                        m_chineseLocale.filePath(QStringLiteral("zh_CN.UTF-8"))};
            m_chineseLocaleMade =
                m_chineseLocale.isValid() && QProcess::execute(QStringLiteral("localedef"), arguments) == 0;
        }
        return *m_chineseLocaleMade;
    }

    // The sheet the window's 保存图片 writes after a preview of these names.
    QByteArray savedByTheWindow(const QString &chinese, const QString &english, bool inverted)
    {
        const QString path = m_folder.filePath(QStringLiteral("window.bmp"));
        QFile::remove(path);
        m_fixture.open();
        m_fixture.field(1)->setText(chinese);
        m_fixture.field(2)->setText(english);
        m_fixture.inverted()->setChecked(inverted);
        m_fixture.clickPreview();
        m_fixture.prompts.savePath = [&path](const SaveDialogRequest &) { return std::optional<QString>(path); };
        m_fixture.clickSave();
        m_fixture.prompts.savePath = {};
        m_fixture.close();
        return fileBytes(path);
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTileFaces();
        QVERIFY(m_folder.isValid());
    }

    void shouldWriteTheSheetTheWindowSaves_data()
    {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<bool>("fontCache"); // false: no cache folder can be made, the files are read
        QTest::newRow("white on black") << kChinese << kEnglish << true << true;
        QTest::newRow("black on white (--light)") << kChinese << kEnglish << false << true;
        // 龘 is in none of the bundled calligraphy faces: it falls back to another font, which
        // depends on every font the window loads.
        QTest::newRow("a character the faces lack") << QStringLiteral("王龘") << QStringLiteral("Wang Da") << true << true;
        QTest::newRow("no names") << QString() << QString() << false << true;
        QTest::newRow("white on black, no font cache") << kChinese << kEnglish << true << false;
        QTest::newRow("a character the faces lack, no font cache")
            << QStringLiteral("王龘") << QStringLiteral("Wang Da") << true << false;
    }
    void shouldWriteTheSheetTheWindowSaves()
    {
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QFETCH(bool, inverted);
        QFETCH(bool, fontCache);
        const QByteArray window = savedByTheWindow(chinese, english, inverted);
        QCOMPARE(window.size(), qsizetype(324054));
        QStringList arguments = nameArguments(chinese, english) + args({QStringLiteral("-o"), "cli.bmp"});
        if (!inverted)
            arguments.append(QStringLiteral("--light"));
        CliEnvironment variables;
        if (!fontCache) {
            const QString file = m_folder.filePath(QStringLiteral("cache-is-a-file"));
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
            variables.insert(QStringLiteral("XDG_CACHE_HOME"), file);
        }
        const CliRun run = runCli(arguments, m_folder.path(), {}, variables);
        QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        COMPARE_BYTES(fileBytes(m_folder.filePath(QStringLiteral("cli.bmp"))), window, QStringLiteral("sheet.bmp"));
    }

    void shouldWriteATileAsTheExportDialogDoes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<ExportOptions>("options");
        QTest::addColumn<QString>("face"); // empty: the window's
        QTest::newRow("PNG as the tile shows it")
            << args({"--tile", "2", "-o", "t.png"}) << 2 << true
            << choices(ExportFormat::Png, 1, ExportBackground::AsPreview, {}) << QString();
        QTest::newRow("PNG x4, blue-black on transparent, trimmed")
            << args({"--tile", "5", "--scale", "4", "--background", "transparent", "--ink", "#1F3A93", "--trim", "-o",
                     "t.png"})
            << 5 << true << choices(ExportFormat::Png, 4, ExportBackground::Transparent, kBlueInk, true) << QString();
        QTest::newRow("PNG x2, light, red on white, no caption")
            << args({"--light", "--tile", "3", "--scale", "2", "--background", "white", "--ink", "#C0272D",
                     "--no-caption", "-o", "t.png"})
            << 3 << false << choices(ExportFormat::Png, 2, ExportBackground::White, kRedInk, false, false) << QString();
        QTest::newRow("BMP x8, a named ink on black")
            << args({"--tile", "1", "--scale", "8", "--background", "black", "--ink", "gold", "-o", "t.bmp"}) << 1
            << true << choices(ExportFormat::Bmp, 8, ExportBackground::Black, QColor(255, 215, 0)) << QString();
        QTest::newRow("SVG outlines") << args({"--tile", "4", "--ink", "black", "--background", "transparent", "-o",
                                               "t.svg"})
                                      << 4 << true
                                      << choices(ExportFormat::Svg, 1, ExportBackground::Transparent, Qt::black)
                                      << QString();
        QTest::newRow("PNG to standard output")
            << args({"--tile", "6", "--format", "png", "-o", "-"}) << 6 << true
            << choices(ExportFormat::Png, 1, ExportBackground::AsPreview, {}) << QString();
        // A chosen face must have every character of the name its tile shows (see
        // shouldFailWhenAChosenFaceCannotDrawTheName): these show the romanised name in Latin faces.
        QTest::newRow("a face from a font file")
            << args({"--tile", "6", "--face", "6=" SIGNATURE_FONTS_DIR "/GreatVibes-Regular.ttf", "-o", "t.png"}) << 6
            << true << choices(ExportFormat::Png, 1, ExportBackground::AsPreview, {}) << QStringLiteral("Great Vibes");
        QTest::newRow("a face by its family")
            << args({"--tile", "5", "--face", "5=Dancing Script", "-o", "t.png"}) << 5 << false
            << choices(ExportFormat::Png, 1, ExportBackground::AsPreview, {}) << QStringLiteral("Dancing Script");
    }
    void shouldWriteATileAsTheExportDialogDoes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, tile);
        QFETCH(bool, inverted);
        QFETCH(ExportOptions, options);
        QFETCH(QString, face);
        if (!inverted && !arguments.contains(QStringLiteral("--light")))
            arguments.prepend(QStringLiteral("--light"));
        const CliRun run = runCli(nameArguments(kChinese, kEnglish) + arguments, m_folder.path());
        QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
        const QString output = arguments.last();
        const QByteArray written = output == QLatin1String("-") ? run.out : fileBytes(m_folder.filePath(output));
        const qsizetype k = tile - 1;
        const TileJob job =
            tileJob(tile, QString::fromUtf16(DefaultTileCaptions[k]),
                    face.isEmpty() ? QString::fromUtf16(DefaultTileFonts[k]) : face, kChinese, kEnglish);
        const QByteArray expected = exportBytes({job}, inverted, options);
        QVERIFY(!expected.isEmpty());
        COMPARE_BYTES(written, expected, QStringLiteral("tile.") + QFileInfo(output).suffix());
    }

    void shouldProposeThePinyinForEnglishAuto()
    {
        const CliRun run = runCli(nameArguments(QStringLiteral("欧阳修"), QStringLiteral("auto")) +
                                      args({"--tile", "6", "--format", "png", "-o", "-"}),
                                  m_folder.path());
        QCOMPARE(run.status, 0);
        const QString proposed = proposeRomanisedName(u"欧阳修", NameOrder::SurnameFirst);
        QCOMPARE(proposed, QStringLiteral("Ouyang Xiu"));
        const TileJob job = tileJob(6, QString::fromUtf16(DefaultTileCaptions[5]),
                                    QString::fromUtf16(DefaultTileFonts[5]), QStringLiteral("欧阳修"), proposed);
        COMPARE_BYTES(run.out, exportBytes({job}, true, choices(ExportFormat::Png, 1, ExportBackground::AsPreview, {})),
                      QStringLiteral("tile6.png"));
    }

    void shouldRefuseWithOneLineAndWriteNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        const QString sheet = QStringLiteral("sheet.bmp");
        QTest::newRow("unknown option") << args({"--colour", "red", "-o", sheet}) << 2
                                        << QStringLiteral("Unknown option 'colour'.");
        QTest::newRow("a toolkit option") << args({"-reverse"}) << 2 << QStringLiteral("Unknown option 'reverse'.");
        QTest::newRow("tile 0") << args({"--tile", "0", "-o", sheet}) << 2
                                << QStringLiteral("--tile takes a tile number from 1 to 6, not “0”");
        QTest::newRow("tile 7") << args({"--tile", "7", "-o", sheet}) << 2
                                << QStringLiteral("--tile takes a tile number from 1 to 6, not “7”");
        QTest::newRow("a bad colour") << args({"--ink", "#12345", "-o", sheet}) << 2
                                      << QStringLiteral("--ink takes a colour name or #RRGGBB, not “#12345”");
        QTest::newRow("a colour that is no ink") << args({"--ink", "transparent", "-o", sheet}) << 2
                                                 << QStringLiteral("--ink takes a colour name or #RRGGBB, not "
                                                                   "“transparent”");
        QTest::newRow("a missing value") << args({"-o", sheet, "--tile"}) << 2
                                         << QStringLiteral("Missing value after '--tile'.");
        QTest::newRow("shard 3/2") << args({"--batch", "names.csv", "--output-dir", "out", "--shard", "3/2"}) << 2
                                   << QStringLiteral("--shard takes K/N with 0 <= K < N, not “3/2”");
        QTest::newRow("nothing to write")
            << args({"--chinese", "王"}) << 2 << QStringLiteral("nothing to write: give --output FILE or --batch FILE");
        QTest::newRow("a format without a name")
            << args({"-o", "sheet.jpg"}) << 2
            << QStringLiteral("cannot tell the format of sheet.jpg: name it .bmp, .png, .svg or .pdf, or give --format");
        QTest::newRow("a name over 1,000 characters") << args({"--chinese", QString(1001, QChar(0x738B)), "-o", sheet})
                                                      << 2 << QStringLiteral("a name longer than 1,000 characters");
        QTest::newRow("a font file that is no font") << args({"--face", "1=names.csv", "-o", sheet}) << 2
                                                     << QStringLiteral("names.csv is not a font file that can be read");
        QTest::newRow("an unwritable output folder")
            << args({"-o", "missing/sheet.bmp"}) << 1
            << QStringLiteral("cannot write missing/sheet.bmp: No such file or directory");
        QTest::newRow("an output that is no regular file")
            << args({"--format", "bmp", "-o", "/dev/null"}) << 1
            << QStringLiteral("cannot write /dev/null: not a regular file");
        QTest::newRow("a batch folder that cannot be made")
            << args({"--batch", "names.csv", "--output-dir", "names.csv/out"}) << 1
            << QStringLiteral("cannot make the folder names.csv/out");
        QTest::newRow("a list that cannot be read")
            << args({"--batch", "absent.csv", "--output-dir", "out"}) << 1
            << QStringLiteral("cannot read absent.csv: No such file or directory");
    }
    void shouldRefuseWithOneLineAndWriteNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, line);
        QTemporaryDir folder;
        QFile names(folder.filePath(QStringLiteral("names.csv")));
        QVERIFY(names.open(QIODevice::WriteOnly));
        names.write("王羲之,Wang Xizhi\n");
        names.close();
        const CliRun run = runCli(arguments, folder.path());
        QCOMPARE(run.status, status);
        const QStringList lines = run.errLines();
        QVERIFY2(!lines.isEmpty(), "nothing said");
        QCOMPARE(lines.first(), QStringLiteral("signature-designer: ") + line);
        // A usage error is followed by the usage; any other failure is the one line alone.
        if (status == 2)
            QVERIFY(lines.value(1).startsWith(QStringLiteral("Usage: signature-designer")));
        else
            QCOMPARE(lines.size(), 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("names.csv")});
    }

    // A --face value that cannot be a font is a usage error naming it, found before anything is drawn;
    // none of them is ever opened for reading (a FIFO would wait for a writer, a device never end).
    void shouldRefuseAFaceThatCannotBeAFont_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("line");
        QTest::newRow("a missing file") << QStringLiteral("1=missing.ttf")
                                        << QStringLiteral("cannot read missing.ttf: No such file or directory");
        QTest::newRow("a missing file in a folder")
            << QStringLiteral("3=fonts/GreatVibes")
            << QStringLiteral("cannot read fonts/GreatVibes: No such file or directory");
        QTest::newRow("a misspelt family")
            << QStringLiteral("2=Dancng Script") << QStringLiteral("no font family “Dancng Script” is installed");
        QTest::newRow("a FIFO") << QStringLiteral("1=fifo.ttf") << QStringLiteral("fifo.ttf is not a regular file");
        QTest::newRow("a folder") << QStringLiteral("1=fonts") << QStringLiteral("fonts is not a regular file");
        QTest::newRow("a device") << QStringLiteral("1=/dev/zero") << QStringLiteral("/dev/zero is not a regular file");
        QTest::newRow("an empty file") << QStringLiteral("1=empty.ttf")
                                       << QStringLiteral("empty.ttf is empty, not a font file");
        QTest::newRow("a font file cut in half")
            << QStringLiteral("5=cut.ttf")
            << QStringLiteral("cut.ttf is a truncated font file: its tables run past its end");
        QTest::newRow("a font file cut in its header")
            << QStringLiteral("5=header.ttf")
            << QStringLiteral("header.ttf is a truncated font file: its tables run past its end");
    }
    void shouldRefuseAFaceThatCannotBeAFont()
    {
        QFETCH(QString, face);
        QFETCH(QString, line);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("fonts")));
        QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo.ttf"))).constData(), 0600), 0);
        writeFile(folder.filePath(QStringLiteral("empty.ttf")), {});
        const QByteArray font = bundledFontBytes("GreatVibes-Regular.ttf");
        writeFile(folder.filePath(QStringLiteral("cut.ttf")), font.left(font.size() / 2));
        writeFile(folder.filePath(QStringLiteral("header.ttf")), font.left(20));
        const CliRun run =
            runCli(nameArguments(kChinese, kEnglish) + args({"--face", face, "-o", "sheet.bmp"}), folder.path());
        QCOMPARE(run.status, 2);
        QCOMPARE(run.errLines().value(0), QStringLiteral("signature-designer: ") + line);
        QVERIFY(run.errLines().value(1).startsWith(QStringLiteral("Usage: signature-designer")));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("sheet.bmp"))));
    }

    // A face that is a font but lacks a character of the name its tile shows, or draws it blank, fails
    // (exit 1) instead of having the name drawn in another font or not at all.
    void shouldFailWhenAChosenFaceCannotDrawTheName_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line"); // empty: the sheet is written
        QTest::newRow("a family without the Chinese name's characters")
            << args({"--face", "1=Great Vibes"})
            << QStringLiteral("tile 1's face “Great Vibes” has no glyph for “王羲之”");
        QTest::newRow("a font file without them")
            << args({"--face", "3=" SIGNATURE_FONTS_DIR "/DancingScript-Regular.ttf"})
            << QStringLiteral("tile 3's face “Dancing Script” has no glyph for “王羲之”");
        QTest::newRow("an installed family without them")
            << args({"--face", "2=DejaVu Sans"})
            << QStringLiteral("tile 2's face “DejaVu Sans” has no glyph for “王羲之”");
        QTest::newRow("a font file whose glyphs are blank")
            << args({"--face", "6=blank.ttf"})
            << QStringLiteral("tile 6's face “Great Vibes” draws nothing for “WangXizh”: its font file is damaged");
        QTest::newRow("only the tiles drawn count") << args({"--tile", "5", "--face", "1=Great Vibes"}) << QString();
        QTest::newRow("a face that has them") << args({"--face", "5=Dancing Script"}) << QString();
    }
    void shouldFailWhenAChosenFaceCannotDrawTheName()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QTemporaryDir folder;
        writeFile(folder.filePath(QStringLiteral("blank.ttf")),
                  withBlankGlyphs(bundledFontBytes("GreatVibes-Regular.ttf")));
        const CliRun run =
            runCli(nameArguments(kChinese, kEnglish) + arguments + args({"-o", "sheet.bmp"}), folder.path());
        const bool written = QFileInfo::exists(folder.filePath(QStringLiteral("sheet.bmp")));
        if (line.isEmpty()) {
            QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
            QVERIFY(written);
            return;
        }
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errLines(), QStringList{QStringLiteral("signature-designer: ") + line});
        QVERIFY(!written);
    }

    // A value repeated in a message is shown, never played: an escape sequence in it would recolour,
    // clear or retitle the user's terminal.
    void shouldShowControlCharactersInValuesEscaped_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        const QString sheet = QStringLiteral("sheet.bmp");
        QTest::newRow("an ink") << args({"--ink", "\x1b[31mred", "-o", sheet}) << 2
                                << QStringLiteral("--ink takes a colour name or #RRGGBB, not “\\x1B[31mred”");
        QTest::newRow("an unknown option")
            << args({"--\x1b[2Jx", "-o", sheet}) << 2 << QStringLiteral("Unknown option '\\x1B[2Jx'.");
        QTest::newRow("an argument") << args({"a\nb\r", "-o", sheet}) << 2
                                     << QStringLiteral("unexpected argument “a\\nb\\r”");
        QTest::newRow("a bidirectional override")
            << args({"--ink", "\u202Ered", "-o", sheet}) << 2
            << QStringLiteral("--ink takes a colour name or #RRGGBB, not “\\u202Ered”");
        QTest::newRow("a family") << args({"--face", "1=\x1b[5mFace", "-o", sheet}) << 2
                                  << QStringLiteral("no font family “\\x1B[5mFace” is installed");
        QTest::newRow("an output file") << args({"-o", "\x1b]0;title\x07/sheet.bmp"}) << 1
                                        << QStringLiteral(
                                               "cannot write \\x1B]0;title\\x07/sheet.bmp: No such file or directory");
        QTest::newRow("a list") << args({"--batch", "\x7f\x1b[31m.csv", "--output-dir", "out"}) << 1
                                << QStringLiteral("cannot read \\x7F\\x1B[31m.csv: No such file or directory");
    }
    void shouldShowControlCharactersInValuesEscaped()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, line);
        QTemporaryDir folder;
        const CliRun run = runCli(arguments, folder.path());
        QCOMPARE(run.status, status);
        QCOMPARE(run.errLines().value(0), QStringLiteral("signature-designer: ") + line);
        QVERIFY2(!hasRawControlCharacters(run.err), run.err.toUtf8().toPercentEncoding(" /:'").constData());
    }

    // Started with a standard stream closed, the program says so, instead of reading or writing
    // whatever file next took the stream's number.
    void shouldSayThatAStandardStreamIsClosed_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("line");
        QTest::newRow("a batch from a closed standard input")
            << QStringLiteral("\"$PROGRAM\" --batch - --output-dir out <&-")
            << QStringLiteral("cannot read standard input: it is closed");
        QTest::newRow("a picture to a closed standard output")
            << QStringLiteral("\"$PROGRAM\" --chinese 王 --format png -o - >&-")
            << QStringLiteral("cannot write to standard output: it is closed");
    }
    void shouldSayThatAStandardStreamIsClosed()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, line);
        QTemporaryDir folder;
        const CliRun run = runCliInShell(commandLine, folder.path());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errLines(), QStringList{QStringLiteral("signature-designer: ") + line});
        QCOMPARE(filesIn(folder.path()), QStringList());
    }

    // The command line draws on the offscreen platform whatever platform the environment names
    // (it names its own to the toolkit as an argument, which outranks the environment).
    void shouldDrawWhateverPlatformTheEnvironmentNames_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("X11, with no display") << QStringLiteral("xcb");
        QTest::newRow("Wayland, with no compositor") << QStringLiteral("wayland");
        QTest::newRow("a platform that is not installed") << QStringLiteral("no-such-platform");
    }
    void shouldDrawWhateverPlatformTheEnvironmentNames()
    {
        QFETCH(QString, platform);
        QTemporaryDir folder;
        const CliRun run = runCli(nameArguments(kChinese, kEnglish) + args({"-o", "sheet.bmp"}), folder.path(), {},
                                  {{QStringLiteral("QT_QPA_PLATFORM"), platform}});
        QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("sheet.bmp"))).size(), qint64(324054));
    }

    // One output registers only the faces it draws in, never the tiles' other files as the window
    // does when it first draws: with every bundled file there but Long Cang (tile 3's face), a tile
    // drawn without it is written and nothing is said about the missing file, in any language.
    void shouldRegisterOnlyTheFacesAnOutputDrawsIn_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("tile 5") << args({"--english", "Wang Xizhi", "--tile", "5", "-o", "tile.bmp"});
        QTest::newRow("tile 1, PNG") << args({"--chinese", "王", "--tile", "1", "-o", "tile.png"});
    }
    void shouldRegisterOnlyTheFacesAnOutputDrawsIn()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        const QDir fonts(folder.filePath(QStringLiteral("fonts")));
        QVERIFY(fonts.mkpath(QStringLiteral(".")));
        for (const QString &file : QDir(QStringLiteral(SIGNATURE_FONTS_DIR)).entryList({QStringLiteral("*.ttf")}))
            if (file != QLatin1String("LongCang-Regular.ttf"))
                QVERIFY(QFile::link(QStringLiteral(SIGNATURE_FONTS_DIR "/") + file, fonts.filePath(file)));
        const CliRun run = runCli(arguments, folder.path(), {}, {{QStringLiteral("SIGNATURE_FONTS_DIR"), fonts.path()}});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QVERIFY(QFileInfo(folder.filePath(arguments.constLast())).size() > 0);
    }

    // The command line speaks English, whatever the locale: the system's reasons too, and the note
    // about a broken install that the window gives in Chinese.
    void shouldSpeakEnglishInAChineseLocale_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("brokenInstall");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QStringList missing;
        for (const BundledFace &face : bundledFaces())
            missing.append(QString::fromLatin1(face.file));
        const QString broken = QStringLiteral("the bundled font files %1 are missing (looked for in %2); the "
                                              "tiles that use them are drawn in other fonts")
                                   .arg(missing.join(QStringLiteral(", ")), QStringLiteral("%1"));
        QTest::newRow("a list under a file") << args({"--batch", "names.csv/x", "--output-dir", "out"}) << false << 1
                                             << QStringLiteral("cannot read names.csv/x: Not a directory");
        QTest::newRow("a list that is a folder") << args({"--batch", "fonts", "--output-dir", "out"}) << false << 1
                                                 << QStringLiteral("cannot read fonts: Is a directory");
        QTest::newRow("a font file under a file")
            << args({"--face", "1=names.csv/x.ttf", "-o", "sheet.bmp"}) << false << 2
            << QStringLiteral("cannot read names.csv/x.ttf: Not a directory");
        QTest::newRow("a broken install, a batch")
            << args({"--batch", "names.csv", "--output-dir", "out"}) << true << 0 << broken;
        QTest::newRow("a broken install, one sheet")
            << args({"--chinese", "王", "-o", "sheet.bmp"}) << true << 0 << broken;
    }
    void shouldSpeakEnglishInAChineseLocale()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, brokenInstall);
        QFETCH(int, status);
        QFETCH(QString, line);
        if (!makeChineseLocale())
            QSKIP("localedef cannot make a Chinese locale here");
        QTemporaryDir folder;
        writeFile(folder.filePath(QStringLiteral("names.csv")), "王羲之,Wang Xizhi\n");
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("fonts")));
        CliEnvironment chinese{{QStringLiteral("LOCPATH"), m_chineseLocale.path()},
                               {QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8")},
                               {QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8")}};
        if (brokenInstall) // an empty folder: not one of the bundled files is there
            chinese.insert(QStringLiteral("SIGNATURE_FONTS_DIR"), folder.filePath(QStringLiteral("fonts")));
        const CliRun run = runCli(arguments, folder.path(), {}, chinese);
        QCOMPARE(run.status, status);
        if (brokenInstall)
            line = line.arg(folder.filePath(QStringLiteral("fonts")));
        QCOMPARE(run.errLines().value(0), QStringLiteral("signature-designer: ") + line);
        QVERIFY2(!run.err.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(run.err));
    }

    // A character that no installed font can draw is named on standard error, with the tiles it is on, and the
    // output is not written (status 1) unless --allow-missing asks for it as the window draws it: a placeholder
    // box, in exactly the sheet the window saves.
    void shouldReportCharactersNoFontHasUnlessAllowed_data()
    {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines"); // empty: nothing to report
        const QString privateUse = QString::fromUcs4(U"\U0010FFFD");
        const QString extensionE = QString::fromUcs4(U"\U0002B820");
        const QString allow = QStringLiteral(" (--allow-missing draws such characters as boxes)");
        QTest::newRow("the sheet, the Chinese name")
            << QStringLiteral("王") + privateUse + QStringLiteral("之") << kEnglish << args({"-o", "out.bmp"})
            << QStringList{QStringLiteral("tiles 1, 2, 3, 4: no installed font can draw U+10FFFD") + allow};
        QTest::newRow("the sheet, both names")
            << QStringLiteral("王") + extensionE + QStringLiteral("之") + privateUse + extensionE
            << QStringLiteral("Wang ") + privateUse << args({"-o", "out.bmp"})
            << QStringList{QStringLiteral("tiles 1, 2, 3, 4: no installed font can draw U+2B820, U+10FFFD") + allow,
                           QStringLiteral("tiles 5, 6: no installed font can draw U+10FFFD") + allow};
        QTest::newRow("one tile of the romanised name, to standard output")
            << kChinese << QStringLiteral("Wang ") + privateUse << args({"--tile", "6", "--format", "png", "-o", "-"})
            << QStringList{QStringLiteral("tile 6: no installed font can draw U+10FFFD") + allow};
        QTest::newRow("a tile whose own name can be drawn")
            << QStringLiteral("王") + privateUse << kEnglish << args({"--tile", "5", "-o", "out.png"}) << QStringList();
    }
    void shouldReportCharactersNoFontHasUnlessAllowed()
    {
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
        QTemporaryDir folder;
        CliRun run = runCli(nameArguments(chinese, english) + arguments, folder.path());
        QCOMPARE(run.status, lines.isEmpty() ? 0 : 1);
        QStringList said;
        for (const QString &line : lines)
            said.append(QStringLiteral("signature-designer: ") + line);
        QCOMPARE(run.errLines(), said);
        const bool toStandardOutput = arguments.last() == QLatin1String("-");
        QCOMPARE(run.out.isEmpty(), !lines.isEmpty() || !toStandardOutput);
        QCOMPARE(filesIn(folder.path()).isEmpty(), !lines.isEmpty() || toStandardOutput);

        run = runCli(nameArguments(chinese, english) + arguments + QStringList{QStringLiteral("--allow-missing")},
                     folder.path());
        QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
        if (arguments.contains(QStringLiteral("out.bmp")))
            COMPARE_BYTES(fileBytes(folder.filePath(QStringLiteral("out.bmp"))), savedByTheWindow(chinese, english, true),
                          QStringLiteral("sheet.bmp"));
    }

    // In a batch, a row with such a character is a failed row, named by its line, and the other rows are
    // written; with --allow-missing it is written as the window would save it.
    void shouldReportTheBatchRowsWithCharactersNoFontHasUnlessAllowed()
    {
        QTemporaryDir folder;
        const QString missing = QStringLiteral("王") + QString::fromUcs4(U"\U0010FFFD") + QStringLiteral("之");
        QFile names(folder.filePath(QStringLiteral("names.csv")));
        QVERIFY(names.open(QIODevice::WriteOnly));
        names.write("王羲之,Wang Xizhi\n" + missing.toUtf8() + ",Wang Xizhi\n");
        names.close();
        const QStringList batch = args({"--batch", "names.csv", "--output-dir", "out"});
        CliRun run = runCli(batch, folder.path());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errLines(), (QStringList{QStringLiteral("names.csv:2: tiles 1, 2, 3, 4: no installed font can draw "
                                                             "U+10FFFD (--allow-missing draws such characters as boxes)"),
                                              QStringLiteral("1 written, 1 failed, 0 skipped")}));
        const QString out = folder.filePath(QStringLiteral("out"));
        QCOMPARE(filesIn(out), QStringList{QStringLiteral("王羲之.bmp")});

        run = runCli(batch + QStringList{QStringLiteral("--allow-missing")}, folder.path());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errLines(), QStringList{QStringLiteral("1 written, 0 failed, 1 skipped")});
        QStringList files = filesIn(out);
        QCOMPARE(files.size(), 2);
        files.removeOne(QStringLiteral("王羲之.bmp"));
        COMPARE_BYTES(fileBytes(QDir(out).filePath(files.first())), savedByTheWindow(missing, kEnglish, true),
                      QStringLiteral("row2.bmp"));
    }

    // The command line is its own module without the window's code: the dynamic loader, asked to list
    // every object it maps (LD_DEBUG=files, on standard error), maps the toolkit's Gui library and never
    // its Widgets one.
    void shouldNotLoadTheWidgetsLibrary_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")};
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
        QTest::newRow("a sheet") << nameArguments(kChinese, kEnglish) + args({QStringLiteral("-o"), "mapped.bmp"});
        QTest::newRow("a design") << nameArguments(kChinese, kEnglish) +
                                         args({QStringLiteral("--design"), "-o", "mapped.png"});
        QTest::newRow("--list-faces") << QStringList{QStringLiteral("--list-faces")};
    }
    void shouldNotLoadTheWidgetsLibrary()
    {
        QFETCH(QStringList, arguments);
        const CliRun run = runCli(arguments, m_folder.path(), {}, {{QStringLiteral("LD_DEBUG"), QStringLiteral("files")}});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(QStringLiteral("file=libQt6Gui.so")), qPrintable(run.err.left(2000)));
        QVERIFY2(!run.err.contains(QStringLiteral("libQt6Widgets")),
                 qPrintable(run.errLines().filter(QStringLiteral("libQt6Widgets")).join(QLatin1Char('\n'))));
    }

    void shouldShowHelpAndVersionOnStandardOutput()
    {
        const CliRun help = runCli({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        for (const char *option : {"--chinese", "--english", "--output", "--tile", "--scale", "--background", "--ink",
                                   "--trim", "--no-caption", "--face", "--batch", "--output-dir", "--overwrite",
                                   "--jobs", "--shard", "--light", "--format", "--allow-missing"})
            QVERIFY2(help.out.contains(option), option);
        const CliRun version = runCli({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QByteArray("signature-designer 1.0\n"));
        QVERIFY(help.err.isEmpty() && version.err.isEmpty());
    }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
