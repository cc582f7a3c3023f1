#pragma once

// The program a dialog shared by the main program and the companion program is shown in: each
// has its own texts for the same checks.
enum class Programme { BrevalisME, BrevalisSAP };
