/*
 * Holds one process-wide seed size, full by default, which the command line may change and which
 * scales later counts, so the argument must be taken before anything is seeded.
 */
#include "bench/seed_size.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace pos::bench {

namespace {

SeedSize& chosenSize()
{
    static SeedSize size = SeedSize::full;
    return size;
}

} // namespace

SeedSize seedSize()
{
    return chosenSize();
}

void takeSeedSizeArgument(int& argc, char** argv)
{
    constexpr std::string_view flag = "--seed_size=";
    const auto isFlag = [&](const char* argument) {
        return std::string_view(argument).starts_with(flag);
    };
    // If the flag is repeated, the last one wins.
    for (int i = 1; i < argc; ++i) {
        if (!isFlag(argv[i]))
            continue;
        const std::string_view size = std::string_view(argv[i]).substr(flag.size());
        if (size == "small")
            chosenSize() = SeedSize::small;
        else if (size == "full")
            chosenSize() = SeedSize::full;
        else
            throw std::invalid_argument("--seed_size is full or small");
    }
    // Counted from argv, so the program name stays included: three arguments with one flag leave
    // argc at 2.
    argc = static_cast<int>(std::remove_if(argv + 1, argv + argc, isFlag) - argv);
}

int seeded(int fullCount)
{
    // Integer division: 25 gives 2, and a count below 10 gives 0.
    return seedSize() == SeedSize::small ? fullCount / 10 : fullCount;
}

} // namespace pos::bench
