// Builds and paints the module tile.
#include "pos_app/ui/va_module_tile.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace pos::app {
namespace {

// Builds a tile from a boxed icon, a title and a chevron, and paints the rounded card behind them.
// The highlighted flag is fixed at construction and has to be followed in three places: the child
// colours, the painted surface and the state layer. The radius is shared by the Tappable base and
// the painted shape, so the two agree.
constexpr double radius = 12;

} // namespace

VaModuleTile::VaModuleTile(const QIcon& icon, const QString& title, std::function<void()> onTap,
                           bool highlighted, QWidget* parent)
    : Tappable(std::move(onTap), radius, parent), m_highlighted(highlighted)
{
    const ColorRef onPrimary = ColorRef::role(&ColorScheme::onPrimary);
    // On a highlighted tile the box lies on the primary fill, so it takes a fixed white rather
    // than the primaryContainer role.
    auto* box = new RoundedBox(highlighted ? ColorRef::fixed(0xFFFFFFFF, 0.14)
                                           : ColorRef::role(&ColorScheme::primaryContainer),
                               10);
    box->setFixedSize(40, 40);
    auto* inBox = new QHBoxLayout(box);
    // 9 + 22 + 9 fills the 40-pixel box.
    inBox->setContentsMargins(9, 9, 9, 9);
    inBox->addWidget(
        new ThemedIcon(icon, 22, highlighted ? onPrimary : ColorRef::role(&ColorScheme::primary)));

    auto* text = new ThemedText(title, TextLook(TextRole::titleSmall).withLineHeight(1.25),
                                highlighted ? onPrimary : ColorRef::role(&ColorScheme::onSurface));
    text->setMaxLines(2);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(box, 0, Qt::AlignVCenter);
    // Only the title has a stretch factor, so it takes the spare width and pushes the chevron to
    // the trailing edge.
    row->addWidget(text, 1, Qt::AlignVCenter);
    row->addWidget(
        new DirectionalChevron(
            20, highlighted ? onPrimary : ColorRef::role(&ColorScheme::onSurfaceVariant)),
        0, Qt::AlignVCenter);
    contentAdded(72);
}

void VaModuleTile::paintSurface(QPainter& painter, const QRectF& box)
{
    const AppTheme& theme = themeOf(this);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    if (m_highlighted) {
        painter.fillPath(shape, theme.color(&ColorScheme::primary));
        // A highlighted tile has no outline; the border below belongs to the plain card.
        return;
    }
    painter.fillPath(shape, argb(theme.components.cardBackground));
    painter.setPen(QPen(theme.color(&ColorScheme::outlineVariant), 1));
    painter.drawPath(shape);
}

QColor VaModuleTile::stateLayerColor() const
{
    const AppTheme& theme = themeOf(this);
    return theme.color(m_highlighted ? &ColorScheme::onPrimary : &ColorScheme::onSurface);
}

} // namespace pos::app
