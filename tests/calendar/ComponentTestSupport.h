#pragma once

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace VORLIX::calendartest
{

/** Paints a component (and its visible children) into a fresh transparent ARGB image. */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** The colour that `over` gives when composited onto the opaque colour `under`. */
inline juce::Colour composite (juce::Colour under, juce::Colour over)
{
    return under.overlaidWith (over);
}

inline std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

inline ::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 3)
{
    const auto actual = image.getPixelAt (x, y);

    if (near (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << hex (actual) << ", expected "
                                         << hex (expected);
}

/** How many pixels inside `area` satisfy `predicate`. */
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& predicate)
{
    int n = 0;
    const auto clipped = area.getIntersection (image.getBounds());

    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (predicate (image.getPixelAt (x, y)))
                ++n;

    return n;
}

/** A mouse event at `position` in `target`'s coordinates, as if `target` were under the pointer.
    A press needs a button in `mods`; the press position is the event's position unless given. */
inline juce::MouseEvent mouseEventAt (juce::Component& target,
                                      juce::Point<float> position,
                                      juce::ModifierKeys mods = {},
                                      std::optional<juce::Point<float>> downPosition = std::nullopt)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &target,
                             &target,
                             now,
                             downPosition.value_or (position),
                             now,
                             1,
                             downPosition.has_value());
}

inline juce::ModifierKeys leftButton (int extraFlags = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraFlags);
}

/** Runs the message loop until every message posted before this call has been delivered, so that
    asynchronous clicks and text-change notifications have arrived. */
inline void deliverPendingMessages()
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });

    for (int i = 0; i < 2000 && ! *delivered; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

/** Runs the message loop (timers included) for about `milliseconds`. */
inline void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** A button click as the user makes it: through the button's own click message. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    deliverPendingMessages();
}

using ScratchFolder = VORLIX::test::TemporaryFolder;

} // namespace VORLIX::calendartest
