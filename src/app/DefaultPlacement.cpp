/*
 * Builds the descriptor the window engine starts from: the member identity's names and ghost flag,
 * fixed minimum sizes, and a default rectangle near the top-right corner of the main display's
 * user area.
 */
#include "app/DefaultPlacement.h"

namespace VORLIX
{

juce::Rectangle<int> DefaultPlacement::defaultBoundsFor (const DisplayList& displays)
{
    const DisplayInfo* primary = nullptr;
    for (const auto& d : displays)
        if (d.isMain)
        {
            primary = &d;
            break;
        }
    if (primary == nullptr)
        return { 100, 100, 640, 700 };

    const auto area = primary->userArea;
    const int width = juce::jmin (640, area.getWidth());
    const int height = juce::jmin (700, area.getHeight());
    // Keeps a 24-pixel margin from the right and top edges where room allows; with a user area
    // 1920 by 1080 at the origin the result is 1256, 24, 640, 700.
    const int x = juce::jmax (area.getX(), area.getRight() - width - 24);
    const int y = juce::jmin (area.getY() + 24, area.getBottom() - height);
    return { x, y, width, height };
}

ApplicationDescriptor DefaultPlacement::descriptorFor (const MemberIdentity& identity, const DisplayList& displays)
{
    ApplicationDescriptor d;
    d.identifier = identity.identifier;
    d.displayName = identity.displayName;
    d.shortName = identity.shortName;
    d.defaultBounds = defaultBoundsFor (displays);
    d.minimumVisibleSize = { 640, 700 };
    d.minimumGhostSize = { 72, 48 };
    d.startsAsGhost = identity.startsAsGhost;
    return d;
}

} // namespace VORLIX
