#pragma once

class QWidget;

// Registers the settings windows that other subsystems open by name ("TFrmParametrage").
void InstallerFenetresParametres();
// The general settings window on one of its pages (0 to 26), modally.
void OuvrirParametrage(int page, QWidget* parent = nullptr);
