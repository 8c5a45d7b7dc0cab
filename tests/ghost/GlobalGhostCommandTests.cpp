// The global ghost command within one process: giving it, polling for it, and command files that
// other processes wrote badly or maliciously.
#include "ghost/EngineFixture.h"
#include "ghost/CaseName.h"
#include "support/FileWriteCounter.h"
#include "support/StoppedLockHolder.h"

#include <iostream>

#include <sys/stat.h>

namespace VORLIX::test
{
namespace
{

// Extends EngineFixture with a start that ends in a full, hovered window and with a check that
// accepts any state on the way to ghost. Tests below use that check after run() because the
// animation may have reached any of those states by then.
class CommandFixture : public EngineFixture
{
protected:
    /** A full window with the pointer over it, after its first poll. */
    void startVisible()
    {
        // This must be set before makeEngine() so that the engine starts as a full window.
        descriptor.startsAsGhost = false;
        makeEngine().start();
        // The pointer is reported inside before the first tick, so that tick sees a window under
        // the pointer. The ASSERT_EQ at the end stops only this helper, not the calling test.
        host.inside = true;
        host.pointer = { 900, 300 };
        engine->pointerEntered (host.pointer);
        engine->tick();
        ASSERT_EQ (engine->currentState(), EngineState::visible);
    }

    bool ghostingHasBegun() const
    {
        // The check is true for any of the three states, so callers need not know how far
        // shrinking got within a given run.
        const auto s = engine->currentState();
        return s == EngineState::shrinkingToGhost || s == EngineState::settling || s == EngineState::ghost;
    }
};

TEST_F (CommandFixture, GivingTheCommandWritesTheFileAndGhostsThisWindow)
{
    startVisible();
    // The clock is moved first so that the issuedAt being checked differs from the fixture's
    // starting time.
    advance (1234);
    const double issuedAt = wallSeconds;
    engine->globalGhostCommand();

    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);

    const auto text = commandFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("{\"command\": \"ghost-all\", \"issuedAt\": ")) << text;
    // containsAnyOf fails on either a CR or an LF, so the command must be written as a single
    // line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    const auto parsed = juce::JSON::parse (text);
    ASSERT_TRUE (parsed.isObject());
    // A tolerance of 1e-6 allows the written text to round the double. The value read back on the
    // next line must then equal the parsed value exactly.
    EXPECT_NEAR ((double) parsed["issuedAt"], issuedAt, 1e-6);
    EXPECT_DOUBLE_EQ (engine->readGlobalGhostCommand(), (double) parsed["issuedAt"]);

    // No temporary sibling is left behind.
    EXPECT_EQ (commandFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "global-ghost*").size(), 1);
}

TEST_F (CommandFixture, PinnedWindowIsUnpinnedAndGhosted)
{
    startVisible();
    engine->setPinned (true);
    engine->globalGhostCommand();
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);
    // The unpin must also reach the saved settings, not only the live state.
    EXPECT_FALSE (saved().settings.pinned);
}

TEST_F (CommandFixture, OwnCommandGivenDuringADragIsNeverSeenAsNew)
{
    startVisible();
    engine->beginUserMove();
    engine->globalGhostCommand();
    EXPECT_EQ (engine->currentState(), EngineState::visible); // the request is refused during the drag
    // After the drag ends, two seconds of polls must not ghost the window, whether or not the
    // refused request left a file behind.
    engine->endUserMove();
    run (2000);
    EXPECT_EQ (engine->currentState(), EngineState::visible);
}

TEST_F (CommandFixture, NewCommandGhostsAFullWindowAtItsNextPoll)
{
    startVisible();
    writeCommand (wallSeconds);

    // Ticks at 100 and 239 ms after the write leave the window full, and the tick at 240 ms ghosts
    // it. These numbers track the poll interval counted from startVisible's tick.
    tickAfter (100);
    tickAfter (139);
    EXPECT_EQ (engine->currentState(), EngineState::visible);
    tickAfter (1);
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);
}

TEST_F (CommandFixture, CommandArrivingWhileAGhostIsConsumedWithoutEffect)
{
    host.pointer = { 1000, 300 };
    startAsGhost();
    tickAfter (33);
    writeCommand (wallSeconds);
    run (1000);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);

    // Staying visible for two seconds after the hover shows that the command was consumed while
    // the window was a ghost, not kept pending.
    hoverAndBecomeVisible();
    run (2000);
    EXPECT_EQ (engine->currentState(), EngineState::visible);
}

TEST_F (CommandFixture, CommandGivenBeforeTheStartIsIgnored)
{
    // The command is dated 10 s before the start and must not fire. The fresh one written later
    // must still fire.
    writeCommand (wallSeconds - 10.0);
    startVisible();
    run (2000);
    EXPECT_EQ (engine->currentState(), EngineState::visible);

    writeCommand (wallSeconds);
    run (300);
    EXPECT_TRUE (ghostingHasBegun());
}

TEST_F (CommandFixture, CommandsNotNewerThanTheLastSeenAreIgnored)
{
    startVisible();
    // The clock runs one second past the command, so it is recent and ghosts the window, and
    // 1780000100.5 becomes the last-seen time.
    const double seen = 1780000100.5;
    wallSeconds = seen + 1.0;
    writeCommandText ("{\"issuedAt\": 1780000100.5}");
    run (300);
    ASSERT_TRUE (ghostingHasBegun());
    ASSERT_TRUE (runUntil (EngineState::ghost));
    hoverAndBecomeVisible();

    // The values are equal, 5e-7 above, older and zero. All four must count as not newer than the
    // seen time, so the window stays visible.
    for (const char* stale : { "1780000100.5", "1780000100.5000005", "1780000000", "0" })
    {
        writeCommandText (juce::String ("{\"issuedAt\": ") + stale + "}");
        run (600);
        EXPECT_EQ (engine->currentState(), EngineState::visible) << stale;
    }

    // A value 1 ms newer than the seen time must fire.
    writeCommandText ("{\"issuedAt\": 1780000100.501}");
    run (300);
    EXPECT_TRUE (ghostingHasBegun());
}

TEST_F (CommandFixture, CommandIsNotLostWhenItArrivesDuringADrag)
{
    startVisible();
    engine->beginUserMove();
    writeCommand (wallSeconds);
    // During the drag the command is not acted on. The tick at 250 ms after the drag ends ghosts
    // the window, so the command was held rather than dropped.
    tickAfter (300);
    EXPECT_EQ (engine->currentState(), EngineState::visible);

    engine->endUserMove();
    tickAfter (250);
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);
}

//==============================================================================
struct BadCommandFile
{
    // The name labels the test case through PrintTo and caseName. make builds the bad file at the
    // given path and receives the wall time for cases that need a plausible issuedAt.
    const char* name;
    std::function<void (const juce::File&, double wallNow)> make;
};

juce::String repeated (const char* piece, int times)
{
    // The string is built as a std::string and converted to juce::String once.
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return juce::String (s);
}

void writeText (const juce::File& file, const juce::String& text)
{
    // Goes through AtomicFile with the sibling "bad.tmp" so the bad content appears by rename, the
    // way a real writer's file would. A failed ASSERT here ends only this helper.
    ASSERT_TRUE (AtomicFile::write (file, file.getSiblingFile ("bad.tmp"), text, AtomicFile::Durability::renameOnly));
}

void writeBytes (const juce::File& file, const void* data, size_t size)
{
    // Raw bytes bypass AtomicFile, so content that is not text can be written. The folder is
    // created first.
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    out.write (data, size);
}

const BadCommandFile badCommandFiles[] = {
    { "empty file", [] (const juce::File& f, double) { writeText (f, {}); } },
    { "binary garbage", [] (const juce::File& f, double) {
          // A fixed 512-byte pattern that is not valid JSON.
          unsigned char bytes[512];
          for (size_t i = 0; i < sizeof (bytes); ++i)
              bytes[i] = (unsigned char) ((i * 131 + 7) & 0xff);
          writeBytes (f, bytes, sizeof (bytes));
      } },
    { "top-level array", [] (const juce::File& f, double now) { writeText (f, "[{\"issuedAt\": " + juce::String (now, 3) + "}]"); } },
    { "top-level number", [] (const juce::File& f, double now) { writeText (f, juce::String (now, 3)); } },
    { "object without issuedAt", [] (const juce::File& f, double) { writeText (f, "{\"command\": \"ghost-all\"}"); } },
    { "issuedAt as words", [] (const juce::File& f, double) { writeText (f, "{\"issuedAt\": \"soon\"}"); } },
    { "issuedAt as an object", [] (const juce::File& f, double) { writeText (f, "{\"issuedAt\": {\"at\": 5}}"); } },
    { "negative issuedAt", [] (const juce::File& f, double) { writeText (f, "{\"issuedAt\": -5}"); } },
    { "issuedAt far in the future", [] (const juce::File& f, double) { writeText (f, "{\"issuedAt\": 1e300}"); } },
    { "issuedAt a day ahead", [] (const juce::File& f, double now) { writeText (f, "{\"issuedAt\": " + juce::String (now + 86400.0, 3) + "}"); } },
    { "issuedAt beyond any double", [] (const juce::File& f, double) { writeText (f, "{\"issuedAt\": 1e999}"); } },
    { "far future as text", [] (const juce::File& f, double) { writeText (f, "{\"issuedAt\": \"1e300\"}"); } },
    { "arrays nested deeply", [] (const juce::File& f, double) { writeText (f, repeated ("[", 30000)); } },
    { "deeply nested value", [] (const juce::File& f, double now) {
          // The issuedAt here is valid and current, yet the whole file must still be rejected
          // because of the 5000-deep nesting under "x".
          writeText (f, "{\"issuedAt\": " + juce::String (now, 3) + ", \"x\": " + repeated ("{\"a\":", 5000) + "1" + repeated ("}", 5000) + "}");
      } },
    { "oversized file", [] (const juce::File& f, double now) {
          // Two MiB of spaces come before an otherwise valid command, so the file is rejected for
          // its size alone.
          writeText (f, repeated (" ", 2 * 1024 * 1024) + "{\"issuedAt\": " + juce::String (now, 3) + "}");
      } },
    { "folder in its place", [] (const juce::File& f, double) { ASSERT_TRUE (f.createDirectory()); } },
    { "named pipe in its place", [] (const juce::File& f, double) {
          f.getParentDirectory().createDirectory();
          // Opening a FIFO for reading blocks until a writer appears, so a poll must not hang on
          // it.
          ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0);
      } },
    { "link to an endless device", [] (const juce::File& f, double) {
          f.getParentDirectory().createDirectory();
          // A link to /dev/zero yields bytes without end.
          ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (f, true));
      } },
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo (const BadCommandFile& c, std::ostream* os) { *os << c.name; }

TEST_F (CommandFixture, ACommandAheadOfTheClockAtStartNeverFiresLater)
{
    // Left behind when the clock was set back an hour.
    writeCommand (wallSeconds + 3600.0);
    // Starts with a file dated 3600 s ahead of the clock, which must not fire.
    startVisible();
    run (600);
    EXPECT_EQ (engine->currentState(), EngineState::visible);

    // The clock catches up until the old command is no longer far ahead: still nothing new.
    wallSeconds += 3600.0 - 30.0;
    run (600);
    EXPECT_EQ (engine->currentState(), EngineState::visible);

    // A genuine command after that one still works.
    writeCommand (wallSeconds + 31.0);
    run (300);
    EXPECT_TRUE (ghostingHasBegun());
}

// The command file left dated ahead of the clock (the clock was set back) once kept the start's
// "last seen" time there, so every real command given in the meantime went unheard.
TEST_F (CommandFixture, ACommandGivenAfterAStartWithAFutureDatedFileIsHeard)
{
    // Each round starts a fresh engine, once with the file an hour ahead and once with it 30 s
    // ahead. engine.reset() at the end lets the next startVisible build a new engine.
    for (const double ahead : { 3600.0, 30.0 })
    {
        SCOPED_TRACE ("command file " + juce::String (ahead) + " s ahead at start");
        writeCommand (wallSeconds + ahead);
        startVisible();
        run (1000);
        ASSERT_EQ (engine->currentState(), EngineState::visible) << "the command left from before the start fired";

        writeCommand (wallSeconds);
        run (300);
        EXPECT_TRUE (ghostingHasBegun());
        engine.reset();
    }
}

TEST_F (CommandFixture, PollsTakeTheLockOnlyWhenTheCommandFileChanged)
{
    // Usually nobody has ever given the command, and there is no file: an idle window must not take
    // the lock four times a second to find that out again.
    startVisible();
    // Counts opens of files in lockFolder. The zero expected after an earlier count of at least
    // one shows that take() returns only the opens since the previous take.
    FileWriteCounter opens (lockFolder, FileWriteCounter::Counted::opens);
    ASSERT_TRUE (opens.isWatching());
    // This name must match the lock file the engine uses.
    const juce::String lockFile = "VORLIX-Global-Ghost-v1.lock";
    run (2000);
    EXPECT_EQ (opens.take (lockFile), 0) << "polls with no command file";

    writeCommand (wallSeconds);
    run (300);
    EXPECT_TRUE (ghostingHasBegun());
    EXPECT_GE (opens.take (lockFile), 1) << "a new file is read under the lock";
    run (2000);
    EXPECT_EQ (opens.take (lockFile), 0) << "polls with the same command file";
}

// A peer stopped while it holds the command lock costs a poll its time-out and no more; the
// window that gives the command then ghosts itself although the others cannot be told.
TEST_F (CommandFixture, ACommandLockHeldByAStoppedPeerNeitherFreezesNorSilencesThisWindow)
{
    startVisible();
    // Holds the engine's command lock from a stopped process.
    StoppedLockHolder peer (lockFolder, "VORLIX-Global-Ghost-v1", base);
    ASSERT_TRUE (peer.isHolding());

    // An empty result fails the test as a call still waiting on the stopped peer.
    const auto polled = millisecondsTaken ([&] { tickAfter (250); }, [&] { peer.release(); });
    ASSERT_TRUE (polled.has_value()) << "the poll still waits for the stopped peer";
    EXPECT_EQ (engine->currentState(), EngineState::visible);

    const auto given = millisecondsTaken ([&] { engine->globalGhostCommand(); }, [&] { peer.release(); });
    ASSERT_TRUE (given.has_value()) << "the command still waits for the stopped peer";
    EXPECT_TRUE (ghostingHasBegun());
    // No file was written because the lock was unavailable, yet this window still began ghosting.
    EXPECT_FALSE (commandFile().exists());
    std::cout << "[ measured ] command lock held by a stopped peer: poll " << juce::roundToInt (*polled)
              << " ms, then giving the command " << juce::roundToInt (*given) << " ms\n";
}

class UntrustedCommandFile : public CommandFixture, public ::testing::WithParamInterface<BadCommandFile> {};

TEST_P (UntrustedCommandFile, NeitherGhostsTheWindowNorHidesLaterCommands)
{
    startVisible();
    // The bad file is made after the start, so the next poll sees the command file change.
    GetParam().make (commandFile(), wallSeconds);

    // Every bad file must read as 0.0, meaning no command.
    EXPECT_DOUBLE_EQ (engine->readGlobalGhostCommand(), 0.0) << GetParam().name;
    run (600);
    EXPECT_EQ (engine->currentState(), EngineState::visible) << GetParam().name;

    // A genuine command given afterwards still works.
    if (commandFile().isDirectory())
        ASSERT_TRUE (commandFile().deleteRecursively());
    else
        ::unlink (commandFile().getFullPathName().toRawUTF8());
    // A real command afterwards must still fire, so the bad file left no stuck last-seen time and
    // no stuck reader.
    writeCommand (wallSeconds);
    run (300);
    EXPECT_TRUE (ghostingHasBegun()) << GetParam().name;
}

// caseName turns each case name into a valid test name.
INSTANTIATE_TEST_SUITE_P (Files, UntrustedCommandFile, ::testing::ValuesIn (badCommandFiles),
                          [] (const auto& info) { return test::caseName (info.param.name); });

} // namespace
} // namespace VORLIX::test
