#pragma once

#include "model/design.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// What the tests of designs on tiles and of designs taken out share.

inline const QString kChinese = QStringLiteral("王羲之");

// A design unlike tile 2's own drawing in every way: another face, a slant, a weight and spacing.
inline sig::Design leaningDesign()
{
    sig::Design design;
    design.face = QStringLiteral("Long Cang");
    design.spacing = 2.0;
    design.slant = 12.0;
    design.weight = 0.5;
    design.ink = 0xFF1F3A93u;
    return design;
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
