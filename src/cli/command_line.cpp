#include "cli/command_line.h"

#include "cli/batch_run.h"
#include "cli/cli_faces.h"
#include "cli/cli_options.h"
#include "cli/design_options.h"
#include "cli/design_output.h"
#include "cli/list_faces.h"
#include "cli/messages.h"
#include "cli/seal_output.h"
#include "cli/practice_output.h"
#include "cli/single_output.h"
#include "fonts/face_catalogue.h"
#include "model/tile_set.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace sig {

namespace {

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// Strictly UTF-8, so that a mangled name is refused instead of drawn with replacement marks.
bool decodeArguments(int argc, char **argv, QStringList &arguments)
{
    for (int i = 0; i < argc; ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        arguments.append(decoder.decode(QByteArrayView(argv[i])));
        if (decoder.hasError())
            return false;
    }
    return true;
}

// The command line's standard error carries its own lines only: the toolkit's notes (a missing
// runtime folder, say) would read as the program's. What it does say may name a file the user gave.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        print(stderr, escapedControls(message) + QLatin1Char('\n'));
}

int usageError(const QString &message)
{
    printError(message);
    print(stderr, cliUsageText());
    return 2;
}

// The standard streams the program was started without. Each closed one gets /dev/null in its place
// at once, before anything else is opened: the next file opened would otherwise take its number, and
// a batch reading "-" would read whatever that file holds (a font file), or a picture written to "-"
// go into it.
struct ClosedStreams
{
    bool input = false;
    bool output = false;
};

ClosedStreams claimClosedStreams()
{
    ClosedStreams closed;
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number, which is this one, as the streams are looked at in order.
        const int null = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != stream) {
            ::dup2(null, stream);
            ::close(null);
        }
        closed.input = closed.input || stream == STDIN_FILENO;
        closed.output = closed.output || stream == STDOUT_FILENO;
    }
    return closed;
}

int showHelpOrVersion(CliAction action, int argc, char **argv)
{
    QCoreApplication application(argc, argv); // the parser takes the program's name from it
    if (action == CliAction::Version)
        print(stdout, QStringLiteral("signature-designer %1\n").arg(QStringLiteral(SIGNATURE_VERSION)));
    else
        print(stdout, cliHelpText());
    return 0;
}

int runBatchOf(const CliOptions &options)
{
    loadWindowFaces(); // a batch draws every face: loaded as the window loads them
    const TileFaces faces = chooseTileFaces(options.faces, options.designFace);
    if (!faces.error.isEmpty())
        return usageError(faces.error);
    applyShaping(*faces.faces, options);
    const std::optional<Design> design =
        options.designOutput ? std::optional<Design>(commandLineDesign(options, faces)) : std::nullopt;
    // On this thread, which reads the rows: the check's fonts belong to it.
    const RowCheck check = [&](const QString &chinese, const QString &english) {
        if (!design)
            return faces.check.problem(*faces.faces, options.tile, chinese, english);
        const QString name = designedName(chinese, english);
        return name.isEmpty() ? QStringLiteral("no name to design")
                              : faces.check.designProblem(name, designTile(options));
    };
    return runBatch(options, *faces.faces, check, design);
}

int run(const CliOptions &options, ClosedStreams closed)
{
    if (options.batch == QLatin1String("-") && closed.input) {
        printError(QStringLiteral("cannot read standard input: it is closed"));
        return 1;
    }
    if (options.output == QLatin1String("-") && closed.output) {
        printError(QStringLiteral("cannot write to standard output: it is closed"));
        return 1;
    }
    if (options.seal)
        return options.batch.isEmpty() ? runSealOutput(options) : runSealBatch(options);
    if (!options.batch.isEmpty())
        return runBatchOf(options);
    if (options.listFaces) {
        print(stdout, faceListText(options));
        return 0;
    }
    const TileFaces faces = chooseTileFaces(options.faces, options.designFace);
    if (!faces.error.isEmpty())
        return usageError(faces.error);
    if (options.practiceSheet)
        return runPracticeSheet(options, faces);
    applyShaping(*faces.faces, options);
    return runSingleOutput(options, faces);
}

// The end of a run: every file it wrote is written and closed by now, and only memory is left, the
// toolkit's and the fonts', which the system takes back at once at the process's end. Handing it back
// piece by piece would take about 2 ms, a tenth of a sheet. Standard output and error are flushed
// and the process ends with `status` here. A build with the address sanitizer returns instead, so
// that its leak check sees everything handed back as it should be.
int endRun(int status)
{
#ifdef __SANITIZE_ADDRESS__
    return status;
#else
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

} // namespace

int runCommandLine(int argc, char **argv, const std::function<void()> &awaitFontSystem)
{
    const ClosedStreams closed = claimClosedStreams();
    QStringList arguments;
    if (!decodeArguments(argc, argv, arguments))
        return usageError(QStringLiteral("an argument is not valid UTF-8"));
    const CliParse parsed = parseCliArguments(arguments);
    if (parsed.action == CliAction::UsageError)
        return usageError(parsed.error);
    if (parsed.action != CliAction::Run && parsed.action != CliAction::ListFaces)
        return showHelpOrVersion(parsed.action, argc, argv);
    qInstallMessageHandler(&quietMessages);
    // No display is needed, whatever the environment says: the platform is named to the toolkit as an
    // argument, which outranks QT_QPA_PLATFORM. Every argument is read above; the toolkit takes none of
    // them. The environment is left as it is, for fontconfig may be reading it on another thread while
    // the application object is made.
    char platformOption[] = "-platform";
    char platformName[] = "offscreen";
    char *applicationArgv[] = {argv[0], platformOption, platformName, nullptr};
    int applicationArgc = 3;
    QGuiApplication application(applicationArgc, applicationArgv);
    QCoreApplication::setApplicationName(QStringLiteral("signature-designer"));
    if (awaitFontSystem)
        awaitFontSystem();
    // Which fonts are loaded decides which one draws a character the faces lack: the command line
    // chooses them itself (cli_faces.h), so drawing never registers the window's on top.
    registerTileFacesOnlyWhenAsked();
    // Before anything asks for a font: the toolkit lists these with the installed fonts when it first
    // reads the list, and the window's faces then cost the command line no font file opened.
    registerTileFacesFromCache();
    return endRun(run(parsed.options, closed));
}

} // namespace sig
