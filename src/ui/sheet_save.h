#pragma once

#include <QByteArray>
#include <QString>

namespace sig {

class DrawPanel;
class MainWindow;
class Prompts;

// A panel's whole raster as the bytes of a 24-bit bitmap file; empty when there is no picture.
QByteArray GetPicture(const DrawPanel &panel);

QString saveFailureText(const QString &fileName, const QString &reason);
// Shows the "保存图片" warning for a file that could not be written.
void reportSaveFailure(Prompts &prompts, const QString &fileName, const QString &reason);

// Asks for a file, composes the six tiles as the last preview left them into the hidden sheet panel,
// and writes it as a bitmap. Cancel does nothing; a failure is reported and changes nothing else.
void SaveSheet(MainWindow &window);

} // namespace sig
