#pragma once

// Makes the common services read the settings objects ParamEnt, ParamGene and ParamFid (those
// that exist; the others read as an empty settings row).
void EnregistrerReglagesObjets();
