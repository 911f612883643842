// Builds the module workspace: breadcrumb and page stack.
#include "pos_app/shell/business_workspace.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace pos::app {
namespace {

const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);

// A step of the breadcrumb that can be tapped: text in the primary colour.
class BreadcrumbLink : public Tappable {
public:
    BreadcrumbLink(const QString& text, std::function<void()> onTap) : Tappable(std::move(onTap), 8)
    {
        setAccessibleName(text);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 4, 6, 4);
        row->addWidget(new ThemedText(text, TextLook(TextRole::labelLarge).withWeight(600),
                                      ColorRef::role(&ColorScheme::primary)));
        contentAdded(32);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintSurface(QPainter&, const QRectF&) override {}
    QColor stateLayerColor() const override { return themeOf(this).color(&ColorScheme::primary); }
};

ThemedText* step(const QString& text, const char* key, TextLook look, ColorRef color)
{
    auto* label = new ThemedText(text, look, color);
    label->setObjectName(QString::fromLatin1(key));
    label->setMaxLines(1);
    label->setAccessibleName(text);
    label->setToolTip(text);
    // Natural width while there is room, cut with an ellipsis (the whole in its tooltip) when
    // there is not.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

} // namespace

BusinessWorkspace::BusinessWorkspace(Providers& providers, const BusinessModule& module,
                                     std::function<void()> onBack, const QString& rootLabel,
                                     QWidget* parent)
    : QWidget(parent), m_onBack(std::move(onBack))
{
    setObjectName(QStringLiteral("business-workspace-") + module.id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(breadcrumb(module, rootLabel));
    auto* line = new QFrame;
    line->setProperty("variant", QStringLiteral("divider"));
    line->setFixedHeight(1);
    column->addWidget(line);

    QWidget* screen = module.screen(providers, nullptr);
    m_pages = new PageStack(screen);
    column->addWidget(m_pages, 1);
    // The module closed its own page: leave after this event, not from inside the page's call.
    connect(
        m_pages, &PageStack::rootPopped, this, [this] { m_onBack(); }, Qt::QueuedConnection);
}

QWidget* BusinessWorkspace::breadcrumb(const BusinessModule& module, const QString& rootLabel)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("breadcrumb"));
    bar->setAccessibleName(AppLocalizations::of(this).navBreadcrumb());
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 6, 16, 6);
    row->setSpacing(4);
    // The module's pages go with the workspace: they are asked first, as a back request asks.
    auto* root = new BreadcrumbLink(rootLabel, [this] { leaveWhenLet(m_pages, m_onBack); });
    root->setObjectName(QStringLiteral("breadcrumb-root"));
    row->addWidget(root, 0, Qt::AlignVCenter);
    row->addWidget(new DirectionalChevron(16, muted), 0, Qt::AlignVCenter);
    const AppLocalizations l = AppLocalizations::of(this);
    row->addWidget(step(groupLabel(module.group, l), "breadcrumb-group",
                        TextLook(TextRole::labelLarge), muted),
                   0, Qt::AlignVCenter);
    row->addWidget(new DirectionalChevron(16, muted), 0, Qt::AlignVCenter);
    row->addWidget(
        step(module.title, "breadcrumb-title", TextLook(TextRole::labelLarge).withWeight(600), {}),
        0, Qt::AlignVCenter);
    row->addStretch(1);
    return bar;
}

} // namespace pos::app
