#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>

namespace VORLIX
{

/** The twelve border colours offered by the palette panel, as ARGB. All carry alpha 0xE6 so that a
    ghost's border and label never hide the desktop behind them completely. Entry 9 is the default
    base colour. */
inline constexpr std::array<juce::uint32, 12> palette {
    0xE6FFFFFFu, 0xE6808080u, 0xE6141414u, 0xE6FF4FA3u,
    0xE6FF4040u, 0xE6FF8C29u, 0xE6A8D93Fu, 0xE63ECF66u,
    0xE6FFD12Eu, 0xE659C7FFu, 0xE62E78FFu, 0xE6975BDCu
};

/** Entry `index` of the palette as a colour; the index must lie in 0 to 11. */
inline juce::Colour paletteColour (std::size_t index)
{
    jassert (index < palette.size());
    return juce::Colour (palette[index % palette.size()]);
}

} // namespace VORLIX
