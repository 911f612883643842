// Sample state for the account and set-up screens, in English and in Arabic.
#include "tools/ui_gallery/account_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_gate.h"
#include "pos_app/screens/account/account_sign_in_form.h"
#include "pos_app/screens/account/create_account_form.h"
#include "pos_app/screens/account/password_change.h"
#include "pos_app/screens/account/recover_account_view.h"
#include "pos_app/screens/account/security_questions_view.h"
#include "pos_app/screens/account/two_factor_setup_view.h"
#include "pos_app/screens/back_office/business_home.h"
#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/screens/back_office/no_till_home.h"
#include "pos_app/screens/common/account_step_page.h"
#include "pos_app/screens/setup/open_shift_screen.h"
#include "pos_app/screens/setup/sign_in_screen.h"
#include "pos_app/screens/setup/waiting_for_register_screen.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/ui/page_stack.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;

// A widget that owns the provider container its screens read, with nothing stored: no address
// remembered, no staff, nobody signed in.
class AccountHost : public QWidget {
public:
    // Sets the language, the providers and an empty column up front, because a screen reads them
    // while it is being built. Make the host first, then its screen, then add() it.
    explicit AccountHost(Language language) : m_providers(std::make_unique<Providers>())
    {
        const QLocale locale = localeOf(language);
        setLocale(locale);
        // The default locale belongs to the whole process, so the host made last decides it.
        QLocale::setDefault(locale);
        offTheMachine(*m_providers);
        m_providers->overrideWith(
            lastManagerSignInProvider,
            FutureProvider<std::optional<RememberedSignIn>>(
                [](Ref) -> QCoro::Task<std::optional<RememberedSignIn>> { co_return {}; }));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }
    // Members are destroyed before the QWidget base deletes its children. Without this line the
    // screens would outlive the provider container they hold a reference to.
    ~AccountHost() override { qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly)); }

    Providers& providers() { return *m_providers; }
    // Puts the widget in the column, which makes the host its parent and owner, and returns the
    // host so a block can be built in one expression.
    AccountHost* add(QWidget* widget)
    {
        layout()->addWidget(widget);
        return this;
    }
    // To be called before the sign-in screen is built, which reads this list. The stream sends the
    // list once and ends, without waiting for anything.
    AccountHost* withStaff(std::vector<StaffMember> staff)
    {
        m_providers->overrideWith(
            staffMembersProvider,
            StreamProvider<std::vector<StaffMember>>(
                [staff](Ref, StreamSink<std::vector<StaffMember>> sink) -> QCoro::Task<> {
                    sink.add(staff);
                    co_return;
                }));
        return this;
    }
    void signInStaff(const std::string& name)
    {
        // The id and the role are fixed, so whoever is named here is a cashier at the till.
        m_providers->notifier(staffSessionProvider)
            .setState(StaffSession{"u1", name, "cashier", {}});
    }

private:
    std::unique_ptr<Providers> m_providers;
};

StaffMember member(const char* id, const char* name, const char* role)
{
    // Only the id, name and role differ between the samples.
    return StaffMember(id, name, role, "[]", "0", 1, std::nullopt, std::nullopt, 0, std::nullopt);
}

// One owner shared by the account steps and the signed-in homes, so the same name and business
// appear throughout.
AccountSignedIn sampleOwner()
{
    AccountSignedIn signedIn;
    signedIn.user = ManagerUser{"u1", "Amira", "amira@corner.test", {"owner"}};
    signedIn.home = "owner";
    signedIn.businessCode = "corner";
    signedIn.businessName = "Corner Pharmacy";
    return signedIn;
}

// An account form in its step card, as the account gate shows it.
QWidget* stepPage(Language language, const std::function<QWidget*(AccountHost&)>& form,
                  QString (AppLocalizations::*title)()
                      const = &AppLocalizations::accountSignInTitle)
{
    // The form is built from the host's providers, so the host comes first. The title is a pointer
    // to a translation method, called on the texts of the host's language, which lets a block name
    // its title without knowing the language. The page's own action does nothing here.
    auto* host = new AccountHost(language);
    const AppLocalizations l = AppLocalizations::of(host);
    return host->add(new AccountStepPage((l.*title)(), form(*host), [] {}));
}

void press(QWidget* root, const char* key)
{
    // Finds the button by object name at any depth. It must exist already, as the result is used
    // without a check.
    root->findChild<QAbstractButton*>(QString::fromLatin1(key))->click();
}

QWidget* welcome(Language language)
{
    auto* host = new AccountHost(language);
    return host->add(new AccountGate(host->providers()));
}

QWidget* createForm(Language language)
{
    return stepPage(
        language,
        [](AccountHost& host) {
            auto* form = new CreateAccountForm(host.providers());
            // Two fields are filled and the rest left empty when the form is submitted, so the
            // picture shows filled fields and rejected ones together.
            form->findChild<QLineEdit*>(QStringLiteral("create-owner"))->setText("Amira Haddad");
            form->findChild<QLineEdit*>(QStringLiteral("create-business"))->setText("C");
            press(form, "create-submit"); // the checks' messages under their fields
            return form;
        },
        &AppLocalizations::createAccountTitle);
}

QWidget* signInForm(Language language)
{
    return stepPage(language, [](AccountHost& host) {
        auto* form = new AccountSignInForm(host.providers());
        form->findChild<QLineEdit*>(QStringLiteral("sign-in-email"))->setText("amira@corner.test");
        return form;
    });
}

QWidget* twoFactor(Language language)
{
    return stepPage(language, [](AccountHost& host) {
        return new TwoFactorSetupView(
            host.providers(), {sampleOwner(), "setup"},
            TwoFactorEnrolment{"JBSWY3DPEHPK3PXP",
                               {"rc-1111-2222", "rc-3333-4444", "rc-5555-6666"}});
    });
}

QWidget* recovery(Language language)
{
    return stepPage(language, [](AccountHost& host) {
        return new RecoverAccountView(host.providers(), "amira@corner.test", [](bool) {});
    });
}

QWidget* questions(Language language)
{
    return stepPage(language, [language](AccountHost& host) {
        // The questions are sample data and not texts of the app, so they are translated here.
        // Every language but Arabic gets the English wording, and the keys are the same in both.
        const bool english = language != Language::arabic;
        return new SecurityQuestionsView(
            host.providers(), {sampleOwner(), "token"},
            {{"pet", english ? "Name of your first pet?" : "ما اسم أول حيوان أليف لديك؟"},
             {"street", english ? "Street you grew up on?" : "الشارع الذي نشأت فيه؟"}});
    });
}

QWidget* requiredPassword(Language language)
{
    return stepPage(language, [](AccountHost& host) {
        return new RequiredPasswordChangeView(host.providers(), {sampleOwner(), "token"});
    });
}

// Opened from the dashboard, over it.
QWidget* myPassword(Language language)
{
    auto* host = new AccountHost(language);
    // The page underneath is an empty widget, so no dashboard has to be built for a picture of the
    // screen above it.
    auto* pages = new PageStack(new QWidget);
    pages->push(new MyPasswordScreen(host->providers()));
    return host->add(pages);
}

AccountHost* signedInToTheAccount(Language language, const ManagerUser& user)
{
    auto* host = new AccountHost(language);
    // The session is in place before the caller builds a screen on this host, so the screen starts
    // out signed in.
    host->providers().notifier(managerSessionProvider).adopt("corner", "token", user);
    return host;
}

// The owner signed in to the business account and at the till, as the business home and the
// dashboard see them: the gate shows that home only then.
AccountHost* ownerAtTheTill(Language language)
{
    AccountHost* host = signedInToTheAccount(language, sampleOwner().user);
    // The owner role is in the account session only; the till session made here has the cashier
    // role signInStaff() gives.
    host->signInStaff("Amira");
    return host;
}

QWidget* dashboard(Language language)
{
    AccountHost* host = ownerAtTheTill(language);
    return host->add(new DashboardScreen(host->providers()));
}

QWidget* businessHome(Language language)
{
    AccountHost* host = ownerAtTheTill(language);
    return host->add(new BusinessHome(host->providers()));
}

// A stock clerk signed in on a device the server did not pair: the account gate shows this home
// only with such a session and the reason recorded.
QWidget* noTillHome(Language language)
{
    AccountHost* host =
        signedInToTheAccount(language, {"u2", "Karim", "karim@corner.test", {"stock_clerk"}});
    // Recorded before the home is built below, so the screen has its reason from the start.
    host->providers().notifier(noTillReasonProvider).set("role");
    return host->add(new NoTillHome(host->providers()));
}

QWidget* waiting(Language language)
{
    auto* host = new AccountHost(language);
    return host->add(new WaitingForRegisterScreen(host->providers()));
}

QWidget* staffList(Language language)
{
    auto* host = new AccountHost(language);
    // One person for each of three roles, with an accented, an Arabic and a plain Latin name, so
    // both writing directions appear in one list whatever the language.
    host->withStaff({member("u1", "Émile Durand", "cashier"), member("u2", "سلمى", "manager"),
                     member("u3", "Olga", "owner")});
    return host->add(new SignInScreen(host->providers()));
}

QWidget* pinEntry(Language language)
{
    auto* host = new AccountHost(language);
    host->withStaff({member("u1", "Émile Durand", "cashier")});
    auto* screen = new SignInScreen(host->providers());
    host->add(screen);
    // No event loop runs between building the screen and this press, so the staff button must be
    // there already; withStaff() supplies the list without waiting.
    press(screen, "staff-u1");
    // Looked up only after the press, which is what brings up the PIN entry for that person.
    screen->findChild<QLineEdit*>(QStringLiteral("pin"))->setText("1234");
    return host;
}

QWidget* openShift(Language language, bool afterClosedShift)
{
    auto* host = new AccountHost(language);
    host->signInStaff("Émile Durand");
    // The closed shift is recorded before the screen is built, so the screen finds it on its first
    // reading.
    if (afterClosedShift)
        host->providers().notifier(lastClosedShiftProvider).setState(ClosedShift{"Z-12", {}});
    auto* screen = new OpenShiftScreen(host->providers());
    host->add(screen);
    // Not an amount, so the press below is refused and no shift opens.
    screen->findChild<QLineEdit*>(QStringLiteral("opening-cash"))->setText("abc");
    press(screen, "open-shift-open"); // shows the amount's message
    return host;
}

} // namespace

QList<GalleryBlock> accountBlocks()
{
    // Each block has a name, a size, the function that builds its widget and, where the default
    // does not fit, a kind. One builder may serve several blocks: the dashboard is shown at two
    // sizes and once more beside the sidebar. Where a builder needs more than the language, as
    // openShift() does, a lambda supplies the rest.
    return {
        {QStringLiteral("account-welcome"), {640, 460}, welcome},
        {QStringLiteral("account-create"), {640, 1240}, createForm},
        {QStringLiteral("account-sign-in"), {640, 720}, signInForm, BlockKind::screen},
        {QStringLiteral("account-two-factor"), {640, 960}, twoFactor},
        {QStringLiteral("account-recover"), {640, 820}, recovery},
        {QStringLiteral("account-questions"), {640, 960}, questions},
        {QStringLiteral("account-password-required"), {640, 760}, requiredPassword},
        {QStringLiteral("account-my-password"), {720, 560}, myPassword},
        {QStringLiteral("account-business-home"), {900, 680}, businessHome},
        {QStringLiteral("account-no-till-home"), {900, 560}, noTillHome},
        {QStringLiteral("account-dashboard"), {900, 760}, dashboard, BlockKind::screen},
        {QStringLiteral("account-dashboard-wide"), {1240, 560}, dashboard},
        // The business home as the till's 1280 window shows it, beside the expanded sidebar.
        {QStringLiteral("account-dashboard-beside-sidebar"),
         {1280, 720},
         [](Language l) { return besideTheSidebar(dashboard(l)); },
         BlockKind::screen,
         1280},
        {QStringLiteral("setup-waiting"), {640, 440}, waiting, BlockKind::screen},
        {QStringLiteral("setup-staff"), {640, 620}, staffList, BlockKind::screen},
        {QStringLiteral("setup-pin"), {640, 560}, pinEntry, BlockKind::screen},
        {QStringLiteral("setup-open-shift"),
         {640, 620},
         [](Language language) { return openShift(language, false); },
         BlockKind::screen},
        {QStringLiteral("setup-open-shift-wide"),
         {1000, 620},
         [](Language language) { return openShift(language, true); },
         BlockKind::screen},
    };
}

} // namespace pos::gallery
