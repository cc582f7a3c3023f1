#pragma once
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// On the offscreen platform (QT_QPA_PLATFORM unset or plain "offscreen"), a screen of the size
// given in place of the platform's own 800 × 600, which the program refuses: the gallery and the
// benchmarks set the screen they run on. To be made before the application object; the platform
// reads its configuration file, kept while the object lives. Another platform is left alone.
class EcranHorsEcran {
public:
    explicit EcranHorsEcran(const QSize& taille);

    // "1366x768" → 1366 × 768; an empty size when the text is not of that form.
    static QSize Lire(const QString& texte);

private:
    QTemporaryDir dossier_;
};
