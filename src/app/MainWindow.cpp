#include "app/MainWindow.h"
#include "app/DefaultPlacement.h"
#include "calendar/GhostShape.h"
#include "calendar/VORLIXContent.h"
#include "persistence/DesktopDisplays.h"

#include <cstdio>

namespace VORLIX
{

namespace
{
// Long enough for a window manager to act on a request, short enough not to be noticed.
constexpr int readBackDelayMs = 300;

void requestApplicationQuit()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}
} // namespace

MainWindow::MainWindow() : MainWindow (MemberIdentity::calendar(), EngineEnvironment::system()) {}

MainWindow::MainWindow (const MemberIdentity& member, EngineEnvironment environment)
    : juce::DocumentWindow (member.windowTitle(), juce::Colour (0x00000000), juce::DocumentWindow::allButtons, true),
      identity (member)
{
    configureWindow();

    content = new VORLIXContent (identity.memoFile);
    content->setDesktopComposited (compositor.isActive());
    compositor.onChange = [this] (bool active) { compositorChanged (active); };
    watch.onTakenIn = [this] { shape.resend(); };
    watch.onPointerLeft = [this] { pointerLeftWindow(); };
    readBack.due = [this] { adoptActualBounds(); };
    setContentOwned (content, false);
    content->addMouseListener (this, true);

    auto displays = environment.displays ? environment.displays() : DesktopDisplays::current();
    engine = std::make_unique<Engine> (*this, DefaultPlacement::descriptorFor (identity, displays), std::move (environment));

    bindActions();
    cornerDragReporter.began = [this] { setUserMoving (true); };
    cornerDragReporter.ended = [this] { setUserMoving (false); };

    commandManager.registerAllCommandsForTarget (this);
    addKeyListener (commandManager.getKeyMappings());

    engine->start();
    hints.apply (getPeer(), identity);
    watch.follow (getPeer());
    waylandSession = isWaylandSession();
    watch.setFollowsMotion (waylandSession);
    reportSessionLimits();
    setVisible (true);
    scheduleReadBack();
    updateShapes();
}

MainWindow::~MainWindow()
{
    if (content != nullptr)
        content->removeMouseListener (this);
    removeKeyListener (commandManager.getKeyMappings());
    if (resizableCorner != nullptr)
        resizableCorner->removeMouseListener (&cornerDragReporter);
    // The placements saved at the end are where the window really is: in a Wayland session the
    // framework may not have heard of the compositor's last move yet.
    if (waylandSession)
        adoptActualBounds();
    if (engine != nullptr)
        engine->shutdown();
    content = nullptr;
    clearContentComponent();
}

void MainWindow::configureWindow()
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setOpaque (false);
    // The framework turns a transparent background opaque unless a compositor ran when the window
    // was made, and then fills every pixel with it; the content draws everything the window shows.
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colours::transparentBlack);
    setAlwaysOnTop (true);
#if JUCE_MAC
    setDropShadowEnabled (true);
#else
    // The framework's shadow on X11 is a set of extra windows that only work with a compositor and
    // show as black frames without one; the window does without.
    setDropShadowEnabled (false);
#endif
}

void MainWindow::bindActions()
{
    VORLIXContent::Actions a;
    a.quit = requestApplicationQuit;
    a.requestGhost = [this] { engine->requestGhost(); };
    a.openSettings = [this] { engine->openSettings(); };
    a.openPalette = [this] { engine->openPalette(); };
    a.closePalette = [this] { engine->closePalette(); };
    a.closeSettings = [this] { engine->closeSettings(); };
    a.ghostAll = [this] { engine->globalGhostCommand(); };
    a.pinnedChanged = [this] (bool pinned) { engine->setPinned (pinned); };
    a.settingsChanged = [this] (Settings s) { engine->applySettings (s); };
    a.pointerEntered = [this] (juce::Point<int> p) {
        if (pointerIsTheUsers())
            engine->pointerEntered (p);
    };
    a.pointerLeft = [this] { engine->pointerLeft(); };
    a.moveStarted = [this] { setUserMoving (true); };
    a.moveEnded = [this] { setUserMoving (false); };
    content->actions = std::move (a);
}

//==============================================================================
bool MainWindow::contentAccepts (juce::Point<int> p) const
{
    if (p.x < 0 || p.y < 0 || p.x >= content->getWidth() || p.y >= content->getHeight())
        return false;
    return content->isInsideActiveHitArea (p);
}

bool MainWindow::hitTest (int x, int y)
{
    if (content == nullptr)
        return juce::DocumentWindow::hitTest (x, y);
    return contentAccepts (content->getLocalPoint (this, juce::Point<int> (x, y)));
}

void MainWindow::forwardPointer (const juce::MouseEvent& e)
{
    const auto screen = e.getScreenPosition();
    if (engine == nullptr || content == nullptr)
        return;
    if (! pointerIsTheUsers())
        return;
    if (! contentAccepts (screen - content->getScreenPosition()))
        return;
    engine->pointerEntered (screen);
}

bool MainWindow::pointerIsTheUsers() const
{
    // Until the compositor first gives the window the pointer, XWayland answers queries with a
    // pointer of its own, which may well lie inside a window it has just mapped there, and sends
    // crossing events for it; only a pointer the server has seen moving over the window is the
    // user's.
    return ! waylandSession || watch.pointerHasMovedOver();
}

void MainWindow::mouseMove (const juce::MouseEvent& e) { forwardPointer (e); }
void MainWindow::mouseEnter (const juce::MouseEvent& e) { forwardPointer (e); }
void MainWindow::mouseDown (const juce::MouseEvent& e) { forwardPointer (e); }

void MainWindow::resized()
{
    juce::DocumentWindow::resized();
    updateShapes();
    hints.holdSize (getPeer(), (getBounds().toDouble() * physicalScale()).toNearestInt(), ! isResizable());
    reportBoundsChange();
}

void MainWindow::moved()
{
    juce::DocumentWindow::moved();
    reportBoundsChange();
}

void MainWindow::reportBoundsChange()
{
    // Applying resize limits can move or resize the window on the framework's side; that is the
    // engine's own doing and must not be taken for the user placing the window.
    if (engine == nullptr || changingResizability)
        return;

    if (userMoving)
    {
        requestedBounds = getBounds();
    }
    else if (requestedBounds.has_value() && getBounds() != *requestedBounds)
    {
        // Not the user's doing: a window manager that took the window in at a place of its own
        // choosing (openbox does so now and then when the window appears as it starts). Ask for
        // the engine's place once; a place the window manager insists on is not a user move.
        if (! requestedBoundsReasserted)
        {
            requestedBoundsReasserted = true;
            const juce::ScopedValueSetter<bool> quiet (changingResizability, true);
            setBounds (*requestedBounds);
        }
        scheduleReadBack();
        return;
    }
    engine->windowBoundsChanged();
}

void MainWindow::setUserMoving (bool moving)
{
    userMoving = moving;
    if (moving)
        engine->beginUserMove();
    else
        engine->endUserMove();
}

void MainWindow::visibilityChanged()
{
#if JUCE_MAC
    juce::DocumentWindow::visibilityChanged();
#else
    // The base class brings the window to the front with the keyboard focus whenever it is shown.
    // A widget that appears at login or as a ghost must leave the focus where the user is typing.
    juce::Component::visibilityChanged();
#endif
}

void MainWindow::focusGained (FocusChangeType)
{
    // The window system's focus often arrives after a click has already opened a memo (the window
    // no longer takes the focus on appearing); the window itself handles no typing, so the focus
    // goes on to the content, which hands it to the open memo.
    if (content != nullptr && content->isShowing())
        content->grabKeyboardFocus();
}

void MainWindow::closeButtonPressed()
{
    requestApplicationQuit();
}

juce::BorderSize<int> MainWindow::getBorderThickness()
{
    return {};
}

//==============================================================================
juce::ApplicationCommandTarget* MainWindow::getNextCommandTarget() { return nullptr; }

void MainWindow::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.add (globalGhostCommandID);
}

void MainWindow::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (commandID != globalGhostCommandID)
        return;
    result.setInfo ("Global Ghost", "Ghost every local VORLIX window", "VORLIX", 0);
    result.addDefaultKeypress ('g', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
}

bool MainWindow::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    if (info.commandID != globalGhostCommandID)
        return false;
    if (engine != nullptr)
        engine->globalGhostCommand();
    return true;
}

//==============================================================================
juce::Rectangle<int> MainWindow::windowBounds() const { return getBounds(); }

void MainWindow::setWindowBounds (juce::Rectangle<int> bounds)
{
    requestedBounds = bounds;
    requestedBoundsReasserted = false;
    setBounds (bounds);
    scheduleReadBack();
}

juce::Image MainWindow::captureWindowSnapshot()
{
    if (content == nullptr || content->getLocalBounds().isEmpty())
        return {};
    content->repaint();
    return content->createComponentSnapshot (content->getLocalBounds(), true, 1.0f);
}

void MainWindow::presentApplication (const Settings& settings)
{
    content->setMode (ContentMode::application, settings);
    updateShapes();
}

void MainWindow::presentSettings (const Settings& settings)
{
    content->setMode (ContentMode::settings, settings);
    updateShapes();
}

void MainWindow::presentPalette (const Settings& settings)
{
    content->setMode (ContentMode::palette, settings);
    updateShapes();
}

void MainWindow::presentTransition (const juce::Image& snapshot, float snapshotOpacity, float borderOpacity,
                                    const Settings& settings, const juce::String& label)
{
    content->showTransition (snapshot, snapshotOpacity, borderOpacity, settings, label);
    updateShapes();
}

void MainWindow::presentGhost (const Settings& settings, const juce::String& label)
{
    content->showGhost (settings, label);
    updateShapes();
}

void MainWindow::setWindowResizable (bool resizable)
{
    const juce::ScopedValueSetter<bool> quiet (changingResizability, true);
    if (resizable)
    {
        setResizeLimits (640, 580, 1600, 1200);
        setResizable (true, true);
        if (resizableCorner != nullptr)
            resizableCorner->addMouseListener (&cornerDragReporter, false);
    }
    else
    {
        setResizeLimits (1, 1, 1600, 1200);
        setResizable (false, false);
    }
    if (content != nullptr)
        content->resized();
}

bool MainWindow::pointerIsInsideWindow() const
{
    return pointerIsInsideWindowAt (pointerScreenPosition());
}

bool MainWindow::pointerIsInsideWindowAt (juce::Point<int> screenPosition) const
{
    if (content == nullptr)
        return false;
    // After the window system said the pointer left, a position that has not changed since is a
    // stale answer (XWayland repeats the last position inside the window once the pointer is over
    // a Wayland surface). A ghost cut to its shape is the exception: there the window system's
    // region is smaller than the hit area on purpose, so that clicks reach the window below.
    if (! shape.currentBounding().has_value() && watch.pointerHasLeft() && screenPosition == pointerWhenLeft)
        return false;
    if (! pointerIsTheUsers())
        return false;
    // A Wayland compositor places the window without a word, so the framework's idea of where it
    // is can be far off (it follows only after the read-back); the server knows where the pointer
    // is relative to the window itself.
    if (waylandSession)
        if (const auto local = watch.pointerInWindow())
            return content->isInsideActiveHitArea ((local->toDouble() / physicalScale()).roundToInt() - content->getPosition());
    return content->isInsideActiveHitArea (screenPosition - content->getScreenPosition());
}

void MainWindow::pointerLeftWindow()
{
    pointerWhenLeft = pointerScreenPosition();
    if (engine != nullptr && ! pointerIsInsideWindow())
        engine->pointerLeft();
}

void MainWindow::scheduleReadBack()
{
    // Wayland compositors ignore a request without a word; X11 window managers answer every one,
    // and the framework follows their answers by itself.
    if (waylandSession)
        readBack.startTimer (readBackDelayMs);
}

void MainWindow::adoptActualBounds()
{
    // A round trip on the framework's connection first, so that its last requests have reached
    // the server before ours asks where the window is.
    juce::ignoreUnused (juce::Desktop::getInstance().getMousePosition());
    const auto physical = watch.actualBounds();
    if (physical.isEmpty() || getPeer() == nullptr || userMoving)
        return;
    const auto actual = (physical.toDouble() / physicalScale()).toNearestInt();
    // Where the window manager insists on a place, the window's own idea of where it is must
    // follow, or its hit test and the pointer checks would look at the wrong part of the screen.
    if (actual != getBounds())
    {
        const juce::ScopedValueSetter<bool> quiet (changingResizability, true);
        setBounds (actual);
    }
    // The engine claims that place, without taking it for the user's choice.
    if (requestedBounds.has_value() && actual != *requestedBounds)
    {
        requestedBounds = actual;
        if (engine != nullptr)
            engine->windowPlacedBySystem (actual);
    }
}

juce::Point<int> MainWindow::pointerScreenPosition() const
{
    return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
}

void MainWindow::afterTick()
{
    // The tick's own pointer question, and the framework's timers since the last tick, may have
    // left keys and clicks waiting unread.
    if (auto* peer = getPeer())
        eventQueueWake.wakeIfEventsWait (peer->getNativeHandle());
}

//==============================================================================
void MainWindow::updateShapes()
{
    if (content == nullptr)
        return;

    const bool ghost = content->getMode() == ContentMode::ghost;
    const auto& settings = content->getSettings();

    std::optional<juce::Rectangle<int>> input;
    if (ghost && ! settings.borderEnabled)
        input = settings.labelEnabled ? content->ghostLabelHitBounds() + content->getPosition() : juce::Rectangle<int>();

    // Where nothing blends the window, the ghost keeps only the pixels it draws; the transition
    // and the full window keep every pixel.
    std::optional<juce::RectangleList<int>> bounding;
    if (ghost && ! compositor.isActive())
    {
        const auto scale = physicalScale();
        bounding = GhostShape::region (content->getLocalBounds(), settings, content->ghostLabelHitBounds(), scale);
        bounding->offsetAll ((content->getPosition().toDouble() * scale).roundToInt());
    }

    hints.apply (getPeer(), identity);
    watch.follow (getPeer());
    shape.apply (getPeer(), input, std::move (bounding), physicalScale());
}

bool MainWindow::isWaylandSession() const
{
#if JUCE_MAC
    return false;
#else
    const auto sessionType = juce::SystemStats::getEnvironmentVariable ("XDG_SESSION_TYPE", {});
    return watch.serverIsXWayland() || sessionType.equalsIgnoreCase ("wayland")
           || juce::SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isNotEmpty();
#endif
}

void MainWindow::reportSessionLimits() const
{
#if ! JUCE_MAC
    if (waylandSession)
        std::fprintf (stderr, "%s: a Wayland session, through XWayland: the compositor decides where the window goes and "
                              "whether it stays on top; clicks through a ghost reach X11 windows only.\n",
                      identity.displayName.toRawUTF8());
#endif
}

double MainWindow::physicalScale() const
{
    // The desktop's own scale and the one the application adds on top of it.
    const auto platform = getPeer() != nullptr ? getPeer()->getPlatformScaleFactor() : 1.0;
    return platform * static_cast<double> (getDesktopScaleFactor());
}

void MainWindow::compositorChanged (bool active)
{
    if (content != nullptr)
        content->setDesktopComposited (active);
    updateShapes();
}

} // namespace VORLIX
