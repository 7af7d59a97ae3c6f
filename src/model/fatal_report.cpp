#include "model/fatal_report.h"

namespace sig {

QString allocationFailureMessage(qint64 bytes)
{
    return QStringLiteral("分配 %1 字节内存失败!").arg(bytes);
}

QString allocationFailureMessage()
{
    return QStringLiteral("分配内存失败!");
}

void checkItemIndex(qint64 index, qint64 count, FatalReport &report)
{
    if (index < 1)
        report.FatalRuntimeError(4, QStringLiteral("数组成员引用下标必须大于等于1"));
    if (index > count)
        report.FatalRuntimeError(1, QStringLiteral("数组成员引用下标超出定义范围"));
}

} // namespace sig
