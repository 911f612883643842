// The app's frame with sample sessions: an owner in the back office, a cashier at the till.
#include "tools/ui_gallery/frame_blocks.h"

#include "pos_app/manager/manager_session.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/shell/gate_pages.h"
#include "pos_app/shell/routed_page.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/support_settings.h"
#include "pos_app/state/sync_controller.h"

#include <QLocale>
#include <QVBoxLayout>

#include <stdexcept>

namespace pos::gallery {

using namespace pos::app;

namespace {

// Two records waiting to be sent.
class SampleSync : public SyncController {
public:
    // Replaces the base class's build() without calling it, so the status is fixed and the other
    // fields keep their defaults.
    SyncStatus build() override
    {
        SyncStatus status;
        status.pending = 2;
        return status;
    }
};

} // namespace

// The overrides go in while the host is being constructed, before signedIn() or at() can read
// anything from the container, so the frame finds the sample providers on its first read.
FrameHost::FrameHost(Language language) : Sample(language)
{
    providers().overrideWith(syncControllerProvider, NotifierProvider<SyncController>([] {
                                 return std::make_unique<SampleSync>();
                             }));
    // The task awaits nothing and returns the built-in defaults, so the support button needs no
    // stored settings.
    providers().overrideWith(
        supportButtonProvider,
        FutureProvider<SupportSettings>(
            [](Ref) -> QCoro::Task<SupportSettings> { co_return supportDefaults(); }));
    providers().overrideWith(screenTableProvider,
                             Provider<ScreenTable>([](Ref) { return ScreenTable{}; }));
}

// Sets the staff session for everyone and a manager session only when asked. It does not clear a
// manager session that is already there. Call it before at(), so that the routed page is made with
// the user already known; it returns the host so that the calls can be chained.
FrameHost* FrameHost::signedIn(const std::string& name, const std::string& role, bool manager)
{
    providers()
        .notifier(staffSessionProvider)
        .setState(StaffSession{.userId = "u1", .name = name, .role = role, .token = {}});
    if (manager) {
        // Name and role are the same as in the staff session, so both sessions describe one
        // person.
        ManagerUser user{.id = "m1", .name = name, .email = "owner@example.com", .roles = {role}};
        providers()
            .notifier(managerSessionProvider)
            .setState(ManagerSession{.token = "t", .user = user, .business = "B1"});
    }
    return this;
}

FrameHost* FrameHost::at(const QString& location)
{
    // The router moves before the page is made, so the page starts at the wanted location and not
    // at the router's first one.
    providers().read(routerProvider)->go(location);
    hold(new RoutedPage(providers()));
    return this;
}

namespace {

QWidget* ownerInTheBackOffice(Language language)
{
    return (new FrameHost(language))
        ->signedIn("Amira Haddad", "owner", true)
        ->at(QStringLiteral("/business/products"));
}

// The same owner as in the back office block. What makes it a phone is only the 400 pixel width
// given in frameBlocks().
QWidget* ownerOnAPhone(Language language)
{
    return (new FrameHost(language))
        ->signedIn("Amira Haddad", "owner", true)
        ->at(QStringLiteral("/shift"));
}

// No manager session here, so the frame is seen as someone with only a staff session gets it.
QWidget* cashierOnATablet(Language language)
{
    return (new FrameHost(language))
        ->signedIn("Sami", "cashier", false)
        ->at(QStringLiteral("/sell"));
}

QWidget* errorCard(Language language)
{
    // No session and no location are set, because the card is put straight into the host without a
    // routed page.
    auto* host = new FrameHost(language);
    // The card takes an exception pointer, so a real exception is wrapped without being thrown.
    // Its text is English in every gallery language.
    host->hold(makeErrorCard(
        std::make_exception_ptr(std::runtime_error("the secure store is locked")), host));
    return host;
}

QWidget* loadingPage(Language language)
{
    auto* host = new FrameHost(language);
    host->hold(new LoadingPage(Awaited::stage, host));
    return host;
}

} // namespace

QList<GalleryBlock> frameBlocks()
{
    // The three shell blocks differ in width, 1280, 720 and 400, to show the frame in each of its
    // layouts. The two gate blocks name no kind and take the default of GalleryBlock.
    return {
        {QStringLiteral("app-shell"), QSize(1280, 800), ownerInTheBackOffice, BlockKind::screen},
        {QStringLiteral("app-shell-compact"), QSize(400, 800), ownerOnAPhone, BlockKind::screen},
        {QStringLiteral("app-shell-medium"), QSize(720, 600), cashierOnATablet, BlockKind::screen},
        {QStringLiteral("gate-loading"), QSize(600, 400), loadingPage},
        {QStringLiteral("gate-error"), QSize(720, 520), errorCard},
    };
}

} // namespace pos::gallery
