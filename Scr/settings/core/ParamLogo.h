#pragma once

// The printed header's logo switches ("Visible", "Personnalise" of its "Logo" element), in the
// user settings section of the header designer. Written only when that section exists: the
// designer creates it, with every element, the first time it is used.
void EcrireParamLogo(bool visible, bool personnalise);
