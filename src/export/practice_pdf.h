#pragma once

#include "export/pdf_writer.h"
#include "model/practice_sheet.h"
#include "model/signature.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace sig {

// The practice sheet of a signature as vector pages: every mark a filled outline or a thin stroked
// line, the header's text too, so the PDF holds no font and prints sharp. Pages are in points
// (72 per inch), the paper's size exactly. The same art, sheet (date included) and title give the
// same bytes.

// The copies to trace: a quarter of the ink on white, light enough to write over and still visible
// in print (the model's black becomes 75 % white, #BFBFBF).
inline constexpr double kTraceStrength = 0.25;
QColor traceColour(QColor ink);
// The guides: a light red, as copybooks print them, so they never read as ink nor as the grey to trace.
inline const QColor kGuideColour = QColor(0xE8, 0xA8, 0xA8);
inline constexpr double kGuideBorderPt = 0.6;
inline constexpr double kGuideInnerPt = 0.4;

// The guides `requested` resolves to for `art` (Auto: 田字格 unless the name is romanised).
SheetGuides resolvedGuides(const SignatureArt &art, SheetGuides requested);
// Whether the art has any ink to draw (a name of spaces, a drawing with no stroke: nothing).
bool artHasInk(const SignatureArt &art);

// The pages; none when the sheet does not fit its paper (see practiceGeometry) or the art has no ink.
// `title` is the name printed in the header.
QList<VectorPicture> practicePages(const SignatureArt &art, const PracticeSheet &sheet, const QString &title);
// The PDF of those pages; empty when there are none.
QByteArray practicePdf(const SignatureArt &art, const PracticeSheet &sheet, const QString &title);

// One page drawn on white, `width` pixels across, for a preview on the screen.
QImage practicePageImage(const VectorPicture &page, int width);

} // namespace sig
