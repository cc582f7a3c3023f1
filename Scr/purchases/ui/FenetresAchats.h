#pragma once

// Registers the purchases' windows under their class names (the legal categories, the supplier
// file and its quick add, the supplier orders, the stock and the stock alerts), the stock
// report's PDF, the number dialog of the order rules, and the start-of-day stock alert.
void InstallerFenetresAchats();
