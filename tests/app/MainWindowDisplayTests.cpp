// The main window as a real desktop window on the test process's X server.
#include "app/MainWindow.h"
#include "calendar/GhostShape.h"
#include "calendar/VORLIXContent.h"
#include "persistence/DataPaths.h"
#include "persistence/DesktopDisplays.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
// Each test gets a MainWindow built in SetUp over its own temporary folder, so the data root, lock
// folder and memo file are never shared between tests; TearDown destroys the window before
// removing that folder.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sibling of a temp file with a Uuid in its name gives a folder that is unique to this
        // run, so repeated or parallel runs start from an empty data root.
        root = juce::File::createTempFile ("").getSiblingFile ("vorlix-window-" + juce::Uuid().toString());
        root.createDirectory();
        // Only dataRoot and lockFolder are moved into the temporary folder; every other field
        // keeps the value that system() returned.
        auto env = EngineEnvironment::system();
        env.dataRoot = root.getChildFile ("VORLIX");
        env.lockFolder = root.getChildFile ("locks");
        identity = MemberIdentity::calendar();
        identity.memoFile = root.getChildFile ("memos.json");
        // The window is built before each test body, so tests see the state its constructor
        // leaves; DestructionSavesAndReleasesTheClaims relies on the occupancy file already
        // existing at that point.
        window = std::make_unique<MainWindow> (identity, env);
    }

    void TearDown() override
    {
        // The window goes first because its destructor still writes into the folder (the settings
        // file and the emptied occupancy file), which must exist until then.
        window.reset();
        root.deleteRecursively();
    }

    juce::File root;
    MemberIdentity identity;
    std::unique_ptr<MainWindow> window;
};

TEST_F (MainWindowTest, StartsAsABorderlessAlwaysOnTopGhost)
{
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_FALSE (window->isUsingNativeTitleBar());
    EXPECT_EQ (window->getTitleBarHeight(), 0);
    EXPECT_FALSE (window->isOpaque());
    EXPECT_EQ (window->getName(), "VORLIX Calendar 1.0.0");
    ASSERT_NE (window->getContent(), nullptr);
    EXPECT_EQ (window->getContent()->getMode(), ContentMode::ghost);
    EXPECT_EQ (window->getEngine()->currentState(), EngineState::ghost);
    EXPECT_FALSE (window->isResizable());
}

TEST_F (MainWindowTest, CommandTableHoldsOnlyTheGlobalGhostCommand)
{
    // Seeding the array with 7 and 9 shows that getAllCommands appends to what it is given and
    // adds exactly one id, 0x2000.
    juce::Array<juce::CommandID> ids { 7, 9 };
    window->getAllCommands (ids);
    EXPECT_EQ (ids, juce::Array<juce::CommandID> ({ 7, 9, 0x2000 }));

    // An id the window does not know must leave the info as the caller filled it: the preset
    // shortName survives and no keypress is added.
    juce::ApplicationCommandInfo other (0x1234);
    other.shortName = "untouched";
    window->getCommandInfo (0x1234, other);
    EXPECT_EQ (other.shortName, "untouched");
    EXPECT_TRUE (other.defaultKeypresses.isEmpty());

    juce::ApplicationCommandInfo info (0x2000);
    window->getCommandInfo (0x2000, info);
    EXPECT_EQ (info.shortName, "Global Ghost");
    EXPECT_EQ (info.description, "Ghost every local VORLIX window");
    EXPECT_EQ (info.categoryName, "VORLIX");
    EXPECT_EQ (info.flags, 0);
    ASSERT_EQ (info.defaultKeypresses.size(), 1);
    EXPECT_EQ (info.defaultKeypresses[0].getKeyCode(), 'g');
    EXPECT_EQ (info.defaultKeypresses[0].getModifiers().getRawFlags(),
               juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);

    // 0x2001 is not in the table, so perform declines it and the engine stays a ghost.
    EXPECT_FALSE (window->perform (juce::ApplicationCommandTarget::InvocationInfo (0x2001)));
    EXPECT_EQ (window->getEngine()->currentState(), EngineState::ghost);
    EXPECT_EQ (window->getNextCommandTarget(), nullptr);
}

TEST_F (MainWindowTest, ResizeLimitsBindOnlyWhenResizable)
{
    // The bounds are set below the minimum first; switching resizing on then raises them to at
    // least 640x580, so the limits act on the current size immediately.
    window->setWindowBounds ({ 100, 100, 300, 200 });
    window->setWindowResizable (true);
    EXPECT_TRUE (window->isResizable());
    EXPECT_GE (window->getWidth(), 640);
    EXPECT_GE (window->getHeight(), 580);

    // With resizing off, a size below the minimum (72x48) and one above it (1700x1300) are both
    // kept exactly as given.
    window->setWindowResizable (false);
    window->setWindowBounds ({ 50, 60, 72, 48 });
    EXPECT_EQ (window->windowBounds(), juce::Rectangle<int> (50, 60, 72, 48));

    window->setWindowBounds ({ 0, 0, 1700, 1300 });
    EXPECT_EQ (window->windowBounds(), juce::Rectangle<int> (0, 0, 1700, 1300));
}

TEST_F (MainWindowTest, HitTestAndInputRegionFollowTheGhostsBorderAndLabel)
{
    Settings s;
    window->setWindowResizable (false);
    window->setWindowBounds ({ 100, 100, 320, 350 });

    // Border off and label on: only the label's rectangle takes the pointer. The check at its
    // right-bottom corner fails because that corner lies outside the rectangle, as in
    // juce::Rectangle::contains. The input region is exactly that rectangle.
    s.borderEnabled = false;
    s.labelEnabled = true;
    window->presentGhost (s, "Calendar");
    const auto label = window->getContent()->ghostLabelHitBounds();
    EXPECT_FALSE (window->hitTest (2, 2));
    EXPECT_TRUE (window->hitTest (label.getCentreX(), label.getCentreY()));
    EXPECT_FALSE (window->hitTest (label.getRight(), label.getBottom()));
    ASSERT_TRUE (window->currentInputRegion().has_value());
    EXPECT_EQ (*window->currentInputRegion(), label);

    // With the border on, the corner pixel is hit again and no input region is reported, so the
    // whole window takes input.
    s.borderEnabled = true;
    window->presentGhost (s, "Calendar");
    EXPECT_TRUE (window->hitTest (2, 2));
    EXPECT_FALSE (window->currentInputRegion().has_value());

    s.borderEnabled = false;
    // Application mode takes the whole window whatever the border says; x = -1 and x = 320 fall
    // just outside the 320-wide window.
    window->presentApplication (s);
    EXPECT_TRUE (window->hitTest (2, 2));
    EXPECT_FALSE (window->currentInputRegion().has_value());
    EXPECT_FALSE (window->hitTest (-1, 5));
    EXPECT_FALSE (window->hitTest (320, 5));
}

TEST_F (MainWindowTest, WithoutACompositorTheGhostIsCutToWhatItDrawsAndEveryOtherModeKeepsTheWholeWindow)
{
    // The test's X server runs no compositor.
    ASSERT_FALSE (window->desktopIsComposited());
    window->setWindowResizable (false);
    window->setWindowBounds ({ 100, 100, 320, 350 });

    // The label bounds are read at each call, after presentGhost, so a change in the label's font
    // size shows up in the expected shape.
    auto expectedRegion = [&] (const Settings& s) {
        return GhostShape::region ({ 0, 0, 320, 350 }, s, window->getContent()->ghostLabelHitBounds(), 1.0);
    };
    // The two lists are compared by the area they cover, not by their rectangles: each list minus
    // the other must be empty, so the same area split differently still counts as equal. A missing
    // region counts as unequal.
    auto sameAs = [] (const std::optional<juce::RectangleList<int>>& actual, const juce::RectangleList<int>& expected) {
        if (! actual.has_value())
            return false;
        auto difference = *actual;
        difference.subtract (expected);
        auto missing = expected;
        missing.subtract (*actual);
        return difference.isEmpty() && missing.isEmpty();
    };

    Settings s;
    window->presentGhost (s, "Calendar");
    EXPECT_FALSE (window->getContent()->isDesktopComposited());
    EXPECT_TRUE (sameAs (window->currentBoundingRegion(), expectedRegion (s)));
    // The centre area at (60,60) lies inside the window but is not drawn by the ghost, so the
    // cut-down window excludes it.
    EXPECT_FALSE (window->currentBoundingRegion()->containsPoint (juce::Point<int> (60, 60)));

    // The region follows the border width, the label's size and the toggles.
    for (auto change : std::vector<std::function<void (Settings&)>> { [] (Settings& x) { x.borderWidth = 5.0; },
                                                                      [] (Settings& x) { x.labelFontSize = 24.0; },
                                                                      [] (Settings& x) { x.borderEnabled = false; },
                                                                      [] (Settings& x) { x.labelEnabled = false; } })
    {
        // The changes build on each other; after the last one both border and label are off, which
        // normalised() turns back into a border.
        change (s);
        window->presentGhost (s, "Calendar");
        // Both off reads as border on: a ghost always shows something.
        EXPECT_TRUE (sameAs (window->currentBoundingRegion(), expectedRegion (s.normalised())));
    }

    // Both the transition mode and the application mode drop the bounding region, so the window is
    // shown whole.
    window->presentTransition ({}, 1.0f, 1.0f, s, "Calendar");
    EXPECT_FALSE (window->currentBoundingRegion().has_value());
    window->presentApplication (s);
    EXPECT_FALSE (window->currentBoundingRegion().has_value());
}

TEST_F (MainWindowTest, APlaceTheWindowManagerImposesIsAskedBackOnceAndNeverTakenForAUserMove)
{
    window->setWindowResizable (false);
    const juce::Rectangle<int> placed { 300, 200, 320, 350 };
    window->setWindowBounds (placed);
    // The engine's recorded ghost bounds are kept before the foreign moves, so that the test can
    // show those moves are never saved as the user's placement.
    const auto ghostBefore = window->getEngine()->persistentState().ghost;

    // The framework reports a place the engine did not ask for, outside any drag by the user.
    window->setBounds (placed.withPosition (0, 0));
    EXPECT_EQ (window->getBounds(), placed) << "asked back once";

    window->setBounds (placed.withPosition (5, 5));
    EXPECT_EQ (window->getBounds(), placed.withPosition (5, 5)) << "a place the manager insists on is left alone";
    const auto after = window->getEngine()->persistentState().ghost;
    EXPECT_EQ (after.bounds, ghostBefore.bounds) << "and not recorded as the user's placement";

    // The engine's next request counts again.
    window->setWindowBounds (placed);
    window->setBounds (placed.withPosition (0, 0));
    EXPECT_EQ (window->getBounds(), placed);
}

TEST_F (MainWindowTest, SnapshotCoversTheContentAndIsNullWhenEmpty)
{
    window->setWindowResizable (false);
    window->setWindowBounds ({ 10, 10, 200, 120 });
    const auto image = window->captureWindowSnapshot();
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 200);
    EXPECT_EQ (image.getHeight(), 120);
    // The window is not opaque, so the snapshot keeps an alpha channel at the window's 200x120
    // size.
    EXPECT_TRUE (image.hasAlphaChannel());

    // With zero-sized content there is nothing to capture, and an invalid image is returned.
    window->getContent()->setSize (0, 0);
    EXPECT_FALSE (window->captureWindowSnapshot().isValid());
}

TEST_F (MainWindowTest, DestructionSavesAndReleasesTheClaims)
{
    // The constructor has already claimed a ghost place in the shared occupancy file.
    const auto ghostFile = root.getChildFile ("VORLIX/GhostLayout/occupancy.json");
    ASSERT_TRUE (ghostFile.existsAsFile());
    EXPECT_TRUE (ghostFile.loadFileAsString().contains ("\"kind\": \"ghost\""));
    // After destruction the file parses as an empty array, so the claim is gone, and the settings
    // file has been written under Core.
    window.reset();
    const auto entries = juce::JSON::parse (ghostFile);
    EXPECT_TRUE (entries.isArray());
    EXPECT_EQ (entries.size(), 0);
    EXPECT_TRUE (root.getChildFile ("VORLIX/Core/vorlixlabs.calendar.json").existsAsFile());
}

} // namespace
} // namespace VORLIX
