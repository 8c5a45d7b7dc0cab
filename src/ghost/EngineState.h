/*
 * States of the full window, its ghost and the transitions between them.
 */
#pragma once

namespace VORLIX
{

enum class EngineState
{
    visible = 0,
    leavePending = 1,
    shrinkingToGhost = 2,
    ghost = 3,
    hoverPending = 4,
    growingToVisible = 5,
    settling = 6,
    shutDown = 7
};

} // namespace VORLIX
