#include "export/pdf_writer.h"

#include <QHash>

#include <tuple>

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

QByteArray shapeOperators(const VectorShape &shape, const PageMapping &map)
{
    if (shape.path.isEmpty())
        return {};
    if (shape.strokeOnly)
        return colour(shape.color) + " RG " + number(shape.strokeWidth * map.pointsPerPixel) + " w 0 J\n" +
               pathOperators(shape.path, map) + "S\n";
    QByteArray content = colour(shape.color) + " rg\n" + pathOperators(shape.path, map);
    if (shape.strokeWidth > 0)
        return content + colour(shape.color) + " RG " + number(shape.strokeWidth * map.pointsPerPixel) +
               " w 1 j 1 J\nB\n";
    return content + "f\n";
}

QByteArray pageContent(const VectorPicture &page)
{
    const PageMapping map{page.view, 72.0 / page.pixelsPerInch};
    QByteArray content;
    if (page.background) {
        content += colour(*page.background) + " rg\n0 0 " + number(page.view.width() * map.pointsPerPixel) + ' ' +
                   number(page.view.height() * map.pointsPerPixel) + " re f\n";
    }
    for (const VectorShape &shape : page.shapes)
        content += shapeOperators(shape, map);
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

// The forms of a document's repeated shapes: each written once (the same shape on every page is one
// form), numbered from `firstId` in the order first drawn.
class DocumentForms
{
public:
    explicit DocumentForms(int firstId)
        : m_firstId(firstId)
    {}
    // The operators that place the page's repeated shapes, and its XObject resources ("" for none).
    QByteArray placements(const VectorPicture &page, QByteArray &resources)
    {
        const PageMapping map{page.view, 72.0 / page.pixelsPerInch};
        QByteArray content, names;
        QList<int> used;
        for (const RepeatedShape &repeated : page.repeated) {
            const int form = formOf(repeated.shape, map);
            if (form < 0)
                continue;
            const QByteArray name = "/F" + QByteArray::number(form);
            if (!used.contains(form)) {
                used.append(form);
                names += name + ' ' + QByteArray::number(m_firstId + form) + " 0 R ";
            }
            for (const QPointF offset : repeated.offsets)
                content += "q 1 0 0 1 " + number(offset.x() * map.pointsPerPixel) + ' ' +
                           number(-offset.y() * map.pointsPerPixel) + " cm " + name + " Do Q\n";
        }
        if (!names.isEmpty())
            resources = "/XObject << " + names + ">> ";
        return content;
    }
    const QList<QByteArray> &bodies() const { return m_bodies; }

private:
    int formOf(const VectorShape &shape, const PageMapping &map)
    {
        // The same shape on the same page size (every page of a sheet): found without writing it again.
        for (qsizetype i = 0; i < m_written.size(); ++i) {
            const auto &[written, view, scale] = m_written[i];
            if (view == map.view && scale == map.pointsPerPixel && written.color == shape.color &&
                written.strokeWidth == shape.strokeWidth && written.strokeOnly == shape.strokeOnly &&
                written.path == shape.path)
                return m_writtenForm[i];
        }
        const int form = newForm(shape, map);
        m_written.append({shape, map.view, map.pointsPerPixel});
        m_writtenForm.append(form);
        return form;
    }
    int newForm(const VectorShape &shape, const PageMapping &map)
    {
        const QByteArray operators = shapeOperators(shape, map);
        if (operators.isEmpty())
            return -1;
        // The box holds the shape where it is written, strokes included.
        const double pad = shape.strokeWidth + 1.0;
        const QRectF r = shape.path.boundingRect().adjusted(-pad, -pad, pad, pad);
        const QByteArray key = "/BBox [" + map.point(r.bottomLeft()) + ' ' + map.point(r.topRight()) + "] ";
        const auto found = m_index.constFind(key + operators);
        if (found != m_index.constEnd())
            return *found;
        const QByteArray content = deflated(operators);
        m_bodies.append(content.isEmpty() ? QByteArray()
                                          : "<< /Type /XObject /Subtype /Form " + key + "/Resources << >> /Length " +
                                                QByteArray::number(content.size()) +
                                                " /Filter /FlateDecode >>\nstream\n" + content + "\nendstream");
        m_index.insert(key + operators, int(m_bodies.size()) - 1);
        return int(m_bodies.size()) - 1;
    }

    int m_firstId;
    QList<std::tuple<VectorShape, QRectF, double>> m_written;
    QList<int> m_writtenForm;
    QList<QByteArray> m_bodies;
    QHash<QByteArray, int> m_index;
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
    // Objects 1 and 2 are the catalogue and the page tree; each page is followed by its content; the
    // forms of repeated shapes, when there are any, come after the last page.
    const int pageCount = int(pages.size());
    QByteArray kids;
    for (int i = 0; i < pageCount; ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [ " + kids + "] /Count " + QByteArray::number(pageCount) + " >>");
    DocumentForms forms(3 + 2 * pageCount);
    for (int i = 0; i < pageCount; ++i) {
        const VectorPicture &page = pages[i];
        const double ptPerPx = 72.0 / page.pixelsPerInch;
        QByteArray resources;
        const QByteArray plain = pageContent(page) + forms.placements(page, resources);
        const QByteArray content = deflated(plain);
        if (content.isEmpty() && !plain.isEmpty())
            return {};
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.view.width() * ptPerPx) + ' ' +
                number(page.view.height() * ptPerPx) + "] /Contents " + QByteArray::number(4 + 2 * i) +
                " 0 R /Resources << " + resources + ">> >>");
        pdf.add("<< /Length " + QByteArray::number(content.size()) + " /Filter /FlateDecode >>\nstream\n" + content +
                "\nendstream");
    }
    for (const QByteArray &form : forms.bodies()) {
        if (form.isEmpty())
            return {};
        pdf.add(form);
    }
    return pdf.finish(1);
}

} // namespace sig
