// The touch-mode window bar: minimise, leave full screen, close.
#include "pos_app/shell/full_screen_window_bar.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/shell/glyph_key.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace pos::app {

namespace {

// Lines up three round glyph buttons at the end of a fixed-height strip, each running the callback
// handed in by the bar's creator. The buttons start without accessible names; retranslate() finds
// them by object name and fills those in, once at the end of construction and again at each
// language change. The background colour is looked up in the theme at each paint.
constexpr int buttonSize = 40;

GlyphKey* windowButton(const char* key, const QIcon& glyph, std::function<void()> action,
                       QWidget* parent)
{
    // Half the side as radius makes the square key a circle: 40 gives 20.
    auto* button = new GlyphKey({}, glyph, {},
                                {.ink = ColorRef::role(&ColorScheme::onSurfaceVariant),
                                 .radius = buttonSize / 2.0,
                                 .glyphSize = 22},
                                std::move(action), parent);
    // The object name is also how retranslate() finds the button, so the two places must use the
    // same strings.
    button->setObjectName(QString::fromLatin1(key));
    button->setFixedSize(buttonSize, buttonSize);
    return button;
}

} // namespace

FullScreenWindowBar::FullScreenWindowBar(Actions actions, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("full-screen-window-bar"));
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    // The margins of 2 above and below leave 44 - 4 = 40 for the row, exactly the height of a
    // button.
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    row->addStretch(1);
    row->addWidget(
        windowButton("window-minimize", appIcon(Icon::minimize), actions.minimize, this));
    row->addWidget(windowButton("window-exit-full-screen", appIcon(Icon::exitFullScreen),
                                actions.exitFullScreen, this));
    row->addWidget(windowButton("window-close", appIcon(Icon::cross), actions.close, this));
    // Must come after the buttons are added, because the results of findChild are used without a
    // null check.
    retranslate();
}

void FullScreenWindowBar::retranslate()
{
    const AppLocalizations l = AppLocalizations::of(this);
    findChild<QWidget*>("window-minimize")->setAccessibleName(l.windowMinimize());
    findChild<QWidget*>("window-exit-full-screen")->setAccessibleName(l.windowExitFullScreen());
    findChild<QWidget*>("window-close")->setAccessibleName(l.windowClose());
}

void FullScreenWindowBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void FullScreenWindowBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), themeOf(this).color(&ColorScheme::surfaceContainerHighest));
}

} // namespace pos::app
