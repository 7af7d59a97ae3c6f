#include "app/display_check.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sig {

namespace {

const char kPlatformInterface[] = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface";

bool isSet(const char *name)
{
    return std::getenv(name) != nullptr;
}

QString environment(const char *name)
{
    return QString::fromLocal8Bit(std::getenv(name));
}

// The value that follows the last `-option` (or `--option`) among the arguments; null when none does.
QString lastArgumentValue(int argc, char **argv, const char *option)
{
    QString value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char *argument = argv[i];
        if (argument == nullptr || argument[0] != '-')
            continue;
        if (argument[1] == '-')
            ++argument;
        if (std::strcmp(argument + 1, option) == 0)
            value = QString::fromLocal8Bit(argv[++i]);
    }
    return value;
}

// The folders the toolkit looks for platform plug-ins in.
QStringList pluginFolders(int argc, char **argv)
{
    QStringList folders;
    for (const QString &named :
         {lastArgumentValue(argc, argv, "platformpluginpath"), environment("QT_QPA_PLATFORM_PLUGIN_PATH")})
        if (!named.isEmpty())
            folders.append(named);
    const QStringList pluginPaths = environment("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : pluginPaths)
        folders.append(path + QStringLiteral("/platforms"));
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    folders.append(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/platforms"));
    return folders;
}

bool pluginHasKey(const QString &file, const QString &name)
{
    const QJsonObject meta = QPluginLoader(file).metaData();
    if (!meta.value(QStringLiteral("IID")).toString().startsWith(QLatin1String(kPlatformInterface)))
        return false;
    const QJsonArray keys = meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
    for (const QJsonValue &key : keys)
        if (key.toString().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether a plug-in for platform `name` is installed. Its metadata says which names it serves; the
// file named after the platform is read first, as it usually is the one.
bool pluginInstalled(const QString &name, const QStringList &folders)
{
    const QString likely = QStringLiteral("libq") + name + QStringLiteral(".so");
    for (const QString &folder : folders) {
        QStringList files = QDir(folder).entryList({QStringLiteral("*.so")}, QDir::Files);
        if (files.removeOne(likely))
            files.prepend(likely);
        for (const QString &file : std::as_const(files))
            if (pluginHasKey(folder + QLatin1Char('/') + file, name))
                return true;
    }
    return false;
}

// The X server named by DISPLAY accepts a connection, authorisation included, as the xcb plug-in will
// make it. libxcb is opened at run time: the command line never needs it, and without it the xcb
// plug-in cannot load either. It stays loaded for the plug-in.
bool xServerAnswers()
{
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    void *library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    const auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr)
        return false;
    void *connection = connect(nullptr, nullptr); // never null: a failed one carries its error
    const bool answered = connection != nullptr && hasError(connection) == 0;
    if (connection != nullptr)
        disconnect(connection);
    return answered;
}

// The Wayland compositor is reachable as libwayland-client finds it: a socket handed over in
// WAYLAND_SOCKET, else the socket WAYLAND_DISPLAY names ("wayland-0" when unset), relative to
// XDG_RUNTIME_DIR unless it is a path.
bool compositorAnswers()
{
    if (const char *handed = std::getenv("WAYLAND_SOCKET")) {
        char *end = nullptr;
        const long descriptor = std::strtol(handed, &end, 10);
        return end != handed && *end == '\0' && descriptor >= 0 && descriptor <= 65535 &&
               fcntl(int(descriptor), F_GETFD) != -1;
    }
    QByteArray path = isSet("WAYLAND_DISPLAY") ? QByteArray(std::getenv("WAYLAND_DISPLAY")) : QByteArray("wayland-0");
    if (!path.startsWith('/')) {
        if (!isSet("XDG_RUNTIME_DIR"))
            return false;
        path = QByteArray(std::getenv("XDG_RUNTIME_DIR")) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answered = ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(socket);
    return answered;
}

bool platformOpens(const QString &name, const QStringList &folders)
{
    if (!pluginInstalled(name, folders))
        return false;
    if (name == QLatin1String("xcb"))
        return xServerAnswers();
    if (name.startsWith(QLatin1String("wayland")))
        return compositorAnswers();
    return true; // offscreen, minimal, vnc …: nothing to reach
}

} // namespace

const char kNoDisplayMessage[] =
    "需要图形显示：没有能打开的显示（DISPLAY、WAYLAND_DISPLAY 没有设置，或所指的显示连不上，或 QT_QPA_PLATFORM "
    "所指的平台没有安装）。无显示时请用 xvfb-run 或 QT_QPA_PLATFORM=offscreen 运行。 / A graphical display is "
    "needed: none can be opened (DISPLAY and WAYLAND_DISPLAY are not set or name no display that answers, or "
    "QT_QPA_PLATFORM names a platform that is not installed); run it under xvfb-run or with "
    "QT_QPA_PLATFORM=offscreen.\n";

// As the toolkit (6.4) chooses: Wayland first when the session is one or WAYLAND_DISPLAY is set at all.
QStringList platformCandidates(int argc, char **argv)
{
    QString list = lastArgumentValue(argc, argv, "platform");
    if (list.isNull())
        list = environment("QT_QPA_PLATFORM");
    if (list.isEmpty()) {
        const bool wayland = isSet("WAYLAND_DISPLAY") || environment("XDG_SESSION_TYPE") == QLatin1String("wayland");
        list = wayland ? QStringLiteral("wayland;xcb") : QStringLiteral("xcb");
    }
    QStringList names;
    const QStringList entries = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0, QString::SectionSkipEmpty).toLower();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool hasDisplayFor(int argc, char **argv)
{
    const QStringList folders = pluginFolders(argc, argv);
    const QStringList candidates = platformCandidates(argc, argv);
    for (const QString &name : candidates)
        if (platformOpens(name, folders))
            return true;
    return false;
}

} // namespace sig
