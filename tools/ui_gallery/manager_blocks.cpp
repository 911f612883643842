// Manager and device blocks with sample data; nothing reaches a server.
#include "tools/ui_gallery/manager_blocks.h"

#include "pos_app/manager/manager_session.h"
#include "pos_app/screens/back_office/devices/device_detail_screen.h"
#include "pos_app/screens/back_office/devices/pairing_code.h"
#include "pos_app/screens/back_office/manager/manager_home_screen.h"
#include "pos_app/screens/back_office/manager/manager_sign_in_screen.h"
#include "tools/ui_gallery/gallery_sample.h"
#include "tools/ui_gallery/kit_blocks.h"

#include <QLineEdit>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Builds manager and device screens in chosen states by feeding them ready-made data instead of a
// sign-in or a loaded device. Each screen function makes a Sample for the language, gives its
// providers to the screen and returns what the sample's hold() answers for it; the pairing code is
// a dialog and goes through embedded() instead. The device blocks share one path, from a status to
// sample data to a loader that answers with it. The list at the end names each block and says
// whether it is a screen or a dialog.
QWidget* signInAtCodeStep(Language language)
{
    auto* sample = new Sample(language);
    auto* form = new ManagerSignInScreen(sample->providers());
    // The fields are found by object name and the results used unchecked, so a field renamed in
    // the screen must be renamed here too.
    form->findChild<QLineEdit*>(QStringLiteral("manager-business"))
        ->setText(QStringLiteral("corner"));
    form->findChild<QLineEdit*>(QStringLiteral("manager-email"))
        ->setText(QStringLiteral("manager@corner.test"));
    form->findChild<QLineEdit*>(QStringLiteral("manager-password"))
        ->setText(QStringLiteral("corner-pass"));
    form->findChild<QLineEdit*>(QStringLiteral("manager-code"))->setText(QStringLiteral("000000"));
    // Brings the form to the code step by handing it the failure directly, as an exception
    // pointer, so nothing is thrown here. The fields are filled before this.
    form->showFailure(std::make_exception_ptr(TwoFactorCodeNeeded(true)));
    return sample->hold(form);
}

QWidget* home(Language language)
{
    auto* sample = new Sample(language);
    // Filled by position, so the order must follow the struct's. The email and the business
    // "corner" match those typed in the sign-in sample.
    const ManagerSession session{"token",
                                 {"user-2",
                                  sampleText(language, "Jonas Berg", "يونس برغ").toStdString(),
                                  "manager@corner.test",
                                  {"manager"}},
                                 "corner"};
    return sample->hold(new ManagerHomeScreen(sample->providers(), session));
}

// The ids tie the parts together: the device's "reg-1" is the first register, and both registers
// belong to "loc-1", the store's id. The status sets the device's own state and also picks the
// last event of its history.
DeviceData sampleDevice(Language language, const char* status)
{
    const auto text = [language](const char* english, const char* arabic) {
        return sampleText(language, english, arabic).toStdString();
    };
    const Json store = {{"id", "loc-1"}, {"name", text("Main Street", "الشارع الرئيسي")}};
    DeviceData data;
    data.device = DeviceDetail::fromJson({{"id", "dev-front"},
                                          {"name", text("Front till", "صندوق المقدمة")},
                                          {"status", status},
                                          {"location", store},
                                          {"register_id", "reg-1"},
                                          {"platform", "linux"},
                                          {"model", "T2 counter terminal"},
                                          {"os_version", "Debian 12"},
                                          {"app_version", "1.4.0"},
                                          {"last_seen_at", "2026-12-19T08:42:17.512000Z"}});
    data.registers = {RegisterRow::fromJson({{"id", "reg-1"},
                                             {"name", text("Front counter", "الكاونتر الأمامي")},
                                             {"location_id", "loc-1"}}),
                      RegisterRow::fromJson({{"id", "reg-2"},
                                             {"name", text("Pharmacy counter", "كاونتر الصيدلية")},
                                             {"location_id", "loc-1"}})};
    const std::string actor = text("Amira Haddad", "أميرة حداد");
    // The outer braces make a JSON array because their elements are objects; a list made up only
    // of pairs starting with a string would become one object.
    const Json events = {
        {{"action", "device.pairing_code_created"},
         {"at", "2026-11-02T09:00:04Z"},
         {"actor", actor}},
        {{"action", "device.paired"}, {"at", "2026-11-02T09:03:40Z"}, {"actor", actor}},
        {{"action", std::string(status) == "revoked" ? "device.revoked" : "device.updated"},
         {"at", "2026-12-01T07:59:12.000000Z"},
         {"actor", actor}}};
    for (const auto& event : events)
        data.history.push_back(DeviceEvent::fromJson(event));
    return data;
}

QWidget* device(Language language, const char* status)
{
    auto* sample = new Sample(language);
    idleClient(sample->providers());
    const DeviceData data = sampleDevice(language, status);
    // The data is captured by copy because the local is gone once this function returns, while the
    // screen may call the loader later. It answers the same device whatever id it is asked for,
    // and without waiting on anything.
    auto load = [data](const ManagerApi&, QString) -> QCoro::Task<std::optional<DeviceData>> {
        co_return data;
    };
    return sample->hold(
        new DeviceDetailScreen(sample->providers(), QStringLiteral("dev-front"), load));
}

QWidget* activeDevice(Language language)
{
    return device(language, "active");
}

QWidget* revokedDevice(Language language)
{
    return device(language, "revoked");
}

QWidget* pairingCode(Language language)
{
    return embedded(new PairingCodeDialog(dialogOwner(language), QStringLiteral("PAIR-4801")),
                    language);
}

} // namespace

QList<GalleryBlock> managerBlocks()
{
    // The kind decides how the layout check shows a block: a screen is laid out to fill the
    // window, while for a dialog the check looks for a QDialog in what was made and opens it over
    // the window.
    return {
        {QStringLiteral("manager-sign-in-code"), QSize(720, 860), signInAtCodeStep,
         BlockKind::screen},
        {QStringLiteral("manager-home"), QSize(720, 860), home, BlockKind::screen},
        {QStringLiteral("device-active"), QSize(720, 760), activeDevice, BlockKind::screen},
        {QStringLiteral("device-revoked"), QSize(720, 600), revokedDevice, BlockKind::screen},
        {QStringLiteral("pairing-code"), QSize(440, 320), pairingCode, BlockKind::dialog},
    };
}

} // namespace pos::gallery
