// The studio's page "练习帖": it follows the studio's name and design, saves through the save dialog
// and the atomic write exactly the bytes the export layer makes, takes a drawing as its model once one
// is given, and says in Chinese why a sheet cannot be saved.
#include "export/practice_pdf.h"
#include "practice_fixture.h"
#include "studio_fixture.h"
#include "ui/practice_page.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

class TestPracticePage : public QObject, public StudioTestBase
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Opens the studio on tile 3 and shows the page; nullptr (and a failure) when there is none.
    PracticePage *openPage()
    {
        openOn(3);
        if (QTest::currentTestFailed())
            return nullptr;
        QTabWidget *pages = studio()->pages();
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == QStringLiteral("练习帖")) {
                pages->setCurrentIndex(i);
                auto *page = qobject_cast<PracticePage *>(pages->widget(i));
                if (page != nullptr)
                    page->dateBox()->setDate(QDate(2026, 12, 12));
                return page;
            }
        return nullptr;
    }
    // Clicks "保存 PDF…", answering the save dialog with `path`; the bytes written.
    QByteArray saveAs(PracticePage *page, const QString &path)
    {
        m_fixture.prompts.savePath = [path](const SaveDialogRequest &) { return std::optional<QString>(path); };
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        m_fixture.prompts.savePath = {};
        return fileBytes(path);
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(m_folder.isValid());
    }
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void cleanupTestCase() { tearDownCase(); }

    // The saved PDF is the export layer's for the studio's name, design and the page's choices.
    void shouldSaveTheSheetOfTheStudiosDesign()
    {
        PracticePage *page = openPage();
        QVERIFY(page != nullptr);
        typeName(QStringLiteral("司马相如"));
        page->rowsBox()->setValue(5);
        page->copiesBox()->setValue(2);
        page->pagesBox()->setValue(3);
        QCOMPARE(page->pages().size(), 3);
        QVERIFY(page->saveButton()->isEnabled());
        const QString path = m_folder.filePath(QStringLiteral("sheet.pdf"));
        const QByteArray saved = saveAs(page, path);
        PracticeSheet sheet;
        sheet.rows = 5;
        sheet.copies = 2;
        sheet.pages = 3;
        sheet.date = QDate(2026, 12, 12);
        const QByteArray expected = practicePdf(TypedSignature{QStringLiteral("司马相如"), studio()->design()}, sheet,
                                                QStringLiteral("司马相如"));
        QVERIFY(!expected.isEmpty());
        QVERIFY2(saved == expected, "the saved sheet is not the export layer's");
        // The preview browses the pages.
        QVERIFY(!page->previousButton()->isEnabled());
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        QCOMPARE(page->shownPage(), 1);
        QVERIFY(!page->previewLabel()->pixmap().isNull());
    }

    // "手写签名" is offered only while a drawing is given; chosen, the drawing is the model.
    void shouldTakeADrawingAsTheModelOnceThereIsOne()
    {
        PracticePage *page = openPage();
        QVERIFY(page != nullptr);
        QVERIFY(!page->drawnChoice()->isEnabled());
        const Drawing drawing = practice::drawnSignature();
        page->setDrawing(drawing);
        QVERIFY(page->drawnChoice()->isEnabled());
        page->drawnChoice()->click();
        QVERIFY(std::holds_alternative<Drawing>(page->art()));
        const QByteArray saved = saveAs(page, m_folder.filePath(QStringLiteral("drawn.pdf")));
        QVERIFY2(saved == practicePdf(drawing, page->sheet(), page->title()), "the drawn sheet is not the export layer's");
        page->setDrawing(std::nullopt);
        QVERIFY(!page->drawnChoice()->isEnabled());
        QVERIFY(std::holds_alternative<TypedSignature>(page->art()));
    }

    // A sheet the paper cannot hold, or a name with nothing to draw: said in Chinese, nothing saved.
    void shouldSayWhyASheetCannotBeSaved_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("cell");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("cell larger than A5") << 1 << 1 << 120.0 << QStringLiteral("王羲之")
                                             << QStringLiteral("格子比纸还大");
        QTest::newRow("too many rows") << 0 << 30 << 16.0 << QStringLiteral("王羲之") << QStringLiteral("最多 14 行");
        QTest::newRow("no name") << 0 << 8 << 16.0 << QStringLiteral("   ") << QStringLiteral("没有可以写的字");
    }
    void shouldSayWhyASheetCannotBeSaved()
    {
        QFETCH(int, paper);
        QFETCH(int, rows);
        QFETCH(double, cell);
        QFETCH(QString, name);
        QFETCH(QString, message);
        PracticePage *page = openPage();
        QVERIFY(page != nullptr);
        typeName(name);
        page->paperBox()->setCurrentIndex(paper);
        page->rowsBox()->setValue(rows);
        page->cellBox()->setValue(cell);
        QVERIFY2(page->problemLabel()->text().contains(message), qPrintable(page->problemLabel()->text()));
        QVERIFY(!page->saveButton()->isEnabled());
        QVERIFY(page->pages().isEmpty());
    }

    // A failed write keeps the old file and warns in Chinese.
    void shouldWarnWhenTheFileCannotBeWritten()
    {
        PracticePage *page = openPage();
        QVERIFY(page != nullptr);
        QString warning;
        m_fixture.prompts.saveWarning = [&warning](const QString &, const QString &text) { warning = text; };
        saveAs(page, m_folder.filePath(QStringLiteral("no-such-folder/sheet.pdf")));
        m_fixture.prompts.saveWarning = {};
        QVERIFY(!warning.isEmpty());
        QVERIFY2(warning.contains(QStringLiteral("sheet.pdf")), qPrintable(warning));
        QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("no-such-folder/sheet.pdf"))));
    }
};

QTEST_MAIN(TestPracticePage)
#include "tst_practice_page.moc"
