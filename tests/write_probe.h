#pragma once

// tests/write_probe (WRITE_PROBE, set by the build): a writer stopped part-way through a write by a
// file-size limit, dead or alive.

#include <QProcess>
#include <QString>
#include <QStringList>

// The probe writing `size` bytes to `target`, ended by SIGXFSZ at `limit` bytes, as a kill part-way
// through the write would end it. True when it ended so.
inline bool killedWriting(const QString &target, int size, int limit)
{
    QProcess probe;
    probe.start(QStringLiteral(WRITE_PROBE),
                {target, QString::number(size), QString::number(limit), QStringLiteral("die")});
    return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::CrashExit;
}

// The probe writing `size` bytes to `target`, stopped alive at `limit` bytes and holding whatever it
// has made until `probe` is killed. True once it is there.
inline bool stoppedWriting(QProcess &probe, const QString &target, int size, int limit)
{
    probe.start(QStringLiteral(WRITE_PROBE),
                {target, QString::number(size), QString::number(limit), QStringLiteral("wait")});
    return probe.waitForStarted() && probe.waitForReadyRead(60000) && probe.readAllStandardOutput() == "waiting\n";
}
