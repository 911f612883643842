// The catalogue is read on every repaint of every label: a plain message, a message with two
// parameters, a plural message, and the lookup a view makes of its catalogue.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/app_localizations_ru.h"

#include <QLocale>
#include <benchmark/benchmark.h>

namespace {

const QString total = QStringLiteral("1,250.00");

void plainMessage(benchmark::State& state)
{
    const pos::app::AppLocalizationsRu l;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.cartTitle());
}
BENCHMARK(plainMessage);

void twoParameters(benchmark::State& state)
{
    const pos::app::AppLocalizationsRu l;
    const QString name = QStringLiteral("Amina Yusuf");
    const QString business = QStringLiteral("riverside-shop");
    for (auto _ : state)
        benchmark::DoNotOptimize(l.managerSignedInAs({.name = name, .business = business}));
}
BENCHMARK(twoParameters);

void pluralMessage(benchmark::State& state)
{
    const pos::app::AppLocalizationsRu l;
    std::int64_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.cartSummary({.count = ++count % 1000, .total = total}));
}
BENCHMARK(pluralMessage);

void lookup(benchmark::State& state)
{
    const QLocale locale(QStringLiteral("zh_TW"));
    pos::app::lookupAppLocalizations(locale); // the first of a language is not timed
    for (auto _ : state)
        benchmark::DoNotOptimize(pos::app::lookupAppLocalizations(locale));
}
BENCHMARK(lookup);

} // namespace

BENCHMARK_MAIN();
