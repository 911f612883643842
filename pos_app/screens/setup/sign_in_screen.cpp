// Builds the staff sign-in screen.
#include "pos_app/screens/setup/sign_in_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_sign_in_form.h"
#include "pos_app/screens/common/account_step_page.h"
#include "pos_app/screens/common/counted_field.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/screens/setup/staff_avatar.h"
#include "pos_app/state/account_messages.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/step_card.h"
#include "pos_app/ui/tappable_keys.h"
#include "pos_core/staff_role.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Fills one slot with one of three views: the staff list, the PIN entry for the member picked, or
// the e-mail account form. Pressing a row stores the member and opens the PIN view, whose sign-in
// runs as a coroutine on the staff session. The pointers to the PIN view's widgets are reset at
// each switch, so code that resumes after a wait has to test them again. A change in the staff
// rebuilds the list view alone.
QPushButton* memberRow(const StaffMember& member)
{
    const QString name = QString::fromStdString(member.name());
    // The name comes from the member's id, so it is the same after a rebuild and showListAgain can
    // find the row by it. The button's own text stays empty because the layout below draws the
    // name.
    QPushButton* row = themedButton(QStringLiteral("staff-") + QString::fromStdString(member.id()),
                                    QString(), ButtonLook::text);
    row->setAccessibleName(name);
    row->setMinimumHeight(56);
    // Outside a dialog a push button takes only Space; a person moving down the list with Tab
    // opens the one they stand on with Enter as well.
    takeEnterAsPress(row);
    auto* text = paragraph(name, TextRole::bodyLarge);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(16);
    layout->addWidget(new StaffAvatar(name));
    layout->addWidget(text, 1);
    return row;
}

} // namespace

SignInScreen::SignInScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_slot(new ViewSlot)
{
    setObjectName(QStringLiteral("staff-sign-in"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    m_members = providers.listen(staffMembersProvider, [this] {
        // While the staff are read again the list shown stays: built from nothing it would
        // flash empty and drop the focus.
        const auto& members = m_providers.read(staffMembersProvider);
        // A change arriving during PIN entry must not throw away the digits typed so far, so the
        // other views are left alone. An error rebuilds the list too.
        if (m_view == View::list && (members.dataOrNull() || members.hasError()))
            showListAgain();
    });
    switchTo(View::list);
}

// Each bootstrap stores the staff again: the row or button the keyboard was on keeps the focus
// in the list built anew, rather than Qt handing it to whatever follows the old one.
void SignInScreen::showListAgain()
{
    // Read before the switch, which replaces the rows. The name is kept as a string, so nothing
    // afterwards depends on the old widget.
    const QWidget* focused = window()->focusWidget();
    const QString name = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    switchTo(View::list);
    if (name.isEmpty())
        return;
    // A replaced row may still be a child under the same name, so hidden or disabled matches are
    // passed over. isVisibleTo asks about visibility relative to this screen, so it also works
    // while the screen itself is not shown.
    for (QWidget* again : findChildren<QWidget*>(name))
        if (again->isVisibleTo(this) && again->isEnabled()) {
            again->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// Gives an empty list both when no data is there yet and when the owners are the only members, so
// callers cannot tell the two apart.
std::vector<StaffMember> SignInScreen::staff() const
{
    std::vector<StaffMember> members;
    if (const auto* all = m_providers.read(staffMembersProvider).dataOrNull()) {
        for (const StaffMember& member : *all) {
            if (core::staffRoleOf(member.role()) != core::StaffRole::owner)
                members.push_back(member);
        }
    }
    return members;
}

// The pointers are cleared before the new view is built, because pinView fills them again. In the
// list and account views they stay null, which is how signIn knows after its wait that the PIN
// widgets are no longer current.
void SignInScreen::switchTo(View view)
{
    m_view = view;
    m_pin = nullptr;
    m_error = nullptr;
    m_signIn = nullptr;
    m_checking = nullptr;
    m_slot->showView(view == View::list      ? listView()
                         : view == View::pin ? pinView()
                                             : accountView());
}

QWidget* SignInScreen::listView()
{
    const AppLocalizations l = AppLocalizations::of(this);
    QList<QWidget*> parts;
    const std::vector<StaffMember> members = staff();
    if (members.empty()) {
        auto* none = paragraph(l.signInNoStaff());
        none->setObjectName(QStringLiteral("sign-in-no-staff"));
        parts << none;
    }
    for (const StaffMember& member : members) {
        auto* row = memberRow(member);
        // The member is captured by copy, since the vector it comes from ends with listView. It
        // has to be stored before the switch: pinView reads the name from m_selected.
        connect(row, &QPushButton::clicked, this, [this, member] {
            m_selected = member;
            switchTo(View::pin);
        });
        parts << row;
    }
    auto* account = themedButton(QStringLiteral("sign-in-with-account"), l.signInWithAccount(),
                                 ButtonLook::outlined);
    setButtonIcon(account, appIcon(Icon::mail), account->iconSize().width());
    keepIconBesideText(account);
    connect(account, &QPushButton::clicked, this, [this] { switchTo(View::account); });
    parts << account;
    return new StepCard(l.signInTitle(), {column(parts, 8)});
}

// Needs m_selected to hold a member, as the card's title dereferences it without a test.
QWidget* SignInScreen::pinView()
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_pin = new CountedField(l.pinLabel(), pinLength, "pin");
    QLineEdit* pin = m_pin->field();
    pin->setEchoMode(QLineEdit::Password);
    pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                             Qt::ImhHiddenText);
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("pin-error"));
    m_signIn =
        themedButton(QStringLiteral("pin-sign-in"), l.managerSignInButton(), ButtonLook::filled);
    m_checking = paragraph(l.pinCheckingServer(), TextRole::bodyMedium);
    m_checking->setObjectName(QStringLiteral("pin-checking"));
    m_checking->hide();
    auto* back = themedButton(QStringLiteral("pin-back"), l.back(), ButtonLook::text);
    // Enter in the field and the button start the same coroutine. Disabling the button does not
    // stop Enter, so m_busy in signIn is what drops a second start.
    connect(pin, &QLineEdit::returnPressed, this,
            [this] { startTask(this, m_providers, signIn()); });
    connect(m_signIn, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, signIn()); });
    connect(back, &QPushButton::clicked, this, [this] {
        m_selected.reset();
        switchTo(View::list);
    });
    // The slot gives the PIN field the focus once the card is in the window.
    return new StepCard(l.pinFor(QString::fromStdString(m_selected->name())),
                        {column({m_pin, m_error, m_signIn, m_checking, back})});
}

QWidget* SignInScreen::accountView()
{
    const AppLocalizations l = AppLocalizations::of(this);
    return new AccountStepPage(l.accountSignInTitle(), new AccountSignInForm(m_providers),
                               [this] { switchTo(View::list); });
}

// Runs one attempt at a time and returns at once when no member or PIN field is there. A failure
// either stops the device stage or becomes a message under the field.
QCoro::Task<> SignInScreen::signIn()
{
    if (m_busy || !m_selected || !m_pin)
        co_return;
    // The screen can be deleted while the sign-in is awaited, so members may be touched afterwards
    // only once this pointer has been tested. The field has its own guard because m_pin may by
    // then be null or point to a newer field.
    QPointer<SignInScreen> self(this);
    QPointer<CountedField> pinField(m_pin);
    // A local reference, so reaching the providers after the wait does not go through a screen
    // that may be gone.
    Providers& providers = m_providers;
    m_busy = true;
    m_signIn->setEnabled(false);
    m_checking->show();
    m_error->setText(std::nullopt);
    // Member and PIN are copied before the wait, so going back or picking someone else meanwhile
    // does not change this attempt.
    const StaffMember member = *m_selected;
    const std::string pin = m_pin->field()->text().toStdString();
    std::exception_ptr failure;
    try {
        co_await providers.notifier(staffSessionProvider).signIn(member, pin);
    } catch (...) {
        // C++ does not allow co_await inside a catch handler, and stopping the stage below has to
        // be awaited, so the exception is kept and handled after the block.
        failure = std::current_exception();
    }
    if (failure) {
        if (const auto code = blockCodeOf(failure)) {
            // The till is blocked: the gate shows why, this screen has nothing to say.
            try {
                co_await providers.notifier(deviceStageProvider).stop(*code);
            } catch (...) {
                if (self && m_error)
                    m_error->setText(
                        errorMessage(AppLocalizations::of(this), std::current_exception()));
            }
        } else if (self && m_error) {
            m_error->setText(errorMessage(AppLocalizations::of(this), failure));
        }
    }
    // Never kept, whatever happened: the next attempt starts from an empty field.
    if (pinField)
        pinField->field()->clear();
    // From here on members are written, which is valid only while the screen exists.
    if (!self)
        co_return;
    // Reached after success and failure alike; otherwise the screen would refuse further attempts.
    // The widgets are tested one by one because a switch of view may have cleared them.
    m_busy = false;
    if (m_signIn)
        m_signIn->setEnabled(true);
    if (m_checking)
        m_checking->hide();
}

} // namespace pos::app
