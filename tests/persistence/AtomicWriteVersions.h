#pragma once

// The versions that the atomic-write worker cycles through, shared with the test that kills it.

#include <juce_core/juce_core.h>

#include <string>

namespace VORLIX::test
{

constexpr int atomicWriteVersionCount = 4;

/** Version k: a small JSON document whose size differs a lot between versions, so that a torn
    write could not pass for any version. */
inline std::string atomicWriteVersion (int k)
{
    static const size_t paddings[atomicWriteVersionCount] = { 10, 300000, 4000, 120000 };
    const auto index = (size_t) (k % atomicWriteVersionCount);
    return "{\"version\": " + std::to_string (index) + ", \"padding\": \""
         + std::string (paddings[index], (char) ('a' + index)) + "\"}";
}

} // namespace VORLIX::test
