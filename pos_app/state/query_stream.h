// A stream provider's values from a live query: the query's result now and after every commit
// that touched the tables it reads, until the provider's value is disposed.
#pragma once

#include "pos_app/data/live_query.h"
#include "pos_app/state/providers.h"

#include <memory>

namespace pos::app {

template <class T, class Query>
void followQuery(const Ref& ref, const StreamSink<T>& sink, AppDatabase& database, TableSet tables,
                 Query query)
{
    std::shared_ptr<LiveQueryBase> live = watch(
        database, std::move(tables), std::move(query),
        [sink](const auto& result) { sink.add(T(result)); },
        [sink](std::exception_ptr error) { sink.addError(std::move(error)); });
    ref.onDispose([live]() mutable { live.reset(); });
}

} // namespace pos::app
