// Reading the till's facts from the device information.
#include "pos_app/state/till_facts.h"

#include "pos_app/state/pos_state.h"
#include "pos_core/json_member.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

QString textAt(const Json& info, const char* value, const char* key)
{
    const auto text = core::textMember(core::member(info, value), key);
    return text ? QString::fromStdString(*text) : QString();
}

// "Front till (FT)"; the name alone when there is no prefix to put in the brackets.
QString withPrefix(const Json& info, const char* value)
{
    const QString name = textAt(info, value, "name");
    const QString prefix = textAt(info, value, "receipt_prefix");
    return prefix.isEmpty() ? name : name + QStringLiteral(" (") + prefix + QStringLiteral(")");
}

} // namespace

TillFacts readTillFacts(const Json& info)
{
    return {withPrefix(info, "device"), withPrefix(info, "register"),
            textAt(info, "location", "name"), textAt(info, "server_url", "url")};
}

const FutureProvider<TillFacts> tillFactsProvider([](Ref ref) -> QCoro::Task<TillFacts> {
    co_return readTillFacts(co_await ref.future(deviceInfoProvider));
});

} // namespace pos::app
