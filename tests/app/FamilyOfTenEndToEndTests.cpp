// Ten members of the application family, each a real process of its own, in one home on one
// private X server: the shared files and locks have to keep them apart, let exactly one come up
// from a hover, carry one ghost-all command to all of them and forget a member killed outright.
#include "support/DesktopSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <limits>

namespace VORLIX::test
{
namespace
{

constexpr int memberCount = 10;
const juce::Rectangle<int> screenArea { 0, 0, 2560, 1440 };

juce::String titleOf (int member) { return "VORLIX Fixture " + juce::String (member) + " 1.0.0"; }
juce::String ownerPrefixOf (int member) { return "vorlixlabs.fixture-" + juce::String (member) + "-"; }

bool isFull (juce::Rectangle<int> r) { return r.getWidth() >= 640 && r.getHeight() >= 700; }
bool isGhostSized (juce::Rectangle<int> r) { return r.getWidth() > 0 && r.getWidth() <= 320 && r.getHeight() <= 350; }

/** One claim as the family's files hold it; the test reads them as they are, without the registry. */
struct Claim
{
    juce::String owner;
    juce::Rectangle<int> bounds;
    double updatedAt = 0.0;
    double order = 0.0;
    juce::String kind;
};

std::vector<Claim> claimsIn (const juce::File& file)
{
    std::vector<Claim> claims;
    const auto parsed = juce::JSON::parse (file.loadFileAsString());
    if (const auto* array = parsed.getArray())
        for (const auto& e : *array)
            claims.push_back ({ e["owner"].toString(), { (int) e["x"], (int) e["y"], (int) e["width"], (int) e["height"] },
                                (double) e["updatedAt"], (double) e["order"], e["kind"].toString() });
    return claims;
}

std::optional<Claim> claimOf (const std::vector<Claim>& claims, int member)
{
    for (const auto& c : claims)
        if (c.owner.startsWith (ownerPrefixOf (member)))
            return c;
    return std::nullopt;
}

double wallSeconds() { return (double) juce::Time::currentTimeMillis() / 1000.0; }

int gapBetween (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    const int dx = std::max (b.getX() - a.getRight(), a.getX() - b.getRight());
    const int dy = std::max (b.getY() - a.getBottom(), a.getY() - b.getBottom());
    return std::max (dx, dy); // negative when they overlap
}

class FamilyOfTen : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (session.isReady()); }

    juce::File ghostFile() const { return session.dataRoot().getChildFile ("GhostLayout/occupancy.json"); }
    juce::File visibleFile() const { return session.dataRoot().getChildFile ("GhostLayout/visible-occupancy-v2.json"); }
    juce::File commandFile() const { return session.dataRoot().getChildFile ("Core/global-ghost.json"); }

    /** Starts all ten as full windows, each its own member, and waits for every window. */
    bool launchAll()
    {
        for (int m = 1; m <= memberCount; ++m)
        {
            members[m] = session.launch (VORLIX_FIXTURE_PATH, "member-" + juce::String (m),
                                         { { "VORLIX_FIXTURE_MEMBER", juce::String (m) }, { "VORLIX_FIXTURE_START", "full" } });
            if (members[m] == nullptr)
                return false;
        }
        return DesktopSession::waitFor ([&] {
            for (int m = 1; m <= memberCount; ++m)
            {
                if (windowIds[m].isEmpty())
                {
                    const auto ids = session.findWindows (titleOf (m));
                    if (ids.isEmpty())
                        return false;
                    windowIds[m] = ids[0];
                }
            }
            return true;
        }, 120000);
    }

    juce::Rectangle<int> geometryOf (int member) const
    {
        return session.windowGeometry (windowIds[member]).value_or (juce::Rectangle<int>());
    }

    std::map<int, juce::Rectangle<int>> geometries (const std::vector<int>& which) const
    {
        std::map<int, juce::Rectangle<int>> result;
        for (const auto m : which)
            result[m] = geometryOf (m);
        return result;
    }

    /** What a failing step shows: every member's window and the shared files. */
    juce::String describe() const
    {
        juce::String text;
        for (const auto& [m, g] : geometries (allMembers()))
            text << "member " << m << ": " << g.toString() << "\n";
        text << "ghost file: " << ghostFile().loadFileAsString() << "\nvisible file: " << visibleFile().loadFileAsString()
             << "\ncommand file: " << commandFile().loadFileAsString() << "\n";
        return text;
    }

    static std::vector<int> allMembers()
    {
        std::vector<int> all;
        for (int m = 1; m <= memberCount; ++m)
            all.push_back (m);
        return all;
    }

    /** Waits until every one of `which` is ghost-sized and none has moved for half a second. */
    bool waitForSettledGhosts (const std::vector<int>& which)
    {
        std::map<int, juce::Rectangle<int>> last;
        return DesktopSession::waitFor ([&] {
            const auto now = geometries (which);
            const bool settled = now == last
                && std::all_of (now.begin(), now.end(), [] (const auto& g) { return isGhostSized (g.second); });
            last = now;
            if (! settled)
                juce::Thread::sleep (500);
            return settled;
        }, 60000);
    }

    /** A point of the screen that no window of `which` covers. */
    juce::Point<int> pointClearOf (const std::vector<int>& which) const
    {
        const auto now = geometries (which);
        for (int y = 1400; y > 0; y -= 40)
            for (int x = 20; x < screenArea.getWidth(); x += 40)
                if (std::none_of (now.begin(), now.end(), [&] (const auto& g) { return g.second.expanded (4).contains (x, y); }))
                    return { x, y };
        return { 0, 0 };
    }

    void hover (juce::Rectangle<int> ghost)
    {
        session.movePointer (ghost.getCentre());
        session.movePointer (ghost.getCentre() + juce::Point<int> (2, 1));
    }

    DesktopSession session { juce::StringArray { "-screen", "0", "2560x1440x24" } };
    std::unique_ptr<ChildProcess> members[memberCount + 1];
    juce::String windowIds[memberCount + 1];
};

TEST_F (FamilyOfTen, StayApartComeUpOneAtATimeShareTheGhostCommandAndForgetAKilledMember)
{
    const auto launchedAt = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (launchAll()) << "not every member showed its window";
    ASSERT_TRUE (DesktopSession::waitFor ([&] {
        const auto now = geometries (allMembers());
        return std::all_of (now.begin(), now.end(), [] (const auto& g) { return isFull (g.second); })
            && claimsIn (visibleFile()).size() == (size_t) memberCount;
    }, 60000)) << "not every member came up as its full window with its claim";
    std::cout << "[ measured ] ten members up as full windows after "
              << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - launchedAt) << " ms\n";

    // 1. A ghost-all command given in the window on top reaches every member at its next poll.
    // A window still busy starting up may drop the first key; press again until the command is out.
    // On a loaded machine the server may also repeat the key into the next window on the stack, so
    // the delays count from the first command seen.
    const auto stack = geometryOf (1);
    const auto commandTime = [&] { return (double) juce::JSON::parse (commandFile().loadFileAsString())["issuedAt"]; };
    double issuedAt = 0.0;
    for (int attempt = 0; attempt < 4 && issuedAt <= 0.0; ++attempt)
    {
        // A window gets the keyboard focus from a click, never just for being shown or grown.
        session.click ({ stack.getX() + 200 + attempt, stack.getY() + 20 });
        session.xdotool ({ "key", "--clearmodifiers", "ctrl+shift+g" });
        DesktopSession::waitFor ([&] { return (issuedAt = commandTime()) > 0.0; }, 20000);
    }
    ASSERT_GT (issuedAt, 0.0) << "no member took the ghost-all key\n" << describe();
    ASSERT_TRUE (waitForSettledGhosts (allMembers())) << "not every member ghosted\n" << describe();
    if (commandTime() != issuedAt)
        std::cout << "[ measured ] the key reached a second window, which gave the command again "
                  << juce::roundToInt ((commandTime() - issuedAt) * 1000.0) << " ms later\n";
    const auto ghostClaims = claimsIn (ghostFile());
    double slowest = 0.0;
    juce::String delays;
    for (int m = 1; m <= memberCount; ++m)
    {
        const auto claim = claimOf (ghostClaims, m);
        ASSERT_TRUE (claim.has_value()) << "member " << m << " has no ghost claim";
        EXPECT_EQ (claim->kind, "ghost") << "member " << m;
        // A ghost's claim time is when it turned into the ghost: at once for the giver, at its next poll for the others.
        const double delayMs = (claim->order - issuedAt) * 1000.0;
        EXPECT_GE (delayMs, -1.0) << "member " << m << " ghosted before the command was given";
        slowest = std::max (slowest, delayMs);
        delays << " " << juce::roundToInt (delayMs);
    }
    std::cout << "[ measured ] ghost-all command to each member's ghost transition (members 1 to 10), ms:" << delays
              << "; slowest " << juce::roundToInt (slowest) << " (a full window polls at its first 250 ms tick 240 ms after the last poll)\n";

    // 2. Ten ghosts on a screen with room for them: never closer than 12 px, on screen and in the file.
    auto ghosts = geometries (allMembers());
    int smallestGap = std::numeric_limits<int>::max();
    for (int a = 1; a <= memberCount; ++a)
    {
        EXPECT_TRUE (screenArea.contains (ghosts[a])) << "member " << a << " " << ghosts[a].toString();
        const auto claim = claimOf (claimsIn (ghostFile()), a);
        ASSERT_TRUE (claim.has_value());
        EXPECT_EQ (claim->bounds, ghosts[a]) << "member " << a << ": window and claim differ";
        for (int b = a + 1; b <= memberCount; ++b)
        {
            const int gap = gapBetween (ghosts[a], ghosts[b]);
            smallestGap = std::min (smallestGap, gap);
            EXPECT_GE (gap, 12) << "members " << a << " and " << b << ": " << ghosts[a].toString() << " / " << ghosts[b].toString();
        }
    }
    std::cout << "[ measured ] smallest gap between two of the ten ghosts: " << smallestGap << " px\n";
    session.screenshot (DesktopSession::screenshotFile ("e2e-family-of-ten"));

    // 3. A hover brings up exactly one unpinned full window.
    session.movePointer (pointClearOf (allMembers()));
    constexpr int hovered = 4;
    const auto hoverAt = juce::Time::getMillisecondCounterHiRes();
    hover (ghosts[hovered]);
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return isFull (geometryOf (hovered)); }, 10000)) << "the hovered ghost did not grow";
    std::cout << "[ measured ] hover to full window: " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - hoverAt) << " ms\n";

    const auto sampleUntil = juce::Time::getMillisecondCounterHiRes() + 1500.0;
    int samples = 0;
    while (juce::Time::getMillisecondCounterHiRes() < sampleUntil)
    {
        const auto now = geometries (allMembers());
        const auto full = std::count_if (now.begin(), now.end(), [] (const auto& g) { return isFull (g.second); });
        EXPECT_EQ (full, 1) << "full windows at once";
        const auto visible = claimsIn (visibleFile());
        ASSERT_EQ (visible.size(), 1u) << "visible claims at once";
        EXPECT_TRUE (visible[0].owner.startsWith (ownerPrefixOf (hovered)));
        EXPECT_EQ (visible[0].kind, "visible") << "the full window is not pinned";
        ++samples;
    }
    EXPECT_GE (samples, 2);

    // 4. Killed outright while its full window is up, a member blocks every other hover only until
    //    its claim is 3 s old; the hover that waited on another ghost then goes through.
    const auto others = [&] {
        std::vector<int> rest;
        for (int m = 1; m <= memberCount; ++m)
            if (m != hovered)
                rest.push_back (m);
        return rest;
    }();
    ghosts = geometries (others);
    constexpr int waiting = 9;
    ASSERT_TRUE (isGhostSized (ghosts[waiting]));
    const double killedAt = wallSeconds();
    ASSERT_TRUE (members[hovered]->kill());
    const auto lastClaim = claimOf (claimsIn (visibleFile()), hovered);
    ASSERT_TRUE (lastClaim.has_value()) << "the killed member's claim vanished at once";
    hover (ghosts[waiting]);

    ASSERT_TRUE (DesktopSession::waitFor ([&] { return isFull (geometryOf (waiting)); }, 20000))
        << "the killed member blocks the hover for good; the pointer went to " << ghosts[waiting].getCentre().toString()
        << "\n" << describe();
    const auto granted = claimOf (claimsIn (visibleFile()), waiting);
    ASSERT_TRUE (granted.has_value());
    EXPECT_GT (granted->order - lastClaim->updatedAt, 3.0) << "granted while the dead member's claim was still fresh";
    EXPECT_FALSE (claimOf (claimsIn (visibleFile()), hovered).has_value());
    std::cout << "[ measured ] killed member's claim last refreshed " << juce::roundToInt ((killedAt - lastClaim->updatedAt) * 1000.0)
              << " ms before kill -9; the waiting hover was granted " << juce::roundToInt ((granted->order - killedAt) * 1000.0)
              << " ms after the kill, " << juce::roundToInt ((granted->order - lastClaim->updatedAt - 3.0) * 1000.0)
              << " ms after the claim turned 3 s old\n";
    EXPECT_TRUE (DesktopSession::waitFor ([&] { return ! claimOf (claimsIn (ghostFile()), hovered).has_value(); }, 10000))
        << "the killed member still occupies its spot in the ghost file";

    // Every other member quits cleanly on a termination request.
    for (const auto m : others)
        members[m]->signal (SIGTERM);
    for (const auto m : others)
    {
        const auto code = members[m]->waitForExit (30000);
        ASSERT_TRUE (code.has_value()) << "member " << m << " did not quit";
        EXPECT_EQ (*code, 0) << "member " << m;
    }
    EXPECT_EQ (ghostFile().loadFileAsString(), "[]") << "a member quit without releasing its claim";
    EXPECT_EQ (visibleFile().loadFileAsString(), "[]") << "a member quit without releasing its claim";
}

} // namespace
} // namespace VORLIX::test
