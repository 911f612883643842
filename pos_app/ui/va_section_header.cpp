// Builds the section header line.
#include "pos_app/ui/va_section_header.h"

#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>

namespace pos::app {

// Lays out one line with an optional icon, a title that takes the spare width and an optional
// trailing control, all built once in the constructor and coloured by theme roles.
VaSectionHeader::VaSectionHeader(const QString& title, QWidget* trailing, const QIcon& icon,
                                 QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 16, 0, 10);
    row->setSpacing(0);
    if (!icon.isNull()) {
        row->addWidget(new ThemedIcon(icon, 18, ColorRef::role(&ColorScheme::primary)));
        row->addSpacing(8);
    }
    auto* text = new ThemedText(
        title, TextLook(TextRole::labelMedium).withWeight(700).withLetterSpacing(0.8).inCapitals(),
        ColorRef::role(&ColorScheme::onSurfaceVariant));
    // The stretch of 1 hands all spare width to the title, which keeps the trailing control at the
    // end of the line.
    row->addWidget(text, 1);
    if (trailing)
        row->addWidget(trailing);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

} // namespace pos::app
