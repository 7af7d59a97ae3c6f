#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the real program with arguments, as a user's shell would start it.
struct CliRun
{
    int status = -1; // the exit status; -1 when it crashed or hung
    QByteArray out;
    QString err;
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Variables set for one run (over the test's own environment), e.g. a locale or SIGNATURE_FONTS_DIR.
using CliEnvironment = QHash<QString, QString>;

inline CliRun runProcess(const QString &executable, const QStringList &arguments, const QString &folder,
                         const QByteArray &input, const CliEnvironment &variables)
{
    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The command line needs no display, and must not use one that happens to be there.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("PROGRAM"), QStringLiteral(SIGNATURE_PROGRAM));
    for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
        environment.insert(it.key(), it.value());
    program.setProcessEnvironment(environment);
    program.start(executable, arguments);
    CliRun run;
    if (!program.waitForStarted(30000))
        return run;
    program.write(input);
    program.closeWriteChannel();
    if (!program.waitForFinished(240000))
        program.kill();
    run.out = program.readAllStandardOutput();
    run.err = QString::fromUtf8(program.readAllStandardError());
    if (program.exitStatus() == QProcess::NormalExit)
        run.status = program.exitCode();
    return run;
}

inline CliRun runCli(const QStringList &arguments, const QString &folder = QDir::currentPath(),
                     const QByteArray &input = {}, const CliEnvironment &variables = {})
{
    return runProcess(QStringLiteral(SIGNATURE_PROGRAM), arguments, folder, input, variables);
}

// A shell command line that starts the program as "$PROGRAM", for what only a shell sets up: a
// closed standard stream (<&-), a pipe, a process substitution.
inline CliRun runCliInShell(const QString &commandLine, const QString &folder = QDir::currentPath())
{
    return runProcess(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), commandLine}, folder, {}, {});
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
