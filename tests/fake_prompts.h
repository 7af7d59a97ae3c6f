#pragma once

#include "ui/prompts.h"

#include <QTest>

#include <functional>

// Answers the window's questions as a test says. A question the test has no answer for fails the test
// and is answered with a cancel, so that an unexpected dialog never waits for a click.
class FakePrompts final : public sig::Prompts
{
public:
    std::function<std::optional<QString>(const sig::SaveDialogRequest &)> savePath;
    std::function<std::optional<sig::ExportOptions>(const sig::ExportRequest &)> exportChoices;
    std::function<std::optional<sig::FaceChoice>(const sig::FaceRequest &)> tileFace;
    std::function<QString(QWidget *)> fontFile;
    std::function<void(const QString &, const QString &)> fontMessage;
    std::function<void(const QString &, const QString &)> saveWarning;
    sig::UrlOpener opener;
    std::function<std::optional<QColor>(const QColor &)> inkColour;

    std::optional<QString> askSavePath(const sig::SaveDialogRequest &request) override
    {
        return ask(savePath, "save path", request);
    }
    std::optional<sig::ExportOptions> askExportChoices(const sig::ExportRequest &request) override
    {
        return ask(exportChoices, "export choices", request);
    }
    std::optional<sig::FaceChoice> askTileFace(const sig::FaceRequest &request) override
    {
        return ask(tileFace, "tile face", request);
    }
    QString askFontFile(QWidget *owner) override
    {
        if (!fontFile) {
            unexpected("font file");
            return {};
        }
        return fontFile(owner);
    }
    void showFontMessage(const QString &title, const QString &text) override
    {
        if (!fontMessage)
            return unexpected("font message: " + text.toStdString());
        fontMessage(title, text);
    }
    void showSaveWarning(const QString &title, const QString &text) override
    {
        if (!saveWarning)
            return unexpected("save warning: " + text.toStdString());
        saveWarning(title, text);
    }
    void openUrl(const QUrl &url, QObject *context, sig::OpenDone done) override
    {
        if (!opener)
            return unexpected("open " + url.toString().toStdString());
        opener(url, context, std::move(done));
    }
    std::optional<QColor> askInkColour(QWidget *, const QColor &initial) override
    {
        return ask(inkColour, "ink colour", initial);
    }

    std::function<void(const QString &)> unopenedAddress;
    void showUnopenedAddress(const QString &address) override
    {
        if (!unopenedAddress)
            return unexpected("unopened address: " + address.toStdString());
        unopenedAddress(address);
    }

    // Questions with their text: the answer is given what was asked.
    std::function<std::optional<QString>(const QString &label, const QString &initial)> lineText;
    std::function<bool(const QString &text)> yesNo;
    std::optional<QString> askText(QWidget *, const QString &, const QString &label, const QString &initial) override
    {
        if (!lineText) {
            unexpected("text: " + label.toStdString());
            return std::nullopt;
        }
        return lineText(label, initial);
    }
    bool askYesNo(QWidget *, const QString &, const QString &question) override
    {
        if (!yesNo) {
            unexpected("yes or no: " + question.toStdString());
            return false;
        }
        return yesNo(question);
    }

private:
    template <typename Answer, typename Request>
    auto ask(const Answer &answer, const char *what, const Request &request) -> decltype(answer(request))
    {
        if (!answer) {
            unexpected(what);
            return std::nullopt;
        }
        return answer(request);
    }
    static void unexpected(const std::string &what)
    {
        QTest::qFail(("a question the test did not expect: " + what).c_str(), __FILE__, __LINE__);
    }
};
