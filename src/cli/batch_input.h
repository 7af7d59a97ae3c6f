#pragma once

#include "cli/cli_options.h"

#include <QIODevice>
#include <QString>

namespace sig {

// The list of names a batch reads: a file, or standard input for "-", read through its descriptor, so
// that a failure is worded from its errno in English whatever the locale.
class BatchInput final : public QIODevice
{
public:
    BatchInput() = default;
    ~BatchInput() override;
    BatchInput(const BatchInput &) = delete;
    BatchInput &operator=(const BatchInput &) = delete;

    // Opens the list for reading; why it cannot be read ("No such file or directory"), else empty.
    // A closed standard input is reported by the caller, which alone knows that it was closed.
    QString openList(const QString &name);

    // The rows of `shard` in the list, for the progress line, read through a reader of its own that
    // leaves this one where it is; -1 unless the list is a regular file. A pipe (<(...), /dev/stdin
    // fed by another program) can be read only once: counting its rows would leave none to draw.
    qint64 countShardRows(const Shard &shard, ExportFormat format) const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    int m_fd = -1;
    bool m_owned = false; // standard input is not closed here
    qint64 m_start = -1;  // where a regular file is read from; -1 for anything else
};

} // namespace sig
