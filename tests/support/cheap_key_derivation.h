// Test files keyed with a few key-derivation rounds instead of the app's hundreds of thousands.
#pragma once

#include <cstdint>

namespace pos::test {

// For tests that open their files again hundreds of times (a child per kill, a start per power
// cut): the full derivation at each open would cost them minutes of CPU, and what they prove
// (that committed records survive) does not depend on how the key is derived. Set for this
// process while the guard lives; every file made and opened meanwhile takes the same rounds.
class CheapKeyDerivation {
public:
    CheapKeyDerivation();
    ~CheapKeyDerivation();
    CheapKeyDerivation(const CheapKeyDerivation&) = delete;
    CheapKeyDerivation& operator=(const CheapKeyDerivation&) = delete;

private:
    std::int64_t m_was;
};

} // namespace pos::test
