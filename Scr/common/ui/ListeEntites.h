#pragma once

class QComboBox;
class QLabel;

// The entity box of the books' windows: "TOUTES" alone and hidden with its label without
// multi-entity documents; else "TOUTES", the company's name and every entity by name, on the
// entity the main window shows.
void RemplirListeEntites(QComboBox* liste, QLabel* libelle);
