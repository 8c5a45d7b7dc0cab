// Runs one engine in its own process with a fake window, the real clocks and the real shared files,
// ticking it in a loop. Controlled through files in a control folder:
//   arguments: <data root> <lock folder> <identifier> <control folder> <starts as ghost: 0 or 1>
//   "ghost-all" appearing in the folder gives the global ghost command, "quit" ends the run;
//   "status" holds "<state> <milliseconds since start>", rewritten whenever it changes.
#include "ghost/Engine.h"
#include "ghost/FakeWindowHost.h"
#include "persistence/AtomicFile.h"

#include <juce_events/juce_events.h>

namespace
{
using namespace VORLIX;

void writeStatus (const juce::File& control, EngineState state, double elapsedMs)
{
    const auto status = control.getChildFile ("status");
    AtomicFile::write (status, control.getChildFile ("status.tmp"),
                       juce::String ((int) state) + " " + juce::String (juce::roundToInt (elapsedMs)),
                       AtomicFile::Durability::renameOnly);
}

bool takeSignal (const juce::File& control, const char* name)
{
    const auto signal = control.getChildFile (name);
    return signal.existsAsFile() && signal.deleteFile();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 6)
        return 2;

    juce::ScopedJuceInitialiser_GUI framework;

    const juce::File control (juce::String::fromUTF8 (argv[4]));
    EngineEnvironment env = EngineEnvironment::system();
    env.displays = [] { return DisplayList { { { 0, 0, 1440, 900 }, { 0, 25, 1440, 875 }, 1.0, true } }; };
    env.shiftDown = [] { return false; };
    env.dataRoot = juce::File (juce::String::fromUTF8 (argv[1]));
    env.lockFolder = juce::File (juce::String::fromUTF8 (argv[2]));

    ApplicationDescriptor descriptor;
    descriptor.identifier = juce::String::fromUTF8 (argv[3]);
    descriptor.shortName = "Worker";
    descriptor.defaultBounds = { 776, 49, 640, 700 };
    descriptor.minimumVisibleSize = { 640, 700 };
    descriptor.minimumGhostSize = { 72, 48 };
    descriptor.startsAsGhost = juce::String (argv[5]) == "1";

    test::FakeWindowHost host;
    host.pointer = { 1, 899 }; // far from every window, and never over one
    Engine engine (host, descriptor, env);
    host.onBoundsChanged = [&engine] { engine.windowBoundsChanged(); };

    const double began = juce::Time::getMillisecondCounterHiRes();
    engine.start();

    auto reported = (EngineState) -1;
    double reportedAt = 0.0;
    for (;;)
    {
        if (takeSignal (control, "quit"))
            break;
        if (takeSignal (control, "ghost-all"))
            engine.globalGhostCommand();

        engine.tick();
        host.records.clear();

        const double elapsed = juce::Time::getMillisecondCounterHiRes() - began;
        if (engine.currentState() != reported || elapsed - reportedAt >= 50.0)
        {
            reported = engine.currentState();
            reportedAt = elapsed;
            writeStatus (control, reported, elapsed);
        }
        juce::Thread::sleep (5);
    }

    engine.shutdown();
    writeStatus (control, engine.currentState(), juce::Time::getMillisecondCounterHiRes() - began);
    return 0;
}
