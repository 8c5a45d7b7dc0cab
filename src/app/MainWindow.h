#pragma once

#include "app/CompositorWatch.h"
#include "app/MemberIdentity.h"
#include "app/WindowHost.h"
#include "app/X11Connection.h"
#include "app/X11EventQueueWake.h"
#include "app/X11WindowHints.h"
#include "app/X11WindowShape.h"
#include "app/X11WindowWatch.h"
#include "ghost/Engine.h"
#include "ghost/EngineEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{

class VORLIXContent;

/** The single top-level window: borderless, transparent where nothing is drawn, always on top.
    It hosts the calendar content, owns the ghost engine and carries out the engine's requests. */
class MainWindow : public juce::DocumentWindow,
                   public WindowHost,
                   public juce::ApplicationCommandTarget
{
public:
    enum CommandIDs
    {
        globalGhostCommandID = 0x2000
    };

    MainWindow();
    MainWindow (const MemberIdentity& identity, EngineEnvironment environment);
    ~MainWindow() override;

    // Pointer activity over the window and, through the listener registration, over the content.
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void resized() override;
    void moved() override;
    void closeButtonPressed() override;
    /** Appearing never takes the keyboard focus from the window the user is typing in; a click does. */
    void visibilityChanged() override;
    void focusGained (FocusChangeType cause) override;
    /** The content fills the whole window: the borderless window draws no frame of its own. */
    juce::BorderSize<int> getBorderThickness() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    juce::Rectangle<int> windowBounds() const override;
    void setWindowBounds (juce::Rectangle<int> bounds) override;
    juce::Image captureWindowSnapshot() override;
    void presentApplication (const Settings& settings) override;
    void presentSettings (const Settings& settings) override;
    void presentPalette (const Settings& settings) override;
    void presentTransition (const juce::Image& snapshot, float snapshotOpacity, float borderOpacity,
                            const Settings& settings, const juce::String& label) override;
    void presentGhost (const Settings& settings, const juce::String& label) override;
    void setWindowResizable (bool resizable) override;
    bool pointerIsInsideWindow() const override;
    bool pointerIsInsideWindowAt (juce::Point<int> screenPosition) const override;
    juce::Point<int> pointerScreenPosition() const override;
    void afterTick() override;

    Engine* getEngine() const noexcept { return engine.get(); }
    VORLIXContent* getContent() const noexcept { return content; }
    /** The part of the window that takes pointer input at the windowing-system level (nothing = all). */
    std::optional<juce::Rectangle<int>> currentInputRegion() const noexcept { return shape.currentInput(); }
    /** The physical pixels the window keeps at the windowing-system level (nothing = all). */
    std::optional<juce::RectangleList<int>> currentBoundingRegion() const noexcept { return shape.currentBounding(); }
    /** Whether the desktop blends the window with what lies below, as last reported. */
    bool desktopIsComposited() const noexcept { return compositor.isActive(); }

private:
    void configureWindow();
    void bindActions();
    void forwardPointer (const juce::MouseEvent& e);
    /** Whether the pointer the window system reports, by its events and its answers, is the
        user's: not always so under XWayland. */
    bool pointerIsTheUsers() const;
    bool contentAccepts (juce::Point<int> contentPoint) const;
    void updateShapes();
    void compositorChanged (bool active);
    double physicalScale() const;
    /** Says once, on the error stream, what a Wayland session does not let the window do. */
    void reportSessionLimits() const;
    bool isWaylandSession() const;
    void scheduleReadBack();
    void reportBoundsChange();
    void setUserMoving (bool moving);
    void pointerLeftWindow();
    void adoptActualBounds();

    MemberIdentity identity;
    X11Connection x11;
    CompositorWatch compositor { x11 };
    X11WindowShape shape { x11 };
    X11WindowHints hints { x11 };
    X11WindowWatch watch { x11 };
    X11EventQueueWake eventQueueWake;
    juce::Point<int> pointerWhenLeft; // the polled position when the window system said the pointer left

    VORLIXContent* content = nullptr;
    std::unique_ptr<Engine> engine;
    juce::ApplicationCommandManager commandManager;

    /** Reports a drag of the resize corner to the engine as a user move, so that the window
        neither ghosts nor grows while the user is resizing it. */
    struct CornerDragReporter : public juce::MouseListener
    {
        std::function<void()> began, ended;
        void mouseDown (const juce::MouseEvent&) override { if (began) began(); }
        void mouseUp (const juce::MouseEvent&) override { if (ended) ended(); }
    };
    CornerDragReporter cornerDragReporter;

    /** Reads the window's real place back from the server a moment after the last request, when
        the window manager has had its say. */
    struct ReadBack : public juce::Timer
    {
        std::function<void()> due;
        void timerCallback() override { stopTimer(); if (due) due(); }
    };
    ReadBack readBack;
    bool waylandSession = false;
    bool changingResizability = false; // the engine's own request, not a move or resize by the user
    bool userMoving = false;           // a drag of the header or the resize corner is under way
    /** Where the engine last placed the window; a different place reported outside a user's drag is
        the window manager's doing (placing the window as it takes it in), asked back once. */
    std::optional<juce::Rectangle<int>> requestedBounds;
    bool requestedBoundsReasserted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace VORLIX
