// How much data the benchmarks seed. Their figures are taken at the full size; the runs that CI
// makes of every benchmark as a test pass "--seed_size=small", so they prove the benchmark still
// builds and runs without spending minutes seeding a catalogue nobody measures.
#pragma once

namespace pos::bench {

enum class SeedSize { full, small };

SeedSize seedSize();
// Takes "--seed_size=full" or "--seed_size=small" out of the arguments, before the benchmark
// library reads them (it refuses arguments it does not know). Throws on another size.
void takeSeedSizeArgument(int& argc, char** argv);

// The full figure, or a tenth of it for a small seed.
int seeded(int fullCount);

} // namespace pos::bench
