/*
 * Stands in for the engine's window host in tests. Each request the engine makes is appended to
 * records as a Record tagged by its Call, holding the window's bounds at that moment and whatever
 * the call passed. A bounds request also moves the fake window and fires onBoundsChanged, the same
 * path a user drag takes through userMovesTo, so the engine hears about its own moves as a real
 * window would report them. Tests take mark() before an action and read what followed with
 * since(), callsSince() or last(). The pointer and inside fields are set directly to answer the
 * engine's pointer queries.
 */
#pragma once

#include "app/WindowHost.h"

#include <functional>
#include <optional>
#include <vector>

namespace VORLIX::test
{

/** A window that does what the engine asks and remembers every request, in order. */
class FakeWindowHost : public WindowHost
{
public:
    enum class Call
    {
        setBounds,
        snapshot,
        application,
        settings,
        palette,
        transition,
        ghost,
        resizable
    };

    // One recorded request. Only the fields named in each comment are filled for that call and the
    // rest keep their defaults, so an opacity of -1 means the call carried none.
    struct Record
    {
        Call call = Call::setBounds;
        juce::Rectangle<int> bounds;  // the requested bounds, or the window's for presents
        juce::Image image;            // transition
        float snapshotOpacity = -1.0f; // transition
        float borderOpacity = -1.0f;   // transition
        Settings settings;            // every present
        juce::String label;           // transition, ghost
        bool resizable = false;       // resizable
    };

    juce::Rectangle<int> bounds;
    juce::Point<int> pointer;
    bool inside = false;
    juce::Image snapshotImage { juce::Image::ARGB, 8, 8, true };
    std::vector<Record> records;

    /** Runs after every bounds change, like the real window's moved() and resized(). */
    std::function<void()> onBoundsChanged;

    /** The user drags or resizes the window: the window system moves it and reports it. */
    void userMovesTo (juce::Rectangle<int> r)
    {
        bounds = r;
        if (onBoundsChanged)
            onBoundsChanged();
    }

    juce::Rectangle<int> windowBounds() const override { return bounds; }

    // add() stores the bounds from before the move, and overwriting them keeps the requested
    // rectangle instead. userMovesTo then runs onBoundsChanged synchronously, so the engine may be
    // re-entered before setWindowBounds returns.
    void setWindowBounds (juce::Rectangle<int> r) override
    {
        add (Call::setBounds).bounds = r;
        userMovesTo (r);
    }

    juce::Image captureWindowSnapshot() override
    {
        add (Call::snapshot);
        return snapshotImage;
    }

    void presentApplication (const Settings& s) override { add (Call::application).settings = s; }
    void presentSettings (const Settings& s) override { add (Call::settings).settings = s; }
    void presentPalette (const Settings& s) override { add (Call::palette).settings = s; }

    void presentTransition (const juce::Image& image, float snapshotOpacity, float borderOpacity,
                            const Settings& s, const juce::String& label) override
    {
        auto& r = add (Call::transition);
        r.image = image;
        r.snapshotOpacity = snapshotOpacity;
        r.borderOpacity = borderOpacity;
        r.settings = s;
        r.label = label;
    }

    void presentGhost (const Settings& s, const juce::String& label) override
    {
        auto& r = add (Call::ghost);
        r.settings = s;
        r.label = label;
    }

    void setWindowResizable (bool resizable) override { add (Call::resizable).resizable = resizable; }

    bool pointerIsInsideWindow() const override { return inside; }
    juce::Point<int> pointerScreenPosition() const override { return pointer; }

    //==========================================================================
    size_t mark() const { return records.size(); }

    /** A new record of `call`, with the window's bounds at that moment. */
    Record& add (Call call)
    {
        // Returns a reference into the vector, which the next push can invalidate, so every caller
        // fills the record before adding another.
        records.emplace_back();
        records.back().call = call;
        records.back().bounds = bounds;
        return records.back();
    }

    // The start is an index taken with mark(). A start at or past the end gives an empty list, and
    // clearing records since then shifts every index.
    std::vector<Record> since (size_t from, Call call) const
    {
        std::vector<Record> found;
        for (size_t i = from; i < records.size(); ++i)
            if (records[i].call == call)
                found.push_back (records[i]);
        return found;
    }

    std::vector<Call> callsSince (size_t from) const
    {
        std::vector<Call> calls;
        for (size_t i = from; i < records.size(); ++i)
            calls.push_back (records[i].call);
        return calls;
    }

    // Searches newest first, so repeated calls of one kind give the latest. The result is empty
    // when none was recorded since the last clear.
    std::optional<Record> last (Call call) const
    {
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if (it->call == call)
                return *it;
        return std::nullopt;
    }
};

} // namespace VORLIX::test
