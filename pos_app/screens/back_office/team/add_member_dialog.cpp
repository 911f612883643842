// The add-employee form and its save.
#include "pos_app/screens/back_office/team/add_member_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/manager_read.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/role_label.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/team/team_rules.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// Collects a new member's details, checks them and has the server create the account. The
// constructor builds the fields and then starts loadStores(), so the store boxes arrive later, and
// their ticks collect in m_chosen. Enter in a field and the Save button both start save(), which
// checks the fields, then the stores, then sends through the one write. The dialog ends with the
// member the server returned, or stays open to be tried again.
constexpr int formWidth = 420;

// A role as the choice's data: the server's word, which the choice is read back from.
QString wordText(core::StaffRole role)
{
    const std::string_view word = core::wordOf(role);
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

// Blanks alone count as empty. Like the checks below, it gives the message when the text is
// refused and none when it will do.
FormField::Check required(const QString& message)
{
    return [message](const QString& text) {
        return text.trimmed().isEmpty() ? std::optional(message) : std::nullopt;
    };
}

FormField::Check emailCheck(const QString& message)
{
    return [message](const QString& text) {
        // Looks at the shape alone: one @ with text on both sides and a dot inside the part after
        // it, with no blanks. "a@b" is refused for want of the dot. Static, so the pattern is
        // built once.
        static const QRegularExpression address(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
        return address.match(text.trimmed()).hasMatch() ? std::nullopt : std::optional(message);
    };
}

FormField::Check passwordCheck(const AppLocalizations& l)
{
    return [l](const QString& text) { return passwordRefusal(l, text); };
}

// A PIN may be left out, so empty text passes; otherwise it takes six to eight digits: "12345" is
// refused, "123456" passes. The text is not trimmed, so a blank in it is refused.
FormField::Check pinCheck(const QString& message)
{
    return [message](const QString& text) {
        static const QRegularExpression pin(QStringLiteral("^[0-9]{6,8}$"));
        return text.isEmpty() || pin.match(text).hasMatch() ? std::nullopt : std::optional(message);
    };
}

std::string typed(const FormField* field)
{
    return field->text().toStdString();
}

} // namespace

AddTeamMemberDialog::AddTeamMemberDialog(QWidget* owner, Providers& providers)
    : ResultDialog(owner, AppLocalizations::of(owner).addTeamMember(), formWidth),
      m_providers(providers), m_stores(new QVBoxLayout), m_error(new ErrorText)
{
    setObjectName(QStringLiteral("add-member-dialog"));
    const AppLocalizations l = AppLocalizations::of(owner);
    m_name = new FormField(l.memberNameLabel(), QStringLiteral("member-name"),
                           required(l.fieldRequired()));
    m_email =
        new FormField(l.emailLabel(), QStringLiteral("member-email"), emailCheck(l.emailInvalid()));
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_password = new PasswordField(l.memberPasswordLabel(), QStringLiteral("member-password"),
                                   passwordCheck(l));
    m_password->setHelp(l.memberPasswordHelp());
    m_role = new QComboBox;
    m_role->setObjectName(QStringLiteral("member-role"));
    m_role->setAccessibleName(l.memberRoleLabel());
    // The roles on offer depend on who is signed in. The label is for the person; the word stored
    // beside it is what save() turns back into a role.
    for (const core::StaffRole role : offeredRoles(providers.read(managerSessionProvider)))
        m_role->addItem(roleLabel(l, role), wordText(role));
    // Found by its word, not by its place in the list, because the offered roles can differ.
    m_role->setCurrentIndex(m_role->findData(wordText(core::StaffRole::cashier)));
    m_pin = new FormField(l.memberPinLabel(), QStringLiteral("member-pin"),
                          pinCheck(l.memberPinInvalid()));
    m_pin->edit()->setMaxLength(pinLimit);
    m_pin->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // Digits read left to right in a right-to-left language too.
    m_pin->edit()->setLayoutDirection(Qt::LeftToRight);
    const auto count = [this] {
        m_pin->setHelp(QStringLiteral("%1/%2").arg(m_pin->text().size()).arg(pinLimit));
    };
    connect(m_pin->edit(), &QLineEdit::textChanged, this, count);
    // textChanged has not fired yet, so the counter is set by hand and starts at 0.
    count();

    for (QWidget* field : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_email),
                           static_cast<QWidget*>(m_password),
                           captioned(l.memberRoleLabel(), m_role), static_cast<QWidget*>(m_pin)})
        content()->addWidget(field);
    for (FormField* field : {m_name, m_email, m_password, m_pin})
        connect(field, &FormField::submitted, this,
                [this] { startTask(this, m_providers, save()); });
    content()->addSpacing(8);
    content()->addWidget(new ThemedText(l.memberStoresLabel(), TextRole::labelLarge));
    m_stores->setContentsMargins(0, 0, 0, 0);
    content()->addLayout(m_stores);
    m_error->setObjectName(QStringLiteral("member-error"));
    content()->addSpacing(8);
    content()->addWidget(m_error);

    addAction(l.cancel(), "member-cancel", false, [this] { reject(); });
    addAction(l.save(), "member-save", true, [this] { startTask(this, m_providers, save()); });
    m_write = new ScreenWrite(this, providers, [this] {
        QList<QWidget*> held{m_name, m_email, m_password, m_role, m_pin};
        // Looked up when the write asks, because the store boxes are made after the load and do
        // not exist yet here.
        for (QCheckBox* store : findChildren<QCheckBox*>())
            held.append(store);
        return held;
    });
    // Comes last, because its answer goes into m_stores or m_error, which must be in place by
    // then.
    startTask(this, providers, loadStores());
}

QCoro::Task<> AddTeamMemberDialog::loadStores()
{
    const QPointer<AddTeamMemberDialog> self(this);
    const ReadOutcome<AllPages<Place>> places = co_await readFromServer<AllPages<Place>>(
        m_providers, [](const ManagerApi& api) { return settings_api::places(api); });
    // The dialog can be closed while the read is under way, and then nothing of it may be touched.
    if (!self)
        co_return;
    if (places.value)
        showStores(*places.value);
    else
        // No stores to tick: the line says why, or Save would only say to choose one.
        m_error->setText(managerErrorMessage(AppLocalizations::of(this), places.failure));
}

void AddTeamMemberDialog::showStores(const AllPages<Place>& places)
{
    for (const Place& place : places.items) {
        // Closed stores and other kinds of place get no box, so a new member cannot be given them
        // here.
        if (!place.isStore() || !place.isActive)
            continue;
        auto* box = new QCheckBox(QString::fromStdString(place.name));
        box->setObjectName(QStringLiteral("member-store-") + QString::fromStdString(place.id));
        connect(box, &QCheckBox::toggled, this,
                [this, id = place.id](bool ticked) { tick(id, ticked); });
        m_stores->addWidget(box);
    }
    // The count is of all the places loaded, those skipped above included.
    if (places.cutShort)
        m_stores->addWidget(
            firstPageNote(AppLocalizations::of(this), static_cast<int>(places.items.size())));
}

void AddTeamMemberDialog::tick(const std::string& id, bool ticked)
{
    // Taken out first in both cases, so an id is in the list at most once. Ticking A and B, then A
    // off and on again, gives B, A.
    std::erase(m_chosen, id);
    if (ticked)
        m_chosen.push_back(id);
}

void AddTeamMemberDialog::showError(const QString& text)
{
    m_error->setText(text);
    // Under the stores the line may sit below the fold; it is scrolled to once laid out.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Climbs from the line to the nearest scroll area around it; with none, nothing moves.
            // The call is queued on the dialog, so Qt drops it if the dialog goes first.
            for (QWidget* above = m_error->parentWidget(); above; above = above->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(above)) {
                    scroll->ensureWidgetVisible(m_error, 0, 16);
                    return;
                }
        },
        Qt::QueuedConnection);
}

QCoro::Task<> AddTeamMemberDialog::save()
{
    // Enter and Save can both come while a first save is still out; the second must not start
    // another.
    if (busy())
        co_return;
    if (!validateAll({m_name, m_email, m_password, m_pin})) {
        for (FormField* field : {m_name, m_email, m_password, m_pin})
            if (field->error()) {
                // The fields are gone through in form order, so the cursor lands in the topmost
                // one refused.
                field->edit()->setFocus();
                break;
            }
        co_return;
    }
    const AppLocalizations l = AppLocalizations::of(this);
    // Checked after the fields, so this message comes up once they are all in order.
    if (m_chosen.empty()) {
        showError(l.chooseAStore());
        co_return;
    }
    const QPointer<AddTeamMemberDialog> self(this);
    setBusy(true);
    m_error->setText(std::nullopt);
    // Taken before the wait, so the request carries what was on the form at the press, whatever
    // changes later.
    NewTeamMember member{.name = typed(m_name),
                         .email = typed(m_email),
                         .password = typed(m_password),
                         .role = core::staffRoleOf(m_role->currentData().toString().toStdString()),
                         .locationIds = m_chosen,
                         .pin = typed(m_pin)};
    // run() answers only whether the save went through, so the call leaves the new member here. It
    // is shared so that the lambda's copy and this function see the same one.
    const auto added = std::make_shared<std::optional<TeamMember>>();
    // Through the dialog's one write: a retry after a lost answer carries the first try's key,
    // so the server creates the account once.
    const bool saved = co_await m_write->run({
        .call = [member, added](const ManagerApi& api) -> QCoro::Task<> {
            *added = co_await team_api::add(api, member);
        },
        .tell = [this](const QString& text) { showError(text); },
    });
    if (!self)
        co_return;
    // Done after a failure too, or the busy check at the top would turn away the next try.
    setBusy(false);
    if (saved && *added)
        finish(std::move(**added));
}

} // namespace pos::app
