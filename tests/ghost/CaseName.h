#pragma once

#include <cctype>
#include <string>

namespace VORLIX::test
{

/** A readable description turned into a test name: "off the left edge" becomes "OffTheLeftEdge". */
inline std::string caseName (const char* description)
{
    std::string name;
    bool startOfWord = true;
    for (const char* c = description; *c != 0; ++c)
    {
        const auto ch = (unsigned char) *c;
        if (std::isalnum (ch))
        {
            name += (char) (startOfWord ? std::toupper (ch) : ch);
            startOfWord = false;
        }
        else
        {
            startOfWord = true;
        }
    }
    return name;
}

} // namespace VORLIX::test
