// The studio's page "我的签名": saving the current design, opening, exporting, copying and deleting
// saved signatures, and how an unreadable file is shown. The studio is the real one, with fake prompts,
// recording actions and a store in a folder of the test's own.
#include "byte_compare.h"
#include "export/design_export.h"
#include "fake_signature_disk.h"
#include "studio_fixture.h"
#include "ui/drawing_pad.h"
#include "ui/drawing_page.h"
#include "ui/my_signatures_page.h"
#include "ui/settings.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

// Declared so that SignatureArt can be used as a QTest data column.
Q_DECLARE_METATYPE(sig::SignatureArt)

namespace {

// The design openStudio opens the studio with; the export tests compare their output against it.
Design slantedDesign()
{
    Design design;
    design.face = QStringLiteral("Long Cang");
    design.slant = 12.0;
    design.points = 48.0;
    design.ink = 0xFF1F3A93u;
    return design;
}

// Two strokes, of three and two samples, used as the drawn signature in the save, signal, export
// and file-encoding tests, where they are compared by value.
Drawing twoStrokes()
{
    Drawing d;
    d.strokes.push_back({{{20, 30, 0, 0.5}, {200, 150, 40, 0.9}, {260, 100, 60, 0.4}}, 6});
    d.strokes.push_back({{{300, 200, 0, -1}, {500, 40, 30, -1}}, 4});
    return d;
}

// Returns true only when the file opened and every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Opens the studio on the page and ends the test there when it could not.
#define OPEN_STUDIO(...)                                                                                           \
    do {                                                                                                           \
        openStudio(__VA_ARGS__);                                                                                    \
        if (QTest::currentTestFailed())                                                                            \
            return;                                                                                                \
    } while (false)

// Each test gets a new temporary folder from init, and the studio is built inside the test by
// openStudio. This order matters because some tests must write files into the folder before the
// store lists it.
class TestMySignatures : public QObject
{
    Q_OBJECT

    FakePrompts m_prompts;
    // Collects the studio's export and copy calls in order; init clears it.
    RecordingActions m_actions;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StudioWindow> m_studio;
    // Set by openStudio to the page found in the studio.
    MySignaturesPage *m_page = nullptr;
    // For each title question asked, its label followed by its initial text.
    QStringList m_asked;

    // The studio on tile 4 with 王羲之 in a slanted design, showing the page.
    void openStudio(const QSet<QString> &unreadable = {})
    {
        // The studio owns a store over the test's folder. The store reads through a
        // FakeSignatureDisk that refuses the given file names.
        m_studio = std::make_unique<StudioWindow>(
            m_prompts, nullptr, std::make_unique<SignatureStore>(m_dir->path(), std::make_unique<FakeSignatureDisk>(unreadable)));
        m_studio->setActions(&m_actions);
        m_studio->openOn({4, QStringLiteral("艺术签"), QStringLiteral("王羲之"), slantedDesign()});
        QVERIFY(QTest::qWaitForWindowExposed(m_studio.get()));
        m_page = m_studio->findChild<MySignaturesPage *>();
        QVERIFY(m_page != nullptr);
        QCOMPARE(m_studio->mySignatures(), m_page);
        QCOMPARE(m_studio->pages()->tabText(m_studio->pages()->indexOf(m_page)), QStringLiteral("我的签名"));
        // The page is made current so that its visibility checks and button clicks act on a page
        // that is actually shown.
        m_studio->pages()->setCurrentWidget(m_page);
    }
    // Answers the title question with `title`, remembering what was asked.
    void answerTitle(const QString &title)
    {
        // Replaces any earlier hook. Each question is recorded and always answered with the same
        // title.
        m_prompts.lineText = [this, title](const QString &label, const QString &initial) {
            m_asked << label << initial;
            return std::optional<QString>(title);
        };
    }
    void select(const QString &title)
    {
        for (int row = 0; row < m_page->list()->count(); ++row)
            if (m_page->entries()[std::size_t(row)].title == title)
                return m_page->list()->setCurrentRow(row);
        // Reached only when no entry has the title.
        QFAIL(qPrintable(QStringLiteral("not listed: ") + title));
    }
    static void click(QPushButton *button)
    {
        // A click on a disabled button would do nothing, so the test fails here instead of
        // silently going on.
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void saveArt(const SignatureArt &art, const QString &title)
    {
        // A drawing bypasses the studio's fields; its title comes from whatever lineText hook the
        // caller has set.
        if (const auto *drawing = std::get_if<Drawing>(&art))
            return m_page->saveDrawing(*drawing);
        m_studio->nameField()->setText(std::get<TypedSignature>(art).name);
        answerTitle(title);
        click(m_page->saveButton());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode keeps standard locations apart from the user's. The studio settings group is
        // removed so that values left by an earlier run don't change what the studio opens with.
        QStandardPaths::setTestModeEnabled(true);
        // The test stops early unless at least seven faces were installed.
        QVERIFY(installTileFaces() >= 7);
        programSettings()->remove(QStringLiteral("studio"));
    }
    void init()
    {
        // A new folder per test keeps files stored by one test out of the next.
        m_dir = std::make_unique<QTemporaryDir>();
        m_asked.clear();
        m_actions.calls.clear();
    }
    void cleanup()
    {
        m_studio.reset();
        // The hooks capture test locals by reference, so they are cleared before the next test can
        // call them.
        m_prompts.lineText = {};
        m_prompts.yesNo = {};
        m_prompts.saveWarning = {};
    }

    void shouldListTheCurrentDesignOnceSaved()
    {
        OPEN_STUDIO();
        QCOMPARE(m_page->list()->count(), 0);
        QVERIFY(m_page->emptyNote()->isVisible()); // how to save a first one, instead of a blank list
        QVERIFY(!m_page->list()->isVisible());
        answerTitle(QStringLiteral("我的行书"));
        click(m_page->saveButton());
        QVERIFY(!m_page->emptyNote()->isVisible());
        QVERIFY(m_page->list()->isVisible());
        QCOMPARE(m_asked, (QStringList{QStringLiteral("标题："), QStringLiteral("王羲之")})); // the name first
        QCOMPARE(m_page->list()->count(), 1);
        const StoreEntry &entry = m_page->entries().at(0);
        QCOMPARE(entry.title, QStringLiteral("我的行书"));
        QVERIFY(entry.signature->art == SignatureArt(TypedSignature{QStringLiteral("王羲之"), m_studio->design()}));
        // Each list item shows the title on its first line.
        QVERIFY(m_page->list()->item(0)->text().startsWith(QStringLiteral("我的行书\n")));
        QVERIFY(!m_page->list()->item(0)->icon().isNull());
        // The new entry is selected, which lets later tests click open right after saving, without
        // a select.
        QCOMPARE(m_page->list()->currentRow(), 0);
    }

    void shouldOpenATypedSignatureInTheStudio()
    {
        OPEN_STUDIO();
        const Design saved = m_studio->design();
        answerTitle(QStringLiteral("王"));
        click(m_page->saveButton());
        // The name and tile are changed first, so the open has to restore the saved name and
        // design. The tile stays 2, and the studio returns to its first page.
        m_studio->nameField()->setText(QStringLiteral("司马相如"));
        m_studio->openOn({2, QStringLiteral("草书签"), QStringLiteral("李白"), Design{}});
        m_studio->pages()->setCurrentWidget(m_page);
        select(QStringLiteral("王"));
        click(m_page->openButton());
        QCOMPARE(m_studio->name(), QStringLiteral("王羲之"));
        QVERIFY(m_studio->design() == saved);
        QCOMPARE(m_studio->pages()->currentIndex(), 0);
        QCOMPARE(m_studio->tile(), 2);
    }

    void shouldOpenADrawingThroughTheSignal()
    {
        OPEN_STUDIO();
        answerTitle(QStringLiteral("我的手写"));
        m_page->saveDrawing(twoStrokes());
        // For a drawing, the title question offers 手写签名 as its initial text.
        QCOMPARE(m_asked.value(1), QStringLiteral("手写签名"));
        QSignalSpy opened(m_page, &MySignaturesPage::openDrawingRequested);
        select(QStringLiteral("我的手写"));
        click(m_page->openButton());
        QCOMPARE(opened.count(), 1);
        // The signal carries the drawing in a QVariant, and it must equal the saved strokes.
        QVERIFY(opened.at(0).at(0).value<Drawing>() == twoStrokes());
        QCOMPARE(m_studio->name(), QStringLiteral("王羲之")); // the typed side is left as it was
    }

    void shouldExportAndCopyTheSavedSignature_data()
    {
        QTest::addColumn<SignatureArt>("art");
        QTest::newRow("typed") << SignatureArt(TypedSignature{QStringLiteral("王羲之"), slantedDesign()});
        QTest::newRow("drawn") << SignatureArt(twoStrokes());
    }
    void shouldExportAndCopyTheSavedSignature()
    {
        QFETCH(SignatureArt, art);
        OPEN_STUDIO();
        // The slash in the title shows up in a drawing's file stem as an underscore.
        answerTitle(QStringLiteral("存/档"));
        saveArt(art, QStringLiteral("存/档"));
        // The name field is changed so the export must use the saved name, not the field.
        m_studio->nameField()->setText(QStringLiteral("别的名字"));
        select(QStringLiteral("存/档"));
        click(m_page->exportButton());
        click(m_page->copyButton());
        QCOMPARE(m_actions.calls.size(), 2);
        const RecordingActions::Call &exported = m_actions.calls[0];
        const RecordingActions::Call &copied = m_actions.calls[1];
        if (const auto *typed = std::get_if<TypedSignature>(&art)) {
            QCOMPARE(exported.what, QStringLiteral("export"));
            QCOMPARE(exported.name, typed->name);
            QVERIFY(exported.design == typed->design);
            // The test expects a typed export to be labelled 行书 for the design's face.
            QCOMPARE(exported.faceLabel, QStringLiteral("行书"));
            QCOMPARE(copied.what, QStringLiteral("copy"));
            QVERIFY(copied.design == typed->design && copied.name == typed->name);
        } else {
            QCOMPARE(exported.what, QStringLiteral("exportDrawing"));
            QVERIFY(exported.drawing == std::get<Drawing>(art));
            QCOMPARE(exported.faceLabel, QStringLiteral("存_档")); // the file stem
            QCOMPARE(copied.what, QStringLiteral("copyDrawing"));
            QVERIFY(copied.drawing == std::get<Drawing>(art));
        }
        // Both the typed and the drawn exports are owned by the page.
        QCOMPARE(exported.owner, static_cast<QWidget *>(m_page));
    }

    // Saved, changed in the studio, opened again: the export is the same bytes as before saving.
    void shouldExportTheSameBytesAfterSavingAndOpening()
    {
        OPEN_STUDIO();
        ExportOptions options = designExportDefaults();
        // PNG bytes of the studio's name and design before saving, as the reference for everything
        // that follows.
        const QByteArray before = artBytes(TypedSignature{m_studio->name(), m_studio->design()}, options);
        answerTitle(QStringLiteral("原样"));
        click(m_page->saveButton());
        // The studio is moved to another tile, name and blank design, so only the open can bring
        // the saved values back.
        m_studio->openOn({1, QStringLiteral("篆体签"), QStringLiteral("换了"), Design{}});
        m_studio->pages()->setCurrentWidget(m_page);
        select(QStringLiteral("原样"));
        click(m_page->openButton());
        COMPARE_BYTES(artBytes(TypedSignature{m_studio->name(), m_studio->design()}, options), before, QStringLiteral("reopened.png"));
        click(m_studio->exportButton());
        QCOMPARE(m_actions.calls.size(), 1);
        const RecordingActions::Call &call = m_actions.calls[0];
        COMPARE_BYTES(artBytes(TypedSignature{call.name, call.design}, options), before, QStringLiteral("exported.png"));
        // The SVG output of the exported call must also match the original name and design.
        options.format = ExportFormat::Svg;
        COMPARE_BYTES(artBytes(TypedSignature{call.name, call.design}, options),
                      artBytes(TypedSignature{QStringLiteral("王羲之"), slantedDesign()}, options), QStringLiteral("exported.svg"));
    }

    // Drawn on the 手写 page, saved from it, opened again from this page: the same strokes are back on the
    // 手写 page, and their export is the same bytes as before saving.
    void shouldBringADrawingSavedFromThePadBackWhole()
    {
        OPEN_STUDIO();
        DrawingPage *drawingPage = m_studio->drawingPage();
        m_studio->pages()->setCurrentWidget(drawingPage);
        // Samples as a real device gives them: fractional positions, odd pressures and times.
        drawingPage->pad()->beginStroke({12.345678901, 200.1, 0.0, 0.31});
        // 120 samples in all, with the third field growing by 7.77 and the fourth by 1/300 each
        // step.
        for (int i = 1; i < 120; ++i)
            drawingPage->pad()->extendStroke({12.345678901 + i * 3.3, 200.1 + 40.0 * std::sin(i / 9.0), i * 7.77, 0.31 + i / 300.0});
        drawingPage->pad()->endStroke();
        const Drawing drawn = drawingPage->drawing();
        // The pad must turn the begin, extend and end calls into exactly one stroke.
        QCOMPARE(drawn.strokes.size(), std::size_t(1));
        ExportOptions options = designExportDefaults();
        QList<QByteArray> before;
        for (ExportFormat format : {ExportFormat::Png, ExportFormat::Svg, ExportFormat::Pdf}) {
            options.format = format;
            before << artBytes(drawn, options);
        }
        answerTitle(QStringLiteral("手写一"));
        click(drawingPage->saveButton());
        // The pad is cleared, so opening from the list must bring the strokes back.
        drawingPage->openDrawing(Drawing{});
        m_studio->pages()->setCurrentWidget(m_page);
        select(QStringLiteral("手写一"));
        click(m_page->openButton());
        // Opening a drawing switches the studio to the drawing page.
        QCOMPARE(m_studio->pages()->currentWidget(), static_cast<QWidget *>(drawingPage));
        QVERIFY(drawingPage->drawing() == drawn);
        int i = 0;
        for (ExportFormat format : {ExportFormat::Png, ExportFormat::Svg, ExportFormat::Pdf}) {
            options.format = format;
            // Each of the three formats must give the same bytes as before saving.
            COMPARE_BYTES(artBytes(drawingPage->drawing(), options), before[i++], QStringLiteral("reopened-drawing"));
        }
    }

    // "保存修改" writes the studio's signature over the one opened, in the same file.
    void shouldSaveChangesToTheOpenedSignature()
    {
        OPEN_STUDIO();
        // The button stays disabled until a saved signature has been opened.
        QVERIFY(!m_page->saveChangesButton()->isEnabled());
        answerTitle(QStringLiteral("改"));
        click(m_page->saveButton());
        const QString file = m_page->entries().at(0).fileName;
        // The entry just saved is still selected, so open opens it.
        click(m_page->openButton());
        m_studio->nameField()->setText(QStringLiteral("王献之"));
        m_studio->pages()->setCurrentWidget(m_page);
        click(m_page->saveChangesButton());
        QCOMPARE(m_page->entries().size(), std::size_t(1));
        const StoreEntry &entry = m_page->entries().at(0);
        // Saving changes keeps the same file and title and replaces only the signature.
        QCOMPARE(entry.fileName, file);
        QCOMPARE(entry.title, QStringLiteral("改"));
        QCOMPARE(std::get<TypedSignature>(entry.signature->art).name, QStringLiteral("王献之"));
    }

    // Opening the studio on a tile shows that tile's design: "保存修改" must not write it over the
    // signature opened before.
    void shouldForgetTheOpenedSignatureWhenATileIsOpened()
    {
        OPEN_STUDIO();
        answerTitle(QStringLiteral("原来的"));
        click(m_page->saveButton());
        click(m_page->openButton());
        QVERIFY(m_page->saveChangesButton()->isEnabled());
        // The button's tooltip names the title of the opened signature.
        QVERIFY(m_page->saveChangesButton()->toolTip().contains(QStringLiteral("原来的")));
        m_studio->openOn({2, QStringLiteral("草书签"), QStringLiteral("李白"), Design{}});
        m_studio->pages()->setCurrentWidget(m_page);
        // After a tile is opened the button is disabled, and the stored entry keeps its old name.
        QVERIFY(!m_page->saveChangesButton()->isEnabled());
        QCOMPARE(std::get<TypedSignature>(m_page->entries().at(0).signature->art).name, QStringLiteral("王羲之"));
        click(m_page->openButton()); // opened again: writable again
        QVERIFY(m_page->saveChangesButton()->isEnabled());
    }

    void shouldDeleteOnlyWhenConfirmed()
    {
        OPEN_STUDIO();
        answerTitle(QStringLiteral("删我"));
        click(m_page->saveButton());
        QStringList questions;
        bool answer = false;
        // answer is captured by reference, so setting it to true changes the reply to the second
        // question.
        m_prompts.yesNo = [&](const QString &text) {
            questions << text;
            return answer;
        };
        click(m_page->deleteButton());
        QCOMPARE(m_page->list()->count(), 1);
        answer = true;
        click(m_page->deleteButton());
        QCOMPARE(m_page->list()->count(), 0);
        QCOMPARE(questions.size(), 2);
        QVERIFY(questions[0].contains(QStringLiteral("删我")));
        // The deleted file is gone from the folder.
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
        // With the only entry deleted, nothing is selected and delete is disabled.
        QVERIFY(!m_page->deleteButton()->isEnabled());
    }

    void shouldShowAnUnreadableFileGreyed_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        const QByteArray good = encodeSignatureFile({QStringLiteral("好"), QDateTime::currentDateTimeUtc(), twoStrokes()});
        // Each shown text is the file stem followed by the reason the file could not be read. This
        // row keeps only the first 50 bytes of a valid file.
        QTest::newRow("truncated") << QStringLiteral("cut.signature.json") << good.left(50) << QStringLiteral("cut\n无法读取：文件不完整");
        QTest::newRow("garbage") << QStringLiteral("junk.signature.json") << QByteArray("\x01\x02garbage") << QStringLiteral("junk\n无法读取：文件已损坏");
        // The file's format version is raised to 3, and the reason names that version.
        QTest::newRow("later") << QStringLiteral("new.signature.json") << QByteArray(good).replace("\"version\":1", "\"version\":3")
                               << QStringLiteral("new\n无法读取：由更新版本的程序保存（格式版本 3），请升级程序");
        // These bytes are valid, but openStudio tells the fake disk to refuse this file name.
        QTest::newRow("not readable") << QStringLiteral("secret.signature.json") << good << QStringLiteral("secret\n无法读取：没有读取权限");
    }
    void shouldShowAnUnreadableFileGreyed()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QVERIFY(writeBytes(m_dir->filePath(fileName), bytes));
        // Only the secret file is refused, so the other rows are unreadable because of their bytes
        // alone.
        OPEN_STUDIO({QStringLiteral("secret.signature.json")});
        QCOMPARE(m_page->list()->count(), 1);
        const QListWidgetItem *item = m_page->list()->item(0);
        QCOMPARE(item->text(), shown);
        // An unreadable entry is drawn in the page palette's disabled text colour.
        QCOMPARE(item->foreground().color(), m_page->palette().color(QPalette::Disabled, QPalette::Text));
        QVERIFY(!m_page->entries().at(0).readable());
        // It can still be selected, so it can be deleted.
        QCOMPARE(m_page->list()->currentRow(), 0);
        QVERIFY(!m_page->openButton()->isEnabled());
        QVERIFY(!m_page->exportButton()->isEnabled());
        QVERIFY(!m_page->copyButton()->isEnabled());
        // Deleting it is the user's choice, asked like any other.
        m_prompts.yesNo = [&](const QString &text) { return text.contains(fileName); };
        click(m_page->deleteButton());
        QCOMPARE(m_page->list()->count(), 0);
        QVERIFY(!QFile::exists(m_dir->filePath(fileName)));
    }

    // A folder that takes no file: the program's save warning says where and why; nothing is listed.
    void shouldWarnWhenNothingCouldBeSaved()
    {
        // The blocker is a plain file, so the store's folder beneath it cannot be created.
        QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("blocker")), "x"));
        m_dir->setAutoRemove(true);
        // This store uses its default disk rather than the fake one, so the failure comes from the
        // real file system.
        m_studio = std::make_unique<StudioWindow>(m_prompts, nullptr,
                                                  std::make_unique<SignatureStore>(m_dir->filePath(QStringLiteral("blocker/signatures"))));
        m_studio->openOn({4, QStringLiteral("艺术签"), QStringLiteral("王羲之"), slantedDesign()});
        m_page = m_studio->findChild<MySignaturesPage *>();
        QVERIFY(m_page != nullptr);
        m_studio->pages()->setCurrentWidget(m_page);
        QStringList warnings;
        m_prompts.saveWarning = [&](const QString &, const QString &text) { warnings << text; };
        answerTitle(QStringLiteral("存不下"));
        click(m_page->saveButton());
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].startsWith(QStringLiteral("签名没有保存到")), qPrintable(warnings[0]));
        QCOMPARE(m_page->list()->count(), 0);
    }

    void shouldSaveNothingOnCancel()
    {
        OPEN_STUDIO();
        // An empty optional stands for a cancelled title question.
        m_prompts.lineText = [](const QString &, const QString &) { return std::optional<QString>(); };
        click(m_page->saveButton());
        QCOMPARE(m_page->list()->count(), 0);
        // No file may have been written to the folder.
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestMySignatures)
#include "tst_my_signatures.moc"
