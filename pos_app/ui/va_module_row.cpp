// Builds the module row.
#include "pos_app/ui/va_module_row.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/count_badge.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>

namespace pos::app {

// Lays out one line of icon, title, optional badge and chevron on top of Tappable, which is given
// the tap callback. The row paints no surface of its own and only supplies the colour of the state
// layer. The badge text and chevron are kept for the accessors.
VaModuleRow::VaModuleRow(const QIcon& icon, const QString& title, std::optional<int> badge,
                         std::function<void()> onTap, QWidget* parent)
    : Tappable(std::move(onTap), 8, parent)
{
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    auto* text = new ThemedText(title, TextLook(TextRole::bodyMedium).withWeight(500));
    text->setMaxLines(2);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 12, 6);
    row->setSpacing(0);
    row->addWidget(new ThemedIcon(icon, 20, muted));
    row->addSpacing(12);
    row->addWidget(text, 1, Qt::AlignVCenter);
    // A missing, zero or negative count adds neither badge nor its spacing, and `m_badgeText`
    // stays empty.
    if (badge && *badge > 0) {
        m_badgeText = QString::number(*badge);
        row->addSpacing(8);
        row->addWidget(makeCountBadge(m_badgeText), 0, Qt::AlignVCenter);
        row->addSpacing(4);
    }
    m_chevron = new DirectionalChevron(18, muted);
    row->addWidget(m_chevron);
    contentAdded(48);
}

void VaModuleRow::paintSurface(QPainter&, const QRectF&)
{
    // The row lies flat on the card it is listed in.
}

// The theme is looked up at each call, so no colour is stored that could go stale.
QColor VaModuleRow::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

} // namespace pos::app
