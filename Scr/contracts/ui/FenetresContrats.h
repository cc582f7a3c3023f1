#pragma once

// Registers the contracts' windows by their class names: the contract list, the contract types' list
// and the quick add of a type.
void InstallerFenetresContrats();
