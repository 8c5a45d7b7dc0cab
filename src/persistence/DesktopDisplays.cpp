#include "persistence/DesktopDisplays.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{

namespace
{
juce::Rectangle<int> rounded (juce::Rectangle<double> r)
{
    return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
             juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
}
} // namespace

DisplayList DesktopDisplays::current()
{
    DisplayList list;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        list.push_back ({ rounded (d.totalArea.toDouble()), rounded (d.userArea.toDouble()), d.scale, d.isMain });
    return list;
}

} // namespace VORLIX
