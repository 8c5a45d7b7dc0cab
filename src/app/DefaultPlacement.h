#pragma once

#include "app/ApplicationDescriptor.h"
#include "app/MemberIdentity.h"
#include "persistence/DisplayInfo.h"

namespace VORLIX
{

/** The descriptor the main window hands to its engine, with the default full-window rectangle in
    the top-right corner of the primary display's user area. */
class DefaultPlacement
{
public:
    static juce::Rectangle<int> defaultBoundsFor (const DisplayList& displays);
    static ApplicationDescriptor descriptorFor (const MemberIdentity& identity, const DisplayList& displays);
};

} // namespace VORLIX
