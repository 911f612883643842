// The problem panel of the back-office screens.
#include "pos_app/screens/back_office/kit/manager_problem.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Builds the panel for a failed read in one pass of the constructor. The exception is first sorted
// into a ManagerFailure, which decides the icon, its colour and whether a retry button exists,
// while the message is taken from the exception itself. The panel loads nothing: a press on retry
// just calls the function it was given, which for a loader is its reload.
constexpr int iconSize = 48;
constexpr int messageWidth = 420;

// Icon and name travel together so that the "glyph" property cannot drift from the picture shown.
// The name points to a string literal, so it needs no owner.
struct PanelIcon {
    QIcon icon;
    const char* name;
};

PanelIcon iconOf(ManagerFailure failure)
{
    switch (failure) {
    case ManagerFailure::forbidden:
        return {appIcon(Icon::lock), "lock"};
    case ManagerFailure::offline:
        return {appIcon(Icon::cloudOff), "cloud-off"};
    case ManagerFailure::other:
        break;
    }
    return {appIcon(Icon::report), "error"};
}

} // namespace

ManagerProblem::ManagerProblem(std::exception_ptr error, std::function<void()> onRetry,
                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("manager-problem"));
    const AppLocalizations l = AppLocalizations::of(this);
    const ManagerFailure failure = managerFailureOf(error);
    const PanelIcon shown = iconOf(failure);

    // The error colour is kept for failures of the other kind; a refused right and an unreachable
    // server use the quieter one.
    auto* icon = new ThemedIcon(shown.icon, iconSize,
                                ColorRef::role(failure == ManagerFailure::other
                                                   ? &ColorScheme::error
                                                   : &ColorScheme::onSurfaceVariant));
    icon->setObjectName(QStringLiteral("manager-problem-icon"));
    icon->setProperty("glyph", QString::fromLatin1(shown.name));
    icon->setFixedSize(iconSize, iconSize);

    auto* message = new ThemedText(managerErrorMessage(l, error), TextRole::bodyLarge,
                                   ColorRef::role(&ColorScheme::onSurface));
    message->setObjectName(QStringLiteral("manager-problem-message"));
    // Zero lifts the line limit, so a long message wraps within messageWidth instead of being cut.
    message->setMaxLines(0);
    message->setAlignment(Qt::AlignHCenter);
    message->setMaximumWidth(messageWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // This stretch and the one at the end share the spare height equally, which keeps the column
    // centred vertically.
    column->addStretch();
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(message, 0, Qt::AlignHCenter);
    if (failure != ManagerFailure::forbidden) {
        QPushButton* retry = themedButton(QStringLiteral("manager-problem-retry"), l.tryAgain(),
                                          ButtonLook::outlined);
        connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
            // Calling an empty std::function throws, so a panel made without a retry function
            // ignores the press.
            if (onRetry)
                onRetry();
        });
        // This adds to the column's spacing of 12, leaving 16 pixels between message and button.
        column->addSpacing(4);
        column->addWidget(retry, 0, Qt::AlignHCenter);
    }
    column->addStretch();
}

} // namespace pos::app
