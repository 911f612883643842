// Corner Pharmacy, a business to sell from by hand: the seeding that `make fake-server` and
// `make demo` apply to the fake business server, and that the road through the real window
// sells from. Tests that build their own fixtures never see it. Later back-office data of the
// demo belongs here too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QUrl;

namespace pos::test {

class FakeAccounts;
class FakeBusinessServer;

// Someone of the business who is both an account user and a staff member.
struct DemoPerson {
    std::string name;
    std::string role; // "owner", "manager" or "cashier"
    std::string email;
    std::string pin;
    std::string discountLimitPercent;
};

// A barcode worth typing on the sell screen, and what it shows.
struct DemoBarcode {
    std::string code;
    std::string shows;
};

// Every account signs in with this password.
inline constexpr auto demoPassword = "corner-pass";

const std::vector<DemoPerson>& demoPeople();
// The first is an ordinary item that needs no batch, no approval and no pharmacy check.
std::vector<DemoBarcode> demoBarcodes();

// Seeds the pharmacy: its catalogue with taxes, packs, barcodes and stock, its medicines with
// batches (one prescription-only, one batch recalled), its people, and number blocks small
// enough to run out and be renewed while a person tries the till. The denylist is generated
// afresh at every request, from the server's time, as a real server signs it. Dates of the
// batches are counted from the server's time at seeding.
void seedDemoBusiness(FakeBusinessServer& server, FakeAccounts& accounts);

// What the program prints on start: where it is, who signs in, the PINs, barcodes to type.
std::string demoGuide(const QUrl& address);
// A role ("stock_clerk") by the name the team screen shows it under ("Stock clerk").
std::string teamRoleName(const std::string& role);

} // namespace pos::test
