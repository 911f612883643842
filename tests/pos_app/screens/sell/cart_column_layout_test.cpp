// The cart's column places its rows where a vertical box with a stretch at its end places them,
// and measures as that box, whatever row changes, hides, shows or comes in the middle, and when the
// column is resized, left to right and right to left: two columns of the same rows side by side,
// one laid out by each.
#include "pos_app/screens/sell/cart_column_layout.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace pos::test {
namespace {

const QString shortName = QStringLiteral("Soap");
const QString longName = QStringLiteral(
    "Paracetamol 500 mg tablets, a box of twenty in blister strips, with the leaflet");

// The rows of a column, each made the same way in both: wrapped texts (whose height follows the
// width), a rule of fixed height, a text held below its wrapped height, and a row that will not
// shrink below its least width.
class Column {
public:
    Column(QVBoxLayout* layout, Qt::LayoutDirection direction) : m_layout(layout)
    {
        m_page.setLayoutDirection(direction);
        m_page.setLayout(layout);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // A page of its own is a window, which a layout would hold to its least width.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        auto* rule = new QFrame;
        rule->setFixedHeight(1);
        layout->addWidget(rule);
        m_firstRow = layout->count();
        for (const QString& text : {shortName, longName, shortName, longName})
            append(text);
        auto* held = text(longName);
        held->setMaximumHeight(20);
        m_rows.push_back(held);
        layout->addWidget(held);
        auto* wide = text(longName + longName);
        wide->setMinimumWidth(420);
        m_rows.push_back(wide);
        layout->addWidget(wide);
        layout->addStretch(1);
        m_page.show();
    }

    QLabel* row(int i) const { return m_rows[static_cast<std::size_t>(i)]; }
    // Before the stretch, as the cart adds its rows.
    void append(const QString& shown) { insert(static_cast<int>(m_rows.size()), shown); }
    void insert(int at, const QString& shown)
    {
        m_rows.insert(m_rows.begin() + at, text(shown));
        m_layout->insertWidget(m_firstRow + at, m_rows[static_cast<std::size_t>(at)]);
    }
    // As the scroll area gives its page: the width asked, and at least the rows' height for it.
    void layOut(int width)
    {
        QCoreApplication::processEvents();
        m_page.resize(width, std::max(300, m_layout->totalHeightForWidth(width)));
        QCoreApplication::processEvents();
        m_layout->activate();
    }
    std::size_t rows() const { return m_rows.size(); }
    const QVBoxLayout& layout() const { return *m_layout; }

private:
    static QLabel* text(const QString& shown)
    {
        auto* label = new QLabel(shown);
        label->setWordWrap(true);
        return label;
    }

    QWidget m_page;
    QVBoxLayout* m_layout;
    int m_firstRow = 0;
    std::vector<QLabel*> m_rows;
};

TEST(CartColumnLayoutTest, PlacesEveryRowWhereABoxWithAStretchWould)
{
    const struct {
        const char* change;
        std::function<void(Column&)> apply;
        int width;
    } steps[] = {
        {"as made", [](Column&) {}, 360},
        {"a middle row grows", [](Column& c) { c.row(2)->setText(longName); }, 360},
        {"a middle row shrinks", [](Column& c) { c.row(1)->setText(shortName); }, 360},
        {"a middle row hidden", [](Column& c) { c.row(2)->hide(); }, 360},
        {"shown again, taller",
         [](Column& c) {
             c.row(2)->setText(longName + longName);
             c.row(2)->show();
         },
         360},
        {"a row comes in the middle", [](Column& c) { c.insert(1, longName); }, 360},
        {"a row at the end", [](Column& c) { c.append(longName); }, 360},
        {"the first row goes", [](Column& c) { c.row(0)->hide(); }, 360},
        {"narrower: every text wraps again", [](Column&) {}, 240},
        {"wider than the widest least width", [](Column&) {}, 560},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        Column cart(new app::CartColumnLayout, direction);
        Column box(new QVBoxLayout, direction);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.change);
            step.apply(cart);
            step.apply(box);
            cart.layOut(step.width);
            box.layOut(step.width);
            ASSERT_EQ(cart.rows(), box.rows());
            for (const int width : {step.width, step.width - 17}) {
                EXPECT_EQ(cart.layout().heightForWidth(width), box.layout().heightForWidth(width));
                EXPECT_EQ(cart.layout().minimumHeightForWidth(width),
                          box.layout().minimumHeightForWidth(width));
            }
            for (int i = 0; i < static_cast<int>(cart.rows()); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(cart.row(i)->isVisible(), box.row(i)->isVisible());
                if (box.row(i)->isVisible())
                    EXPECT_EQ(cart.row(i)->geometry(), box.row(i)->geometry());
            }
        }
    }
}

} // namespace
} // namespace pos::test
