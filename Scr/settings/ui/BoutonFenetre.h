#pragma once

class QPushButton;
class QWidget;

// A button of the settings dialogs: its component name, caption and tooltip; never the default
// button, so that Enter validates nothing.
QPushButton* BoutonFenetre(QWidget* parent, const char* nom, const char* texte, const char* bulle);
