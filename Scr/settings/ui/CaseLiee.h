#pragma once

class QCheckBox;
class QString;
class QWidget;
class TDataSource;

// A check box on a flag column ("T" ticked, "F" not). Its enabled state is the window's own (the
// windows' rules switch boxes on and off), not the dataset's.
QCheckBox* CaseLiee(QWidget* parent, const char* nom, const QString& texte, TDataSource* ds,
                    const char* colonne);
