// The till's pairing state: paired with a server or not, given a register or not, blocked by
// the server, or ready to sell.
#pragma once

#include "pos_app/device/till_restart.h"
#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <filesystem>
#include <string>

namespace pos::app {

enum class DeviceStage { unpaired, unassigned, blocked, ready };

class DeviceStageNotifier : public AsyncNotifier<DeviceStage> {
public:
    // In this order: no client (no address or no token) is unpaired, a stored block is
    // blocked, no activation is unassigned, else ready.
    QCoro::Task<DeviceStage> build() override;
    // Takes a register activation, syncs once and becomes ready; "device_not_associated"
    // makes the stage unassigned, any other failure reaches the caller.
    QCoro::Task<> activate();
    // Stores the block code and computes the stage again. No server call.
    QCoro::Task<> stop(std::string code);
    // Asks for the activation again: a block code keeps the till blocked with that code; on
    // success the block goes, one manual sync runs and the open shift is looked up again.
    QCoro::Task<> recover();
    // Moves the local data aside, forgets the token and opens fresh services: unpaired. Logs
    // where the data went and how many unsent records it kept.
    QCoro::Task<> setUpAgain(UnsentRecords unsent = UnsentRecords::refuse);
};

extern const AsyncNotifierProvider<DeviceStageNotifier> deviceStageProvider;
// The database file the services open; tests point it into their temporary folders.
extern const Provider<std::filesystem::path> databaseFileProvider;

} // namespace pos::app
