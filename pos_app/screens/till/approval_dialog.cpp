// Approval dialog: live candidates, the chosen approver's PIN, the check.
#include "pos_app/screens/till/approval_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/staff_approval.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <vector>

namespace pos::app {

namespace {

constexpr int contentWidth = 360;
constexpr int avatarSize = 40;

// The first character a reader sees, however many code points it takes.
QString firstGrapheme(const QString& text)
{
    // The boundary finder counts in UTF-16 units: an "e" followed by a combining accent ends at 2,
    // so both units are kept. Empty text has no further boundary, the result is not above 0, and
    // the avatar stays empty.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    return end > 0 ? text.left(end) : QString();
}

// A candidate: a round avatar with the first character of the name, and the name.
class CandidateRow : public QPushButton {
public:
    // The button carries no text of its own, as the name is drawn by a child label; the accessible
    // name is therefore set by hand. The object name ends in the member's id, which tells rows
    // with equal names apart.
    explicit CandidateRow(const StaffMember& member)
    {
        setObjectName(QStringLiteral("approver-") + QString::fromStdString(member.id()));
        setProperty("variant", QStringLiteral("text"));
        setAutoDefault(false);
        setMinimumHeight(56);
        const QString name = QString::fromStdString(member.name());
        setAccessibleName(name);
        auto* avatar = new ThemedText(firstGrapheme(name), TextRole::titleMedium,
                                      ColorRef::role(&ColorScheme::onPrimaryContainer));
        avatar->setObjectName(QStringLiteral("approver-avatar"));
        avatar->setAlignment(Qt::AlignHCenter);
        // Half of the side as corner radius turns the square box into a circle: 40 by 40 with a
        // radius of 20.
        auto* circle =
            new RoundedBox(ColorRef::role(&ColorScheme::primaryContainer), avatarSize / 2);
        circle->setFixedSize(avatarSize, avatarSize);
        auto* centre = new QVBoxLayout(circle);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(avatar, 0, Qt::AlignCenter);
        auto* label = new ThemedText(name, TextRole::bodyLarge);
        // The avatar and the label cover most of the button. Without this attribute they would
        // take the clicks meant for the row.
        for (QWidget* part : {static_cast<QWidget*>(circle), static_cast<QWidget*>(label)})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(16);
        row->addWidget(circle, 0, Qt::AlignVCenter);
        row->addWidget(label, 1, Qt::AlignVCenter);
    }
};

} // namespace

// Builds the widgets of both steps at once, the choice of an approver and their PIN, and keeps the
// second step hidden until choose shows it. The listener and the first showCandidates come last,
// because a single candidate is chosen right there and choose touches the PIN field and the
// approve button.
ApprovalDialog::ApprovalDialog(QWidget* owner, Providers& providers, std::string permission,
                               const std::optional<QString>& title,
                               const std::optional<QString>& body,
                               const std::optional<QString>& dismiss)
    : ResultDialog(owner, title.value_or(AppLocalizations::of(owner).approvalTitle()),
                   contentWidth),
      m_providers(providers), m_permission(std::move(permission))
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* explanation = new ThemedText(body.value_or(l.approvalBody()), TextRole::bodyMedium);
    explanation->setObjectName(QStringLiteral("approval-body"));
    explanation->setMaxLines(0);
    m_noCandidates = new ThemedText(l.approvalNoManagers(), TextRole::bodyMedium,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    m_noCandidates->setObjectName(QStringLiteral("approval-no-managers"));
    m_noCandidates->setMaxLines(0);
    m_candidates = new QWidget;
    auto* list = new QVBoxLayout(m_candidates);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    m_pinFor = new ThemedText(QString(), TextRole::bodyLarge);
    m_pinFor->setObjectName(QStringLiteral("approval-pin-for"));
    m_pinFor->setMaxLines(0);
    m_pin = new QLineEdit;
    m_pin->setObjectName(QStringLiteral("approval-pin"));
    m_pin->setPlaceholderText(l.pinLabel());
    m_pin->setAccessibleName(l.pinLabel());
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMaxLength(pinLimit);
    m_pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    onEnter(m_pin, [this] { approve(); });
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("approval-error"));
    for (QWidget* part : {static_cast<QWidget*>(explanation), static_cast<QWidget*>(m_noCandidates),
                          m_candidates, static_cast<QWidget*>(m_pinFor),
                          static_cast<QWidget*>(m_pin), static_cast<QWidget*>(m_error)})
        content()->addWidget(part);
    // Nobody is chosen yet, so there is no one whose PIN could be asked for.
    m_pinFor->hide();
    m_pin->hide();

    addAction(dismiss.value_or(l.cancel()), "approval-cancel", false, [this] { reject(); });
    m_approve = addAction(l.approveButton(), "approval-approve", true, [this] { approve(); });
    m_approve->hide();

    // The list follows the staff table while the dialog is open; until it has loaded it counts
    // as empty.
    m_staffChanges = m_providers.listen(staffMembersProvider, [this] { showCandidates(); });
    showCandidates();
}

ApprovalDialog::~ApprovalDialog() = default;

// Redraws the list from the staff table, at the start and on each change the listener reports.
// Rows are thrown away and built again, never patched.
void ApprovalDialog::showCandidates()
{
    // Once someone is chosen, a change in the staff table must not bring the list back under the
    // PIN field; approve looks up the member's present row instead.
    if (m_member)
        return;
    const auto& staff = m_providers.read(staffMembersProvider);
    auto* list = m_candidates->layout();
    // takeAt hands the layout item over to the caller, while the row widget still belongs to
    // m_candidates. Both are deleted, or old rows would stay on screen without a place in the
    // layout.
    while (QLayoutItem* item = list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    std::vector<StaffMember> candidates;
    if (staff.hasData())
        std::ranges::copy_if(
            staff.value(), std::back_inserter(candidates),
            [this](const StaffMember& m) { return holdsPermission(m, m_permission); });
    // The one who may approve is chosen at once: the dialog starts in their PIN field, so Enter
    // approves rather than reaching Cancel.
    if (candidates.size() == 1) {
        // This also happens when a later change of the staff table leaves exactly one candidate.
        choose(candidates.front());
        return;
    }
    for (const StaffMember& member : candidates) {
        auto* row = new CandidateRow(member);
        // The member is captured by value, because the candidates vector ends with this call while
        // the row lives on.
        connect(row, &QPushButton::clicked, this, [this, member] {
            if (!busy())
                choose(member);
        });
        list->addWidget(row);
    }
    m_noCandidates->setVisible(candidates.empty());
    m_candidates->setVisible(!candidates.empty());
    // Several: Enter chooses the first, never cancels.
    if (QLayoutItem* first = list->itemAt(0))
        first->widget()->setFocus(Qt::OtherFocusReason);
}

// Looks the chosen member up by id in the staff table as it stands now. While the table has no
// data, or holds no row with that id, the copy made at the choice is returned.
StaffMember ApprovalDialog::currentRow(const StaffMember& chosen) const
{
    const auto& staff = m_providers.read(staffMembersProvider);
    if (staff.hasData()) {
        for (const StaffMember& member : staff.value()) {
            if (member.id() == chosen.id())
                return member;
        }
    }
    return chosen;
}

// Moves the dialog on to its PIN step. Nothing resets m_member afterwards, so this step has no way
// back to the list: another approver means cancelling and opening the dialog again.
void ApprovalDialog::choose(const StaffMember& member)
{
    // Set first, since m_member is what stops showCandidates from redrawing and what approve
    // requires.
    m_member = member;
    m_candidates->hide();
    m_noCandidates->hide();
    m_pinFor->setText(AppLocalizations::of(this).pinFor(QString::fromStdString(member.name())));
    m_pinFor->show();
    m_pin->show();
    m_approve->show();
    m_pin->setFocus();
}

// Runs from Enter in the PIN field and from the approve button. It ends in one of two ways: finish
// with the approver's session, or the error shown with the dialog open for another try.
QCoro::Task<> ApprovalDialog::approve()
{
    if (!m_member || busy())
        co_return;
    // The dialog can be destroyed while the check is awaited. What is needed later is therefore
    // copied into locals beforehand, and the dialog itself is reached through this pointer alone,
    // tested after the wait.
    const QPointer<ApprovalDialog> self(this);
    // Set before the first co_await, so that a second Enter during the check returns at the test
    // above.
    setBusy(true);
    m_error->setText(std::nullopt);
    Providers& providers = m_providers;
    const AppLocalizations l = AppLocalizations::of(this);
    // The member as the staff table holds them now: a permission withdrawn since the list was
    // drawn is then refused.
    StaffMember member = currentRow(*m_member);
    std::string pin = m_pin->text().toStdString();
    std::string permission = m_permission;
    try {
        const auto services = co_await settledValue(providers, posServicesProvider);
        // The optional lives in the coroutine's frame, so the pointer passed on below stays valid
        // for the whole check. Without a client the check receives a null pointer.
        const std::optional<ApiClient> client = co_await services->client();
        StaffSession approver =
            co_await approveStaff(*services, std::move(member), std::move(pin),
                                  client ? &*client : nullptr, std::move(permission));
        if (self)
            self->finish(std::move(approver));
    } catch (...) {
        // Busy is lifted here because the dialog stays open, and the test at the top would
        // otherwise turn every further try away.
        if (self) {
            self->m_pin->clear(); // a PIN is never kept after a failed try
            self->setBusy(false);
            self->m_error->setText(errorMessage(l, std::current_exception()));
        }
    }
}

} // namespace pos::app
