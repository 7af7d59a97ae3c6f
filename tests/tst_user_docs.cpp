// The installed manual page and the software-centre text describe the program as built: the files it
// keeps, the entries of its menus, the formats it exports, the button that draws the tiles, how many
// fonts come with it. The facts are read from the program itself, run in this process as it starts
// for a user (its own application name, a home folder of its own, no test folders); the texts are the
// files that the package installs.
#include "app/globals.h"
#include "app/program_main.h"
#include "export/export_options.h"
#include "fake_prompts.h"
#include "fonts/face_catalogue.h"
#include "fonts/face_kinds.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/tile_faces.h"
#include "ui/tile_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

using namespace sig;

namespace {

struct ProgramFacts
{
    QString settingsFile; // with the home folder written as ~
    QString fontFolder;
    QStringList tileMenu;  // the entries of a tile's menu
    QStringList fieldMenu; // the entries the English-name field adds to its edit menu
    QString previewButton;
    int bundledFonts = 0;
};

// An action's text as a reader sees it: no mnemonic marks, no shortcut after a tab.
QString shownText(const QAction *action)
{
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

QStringList entriesAfterLastSeparator(const QMenu &menu)
{
    QStringList entries;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator())
            entries.clear();
        else
            entries.append(shownText(action));
    }
    return entries;
}

void readFacts(MainWindow &window, const QString &home, ProgramFacts &facts)
{
    const auto fromHome = [&home](QString path) { return path.replace(home, QStringLiteral("~")); };
    facts.settingsFile = fromHome(programSettings()->fileName());
    facts.fontFolder = fromHome(fontDataFolder());
    facts.previewButton = window.previewButton()->text();
    facts.bundledFonts = int(catalogueFaces().size()); // every bundled face, not only the tiles'
    const std::unique_ptr<QMenu> menu(tileMenu(1, window));
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            facts.tileMenu.append(shownText(action));
    QLineEdit *field = window.englishField();
    const QPoint inside(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
    QApplication::sendEvent(field, &event);
    if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        facts.fieldMenu = entriesAfterLastSeparator(*popup);
        popup->close();
    }
}

// Runs the program's own start-up with a fresh home folder, reads the facts once the window shows,
// and closes it.
ProgramFacts factsOfTheProgram()
{
    ProgramFacts facts;
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qunsetenv(name);
    FakePrompts prompts;
    ProgramHooks hooks;
    hooks.prompts = &prompts;
    hooks.onCreated = [&facts, &home](MainWindow &window) {
        OnMainWindowCreated(window);
        QTimer::singleShot(0, &window, [&facts, &home, &window] {
            readFacts(window, home.path(), facts);
            window.close();
        });
    };
    char name[] = "signature-designer";
    char *argv[] = {name, nullptr};
    int argc = 1;
    if (ProgramMain(argc, argv, hooks) != 0)
        qFatal("the program did not end with status 0");
    return facts;
}

QString readText(const char *path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return QString::fromUtf8(file.readAll());
}

// The manual page's words as man shows them: escapes for hyphens, quotes and fonts resolved.
QString manualText()
{
    QString text = readText(MANUAL_PAGE);
    text.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    text.remove(QStringLiteral("\\&")).remove(QStringLiteral("\\%"));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.replace(QStringLiteral("\\(ti"), QStringLiteral("~"));
    text.replace(QStringLiteral("\\(mu"), QStringLiteral("×"));
    return text;
}

// The description's paragraphs in one language ("" is the untranslated English).
QString metainfoDescription(const QString &language)
{
    QXmlStreamReader xml(readText(METAINFO));
    QString text;
    bool inDescription = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("description"))
            inDescription = true;
        else if (xml.isEndElement() && xml.name() == QStringLiteral("description"))
            inDescription = false;
        else if (inDescription && xml.isStartElement() && xml.name() == QStringLiteral("p") &&
                 xml.attributes().value(QStringLiteral("xml:lang")) == language)
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements) + QLatin1Char('\n');
    }
    if (xml.hasError())
        qFatal("the metainfo is not well-formed: %s", qUtf8Printable(xml.errorString()));
    return text;
}

QString countWord(int count, const QString &language)
{
    static const char *const english[] = {"zero", "one", "two", "three", "four", "five",
                                          "six",  "seven", "eight", "nine", "ten"};
    static const char16_t *const chinese[] = {u"零", u"一", u"二", u"三", u"四", u"五",
                                              u"六", u"七", u"八", u"九", u"十"};
    if (count < 0 || count > 10)
        return QString::number(count);
    return language.isEmpty() ? QString::fromLatin1(english[count])
                              : QString::fromUtf16(chinese[count]) + QStringLiteral("种");
}

// A word not inside a longer Latin word ("\\b" would also want a break between two Chinese characters).
QString alone(const QString &word)
{
    return QStringLiteral("(?<![A-Za-z])%1(?![A-Za-z])").arg(QRegularExpression::escape(word));
}

QStringList exportFormatNames()
{
    QStringList names;
    for (ExportFormat format : {ExportFormat::Png, ExportFormat::Svg, ExportFormat::Bmp})
        names.append(suffixOf(format).toUpper());
    return names;
}

} // namespace

class TestUserDocs : public QObject
{
    Q_OBJECT

public:
    explicit TestUserDocs(ProgramFacts facts)
        : m_facts(std::move(facts))
    {}

private Q_SLOTS:
    void initTestCase()
    {
        // The facts must have been read at all, or every row below would test nothing.
        QVERIFY(m_facts.settingsFile.startsWith(QStringLiteral("~/")));
        QVERIFY(m_facts.fontFolder.startsWith(QStringLiteral("~/")));
        QVERIFY(m_facts.tileMenu.size() >= 4);
        QVERIFY(m_facts.fieldMenu.size() >= 2);
        QVERIFY(!m_facts.previewButton.isEmpty());
        QVERIFY(m_facts.bundledFonts > 0);
    }

    void shouldNameInTheManualWhatTheProgramHas_data()
    {
        QTest::addColumn<QString>("words");
        QTest::newRow("the settings file") << m_facts.settingsFile;
        QTest::newRow("the folder of added fonts") << m_facts.fontFolder;
        for (const QString &entry : std::as_const(m_facts.tileMenu))
            QTest::addRow("tile menu: %s", qUtf8Printable(entry)) << entry;
        for (const QString &entry : std::as_const(m_facts.fieldMenu))
            QTest::addRow("English-name field menu: %s", qUtf8Printable(entry)) << entry;
        for (const QString &format : exportFormatNames())
            QTest::addRow("export format %s", qUtf8Printable(format)) << format;
    }
    void shouldNameInTheManualWhatTheProgramHas()
    {
        QFETCH(QString, words);
        QVERIFY2(manualText().contains(words), qUtf8Printable(QStringLiteral("the manual page lacks ") + words));
    }

    void shouldTellInTheSoftwareCentreWhatTheProgramDoes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pattern");
        for (const QString &language : {QString(), QStringLiteral("zh-CN")}) {
            const char *name = language.isEmpty() ? "English" : "Chinese";
            // The tiles are drawn when this button is pressed, not while typing.
            QTest::addRow("%s: the preview button", name)
                << language << QRegularExpression::escape(m_facts.previewButton);
            for (const QString &format : exportFormatNames())
                QTest::addRow("%s: export format %s", name, qUtf8Printable(format))
                    << language << alone(format);
            QTest::addRow("%s: how many fonts come with it", name)
                << language << alone(countWord(m_facts.bundledFonts, language));
        }
    }
    void shouldTellInTheSoftwareCentreWhatTheProgramDoes()
    {
        QFETCH(QString, language);
        QFETCH(QString, pattern);
        const QString description = metainfoDescription(language);
        QVERIFY(!description.isEmpty());
        QVERIFY2(description.contains(QRegularExpression(pattern)),
                 qUtf8Printable(QStringLiteral("the description lacks /%1/:\n%2").arg(pattern, description)));
    }

private:
    ProgramFacts m_facts;
};

int main(int argc, char **argv)
{
    ProgramFacts facts = factsOfTheProgram();
    QCoreApplication application(argc, argv);
    TestUserDocs test(std::move(facts));
    return QTest::qExec(&test, argc, argv);
}

#include "tst_user_docs.moc"
