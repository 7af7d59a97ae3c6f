// A writer to stop part-way: writes SIZE bytes of 'N' to FILE with WriteToFile, in a process that may
// write files of at most LIMIT bytes. At the limit, "die" lets SIGXFSZ end the process there, as a kill
// part-way through a write would; "wait" keeps it alive there, holding whatever it has made, prints
// "waiting" and waits to be killed. Exits 0 when the write returned, 3 when the limit could not be set.
//     write_probe FILE SIZE LIMIT die|wait
#include "export/file_writer.h"

#include <QByteArray>
#include <QFile>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void waitToBeKilled(int)
{
    static const char kWaiting[] = "waiting\n";
    if (::write(STDOUT_FILENO, kWaiting, sizeof kWaiting - 1) < 0) {
        // Nobody hears it; the test then times out waiting, which says enough.
    }
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5 || (std::strcmp(argv[4], "die") != 0 && std::strcmp(argv[4], "wait") != 0))
        return 2;
    const rlim_t limit = std::strtoull(argv[3], nullptr, 10);
    const rlimit fileSize{limit, limit};
    const rlimit noCore{0, 0}; // a death by SIGXFSZ would otherwise dump core
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0 || ::setrlimit(RLIMIT_CORE, &noCore) != 0)
        return 3;
    std::signal(SIGXFSZ, std::strcmp(argv[4], "die") == 0 ? SIG_DFL : waitToBeKilled);
    const QByteArray bytes(qsizetype(std::strtoll(argv[2], nullptr, 10)), 'N');
    sig::WriteToFile(QFile::decodeName(argv[1]), bytes);
    return 0;
}
