// An entry of the settings hub: paints its icon, title, optional line and chevron, and its
// selected state in the sidebar.
#include "pos_app/screens/settings/settings_entry.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace pos::app {

// Builds a tappable row out of an icon, a text column and an optional chevron, and fills its
// background while it is selected. The constructor lays the pieces out once; afterwards only the
// selected flag changes, and setSelected asks for the repaint in which paintSurface reads it.
// Colours are looked up from the theme when they are needed, not stored.
SettingsEntry::SettingsEntry(const QIcon& icon, const QString& title, const QString& subtitle,
                             bool chevron, int minimumHeight, std::function<void()> onTap,
                             QWidget* parent)
    : Tappable(std::move(onTap), 12, parent)
{
    setAccessibleName(title);
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(16);
    row->addWidget(new ThemedIcon(icon, 24, muted), 0, Qt::AlignVCenter);
    auto* textBox = new QWidget;
    auto* texts = new QVBoxLayout(textBox);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto* heading = new ThemedText(title, TextRole::bodyLarge);
    heading->setMaxLines(2);
    texts->addWidget(heading);
    // An empty subtitle adds no widget, so the title alone is centred against the icon.
    if (!subtitle.isEmpty()) {
        auto* under = new ThemedText(subtitle, TextRole::bodyMedium, muted);
        under->setMaxLines(0);
        texts->addWidget(under);
    }
    // The stretch of 1 gives the texts all the spare width, which pushes the chevron to the far
    // edge.
    row->addWidget(textBox, 1, Qt::AlignVCenter);
    if (chevron)
        row->addWidget(new DirectionalChevron(20, muted), 0, Qt::AlignVCenter);
    // Comes last, when the layout already holds every piece of the row.
    contentAdded(minimumHeight);
}

void SettingsEntry::setSelected(bool selected)
{
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    // update() only schedules the repaint, so m_selected has to be set by the time it runs.
    update();
}

void SettingsEntry::paintSurface(QPainter& painter, const QRectF& box)
{
    if (!m_selected)
        return;
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    painter.fillPath(shape, themeOf(this).color(&ColorScheme::secondaryContainer));
}

QColor SettingsEntry::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

} // namespace pos::app
