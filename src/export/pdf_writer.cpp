#include "export/pdf_writer.h"

#include <zlib.h>

namespace sig {

namespace {

QByteArray number(double value)
{
    return decimalText(value, 3);
}

QByteArray colour(const QColor &c)
{
    return number(c.redF()) + ' ' + number(c.greenF()) + ' ' + number(c.blueF());
}

// Pixels in the picture's view to points on a page whose origin is the bottom left.
struct PageMapping
{
    QRectF view;
    double pointsPerPixel;
    QByteArray point(QPointF p) const
    {
        return number((p.x() - view.left()) * pointsPerPixel) + ' ' +
               number((view.bottom() - p.y()) * pointsPerPixel);
    }
};

QByteArray pathOperators(const QPainterPath &path, const PageMapping &map)
{
    QByteArray ops;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: ops += map.point(e) + " m\n"; break;
        case QPainterPath::LineToElement: ops += map.point(e) + " l\n"; break;
        case QPainterPath::CurveToElement:
            if (i + 2 < path.elementCount()) {
                ops += map.point(e) + ' ' + map.point(path.elementAt(i + 1)) + ' ' +
                       map.point(path.elementAt(i + 2)) + " c\n";
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break; // consumed with its curve
        }
    }
    return ops;
}

QByteArray pageContent(const VectorPicture &page)
{
    const PageMapping map{page.view, 72.0 / page.pixelsPerInch};
    QByteArray content;
    if (page.background) {
        content += colour(*page.background) + " rg\n0 0 " + number(page.view.width() * map.pointsPerPixel) + ' ' +
                   number(page.view.height() * map.pointsPerPixel) + " re f\n";
    }
    for (const VectorShape &shape : page.shapes) {
        if (shape.path.isEmpty())
            continue;
        if (shape.strokeOnly) {
            content += colour(shape.color) + " RG " + number(shape.strokeWidth * map.pointsPerPixel) + " w 0 J\n" +
                       pathOperators(shape.path, map) + "S\n";
            continue;
        }
        content += colour(shape.color) + " rg\n" + pathOperators(shape.path, map);
        if (shape.strokeWidth > 0) {
            content += colour(shape.color) + " RG " + number(shape.strokeWidth * map.pointsPerPixel) + " w 1 j 1 J\nB\n";
        } else {
            content += "f\n";
        }
    }
    return content;
}

QByteArray deflated(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                  uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

class PdfBuilder
{
public:
    int add(const QByteArray &body)
    {
        m_offsets.append(m_bytes.size());
        const int id = int(m_offsets.size());
        m_bytes += QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n";
        return id;
    }
    QByteArray finish(int root)
    {
        const qsizetype xref = m_bytes.size();
        m_bytes += "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (qsizetype offset : m_offsets)
            m_bytes += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        m_bytes += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root " +
                   QByteArray::number(root) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return m_bytes;
    }
    QByteArray m_bytes = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";

private:
    QList<qsizetype> m_offsets;
};

} // namespace

QByteArray decimalText(double value, int places)
{
    QByteArray text = QByteArray::number(value, 'f', places);
    while (text.contains('.') && text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

QByteArray pdfDocument(const QList<VectorPicture> &pages)
{
    if (pages.isEmpty())
        return {};
    PdfBuilder pdf;
    // Objects 1 and 2 are the catalogue and the page tree; each page is followed by its content.
    const int pageCount = int(pages.size());
    QByteArray kids;
    for (int i = 0; i < pageCount; ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [ " + kids + "] /Count " + QByteArray::number(pageCount) + " >>");
    for (int i = 0; i < pageCount; ++i) {
        const VectorPicture &page = pages[i];
        const double ptPerPx = 72.0 / page.pixelsPerInch;
        const QByteArray plain = pageContent(page);
        const QByteArray content = deflated(plain);
        if (content.isEmpty() && !plain.isEmpty())
            return {};
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.view.width() * ptPerPx) + ' ' +
                number(page.view.height() * ptPerPx) + "] /Contents " + QByteArray::number(4 + 2 * i) +
                " 0 R /Resources << >> >>");
        pdf.add("<< /Length " + QByteArray::number(content.size()) + " /Filter /FlateDecode >>\nstream\n" + content +
                "\nendstream");
    }
    return pdf.finish(1);
}

} // namespace sig
