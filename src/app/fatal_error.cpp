#include "app/fatal_error.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace sig {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString composeFatalText(qint32 code, const QString &message)
{
    QString text = QStringLiteral("运行时出错!") + kCrLf + kCrLf;
    if (code != 0)
        text += QStringLiteral("错误代码：") + QString::number(code) + kCrLf + kCrLf;
    if (!message.isEmpty())
        text += QStringLiteral("错误信息：") + message + kCrLf;
    return text;
}

void showCriticalBox(const QString &title, const QString &text)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        // No widgets can be shown yet (or any more): the text must still reach someone.
        std::fputs(qUtf8Printable(title + QLatin1Char('\n') + text), stderr);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.exec();
}

FatalErrorBox::FatalErrorBox(FatalBoxPresenter presenter)
    : m_presenter(presenter ? std::move(presenter) : FatalBoxPresenter(&showCriticalBox))
{}

void FatalErrorBox::end(qint32 code, const QString &message)
{
    m_presenter(QStringLiteral("错误"), composeFatalText(code, message));
    std::fflush(nullptr);
    // No destructors and no exit routine: the process ends where it stands.
    std::_Exit(-1);
}

} // namespace sig
