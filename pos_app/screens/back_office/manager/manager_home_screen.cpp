// The manager's home on the till: who is signed in, a row for each back-office screen the role
// may open here (each pushed as a page), and the sign-out.
#include "pos_app/screens/back_office/manager/manager_home_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/settings/settings_entry.h"
#include "pos_app/state/business_access.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace pos::app {
namespace {

struct HomeRow {
    const char* module;
    Icon glyph;
    QString (AppLocalizations::*title)() const;
    QString (AppLocalizations::*help)() const; // none: no subtitle
};

// Each opens the back-office module's screen, whichever screen is registered for it.
const HomeRow homeRows[] = {
    {"today", Icon::calendarDay, &AppLocalizations::todayTitle, &AppLocalizations::todayHelp},
    {"products", Icon::box, &AppLocalizations::productsTitle, &AppLocalizations::productsHelp},
    {"add-product", Icon::boxPlus, &AppLocalizations::addProductTitle, nullptr},
    {"receive", Icon::truck, &AppLocalizations::receiveTitle, &AppLocalizations::receiveHelp},
    {"transfers", Icon::twoWayArrows, &AppLocalizations::transfersTitle,
     &AppLocalizations::transfersHelp},
    {"accounting", Icon::bank, &AppLocalizations::accTitle, &AppLocalizations::accHelp},
};

ThemedText* smallPrint(const QString& key, const QString& text)
{
    auto* shown = paragraph(text, TextRole::bodySmall);
    shown->setObjectName(key);
    return shown;
}

} // namespace

ManagerHomeScreen::ManagerHomeScreen(Providers& providers, const ManagerSession& session,
                                     QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("manager-home"));
    auto* signedInAs =
        paragraph(l.managerSignedInAs({.name = QString::fromStdString(session.user.name),
                                       .business = QString::fromStdString(session.business)}),
                  TextRole::titleMedium);
    signedInAs->setObjectName(QStringLiteral("manager-signed-in-as"));
    QPushButton* signOutButton =
        themedButton(QStringLiteral("manager-sign-out"), l.managerSignOut(), ButtonLook::outlined);
    connect(signOutButton, &QPushButton::clicked, this, [this] { signOut(); });
    auto* signOutRow = new QWidget;
    auto* signOutLayout = new QHBoxLayout(signOutRow);
    signOutLayout->setContentsMargins(0, 0, 0, 0);
    signOutLayout->addWidget(signOutButton);
    signOutLayout->addStretch(1);

    const QList<QWidget*> parts{
        signedInAs,    smallPrint(QStringLiteral("manager-online-only"), l.managerOnlineOnly()),
        dividerLine(), moduleRows(businessAccess(session)),
        dividerLine(), smallPrint(QStringLiteral("manager-not-here"), l.managerNotHere()),
        signOutRow};
    framePage(this, l.managerTitle()).body->addWidget(scrolledBody(parts, centredColumn(720)), 1);
}

// Only the modules the session's role may open are offered; the server refuses the others.
QWidget* ManagerHomeScreen::moduleRows(const BusinessAccess& access)
{
    const AppLocalizations l = AppLocalizations::of(this);
    QList<QWidget*> rows;
    for (const HomeRow& row : homeRows) {
        if (!access.mayOpen(row.module))
            continue;
        const QString module = QString::fromLatin1(row.module);
        auto* entry = new SettingsEntry(
            appIcon(row.glyph), (l.*row.title)(), row.help ? (l.*row.help)() : QString(), true, 56,
            [this, module] { push(this, makeModuleScreen(m_providers, module)); });
        entry->setObjectName(QStringLiteral("manager-") + module);
        rows << entry;
    }
    return column(rows, 0);
}

void ManagerHomeScreen::signOut()
{
    // The session ends at once and the area shows the form; the server is told afterwards.
    startTask(this, m_providers, m_providers.notifier(managerSessionProvider).signOut());
}

} // namespace pos::app
