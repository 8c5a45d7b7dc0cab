#pragma once

namespace VORLIX
{

/** What the calendar window's content shows. The values are stored as ints; keep their order. */
enum class ContentMode : int
{
    application = 0, // header, navigation row, four month grids, memo area when open
    settings = 1,    // header and the settings panel
    palette = 2,     // header and the border-colour palette
    transition = 3,  // only the painted window snapshot and border
    ghost = 4        // only the painted ghost: hit fill, border and label
};

} // namespace VORLIX
