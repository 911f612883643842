// The till's pairing state.
#include "pos_app/state/device_stage.h"

#include "pos_app/data/database_file.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/device/till_restart.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/sync_controller.h"

#include <nlohmann/json.hpp>

namespace pos::app {

// Derives the till's stage from what is stored on it and moves it on by talking to the server.
// build() reads the client, the block and the activation; the actions either change what build()
// reads and invalidate, or set the state directly once the server has answered. Each action takes
// its Ref and the services into locals first and works on those across its awaits.
const AsyncNotifierProvider<DeviceStageNotifier> deviceStageProvider;

// The database file the services were opened on; replaced in tests, whose databases live in
// temporary folders.
const Provider<std::filesystem::path> databaseFileProvider([](Ref) { return localDatabaseFile(); });

namespace {

// After an activation the server may have handed over a new one: the open shift kept is the
// old one's, under which every write would be refused as a closed shift.
void forgetOpenShift(const Ref& self)
{
    self.invalidate(openShiftProvider);
}

} // namespace

QCoro::Task<DeviceStage> DeviceStageNotifier::build()
{
    // Depending on the services here is what makes setUpAgain work: it only invalidates
    // posServicesProvider, and the stage is then computed again on the new services.
    const auto services = co_await ref().future(posServicesProvider);
    const auto client = co_await services->client();
    if (!client)
        co_return DeviceStage::unpaired;
    auto& database = services->database();
    const auto blocked =
        co_await DeviceValueAccess::jsonValue(database, std::string(DeviceKeys::blocked));
    // Tested before the activation, so a till that holds both values, as after stop() on a working
    // till, reads as blocked and not as ready.
    if (blocked)
        co_return DeviceStage::blocked;
    const auto activation =
        co_await DeviceValueAccess::jsonValue(database, std::string(DeviceKeys::activation));
    if (!activation)
        co_return DeviceStage::unassigned;
    co_return DeviceStage::ready;
}

QCoro::Task<> DeviceStageNotifier::activate()
{
    const Ref self = ref();
    const auto services = co_await self.readFuture(posServicesProvider);
    try {
        co_await services->device().activate();
    } catch (const ApiException& error) {
        if (error.code() != "device_not_associated")
            throw;
        setState(AsyncValue<DeviceStage>::data(DeviceStage::unassigned));
        // Nothing was activated, so no sync runs and the open shift is kept.
        co_return;
    }
    co_await self.notifier(syncControllerProvider).syncNow();
    forgetOpenShift(self);
    setState(AsyncValue<DeviceStage>::data(DeviceStage::ready));
}

QCoro::Task<> DeviceStageNotifier::stop(std::string code)
{
    const Ref self = ref();
    const auto services = co_await self.readFuture(posServicesProvider);
    const nlohmann::ordered_json value = {{"code", code}};
    // Written before the invalidation, because build() reads the block back from the database; in
    // the other order the stage could be computed without it.
    co_await DeviceValueAccess::setJson(services->database(), std::string(DeviceKeys::blocked),
                                        value);
    self.invalidateSelf();
}

QCoro::Task<> DeviceStageNotifier::recover()
{
    const Ref self = ref();
    const auto services = co_await self.readFuture(posServicesProvider);
    // Carries the block code out of the handler below: C++ allows no co_await inside a catch
    // block, and stop() has to be awaited.
    std::optional<std::string> code;
    try {
        co_await services->device().activate();
    } catch (const ApiException& error) {
        code = blockFor(error);
        if (!code)
            throw;
    }
    if (code) {
        co_await stop(*code);
        co_return;
    }
    // Reached only once the activation succeeded. After a failure that carries no block code the
    // exception leaves before this line, so the stored block stays and the next build() still
    // gives blocked.
    co_await DeviceValueAccess::removeValue(services->database(), std::string(DeviceKeys::blocked));
    co_await self.notifier(syncControllerProvider).syncNow(true);
    forgetOpenShift(self);
    setState(AsyncValue<DeviceStage>::data(DeviceStage::ready));
}

QCoro::Task<> DeviceStageNotifier::setUpAgain(UnsentRecords unsent)
{
    const Ref self = ref();
    const auto services = co_await self.readFuture(posServicesProvider);
    const KeptTillData kept = co_await setUpTillAgain(
        self.read(databaseFileProvider), services->database(), services->tokens(), unsent);
    // Logged through the old services, before the invalidation below has them replaced.
    services->log("device: set up again; the local data was moved to " +
                  kept.folder.filename().string() + " with " + std::to_string(kept.unsentRecords) +
                  " unsent records");
    self.invalidate(posServicesProvider);
}

} // namespace pos::app
