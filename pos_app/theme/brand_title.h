// The brand title of the top bars and step cards: the mark, then the name with its "+" in the
// accent colour. It reads left to right in every language, also Arabic and Urdu.
#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

class QFontMetricsF;

namespace pos::app {

// Where the parts of a brand title go in a box `width` wide.
struct BrandTitleLayout {
    QRectF mark;
    QString name; // the name as drawn: whole but for a trailing "+", or cut with an ellipsis
    QRectF nameRect;
    QRectF plusRect; // empty when no "+" is drawn in the accent colour
};

BrandTitleLayout layoutBrandTitle(const QString& name, double height, double markAspect,
                                  const QFontMetricsF& metrics, double width);

class BrandTitle : public QWidget {
    Q_OBJECT
public:
    explicit BrandTitle(double height, QWidget* parent = nullptr);

    BrandTitleLayout currentLayout() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont nameFont() const;
    double markAspect() const;

    double m_height;
    QPixmap m_mark;
};

} // namespace pos::app
