#include "app/globals.h"
#include "app/program_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace sig;

namespace {

// Everything that decides which platform the toolkit opens and where it finds it.
const char *const kPlatformVariables[] = {"DISPLAY",
                                          "WAYLAND_DISPLAY",
                                          "WAYLAND_SOCKET",
                                          "QT_QPA_PLATFORM",
                                          "XDG_SESSION_TYPE",
                                          "XDG_RUNTIME_DIR",
                                          "QT_QPA_PLATFORM_PLUGIN_PATH"};

// Set in the environment of this test started again as a child: it then runs the real ProgramMain
// and prints what the window's own toolkit texts say instead of running the tests.
const char kProbeVariable[] = "SIGNATURE_PROGRAM_MAIN_PROBE";

// The file of a Unix socket bound at `path` and closed at once: what a compositor that has gone leaves.
bool leaveStaleSocket(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}

// The toolkit's own texts as the real program shows them: the entries of a field's standard menu and
// the standard buttons of a message box, one a line.
void printToolkitTexts(MainWindow &window)
{
    const std::unique_ptr<QMenu> menu(window.chineseField()->createStandardContextMenu());
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions)
        if (!action->isSeparator())
            std::printf("menu: %s\n", action->text().toUtf8().constData());
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No, &window);
    for (QMessageBox::StandardButton which : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
        std::printf("button: %s\n", box.button(which)->text().toUtf8().constData());
    std::fflush(stdout);
}

int probeProgramMain(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true); // the remembered faces of a test folder
    ProgramHooks hooks;
    hooks.onCreated = [](MainWindow &window) {
        OnMainWindowCreated(window);
        printToolkitTexts(window);
        QTimer::singleShot(0, &window, &QWidget::close);
    };
    return ProgramMain(argc, argv, hooks);
}

} // namespace

// Start-up outside a desktop: the program must say that it needs a display, not abort; and the
// toolkit's own dialogs and menus speak Chinese like the rest of the window.
class TestProgramMain : public QObject
{
    Q_OBJECT
    QProcess m_xvfb;
    QString m_liveDisplay;   // ":N" of an X server this test started
    QString m_deadDisplay;   // ":N" of none
    QTemporaryDir m_runtime; // XDG_RUNTIME_DIR: wayland-stale is a dead socket's file

    // The row's variables with the test's places filled in.
    QStringList filled(QStringList variables) const
    {
        for (QString &variable : variables) {
            variable.replace(QStringLiteral("$LIVE"), m_liveDisplay);
            variable.replace(QStringLiteral("$DEAD"), m_deadDisplay);
            variable.replace(QStringLiteral("$RUNTIME"), m_runtime.path());
        }
        return variables;
    }
    // This process's environment without any platform variable, and the row's ones with it.
    QProcessEnvironment platformEnvironment(const QStringList &variables) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : kPlatformVariables)
            environment.remove(QString::fromLatin1(name));
        for (const QString &variable : filled(variables))
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        return environment;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("320x240x24")});
        QVERIFY2(m_xvfb.waitForStarted(10000), "Xvfb is needed");
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine(), 20000);
        m_liveDisplay = QLatin1Char(':') + QString::fromLatin1(m_xvfb.readLine().trimmed());
        for (int n = 973; m_deadDisplay.isEmpty(); ++n)
            if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
                !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                m_deadDisplay = QStringLiteral(":%1").arg(n);
        QVERIFY(leaveStaleSocket(m_runtime.filePath(QStringLiteral("wayland-stale"))));
    }
    void cleanupTestCase()
    {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(10000);
    }

    // The program itself, in a child, with only the row's platform variables: it must come up where a
    // display answers, even after the toolkit has warned about a platform it could not open first.
    void shouldStartWhereADisplayAnswers_data()
    {
        QTest::addColumn<QStringList>("variables");
        const QString runtime = QStringLiteral("XDG_RUNTIME_DIR=$RUNTIME");
        QTest::newRow("DISPLAY naming a running X server") << QStringList{QStringLiteral("DISPLAY=$LIVE")};
        QTest::newRow("Wayland session without a compositor, beside a running X server")
            << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland"), runtime, QStringLiteral("DISPLAY=$LIVE")};
        QTest::newRow("platform forced by the environment") << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
        QTest::newRow("platform in capitals, with options")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=OFFSCREEN:fontengine=freetype")};
        QTest::newRow("a list whose second platform exists")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=bogus;offscreen")};
    }
    void shouldStartWhereADisplayAnswers()
    {
        QFETCH(QStringList, variables);
        QProcess program;
        program.setProcessEnvironment(platformEnvironment(variables));
        program.start(QStringLiteral(SIGNATURE_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted(10000));
        // Up and waiting for the user: still running well after its window would have shown.
        QVERIFY2(!program.waitForFinished(3000), qPrintable(QString::fromUtf8(program.readAllStandardError())));
        program.kill();
        program.waitForFinished(10000);
        QVERIFY(!program.readAllStandardError().contains("A graphical display is needed"));
    }

    // Every way of having no display ends the same: the one line, status 1, no core dump.
    void shouldSayADisplayIsNeededAndEndWithStatus1_data()
    {
        QTest::addColumn<QStringList>("variables");
        const QString runtime = QStringLiteral("XDG_RUNTIME_DIR=$RUNTIME");
        QTest::newRow("no display named") << QStringList();
        QTest::newRow("empty DISPLAY") << QStringList{QStringLiteral("DISPLAY=")};
        QTest::newRow("DISPLAY naming no X server") << QStringList{QStringLiteral("DISPLAY=$DEAD")};
        QTest::newRow("xcb forced, DISPLAY naming no X server")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=$DEAD")};
        QTest::newRow("QT_QPA_PLATFORM=bogus") << QStringList{QStringLiteral("QT_QPA_PLATFORM=bogus")};
        QTest::newRow("Wayland forced, only an X server")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), runtime, QStringLiteral("DISPLAY=$LIVE")};
        QTest::newRow("only WAYLAND_DISPLAY") << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-0"), runtime};
        QTest::newRow("WAYLAND_DISPLAY naming a gone compositor's socket")
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-stale"), runtime};
        QTest::newRow("a Wayland session whose compositor has gone") << QStringList{
            QStringLiteral("XDG_SESSION_TYPE=wayland"), QStringLiteral("WAYLAND_DISPLAY=wayland-stale"), runtime};
    }
    void shouldSayADisplayIsNeededAndEndWithStatus1()
    {
        QFETCH(QStringList, variables);
        QProcess program;
        program.setProcessEnvironment(platformEnvironment(variables));
        program.start(QStringLiteral(SIGNATURE_PROGRAM), QStringList());
        QVERIFY(program.waitForFinished(60000));
        const QString said = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(said));
        QCOMPARE(program.exitCode(), 1);
        QVERIFY(program.readAllStandardOutput().isEmpty());
        QVERIFY2(said.count(QLatin1Char('\n')) == 1 && said.endsWith(QLatin1Char('\n')), qPrintable(said));
        QVERIFY(said.startsWith(QStringLiteral("需要图形显示")));
        QVERIFY(said.contains(QStringLiteral("A graphical display is needed")));
        QVERIFY(said.contains(QStringLiteral("xvfb-run")));
        QVERIFY(said.contains(QStringLiteral("QT_QPA_PLATFORM=offscreen")));
    }

    // Any argument means the command line, which draws without a display.
    void shouldLeaveTheCommandLineAloneWithoutADisplay()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : kPlatformVariables)
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("DISPLAY"), m_deadDisplay);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(SIGNATURE_PROGRAM), {QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().contains("--chinese"));
        QVERIFY(!program.readAllStandardError().contains("A graphical display is needed"));
    }

    // The real start-up, in a child: the toolkit's texts in a field's menu and on a message box's
    // buttons are Chinese.
    void shouldShowTheToolkitsOwnTextsInChinese()
    {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm")))
            QFAIL("qtbase_zh_CN.qm is not installed (Debian package qt6-translations-l10n)");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kProbeVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(probe.waitForFinished(60000));
        const QString said = QString::fromUtf8(probe.readAllStandardOutput());
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 qPrintable(QString::fromUtf8(probe.readAllStandardError())));
        for (const QString &expected :
             {QStringLiteral("menu: 撤消"), QStringLiteral("menu: 重做"), QStringLiteral("menu: 剪切"),
              QStringLiteral("menu: 复制"), QStringLiteral("menu: 粘贴"), QStringLiteral("button: 确定"),
              QStringLiteral("button: 取消")})
            QVERIFY2(said.contains(expected), qPrintable(said));
        for (const QString &english : {QStringLiteral("Undo"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                                       QStringLiteral("button: OK"), QStringLiteral("Cancel")})
            QVERIFY2(!said.contains(english), qPrintable(said));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kProbeVariable))
        return probeProgramMain(argc, argv);
    QCoreApplication application(argc, argv);
    TestProgramMain test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program_main.moc"
