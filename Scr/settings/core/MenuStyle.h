#pragma once

// Writes the menu style index into MENU_STYLE of the general settings row, in one transaction on
// the principal connection (made, with identifier 1, when there is no row yet). A database error
// rolls the transaction back and reaches the caller.
void EnregistrerMenuStyle(int index);
