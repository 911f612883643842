// Lays items out in lines that wrap, in reading order; optionally spreads a line's items to its
// two ends. Items are centred vertically within their line.
#pragma once

#include <QLayout>
#include <QList>

namespace pos::app {

class FlowLayout : public QLayout {
public:
    FlowLayout(int spacing, int lineSpacing, bool spread, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // Each line that does not spread ends at the end edge instead of starting at the start edge.
    void setEndAligned(bool endAligned) { m_endAligned = endAligned; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    int m_lineSpacing;
    bool m_spread;
    bool m_endAligned = false;
};

} // namespace pos::app
