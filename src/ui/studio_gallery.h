#pragma once

#include "ui/studio_faces.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

#include <vector>

namespace sig {

class LayoutCache;

// The studio's gallery: a card for every face that draws the whole name, the name drawn large in the
// face (fitted whole into the card, never cut) with the face's name and kind beneath. The faces that
// come with the program come first; the other installed ones follow under a heading. A card's picture
// is made only when the card is first painted, that is when it scrolls into view, and kept until the
// name changes; the name's shaping comes from the shared layout cache.
//
// Keys: the arrows move the selection through the grid, Enter (or Return) chooses the selected face;
// a click selects, a double-click chooses.
class StudioGallery : public QAbstractScrollArea
{
    Q_OBJECT
public:
    StudioGallery(LayoutCache &layouts, QWidget *parent = nullptr);

    void setName(const QString &name);
    // Only faces of this kind label; allKindsLabel() shows every face.
    void setKindFilter(const QString &label);
    // Only faces whose family contains `text`, ignoring case.
    void setNameFilter(const QString &text);
    // Selects the card of `family` when it is shown; otherwise nothing is selected.
    void selectFamily(const QString &family);

    QStringList shownFamilies() const;
    QString selectedFamily() const;
    // The face of a family that draws the name (shown or filtered out), for its kind and file.
    StudioFace faceOf(const QString &family) const;
    // The heading above the installed faces, when any is shown.
    bool showsInstalledHeading() const { return m_headingRow >= 0; }
    // How many card pictures have been made since the gallery was created.
    int picturesMade() const { return m_picturesMade; }
    // The card of `family` in the viewport's coordinates, or an empty rectangle.
    QRect cardRect(const QString &family) const;

    static constexpr QSize kCardSize{204, 150};
    static constexpr QSize kPictureArea{188, 104};

Q_SIGNALS:
    void faceChosen(const sig::StudioFace &face);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void refilter();
    void relayout();
    int indexAt(QPoint viewportPoint) const;
    int neighbour(int from, int key) const;
    void setSelected(int index);
    void ensureVisible(int index);
    QRect contentRect(int index) const;
    const QImage &picture(const StudioFace &face);
    void paintCard(QPainter &painter, int index, const QRect &card);

    LayoutCache *m_layouts;
    QString m_name;
    QString m_kind;
    QString m_nameFilter;
    QList<StudioFace> m_faces; // every face that draws the name
    QList<StudioFace> m_shown; // those the filters let through, in order
    std::vector<QPoint> m_cells; // each shown card's column and row
    int m_headingRow = -1;       // the row the heading takes, or -1
    int m_columns = 1;
    int m_cellWidth = kCardSize.width(); // the cards share the width out evenly
    int m_rows = 0;
    int m_selected = -1;
    QHash<QString, QImage> m_pictures; // by family, for m_name
    int m_picturesMade = 0;
};

} // namespace sig
