// Every server answer and stored value is read by parseJson on the UI thread. Its cost must grow
// linearly with the text: an object of many keys, and a catalogue page of the real shape,
// against the library's own readers of the same bytes (std::map objects, and ordered objects).
#include "pos_core/json.h"
#include "pos_core/json_text.h"
#include "tests/support/server_rows.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using OrderedJson = pos::Json;

// One object of `keys` members of about 20 bytes each: 50,000 keys make about 1 MB.
std::string manyKeys(int keys)
{
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        const std::string digits = std::to_string(1'000'000 + i).substr(1);
        text += "\"key" + digits + "\":\"v" + digits + "\",";
    }
    text.back() = '}';
    return text;
}

// A page of the products stream as the server sends it, of at least `bytes` bytes.
std::string catalogPage(std::size_t bytes)
{
    OrderedJson rows = OrderedJson::array();
    std::size_t size = 0;
    for (int i = 0; size < bytes; ++i) {
        const pos::test::ProductRow row{
            .id = "01J" + std::to_string(100'000'000 + i) + "QZK7N3W8E5R2T6",
            .name = "Paracetamol " + std::to_string(100 + i % 900) + "mg Tablets (Pack of 20)",
            .categoryId = "01J8Y3C6TABLETS00000000000",
            .taxId = "01J8Y3C6VAT16000000000000",
            .unitId = "01J8Y3C6PIECE0000000000000"};
        rows.push_back(row.toJson());
        size += rows.back().dump().size() + 1;
    }
    const OrderedJson page = {{"data",
                               {{"rows", std::move(rows)},
                                {"next_page", "eyJpZCI6IjAxSjEwMDAwMDAwMCJ9"},
                                {"cursor", 1'790'000'123},
                                {"server_time", {{"unix_ms", 1'790'000'000'000}}}}}};
    return page.dump();
}

template <typename Parse>
void parseRepeatedly(benchmark::State& state, const std::string& text, Parse parse)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

auto ours = [](const std::string& text) { return pos::core::parseJson(text); };
auto libraryMap = [](const std::string& text) { return nlohmann::json::parse(text); };
auto libraryOrdered = [](const std::string& text) { return OrderedJson::parse(text); };

void manyKeysParseJson(benchmark::State& state)
{
    parseRepeatedly(state, manyKeys(static_cast<int>(state.range(0))), ours);
}

void manyKeysLibraryMap(benchmark::State& state)
{
    parseRepeatedly(state, manyKeys(static_cast<int>(state.range(0))), libraryMap);
}

// The reader the till used before: every key is looked for among those before it.
void manyKeysLibraryOrdered(benchmark::State& state)
{
    parseRepeatedly(state, manyKeys(static_cast<int>(state.range(0))), libraryOrdered);
}

void catalogPageParseJson(benchmark::State& state)
{
    parseRepeatedly(state, catalogPage(static_cast<std::size_t>(state.range(0))), ours);
}

void catalogPageLibraryMap(benchmark::State& state)
{
    parseRepeatedly(state, catalogPage(static_cast<std::size_t>(state.range(0))), libraryMap);
}

void catalogPageLibraryOrdered(benchmark::State& state)
{
    parseRepeatedly(state, catalogPage(static_cast<std::size_t>(state.range(0))), libraryOrdered);
}

} // namespace

BENCHMARK(manyKeysParseJson)->Arg(12'500)->Arg(25'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(manyKeysLibraryMap)->Arg(12'500)->Arg(25'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(manyKeysLibraryOrdered)
    ->Arg(3'125)
    ->Arg(6'250)
    ->Arg(12'500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(catalogPageParseJson)
    ->Arg(256 << 10)
    ->Arg(512 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(catalogPageLibraryMap)
    ->Arg(256 << 10)
    ->Arg(512 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(catalogPageLibraryOrdered)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
