// Keeps an applied theme with the widget it was applied to, so custom-drawn widgets find it.
#include "pos_app/theme/theme_scope.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/system_appearance.h"
#include "pos_app/theme/theme_style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <memory>

namespace pos::app {
namespace {

constexpr char themeProperty[] = "_pos_theme";

// Owned by the widget the theme was applied to, and deleted with it.
class ThemeHolder : public QObject {
public:
    ThemeHolder(const AppTheme& applied, QObject* parent) : QObject(parent), theme(applied) {}
    AppTheme theme;
};

std::unique_ptr<AppTheme>& applicationTheme()
{
    static std::unique_ptr<AppTheme> theme;
    return theme;
}

} // namespace

void applyApplicationTheme(const AppTheme& theme)
{
    rememberPlatformAppearance();
    applicationTheme() = std::make_unique<AppTheme>(theme);
    QApplication::setPalette(themePalette(theme));
    QApplication::setFont(theme.font(TextRole::bodyMedium));
    qApp->setStyleSheet(themeStyleSheet(theme));
}

void applyTheme(const AppTheme& theme, QWidget& root)
{
    delete root.property(themeProperty).value<QObject*>();
    auto* holder = new ThemeHolder(theme, &root);
    root.setProperty(themeProperty, QVariant::fromValue<QObject*>(holder));
    root.setPalette(themePalette(theme));
    root.setFont(theme.font(TextRole::bodyMedium));
    root.setStyleSheet(themeStyleSheet(theme));
}

const AppTheme& themeOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant held = w->property(themeProperty);
        if (held.isValid())
            if (auto* holder = static_cast<ThemeHolder*>(held.value<QObject*>()))
                return holder->theme;
    }
    if (applicationTheme())
        return *applicationTheme();
    static const AppTheme fallback = AppTheme::light(brandingProvider());
    return fallback;
}

} // namespace pos::app
