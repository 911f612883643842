// The suspend and reactivate dialog.
#include "pos_app/screens/back_office/team/access_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/counted_field.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/va_notice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Asks for the reason to suspend or reactivate a member and answers it trimmed. The member's state
// at opening picks the mode, which sets the title, notice, labels and button look and stays fixed
// while the dialog is open. Each edit runs follow(), which turns the confirm button on or off, and
// both the button and Enter end in the same action.
constexpr int contentWidth = 460;

// A free function because the title goes to the base class, which is built before m_suspending has
// a value.
QString titleOf(const AppLocalizations& l, const TeamMember& member)
{
    const QString name = QString::fromStdString(member.name);
    return member.suspended ? l.teamReactivateTitle(name) : l.teamSuspendTitle(name);
}

} // namespace

AccessDialog::AccessDialog(QWidget* owner, const TeamMember& member)
    : ResultDialog(owner, titleOf(AppLocalizations::of(owner), member), contentWidth),
      m_suspending(!member.suspended)
{
    setObjectName(QStringLiteral("access-dialog"));
    const AppLocalizations l = AppLocalizations::of(owner);
    content()->addWidget(
        new VaNotice({.message = m_suspending ? l.teamSuspendExplain() : l.teamReactivateExplain(),
                      .tone = m_suspending ? VaTone::warning : VaTone::info,
                      .icon = m_suspending ? appIcon(Icon::block) : appIcon(Icon::lock)}));
    content()->addSpacing(16);
    auto* reason = new CountedField(m_suspending ? l.teamReasonRequired() : l.teamReasonOptional(),
                                    reasonLimit, "access-reason");
    m_reason = reason->field();
    content()->addWidget(reason);

    addAction(l.cancel(), "access-cancel", false, [this] { reject(); });
    m_confirm = addAction(m_suspending ? l.teamSuspend() : l.teamReactivate(), "access-confirm",
                          true, [this] {
                              if (m_confirm->isEnabled())
                                  finish(m_reason->text().trimmed());
                          });
    if (m_suspending)
        m_confirm->setProperty("variant", QStringLiteral("danger"));
    // click() does nothing on a disabled button, so Enter cannot get past the check in follow().
    onEnter(m_reason, [this] { m_confirm->click(); });
    connect(m_reason, &QLineEdit::textChanged, this, [this] { follow(); });
    // Nothing has been typed yet, so a suspension starts with its button off.
    follow();
}

void AccessDialog::follow()
{
    // "  ab " trims to two characters and keeps a suspension waiting; "abc" is enough.
    // Reactivating is open from the start.
    m_confirm->setEnabled(!m_suspending || m_reason->text().trimmed().size() >= shortestReason);
}

} // namespace pos::app
