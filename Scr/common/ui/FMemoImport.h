#pragma once
#include "common/ui/Form.h"

class QPlainTextEdit;
class QPushButton;

// The result of an import or an export: the task log of the run, read-only, under the caller's
// caption, and "Fermer". Shown modally by the caller.
class TFrmMemoImport : public TForm {
    Q_OBJECT
public:
    TFrmMemoImport(QWidget* parent, const QString& caption, const QString& fichierLog);

    QPlainTextEdit* MemoImport = nullptr;
    QPushButton* BtnFermer = nullptr;
};

// Shows the window modally on the log file.
void AfficherMemoImport(QWidget* parent, const QString& caption, const QString& fichierLog);
