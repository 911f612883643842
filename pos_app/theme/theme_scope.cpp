// Keeps an applied theme with the widget it was applied to, so custom-drawn widgets find it.
#include "pos_app/theme/theme_scope.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/system_appearance.h"
#include "pos_app/theme/theme_style.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPalette>
#include <QWidget>

#include <memory>

namespace pos::app {
namespace {

class ThemeHolder;

// The holder of each widget a theme was applied to. Looked up for every custom-drawn text at
// each layout pass and paint, so a hash, not a dynamic property (found by name, slowly).
QHash<const QWidget*, ThemeHolder*>& holders()
{
    static QHash<const QWidget*, ThemeHolder*> held;
    return held;
}

// Owned by the widget the theme was applied to, and deleted with it.
class ThemeHolder : public QObject {
public:
    ThemeHolder(const AppTheme& applied, QWidget* owner)
        : QObject(owner), theme(applied), m_owner(owner)
    {
        holders().insert(owner, this);
    }
    ~ThemeHolder() override { holders().remove(m_owner); }
    ThemeHolder(const ThemeHolder&) = delete;
    ThemeHolder& operator=(const ThemeHolder&) = delete;

    AppTheme theme;

private:
    const QWidget* m_owner;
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
    delete holders().value(&root);
    new ThemeHolder(theme, &root);
    root.setPalette(themePalette(theme));
    root.setFont(theme.font(TextRole::bodyMedium));
    root.setStyleSheet(themeStyleSheet(theme));
}

const AppTheme& themeOf(const QWidget* widget)
{
    const auto& held = holders();
    for (const QWidget* w = widget; w && !held.isEmpty(); w = w->parentWidget()) {
        if (const auto found = held.constFind(w); found != held.constEnd())
            return (*found)->theme;
    }
    if (applicationTheme())
        return *applicationTheme();
    static const AppTheme fallback = AppTheme::light(brandingProvider());
    return fallback;
}

} // namespace pos::app
