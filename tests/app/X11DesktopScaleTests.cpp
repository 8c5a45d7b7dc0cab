// The display scale a desktop asks for through its X resources.
#include "app/X11DesktopScale.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
TEST (X11DesktopScale, ReadsXftDpiInQuarterStepsAndIgnoresWhatIsNotAUsableDpi)
{
    struct Case { const char* resources; std::optional<double> scale; };
    const Case cases[] = {
        { "Xft.dpi:\t192\n", 2.0 },
        { "Xcursor.size: 24\nXft.dpi:   144\nXft.antialias: 1\n", 1.5 },
        { "Xft.dpi: 96", 1.0 },
        { "Xft.dpi: 120\n", 1.25 },
        { "Xft.dpi: 110\n", 1.25 },  // nearest quarter
        { "Xft.dpi: 72\n", 1.0 },    // never below 1: the framework's own floor
        { "Xft.dpi: 900\n", 4.0 },   // never above 4
        { "Xft.dpi: 2000\n", std::nullopt },
        { "Xft.dpi: -192\n", std::nullopt },
        { "Xft.dpi: big\n", std::nullopt },
        { "Xft.dpi:\n", std::nullopt },
        { "Xft.dpiX: 192\n", std::nullopt },
        { "*.dpi: 192\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (X11DesktopScale::fromResources (c.resources), c.scale) << c.resources;
}
} // namespace
} // namespace VORLIX
