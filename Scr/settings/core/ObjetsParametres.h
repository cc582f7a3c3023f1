#pragma once

// Creates the ten settings objects of the run into the application context, in this order:
// ParamEnt, ParamEdt, ParamGene, ParamPref, ParamChem, ParamImp, ParamMEP, ParamScan, ParamFid,
// ParamTailleLogo; the context frees them in the same order, after everything else. Needs the
// principal connection open. When one cannot be loaded the program cannot run on the settings
// made so far: the error box tells why, WArretAppli is set and a silent abort (EAbort) stops the
// start; the objects already made stay with the context, which frees them.
void CreerObjetsParametres();
