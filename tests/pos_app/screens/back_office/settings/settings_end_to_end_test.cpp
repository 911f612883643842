// The settings as an owner reaches them from the back-office home, in French: the refund
// threshold changed and handed to the till by its next bootstrap, and a register added and
// switched off.
#include "pos_app/data/device_keys.h"
#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_core/json.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/settings/settings_fixture.h"

namespace pos::test {
namespace {

// Drives the back office from its dashboard through two settings screens in one long test, with
// the process-wide locales set to French so that amounts are typed and shown with a decimal comma.
// The constructor sets the locales, installs the screen parts, activates the device and signs an
// owner in before the test opens a page. The destructor sets English again, because both locale
// settings outlive the fixture. The test enters each screen through openModule and checks the
// page, the fake server's records and what the device stored.
class SettingsEndToEndTest : public SettingsTest {
protected:
    SettingsEndToEndTest()
    {
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        core::MoneyFormat::useLocale("fr");
        app::installScreenParts(providers);
        awaitTask(services().device().activate());
        providers.notifier(app::managerSessionProvider)
            .adopt("corner", backOffice.issueToken(0),
                   {"user-1", "Amira Haddad", "bo@corner.test", {std::string("owner")}});
        QCoreApplication::processEvents();
    }
    ~SettingsEndToEndTest() override
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        core::MoneyFormat::useLocale("en");
    }
    // Clicks the tile named "dashboard-" plus `id`, so the dashboard must be showing. The ASSERT
    // leaves only this helper: after a failed load the test body still goes on.
    void openModule(const char* id)
    {
        click(QStringLiteral("dashboard-") + QLatin1String(id));
        QCoreApplication::processEvents();
        ASSERT_TRUE(loaded());
    }
};

TEST_F(SettingsEndToEndTest, AnOwnerChangesTheRefundThresholdAndAddsARegisterThenSwitchesItOff)
{
    // Amounts are in hundredths: 5000 shows as "50,00", and "12,50" is saved as 1250.
    business().posSettings = {{"refund_approval_threshold", 5000}, {"quotation_validity_days", 30}};
    open(new app::DashboardScreen(providers));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dashboard-pos-settings")); }));

    openModule("pos-settings");
    EXPECT_EQ(fieldText(QStringLiteral("pos-refund-threshold")), QStringLiteral("50,00"));
    setField(QStringLiteral("pos-refund-threshold"), QStringLiteral("12,50"));
    click(QStringLiteral("pos-settings-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == app::AppLocalizations::of(stack).catSaved(); }));
    EXPECT_EQ(business().posSettings["refund_approval_threshold"], 1250);
    // The till's stored copy is read after a fresh bootstrap, and the 30 days must have survived a
    // save that changed only the threshold.
    awaitTask(services().device().bootstrap());
    const auto tillSettings = deviceJson(app::DeviceKeys::posSettings);
    ASSERT_TRUE(tillSettings);
    EXPECT_EQ((*tillSettings)["refund_approval_threshold"], 1250);
    EXPECT_EQ((*tillSettings)["quotation_validity_days"], 30);

    // Back to the dashboard, whose tiles openModule needs.
    stack->back();
    openModule("registers");
    click(QStringLiteral("register-add"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    // loc-2 is Harbour in the fixture's catalogue, the first half of "Harbour · KQ" below.
    press(QStringLiteral("choose-loc-2"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("form-name")) != nullptr; }));
    fill(QStringLiteral("form-name"), QStringLiteral("Kiosque"));
    fill(QStringLiteral("form-receipt_prefix"), QStringLiteral("KQ"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("register-reg-new-1")); }));
    EXPECT_EQ(factsOf(QStringLiteral("register-reg-new-1")), QStringLiteral("Harbour · KQ"));
    EXPECT_FALSE(dimmed(QStringLiteral("register-reg-new-1")));

    click(QStringLiteral("register-toggle-reg-new-1"));
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return dimmed(QStringLiteral("register-reg-new-1")); }));
    EXPECT_EQ(devices.registers.back()["is_active"], false);
}

} // namespace
} // namespace pos::test
