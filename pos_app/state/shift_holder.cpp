// Finding the open shift's holder in the staff list.
#include "pos_app/state/shift_holder.h"

#include "pos_app/state/pos_state.h"

namespace pos::app {
namespace {

// Works out who holds the open shift by joining two watched providers: the open shift gives the
// staff id, the staff list the name. A change in either computes the holder again, so a name
// missing at first is filled in once the list has loaded.
std::optional<std::string> nameOf(Ref ref, const std::string& staffId)
{
    if (const auto* members = ref.watch(staffMembersProvider).dataOrNull())
        for (const StaffMember& member : *members)
            if (member.id() == staffId)
                return member.name();
    return std::nullopt;
}

} // namespace

const Provider<std::optional<ShiftHolder>>
    shiftHolderProvider([](Ref ref) -> std::optional<ShiftHolder> {
        const auto* shift = ref.watch(openShiftProvider).dataOrNull();
        // A null pointer means the shift has no data yet; an empty value behind it means no shift
        // is open.
        if (!shift || !*shift)
            return std::nullopt;
        const std::string& staffId = (*shift)->staffId();
        return ShiftHolder{staffId, nameOf(ref, staffId)};
    });

} // namespace pos::app
