// Void dialog: the reason, the hand-over to a manager when needed, and the road that records it.
#include "pos_app/screens/sales/void_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/sales/approval_step.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/till_context.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

namespace {

constexpr int contentWidth = 400;
constexpr int reasonLimit = 255;

} // namespace

VoidDialog::VoidDialog(QWidget* owner, Providers& providers, StoreSaleView sale)
    : ScreenDialog(owner,
                   AppLocalizations::of(owner).voidTitle(QString::fromStdString(sale.number)),
                   contentWidth),
      m_providers(providers), m_sale(std::move(sale)), m_page(pageWindow(owner))
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* body = new ThemedText(l.voidBody(), TextRole::bodyMedium);
    body->setObjectName(QStringLiteral("void-body"));
    body->setMaxLines(0);
    content()->addWidget(body);
    m_reason = new QLineEdit;
    m_reason->setObjectName(QStringLiteral("void-reason"));
    m_reason->setPlaceholderText(l.reasonLabel());
    m_reason->setAccessibleName(l.reasonLabel());
    m_reason->setMaxLength(reasonLimit);
    onEnter(m_reason, [this] { voidSale(); });
    content()->addWidget(m_reason);
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("void-error"));
    content()->addWidget(m_error);

    // Not "Cancel": beside "Void sale" some languages would write both with one verb.
    addAction(l.voidKeepSale(), "void-cancel", false, [this] { reject(); });
    addAction(l.voidButton(), "void-confirm", true, [this] {
        voidSale();
    })->setProperty("variant", QStringLiteral("danger"));
}

void VoidDialog::openModal()
{
    shownUntilClosed();
    m_reason->setFocus();
}

QCoro::Task<> VoidDialog::voidSale()
{
    if (busy())
        co_return;
    const AppLocalizations l = AppLocalizations::of(this);
    if (m_reason->text().trimmed().isEmpty()) {
        m_error->setText(l.reasonRequired());
        co_return;
    }
    // Busy from the first wait, the approval included, so a second Enter cannot void twice.
    const QPointer<VoidDialog> self(this);
    setBusy(true);
    m_error->setText(std::nullopt);
    Providers& providers = m_providers;
    const QPointer<QWidget> page = m_page;
    std::string reason = m_reason->text().toStdString();
    std::string saleId = m_sale.saleId;
    const QString number = QString::fromStdString(m_sale.number);
    try {
        std::string staffId = signedInStaffId(providers);
        const auto services = co_await settledValue(providers, posServicesProvider);
        const ApprovalStep approval =
            co_await approveUnlessHeld(this, providers, *services, staffId, "sales.void",
                                       {.title = l.voidManagerTitle(),
                                        .body = l.voidManagerBody(),
                                        // Back to the void dialog, in words unlike the void's
                                        .dismiss = l.back()});
        if (approval.cancelled || !self) {
            if (self)
                self->setBusy(false);
            co_return;
        }
        // A void is recorded in the name of whoever allowed it.
        if (approval.approverId)
            staffId = *approval.approverId;
        co_await services->records().voidSale(std::move(reason), std::move(saleId),
                                              std::move(staffId));
    } catch (...) {
        if (self) {
            self->setBusy(false);
            self->m_error->setText(errorMessage(l, std::current_exception()));
        }
        co_return;
    }
    // Recorded: close and confirm; a failing sync only goes to the log.
    requestSync(providers);
    if (self) {
        self->setBusy(false);
        self->accept();
    }
    if (page)
        SnackBar::of(page)->showMessage(l.voidDone(number));
}

} // namespace pos::app
