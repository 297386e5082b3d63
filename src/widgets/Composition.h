#pragma once

// Keeps a composing syllable of the input method in the text control it was typed in when the focus
// moves on (a click into another box). An input method such as ibus commits the syllable into the box
// it leaves and its engine then commits it once more, into whatever box has the focus by then: that
// second commit is kept out of the next box (and a first one that would land there goes to the box it
// was typed in). Installed once by the kit's first control; it watches every control of the kit.
namespace Composition {
void install();
} // namespace Composition
