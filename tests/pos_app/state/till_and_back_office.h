// A real till paired with the demo business whole and synced, and the back office's client
// signed in as any demo person: for tests that follow one thing from one side to the other.
#pragma once

#include "pos_app/manager/manager_api.h"
#include "pos_app/pos/catalog.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/staff_session.h"
#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "tests/pos_app/state/state_fixture.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_corner_pharmacy.h"
#include "tests/support/fake_whole_business.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace pos::test {

class TillAndBackOffice : public StateTest {
protected:
    // 2023-11-14 22:13:20 UTC, on the till's clock and the server's alike.
    static constexpr std::int64_t now = 1'700'000'000'000;

    TillAndBackOffice()
    {
        clocks.wallMs = now;
        business().serverTimeMs = now;
        seedCornerPharmacy(whole);
        pair();
        syncNow();
    }
    // Before the business goes: a request still on its way must not reach its routes.
    void TearDown() override { server.stopAnswering(); }

    std::string memberId(const std::string& email) const
    {
        for (const Json& member : whole.backOffice.team)
            if (member.value("email", "") == email)
                return member.value("id", "");
        throw std::logic_error("no team member " + email);
    }
    app::StaffMember tillMember(const std::string& id)
    {
        for (const app::StaffMember& member : settled(app::staffMembersProvider))
            if (member.id() == id)
                return member;
        throw std::logic_error("no staff member " + id + " on the till");
    }
    bool onTill(const std::string& id)
    {
        const auto& staff = settled(app::staffMembersProvider);
        return std::ranges::any_of(staff, [&](const auto& member) { return member.id() == id; });
    }

    // The till's back-office client, signed in as the demo person of `email`.
    const app::ManagerApi& backOfficeAs(const std::string& email)
    {
        std::optional<std::string> code;
        for (const FakeManager& manager : whole.backOffice.managers)
            if (manager.email == email)
                code = manager.twoFactorCode;
        const auto api = awaitTask(app::awaitData(providers, app::managerApiProvider));
        const app::ManagerToken token =
            awaitTask(api->signIn({"corner", code, "Till", email, demoPassword}));
        providers.notifier(app::managerSessionProvider).adopt("corner", token.token, token.user);
        QCoreApplication::processEvents();
        m_api = api;
        return *m_api;
    }

    app::Shift openShiftOf(const std::string& staffId)
    {
        return awaitTask(services().records().startShift(0, staffId));
    }
    core::CartItem scanned(const std::string& code)
    {
        const auto line = awaitTask(app::Catalog(db()).byBarcode(code));
        if (!line)
            throw std::logic_error("no item of barcode " + code);
        return *line;
    }

    // Sells `code` once at the till, paid by card, by the owner; the sale's id.
    std::string sellOne(const std::string& code)
    {
        const std::string seller = memberId("owner@corner.test");
        const core::Cart cart{{scanned(code)}};
        const std::int64_t total = cart.price(core::Decimal::fromInt(0)).total;
        return awaitTask(
                   services().records().completeSale({.cart = cart,
                                                      .payments = {core::Payment{"card", total}},
                                                      .shift = shift(seller),
                                                      .staffId = seller}))
            .saleId;
    }
    app::Shift shift(const std::string& staffId)
    {
        if (const auto open = awaitTask(services().records().openShift()))
            return *open;
        return openShiftOf(staffId);
    }
    // The variant a barcode of the demo sells, as the back office holds it.
    const Json& variantOf(const std::string& code)
    {
        Json* variant = whole.catalogue.variantById(scanned(code).variantId());
        if (!variant)
            throw std::logic_error("no variant of " + code);
        return *variant;
    }

    FakeWholeBusiness whole{server};

private:
    std::shared_ptr<const app::ManagerApi> m_api;
};

} // namespace pos::test
