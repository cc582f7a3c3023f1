#pragma once
#include "platform/scan/UWIAScan.h"

// The imaging library of the scanner component on SANE, the scanners' interface of the free
// systems (the only code that includes sane.h). The devices are those sane_get_devices lists,
// by their SANE name. Their properties are the options every SANE scanner offers:
// - the bed (3074, 3075) is the largest bottom-right corner of the scan area ("br-x", "br-y",
//   in millimetres), a device without them has no bed;
// - the optical resolutions (3090, 3091) are the largest "resolution";
// - colour or grey (4103, 6146) is the "mode" ("Color" or "Gray"), 24 bits of colour are 8 bits
//   a sample of "depth";
// - brightness and contrast (-100 to 100) are scaled to their options' own ranges;
// - the resolution (6147, 6148) is "resolution", refused outside its range or list;
// - the scan area (6149 to 6152, pixels at the resolution) is "tl-x" to "br-y" in millimetres
//   (pixels / resolution × 25.4).
// The transfer is sane_start and sane_read on the window thread, the progression told between
// two reads; an abandon is sane_cancel. The picture comes back as a bitmap file.
//
// SANE is started when the first manager or device is made and stopped when the last one goes,
// so that each scanning window reads the scanners' configuration of its time (SANE_CONFIG_DIR).
std::shared_ptr<IWiaBibliotheque> BibliothequeSane();
