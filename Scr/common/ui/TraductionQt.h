#pragma once
#include <QTranslator>

// Qt's own texts in French: the file and colour dialogs, the standard buttons, the context menu
// of the text fields. No translation file of Qt ships with the program, and the system may have
// none; the texts are matched by their English wording, whatever their class.
class TTraductionQt : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* texte, const char* precision = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs it in the application, once.
void InstallerTraductionQt();
